// The flying money: how many icons, where they go, the counter's bounce and the haptic pulses.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "feedback_fixture.h"
#include "game/progression/ResourceAnimationController.h"
#include "platform/core/template.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace feedback_test {
namespace {

// Plays the flying money towards a bare target and watches the icons frame by frame as children of
// the controller's object. SetUp uses one transform both as the place to fly to and as the thing
// that bounces, so its scale shows the arrivals. Icon counts and positions are read from the
// scene, while the times of the haptic pulses come from the event log.
class FlyingMoneyTest : public FeedbackTest {
protected:
    void SetUp() override {
        cv::SceneObject& target = scene().create_object("Counter");
        target.transform().set_position({300.0f, 900.0f, 0.0f});
        cv::SceneObject& holder = scene().create_object("FlyingMoney");
        // Holds back waking until the target, the animated transform and the icon template are all
        // set.
        holder.set_active(false);
        holder.add_component<cv::ui::CanvasGroup>();
        controller_ = &holder.add_component<ResourceAnimationController>();
        controller_->Target = &target.transform();
        controller_->transformToAnim = &target.transform();
        controller_->ResourceIcon = &icon_;
        holder.set_active(true);
        Frame();
    }
    // The engine, and the controller with it, is destroyed only later by the base fixture. A
    // pointer left set would also make a new controller count as the second one, whose object is
    // removed.
    void TearDown() override { ResourceAnimationController::Instance = nullptr; }

    std::size_t Icons() const { return controller_->object().child_count(); }
    std::vector<double> LightTimes() {
        std::vector<double> t;
        for (const auto& e : Events("haptics")) t.push_back(e["time"].get<double>());
        return t;
    }

    cv::Template icon_{"MoneyIcon", [](cv::SceneObject& root) { root.add_component<cv::ui::Image>(); }};
    ResourceAnimationController* controller_ = nullptr;
    const glm::vec3 start_{0.0f, 100.0f, 0.0f};
};

TEST_F(FlyingMoneyTest, AtMostThirtyIconsAndNoneForZero) {
    struct Case {
        int count;
        int icons;
    };
    for (const Case c : {Case{100, 30}, Case{30, 30}, Case{3, 3}, Case{0, 0}, Case{-4, 0}}) {
        // SpawnedIcons is a running total, so each row is measured as a difference. A request for
        // 100 gives 30 and one for -4 gives none.
        const int before = controller_->SpawnedIcons();
        controller_->Play(start_, c.count, true);
        RunFor(1.0);
        EXPECT_EQ(controller_->SpawnedIcons() - before, c.icons) << c.count;
        RunFor(2.0);
        EXPECT_EQ(Icons(), 0u) << "every icon is gone once it arrives";
    }
}

TEST_F(FlyingMoneyTest, WithoutSpreadingIconsOnlyBurstUpwards) {
    controller_->Play(start_, 30, false);
    // Spawned about one a frame, each spreads for 0.5 s: the first 0.45 s are all spread.
    float lowest = 1e9f;
    for (int i = 0; i < 27; ++i) {
        Frame();
        for (std::size_t k = 0; k < Icons(); ++k)
            lowest = std::min(lowest, controller_->object().child(k).transform().position().y);
    }
    // The small tolerance allows for rounding at the starting height itself.
    EXPECT_GE(lowest, start_.y - 1e-3f);

    // Lets the first burst finish, so that its icons are not measured together with the second.
    RunFor(3.0);
    controller_->Play(start_, 30, true);
    lowest = 1e9f;
    for (int i = 0; i < 27; ++i) {
        Frame();
        for (std::size_t k = 0; k < Icons(); ++k)
            lowest = std::min(lowest, controller_->object().child(k).transform().position().y);
    }
    EXPECT_LT(lowest, start_.y - 10.0f) << "spreading lets icons go down too";
}

TEST_F(FlyingMoneyTest, IconsEndAtTheTargetBounceItAndPulseAtMostEveryTenthOfASecond) {
    controller_->Play(start_, 30, true);
    float biggest = 1.0f;
    glm::vec3 lastSeen{0.0f};
    // 200 frames are about 3.3 s, long enough for all the icons to land.
    for (int i = 0; i < 200; ++i) {
        Frame();
        biggest = std::max(biggest, controller_->Target->local_scale().x);
        // Overwritten for as long as a single icon is left, so it ends as the last icon's position
        // just before removal. That can be slightly short of the target, hence the margin of 20
        // below.
        if (Icons() == 1) lastSeen = controller_->object().child(0).transform().position();
    }
    EXPECT_EQ(Icons(), 0u);
    EXPECT_NEAR(biggest, 1.2f, 0.02f);
    // Thirty arrivals in quick succession must not leave the scale pushed up for good.
    EXPECT_FLOAT_EQ(controller_->Target->local_scale().x, 1.0f);
    EXPECT_NEAR(lastSeen.x, 300.0f, 20.0f);
    EXPECT_NEAR(lastSeen.y, 900.0f, 20.0f);

    const std::vector<double> pulses = LightTimes();
    ASSERT_GE(pulses.size(), 2u);
    // 30 arrivals over about half a second: far fewer pulses than icons.
    EXPECT_LE(pulses.size(), 10u);
    // The tiny allowance keeps rounding in the logged times from failing a gap of exactly 0.1 s.
    for (std::size_t i = 1; i < pulses.size(); ++i) EXPECT_GE(pulses[i] - pulses[i - 1], 0.1 - 1e-6);
}

TEST_F(FlyingMoneyTest, ShowHideAndASecondController) {
    controller_->Hide();
    EXPECT_FLOAT_EQ(controller_->get_component<cv::ui::CanvasGroup>()->alpha(), 0.0f);
    controller_->Show();
    EXPECT_FLOAT_EQ(controller_->get_component<cv::ui::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(ResourceAnimationController::GetResourceAnimDuration(), 1.0f);

    cv::SceneObject& other = scene().create_object("OtherFlyingMoney");
    // The object is active from the start, so the new controller has to notice the existing one as
    // it is added, without a frame being run.
    other.add_component<ResourceAnimationController>();
    EXPECT_TRUE(other.destroyed()) << "the second one's object goes";
    EXPECT_EQ(ResourceAnimationController::Instance, controller_);
}

}  // namespace
}  // namespace feedback_test
