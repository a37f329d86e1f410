// Counting texts (tween_int_text) and the text element's reuse of its buffers.
#include "platform/ui/text_tween.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"
#include "tests/support/alloc_counter.h"
#include "tests/ui/ui_fixture.h"

namespace {

using uitest::UiTest;

class CountingText : public UiTest {
protected:
    // Each call makes a canvas of its own, so a test can ask for a second label after destroying
    // the first.
    cv::ui::Text& make_label(const std::string& initial = "") {
        cv::SceneObject& canvas = make_canvas("Canvas");
        auto& text = make_element(canvas, "Label", {0, 0}, {300, 100}).add_component<cv::ui::Text>();
        text.set_text(initial);
        return text;
    }

    // The base class is constructed first, so engine_ exists by now, and the module is in place
    // before a test body can start a tween.
    cv::TweenManager& tweens_ = engine_.add_module<cv::TweenManager>();
};

// One count from `from` to `to`. The cases cover both directions, a change of sign, a range wider
// than an int and a count that does not move.
struct CountCase {
    const char* name;
    int from;
    int to;
    float duration;
    cv::Ease ease;  // Unset: the helper's own default
};

class CountingTextValues : public CountingText, public ::testing::WithParamInterface<CountCase> {};

// Every frame the text shows the tween's value at its elapsed time, rounded (halves to even).
TEST_P(CountingTextValues, TheTextShowsTheRoundedValueEveryFrame) {
    const CountCase& c = GetParam();
    cv::ui::Text& text = make_label("?");
    cv::Tween t = cv::ui::tween_int_text(text, c.from, c.to, c.duration);
    ASSERT_TRUE(t.is_active());
    // An unset ease is left alone instead of being set to OutSine, so those cases check the
    // helper's own default.
    if (c.ease != cv::Ease::Unset) t.set_ease(c.ease);
    const cv::Ease ease = c.ease == cv::Ease::Unset ? cv::Ease::OutSine : c.ease;
    int frames = 0;
    while (t.is_active() && frames < 1000) {
        step();
        ++frames;
        // The step that ends the tween leaves no elapsed time to compare with. The end value is
        // checked after the loop instead.
        if (!t.is_active()) break;
        // The nearest integer to the eased value; the easing is computed in float, so huge ranges
        // get a tolerance of their float rounding.
        const double range = static_cast<double>(c.to) - c.from;
        const double value = c.from + range * cv::ease(ease, t.elapsed() / c.duration);
        // Parsing the text and printing it again must give the same characters, which rules out
        // decimals, leading zeros, a plus sign and "-0".
        ASSERT_EQ(text.text(), std::to_string(std::stoll(text.text()))) << "an integer and nothing else";
        // 0.5 is what rounding to an integer may add. The second term is the float tolerance:
        // 0.00001 for a range of 10, but 4000 for the range of four thousand million.
        ASSERT_NEAR(static_cast<double>(std::stoll(text.text())), value, 0.5 + std::abs(range) * 1e-6)
            << "frame " << frames;
    }
    EXPECT_EQ(text.text(), std::to_string(c.to)) << "the end value, exactly";
    EXPECT_NEAR(frames, c.duration * 60.0f, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Counts, CountingTextValues,
                         ::testing::Values(CountCase{"DownByTenOutSine", 40, 30, 0.5f, cv::Ease::Unset},
                                           CountCase{"UpLinear", 0, 1000, 1.0f, cv::Ease::Linear},
                                           CountCase{"AcrossZero", -25, 25, 0.4f, cv::Ease::Unset},
                                           CountCase{"BigNumbers", 2000000000, -2000000000, 0.3f,
                                                     cv::Ease::InOutQuad},
                                           CountCase{"NoChange", 7, 7, 0.2f, cv::Ease::Unset}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(CountingText, OutSineIsTheDefaultEasing) {
    cv::ui::Text& text = make_label();
    cv::Tween t = cv::ui::tween_int_text(text, 0, 10000, 1.0f);
    for (int i = 0; i < 30; ++i) step();
    // Half way through, OutSine is at sin(pi / 4) = 0.7071 of the way; linear would be 5000.
    const double k = std::sin(t.elapsed() * 3.14159265358979 / 2.0);
    EXPECT_NEAR(std::stod(text.text()), 10000.0 * k, 1.0);
    EXPECT_GT(std::stoi(text.text()), 6900);
}

TEST_F(CountingText, PrefixAndSuffixFrameTheNumber) {
    cv::ui::Text& text = make_label();
    cv::Tween t = cv::ui::tween_int_text(text, 3, 1, 0.1f, "<b>#", "</b> place");
    step();
    // The prefix is there from the first update on, not just at the end.
    EXPECT_EQ(text.text().substr(0, 4), "<b>#");
    while (t.is_active()) step();
    EXPECT_EQ(text.text(), "<b>#1</b> place");
    EXPECT_EQ(text.plain_text(), "#1 place");
}

TEST_F(CountingText, TheTextIsWrittenOnlyWhenTheRoundedValueChanges) {
    cv::ui::Text& text = make_label();
    // 0 to 3 over 1 s, linear: the value moves on only at 1/6, 1/2 and 5/6 s. A text changed by
    // someone else in between stays until then.
    cv::Tween t = cv::ui::tween_int_text(text, 0, 3, 1.0f).set_ease(cv::Ease::Linear);
    int updates = 0;
    std::string seen_in_update;
    t.on_update([&] {
        ++updates;
        seen_in_update = text.text();
    });
    int frames = 0;
    // Not a value the count can have, so the 0 of the first frame is counted as a write. That
    // makes four writes for a count from 0 to 3.
    int last = -1;
    int writes = 0;
    while (t.is_active()) {
        const std::string before = text.text();
        step();
        ++frames;
        // Repeats the tween's own rounding: std::nearbyint rounds halves to even by default, so
        // 1.5 at half a second becomes 2. A finished tween is not asked for its time.
        const int value = t.is_active() ? static_cast<int>(std::nearbyint(3.0 * t.elapsed())) : 3;
        if (value != last) {
            EXPECT_EQ(text.text(), std::to_string(value)) << "frame " << frames;
            ++writes;
        } else {
            EXPECT_EQ(text.text(), before) << "frame " << frames << ": the same value writes nothing";
        }
        last = value;
        // on_update runs after the write and sees the text as it stands.
        EXPECT_EQ(seen_in_update, text.text());
        // Done after the checks, so the next frame starts from the foreign text. `before` then
        // holds "scribbled", which must survive until the number changes.
        if (frames % 4 == 0) text.set_text("scribbled");
    }
    EXPECT_EQ(writes, 4) << "0, 1, 2 and 3";
    EXPECT_EQ(updates, frames) << "on_update runs on every update, written or not";
}

TEST_F(CountingText, TheTweenDiesWithItsTextAndCanBeKilledThroughIt) {
    cv::ui::Text& text = make_label();
    cv::Tween t = cv::ui::tween_int_text(text, 0, 100, 1.0f);
    step();
    // The text element is the tween's target, so tweens can be looked up and killed by its address
    // without keeping the handle.
    EXPECT_TRUE(cv::tween::is_tweening(&text));
    scene_.destroy(text.object());
    step();
    EXPECT_FALSE(t.is_active());

    cv::ui::Text& other = make_label();
    cv::Tween u = cv::ui::tween_int_text(other, 0, 100, 1.0f);
    step();
    // A copy, not a reference, since the comparison at the end would otherwise hold the text
    // against itself.
    const std::string at = other.text();
    // Returns the number of tweens killed. Killing leaves the text at the number it had reached
    // and does not jump to the end value.
    EXPECT_EQ(cv::tween::kill(&other), 1);
    step();
    EXPECT_FALSE(u.is_active());
    EXPECT_EQ(other.text(), at);
}

TEST_F(CountingText, UpdatesAllocateNothing) {
    cv::ui::Text& text = make_label("short");
    // Long enough that neither the text nor its plain view fits in a string's own small buffer.
    const auto count = [&](int from, int to) {
        return cv::ui::tween_int_text(text, from, to, 2.0f, "<color=#FFD200>Rank ", "</color> of all");
    };
    // One count to the end first: the tween module's lists grow to hold a finished tween.
    cv::Tween warm = count(5, 1);
    while (warm.is_active()) step();

    // The number grows from one digit to seven, so the text gets longer while it counts, and even
    // that may not allocate. The counter is made after the tween, so setting the tween up is not
    // counted.
    cv::Tween t = count(1, 1999999);
    const test_support::AllocationCounter counter;
    int frames = 0;
    while (t.is_active()) {
        step();
        ++frames;
    }
    // Two seconds are about 120 frames. The check makes sure that the zero below was measured over
    // a real run.
    EXPECT_GT(frames, 100);
    EXPECT_EQ(counter.count(), 0u) << "over " << frames << " frames, the last one finishing the tween";
    EXPECT_EQ(text.plain_text(), "Rank 1999999 of all");
}

using TextBuffers = UiTest;

TEST_F(TextBuffers, ANewTextReplacesTheOldSpritesAndPlainView) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    auto& text = make_element(canvas, "Label", {0, 0}, {300, 100}).add_component<cv::ui::Text>();
    // The first sprite has an asset and an index, the second a long name. The next text has one
    // sprite with an index alone, so an asset or name left over from a reused entry would show up
    // in it.
    text.set_text(R"(<sprite="cash" index=0>a<sprite name="star_with_a_long_name">b)");
    ASSERT_EQ(text.inline_sprites().size(), 2u);
    text.set_text("<sprite=3>c");
    ASSERT_EQ(text.inline_sprites().size(), 1u);
    EXPECT_EQ(text.inline_sprites()[0].index, 3);
    EXPECT_EQ(text.inline_sprites()[0].asset, "");
    EXPECT_EQ(text.inline_sprites()[0].name, "");
    EXPECT_EQ(text.plain_text(), "c");
    text.set_text("plain");
    EXPECT_TRUE(text.inline_sprites().empty());
}

TEST_F(TextBuffers, RewritingTextsOfTheSameLengthAllocatesNothing) {
    cv::SceneObject& canvas = make_canvas("Canvas");
    auto& text = make_element(canvas, "Label", {0, 0}, {300, 100}).add_component<cv::ui::Text>();
    const std::string a = "<b>a label much longer than small strings</b> <sprite=1>";
    const std::string b = "<i>b label much longer than small strings</i> <sprite=2>";
    // Both texts are set once before counting, so the buffers have already held either of them.
    // The two have the same length and the same tags.
    text.set_text(a);
    text.set_text(b);
    const test_support::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) text.set_text(i % 2 ? a : b);
    EXPECT_EQ(counter.count(), 0u);
    // The last round, i = 9, sets `a`, whose sprite is number 1. This shows that the texts were
    // really parsed again and not skipped.
    EXPECT_EQ(text.inline_sprites().at(0).index, 1);
}

}  // namespace
