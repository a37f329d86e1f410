// The feedback texts, the floating message and the typewriter, on a real engine with tweens.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "feedback_fixture.h"
#include "game/presentation/HoveringTextCanvasController.h"
#include "game/presentation/SlowDownText.h"
#include "game/presentation/StrikeText.h"
#include "game/presentation/TypeText.h"
#include "game/presentation/WorldScaleText.h"
#include "game/progression/MoneyText.h"
#include "platform/core/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace feedback_test {
namespace {

// Runs the feedback texts on an engine and checks what they show: scale, position, string and
// alpha. The texts that pop up are hidden at scale 0, so their tests read the transform's scale,
// here by its x alone. The hovering message is followed by its height, its alpha and its canvas
// switch. The typewriter runs on 1 ms frames, and the times between changes of its target's string
// are compared with its wait constants. Tweens and waits advance only with frames, so the tests
// call a component and then run some.
float ScaleOf(const cv::Component& c) {
    return c.transform().local_scale().x;
}

class TextsTest : public FeedbackTest {
protected:
    template <typename T>
    T& MakeText(const std::string& name) {
        cv::SceneObject& o = scene().create_object(name);
        o.add_component<cv::ui::Text>();
        return o.add_component<T>();
    }

    // The smallest and largest scale seen over `seconds`.
    std::pair<float, float> ScaleRange(const cv::Component& c, double seconds) {
        // Out-of-range starting values, so the first sampled frame replaces both. If `seconds` is
        // shorter than one frame they come back unchanged.
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < static_cast<int>(seconds / kFrameDt); ++i) {
            Frame();
            low = std::min(low, ScaleOf(c));
            high = std::max(high, ScaleOf(c));
        }
        return {low, high};
    }
};

TEST_F(TextsTest, SlowDownTextGrowsThenPulsesUntilHidden) {
    auto& text = MakeText<SlowDownText>("SlowDown");
    // Linear easing cannot overshoot, so the pulse stays between 1 and 1.5 and the margins below
    // only cover frame sampling.
    text.m_animEase = cv::Ease::Linear;
    text.m_duration = 0.2f;
    text.m_targetScale = 1.5f;
    EXPECT_FLOAT_EQ(ScaleOf(text), 0.0f) << "hidden when created";

    text.ShowText();
    RunFor(0.25);
    EXPECT_GE(ScaleOf(text), 1.0f);
    const auto [low, high] = ScaleRange(text, 1.0);
    EXPECT_NEAR(low, 1.0f, 0.05f);
    EXPECT_NEAR(high, 1.5f, 0.05f);
    EXPECT_TRUE(text.TextTween.is_active()) << "the pulse loops forever";

    text.HideText();
    EXPECT_FLOAT_EQ(ScaleOf(text), 0.0f);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(text), 0.0f);
    EXPECT_FALSE(text.TextTween.is_active());
}

TEST_F(TextsTest, SlowDownTextHiddenWhileGrowingNeverStartsToPulse) {
    auto& text = MakeText<SlowDownText>("SlowDown");
    text.m_duration = 0.3f;
    text.ShowText();
    RunFor(0.1);
    ASSERT_GT(ScaleOf(text), 0.0f);
    // Hidden a third of the way through the 0.3 s growth. The next second runs well past the
    // growth's planned end, where the pulse would otherwise take over and show the text again.
    text.HideText();
    RunFor(1.0);
    EXPECT_FLOAT_EQ(ScaleOf(text), 0.0f);
}

TEST_F(TextsTest, WorldScaleTextPopsAtItsPointAndShrinksAway) {
    auto& text = MakeText<WorldScaleText>("Perfect");
    text.m_duration = 0.4f;
    text.m_targetScale = 1.0f;
    text.InitText({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(text.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(ScaleOf(text), 0.0f);

    // Grow (0.05 .. 0.75 s), stay 0.3 s, shrink 0.3 s.
    const auto [low, high] = ScaleRange(text, 1.5);
    static_cast<void>(low);
    // The peak varies around the target scale of 1.0 by up to 0.3 either way, so 0.7 to 1.3 is
    // accepted, plus a little for float rounding. The 1.5 s watched outlast even the longest run:
    // 0.75 + 0.3 + 0.3 = 1.35 s.
    EXPECT_GE(high, 1.0f - 0.3f - 1e-4f);
    EXPECT_LE(high, 1.0f + 0.3f + 1e-4f);
    EXPECT_FLOAT_EQ(ScaleOf(text), 0.0f) << "it ends hidden by itself";
    EXPECT_FALSE(text.IsPlaying());
}

TEST_F(TextsTest, WorldScaleTextRestartsFromZeroWhenShownAgain) {
    auto& text = MakeText<WorldScaleText>("Perfect");
    text.m_animEase = cv::Ease::Linear;
    text.m_duration = 0.4f;
    // Without the random part the growth lasts exactly 0.4 s, so the 0.3 s run below surely ends
    // inside it.
    text.m_durationRandomness = 0.0f;
    text.InitText({0.0f, 0.0f, 0.0f});
    RunFor(0.3);
    ASSERT_GT(ScaleOf(text), 0.0f);

    text.InitText({0.0f, 3.0f, 0.0f});
    EXPECT_FLOAT_EQ(ScaleOf(text), 0.0f) << "the first sequence is killed and the text starts again";
    EXPECT_EQ(text.transform().position().y, 3.0f);
    Frame();
    const float early = ScaleOf(text);
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.2f) << "growing from 0, not from where the first one was";
    EXPECT_TRUE(text.IsPlaying());
}

TEST_F(TextsTest, WorldTextsTurnTheirForwardToTheMainCamera) {
    cv::SceneObject& cam = scene().create_object("Main Camera");
    cam.add_component<cv::Camera>().set_main(true);
    cam.transform().set_position({0.0f, 5.0f, -10.0f});
    Frame();

    auto& perfect = MakeText<WorldScaleText>("Perfect");
    perfect.InitText({0.0f, 5.0f, 10.0f});
    // Camera and text share x and y, so the way to the camera is straight along -z. The dot
    // product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(glm::dot(perfect.transform().forward(), glm::vec3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-4f);

    auto& money = MakeText<MoneyText>("Money");
    Frame();
    money.InitText({-3.0f, 5.0f, 10.0f}, 10);
    // Taken from where the text stands after InitText, not from the point passed in: x becomes 8,
    // so the way to the camera is (0, 5, -10) - (8, 5, 10) = (-8, 0, -20) before normalizing.
    const glm::vec3 toCamera = glm::normalize(cam.transform().position() - money.transform().position());
    EXPECT_NEAR(glm::dot(money.transform().forward(), toCamera), 1.0f, 1e-4f);
}

TEST_F(TextsTest, MoneyTextStandsOnTheCourtsXPlaneAndShowsThePlusAmount) {
    auto& money = MakeText<MoneyText>("Money");
    money.m_duration = 0.5f;
    money.m_targetScale = 0.8f;
    Frame();
    money.InitText({-3.0f, 4.0f, 5.0f}, 25);
    EXPECT_EQ(money.transform().position(), glm::vec3(8.0f, 4.0f, 5.0f)) << "x is always 8";
    EXPECT_EQ(money.get_component<cv::ui::Text>()->text(), "+25");
    // Longest case: 0.5 s growth plus 0.35 s of random extra, 0.3 s stay, 0.3 s shrink, and 0.2 s
    // to spare, 1.65 s in all.
    const auto [low, high] = ScaleRange(money, 0.5 + 0.35 + 0.3 + 0.3 + 0.2);
    static_cast<void>(low);
    EXPECT_GE(high, 0.5f - 1e-4f);
    EXPECT_LE(high, 1.1f + 1e-4f);
    EXPECT_FLOAT_EQ(ScaleOf(money), 0.0f);

    money.InitText({0.0f, 1.0f, 2.0f}, 40);
    RunFor(0.2);
    // Switched off in mid-sequence. No frame runs before the checks, so the hiding has to happen
    // inside the disable itself.
    money.object().set_active(false);
    EXPECT_FLOAT_EQ(ScaleOf(money), 0.0f) << "disabling hides it";
    EXPECT_FALSE(money.IsPlaying());
}

TEST_F(TextsTest, StrikeTextStaysResetAndItsShowDoesNothing) {
    auto& strike = MakeText<StrikeText>("Strike");
    Frame();
    EXPECT_EQ(strike.StrikeCount(), 0);
    strike.ShowText();
    RunFor(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(strike), 0.0f);
    // lerp(1, 0, 0.4) with no strike yet.
    EXPECT_FLOAT_EQ(strike.GetTargetScale(), 0.6f);
}

class HoveringTextTest : public TextsTest {
protected:
    void SetUp() override {
        cv::SceneObject& canvasObject = scene().create_object("HoveringCanvas");
        canvas_ = &canvasObject.add_component<cv::ui::Canvas>();
        canvas_->set_enabled(false);
        // Built inactive and woken once authored, as a template copy wakes.
        cv::SceneObject& message = scene().create_object("Message", &canvasObject);
        message.set_active(false);
        shadow_ = &scene().create_object("Shadow", &message).add_component<cv::ui::Text>();
        shadow_->set_alpha(0.5f);
        text_ = &scene().create_object("Text", &message).add_component<cv::ui::Text>();
        controller_ = &message.add_component<HoveringTextCanvasController>();
        controller_->TargetPosition = {0.0f, 300.0f, 0.0f};
        controller_->HoveringText = text_;
        controller_->HoveringTextShadow = shadow_;
        controller_->ParentCanvas = canvas_;
        // Comes last, after the four fields and the shadow's alpha are set, so the controller
        // wakes with all of them in place.
        message.set_active(true);
        Frame();
    }
    float Y() const { return controller_->transform().local_position().y; }

    cv::ui::Canvas* canvas_ = nullptr;
    cv::ui::Text* text_ = nullptr;
    cv::ui::Text* shadow_ = nullptr;
    HoveringTextCanvasController* controller_ = nullptr;
};

TEST_F(HoveringTextTest, TheMessageRisesFadesAndSwitchesItsCanvasOff) {
    EXPECT_EQ(HoveringTextCanvasController::Instance, controller_);
    controller_->PlayAnimation("AD IS NOT READY");
    EXPECT_TRUE(canvas_->enabled());
    EXPECT_EQ(text_->text(), "AD IS NOT READY");
    EXPECT_EQ(shadow_->text(), "AD IS NOT READY");
    EXPECT_FLOAT_EQ(text_->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(shadow_->alpha(), 0.5f) << "the shadow keeps its authored alpha";

    RunFor(0.5);
    // A steady rise of 300 units in 2.5 s gives 300 * 0.5 / 2.5 = 60 after half a second. The
    // margin of 5 covers frame steps.
    EXPECT_NEAR(Y(), 300.0f * 0.5f / 2.5f, 5.0f);
    EXPECT_FLOAT_EQ(text_->alpha(), 1.0f) << "no fade before 1 s";

    RunFor(1.25);  // 1.75 s: half way through the fade
    EXPECT_NEAR(text_->alpha(), 0.5f, 0.03f);
    // During the fade the shadow follows the text at a third of its alpha, about 0.17 here. It
    // does not fade down from its own 0.5, which would give 0.25 at this point.
    EXPECT_NEAR(shadow_->alpha(), text_->alpha() / 3.0f, 0.01f);
    EXPECT_TRUE(canvas_->enabled());

    RunFor(0.8);  // past 2.5 s
    EXPECT_FALSE(canvas_->enabled());
    EXPECT_FLOAT_EQ(text_->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(shadow_->alpha(), 0.0f);
    EXPECT_NEAR(Y(), 300.0f, 1e-3f);
}

TEST_F(HoveringTextTest, ANewMessageRestartsAtTheStartWithFullAlpha) {
    controller_->PlayAnimation("first");
    RunFor(1.5);
    // By now the first message is at about 300 * 1.5 / 2.5 = 180 with its fade begun, so the
    // restart has both height and alpha to undo.
    ASSERT_GT(Y(), 100.0f);
    ASSERT_LT(text_->alpha(), 1.0f);

    controller_->PlayAnimation("second");
    EXPECT_EQ(text_->text(), "second");
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    EXPECT_FLOAT_EQ(text_->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(shadow_->alpha(), 0.5f);

    RunFor(2.0);  // 3.5 s after the first: the first would have ended
    // This is 2.0 s into the second message. A leftover end of the first would have switched the
    // canvas off 1.0 s after the restart.
    EXPECT_TRUE(canvas_->enabled());
    RunFor(0.6);
    EXPECT_FALSE(canvas_->enabled());
}

class TypeTextTest : public FeedbackTest {
protected:
    static constexpr double kFine = 0.001;

    void SetUp() override {
        typer_ = &scene().create_object("TypeText").add_component<TypeText>();
        target_ = &scene().create_object("Target").add_component<cv::ui::Text>();
        Frame(kFine);
    }

    // `t` is the fixture's clock after the frame that showed the change, so waits are read as
    // differences between entries.
    struct Change {
        double t;
        std::string text;
    };
    // Every change of the target's text over `seconds` of 1 ms frames.
    std::vector<Change> Watch(double seconds) {
        // Compares once per frame against the last string seen, starting from the one present at
        // the call. Two changes within a single frame are therefore recorded as one.
        std::vector<Change> changes;
        std::string last = target_->text();
        const int frames = static_cast<int>(seconds / kFine);
        for (int i = 0; i < frames; ++i) {
            Frame(kFine);
            if (target_->text() != last) {
                last = target_->text();
                changes.push_back({Now(), last});
            }
        }
        return changes;
    }

    TypeText* typer_ = nullptr;
    cv::ui::Text* target_ = nullptr;
};

TEST_F(TypeTextTest, AMarkupSpanAppearsAsOneUnitFollowedByAPause) {
    int ends = 0;
    target_->set_text("old");
    typer_->SetText(target_, "a<b>c</b>d", 0.0f, {}, [&] { ++ends; });
    const std::vector<Change> changes = Watch(1.0);
    // The old text is cleared and "a" typed in the same frame.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].text, "a");
    EXPECT_EQ(changes[1].text, "a<b>c</b>");
    EXPECT_EQ(changes[2].text, "a<b>c</b>d");
    // The wait belongs to what was typed before it: a letter's after "a", the tag's after the
    // whole span. The margin of 0.003 allows three frames.
    EXPECT_NEAR(changes[1].t - changes[0].t, TypeText::LETTER_SECONDS, 0.003);
    EXPECT_NEAR(changes[2].t - changes[1].t, TypeText::TAG_SECONDS, 0.003);
    EXPECT_EQ(ends, 1);
}

TEST_F(TypeTextTest, LineBreaksPauseOnlyWhenSomeoneListens) {
    std::vector<std::pair<int, std::string>> breaks;
    typer_->SetText(target_, "x\ny\nz", 0.0f, [&](int i) { breaks.push_back({i, target_->text()}); });
    const std::vector<Change> withListener = Watch(2.0);
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_EQ(breaks[0], (std::pair<int, std::string>{0, "x"})) << "called before the line feed is shown";
    EXPECT_EQ(breaks[1], (std::pair<int, std::string>{1, "x\ny"}));
    ASSERT_GE(withListener.size(), 2u);
    // "x" then, a letter's wait and the line break's wait later, "x\n".
    EXPECT_EQ(withListener[1].text, "x\n");
    EXPECT_NEAR(withListener[1].t - withListener[0].t,
                TypeText::LETTER_SECONDS + TypeText::LINE_BREAK_SECONDS, 0.004);
    EXPECT_EQ(target_->text(), "x\ny\nz");

    typer_->SetText(target_, "x\ny", 0.0f);
    const std::vector<Change> plain = Watch(0.5);
    // The full text of the previous run gives way to "x" in a single frame, so the three changes
    // are "x", "x\n" and "x\ny".
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[1].text, "x\n");
    EXPECT_NEAR(plain[1].t - plain[0].t, TypeText::LETTER_SECONDS, 0.003) << "typed like a letter";
}

TEST_F(TypeTextTest, StoppingShowsTheWholeTextAtOnceAndEndsOnce) {
    int ends = 0;
    std::vector<int> breaks;
    typer_->SetText(
        target_, "one\ntwo\nthree", 0.0f, [&](int i) { breaks.push_back(i); }, [&] { ++ends; });
    Watch(0.05);
    ASSERT_TRUE(typer_->IsTyping());
    ASSERT_NE(target_->text(), "one\ntwo\nthree");

    typer_->OnStop();
    EXPECT_EQ(target_->text(), "one\ntwo\nthree");
    EXPECT_EQ(ends, 1);
    // Both breaks are reported exactly once and in order, including any the typing had not reached
    // when it was stopped.
    EXPECT_EQ(breaks, (std::vector<int>{0, 1}));
    EXPECT_FALSE(typer_->IsTyping());

    EXPECT_TRUE(Watch(2.0).empty()) << "the stopped typing does not go on";
    typer_->OnStop();
    EXPECT_EQ(ends, 1) << "nothing to stop a second time";
}

TEST_F(TypeTextTest, ADelayHoldsTheStartAndALaterTypewriterRemovesItself) {
    typer_->SetText(target_, "hi", 0.3f);
    const std::vector<Change> changes = Watch(0.6);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_GT(changes[0].t, 0.3);
    EXPECT_EQ(changes.back().text, "hi");

    // A weak reference, because the component destroys itself and a plain one would be left
    // dangling.
    const cv::WeakRef<TypeText> second =
        scene().create_object("Second").add_component<TypeText>().weak_ref<TypeText>();
    Frame(kFine);
    EXPECT_FALSE(second) << "removed itself";
    EXPECT_EQ(TypeText::Instance, typer_);
}

}  // namespace
}  // namespace feedback_test
