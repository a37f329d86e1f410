// Shot input: press, hold and release on a real game scene, with the state machine stepping the
// input module after the state's update.
#include "game/game_flow/State.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/layout.h"
#include "tests/shooting/shooting_fixture.h"

namespace shooting_test {
namespace {

class ShotInputTest : public ShootingTest {
protected:
    // A panel of the user interface over the top of the screen, as a screen's button would be.
    glm::vec2 AddPanel() {
        cv::Scene& scene = engine_->scene();
        cv::SceneObject& canvas = scene.create_object("TestCanvas");
        canvas.set_layer(cv::kUiLayer);
        canvas.add_component<cv::ui::Canvas>().set_sort_order(10);
        canvas.add_component<cv::ui::RectTransform>();
        cv::SceneObject& panel = scene.create_object("TestPanel", &canvas);
        panel.set_layer(cv::kUiLayer);
        auto& rt = panel.add_component<cv::ui::RectTransform>();
        rt.set_anchors({0.0f, 0.8f}, {1.0f, 1.0f});
        rt.set_size_delta({0.0f, 0.0f});
        panel.add_component<cv::ui::Image>();
        const auto centre = cv::ui::element_center(scene, "TestPanel");
        EXPECT_TRUE(centre.has_value());
        return centre.value_or(glm::vec2{0.0f});
    }
};

TEST_F(ShotInputTest, APressShowsTheMeterAndStepsItInThePressFrameAndTheReleaseFiresInItsFrame) {
    Start();
    Arm();
    EXPECT_FLOAT_EQ(Meter().CanvasAlpha(), 0.0f) << "hidden until the first press";

    finger_->press(kCourtPoint);
    Frame();
    EXPECT_FLOAT_EQ(Meter().CanvasAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Meter().FillAmount(), kStep) << "the hold step already runs in the press frame";
    EXPECT_TRUE(shots_.empty());

    Frames(9);
    EXPECT_NEAR(Meter().FillAmount(), 10 * kStep, 1e-5f);
    EXPECT_TRUE(shots_.empty());

    const std::uint64_t release = NextFrame();
    float atRelease = -1.0f;
    onShot_ = [&] { atRelease = Meter().FillAmount(); };
    finger_->release();
    Frame();
    EXPECT_EQ(shots_, std::vector<std::uint64_t>{release});
    EXPECT_NEAR(atRelease, 10 * kStep, 1e-5f) << "no hold step in the release frame";
    EXPECT_TRUE(Input().IsInputActivated()) << "armed again";

    Frames(12);  // 0.2 s fade
    EXPECT_FLOAT_EQ(Meter().CanvasAlpha(), 0.0f);

    // The next shot starts from an empty bar.
    finger_->press(kCourtPoint);
    Frame();
    EXPECT_FLOAT_EQ(Meter().FillAmount(), kStep);
    EXPECT_FLOAT_EQ(Meter().CanvasAlpha(), 1.0f);
}

TEST_F(ShotInputTest, OnlyThePressIsMaskedByTheUserInterface) {
    Start();
    const glm::vec2 panel = AddPanel();
    Arm();

    // A press on the panel neither shows nor charges the meter, and its release fires nothing.
    Shoot(5, panel);
    EXPECT_FLOAT_EQ(Meter().CanvasAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Meter().FillAmount(), 0.0f);
    EXPECT_TRUE(shots_.empty());
    EXPECT_TRUE(Input().IsInputActivated());

    // The next press elsewhere does; dragging onto the panel and releasing there still shoots.
    finger_->press(kCourtPoint);
    Frames(3);
    EXPECT_FLOAT_EQ(Meter().CanvasAlpha(), 1.0f);
    finger_->move(panel);
    Frames(2);
    EXPECT_NEAR(Meter().FillAmount(), 5 * kStep, 1e-5f) << "holds over the panel count";
    finger_->release();
    Frame();
    EXPECT_EQ(shots_.size(), 1u);
}

TEST_F(ShotInputTest, APressOnTheMetersOwnBarStillShoots) {
    Start();
    Arm();
    const auto bar = cv::ui::element_center(engine_->scene(), "Bar");
    ASSERT_TRUE(bar.has_value());
    Shoot(3, *bar);
    EXPECT_EQ(shots_.size(), 1u);
    EXPECT_NEAR(Meter().FillAmount(), 3 * kStep, 1e-5f);
}

TEST_F(ShotInputTest, APressAndAReleaseInOneFrameRunThePressAndTheReleaseButNoHold) {
    Start();
    Arm();
    const std::uint64_t frame = NextFrame();
    finger_->press(kCourtPoint);
    finger_->release();
    Frame();
    EXPECT_EQ(shots_, std::vector<std::uint64_t>{frame});
    EXPECT_FLOAT_EQ(Meter().FillAmount(), 0.0f) << "reset by the press, not charged";
    EXPECT_TRUE(Input().IsInputActivated());

    // Armed again at once: the next press charges.
    Shoot(2);
    EXPECT_EQ(shots_.size(), 2u);
}

TEST_F(ShotInputTest, DisablingWhileChargingFreezesTheMeterAndFiresNothing) {
    struct Case {
        const char* name;
        std::function<void(ShootInputController&)> disable;
        std::function<void(ShootInputController&, StateMachine&)> enable;
    };
    const Case cases[] = {
        {"DisableShotInput", [](ShootInputController& c) { c.DisableShotInput(); },
         [](ShootInputController& c, StateMachine& m) { c.EnableShotInput(m); }},
        {"component disabled", [](ShootInputController& c) { c.set_enabled(false); },
         [](ShootInputController& c, StateMachine& m) {
             c.set_enabled(true);
             c.EnableShotInput(m);
         }},
        {"EnableShotInputWithoutParam", [](ShootInputController& c) { c.DisableShotInput(); },
         [](ShootInputController& c, StateMachine&) { c.EnableShotInputWithoutParam(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start();
        Arm();
        finger_->press(kCourtPoint);
        Frames(6);
        const float frozen = Meter().FillAmount();
        c.disable(Input());
        EXPECT_FALSE(Input().IsInputActivated());
        Frames(4);
        EXPECT_FLOAT_EQ(Meter().FillAmount(), frozen);
        EXPECT_FLOAT_EQ(Meter().CanvasAlpha(), 1.0f) << "the meter is left as it is";
        finger_->release();
        Frame();
        EXPECT_TRUE(shots_.empty());

        // Enabled again, input is armed: only a new press starts a shot.
        c.enable(Input(), Machine());
        EXPECT_TRUE(Input().IsInputActivated());
        Shoot(2);
        EXPECT_EQ(shots_.size(), 1u);
        EXPECT_NEAR(Meter().FillAmount(), 2 * kStep, 1e-5f);
    }
}

TEST_F(ShotInputTest, TheShotItselfMayDisarmOrReArmShotInput) {
    struct Case {
        const char* name;
        std::function<void(ShootInputController&, StateMachine&)> duringShot;
        bool armedAfter;
    };
    const Case cases[] = {
        {"disarmed by the shot", [](ShootInputController& c, StateMachine&) { c.DisableShotInput(); }, false},
        {"disarmed and re-armed by the shot",
         [](ShootInputController& c, StateMachine& m) {
             c.DisableShotInput();
             c.EnableShotInput(m);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start();
        Arm();
        onShot_ = [this, &c] { c.duringShot(Input(), Machine()); };
        Shoot(3);
        ASSERT_EQ(shots_.size(), 1u);
        EXPECT_EQ(Input().IsInputActivated(), c.armedAfter);
        onShot_ = nullptr;

        // Armed, a press starts again from empty and its release fires once; not armed, the
        // meter stays as the first shot left it.
        finger_->press(kCourtPoint);
        Frame();
        EXPECT_FLOAT_EQ(Meter().FillAmount(), c.armedAfter ? kStep : 3 * kStep);
        finger_->release();
        Frame();
        EXPECT_EQ(shots_.size(), c.armedAfter ? 2u : 1u);
    }
}

TEST_F(ShotInputTest, AReleaseDuringAPauseIsNotSeenAndTheNextHoldCarriesOn) {
    Start();
    Arm();
    finger_->press(kCourtPoint);
    Frames(5);
    const float before = Meter().FillAmount();

    GameManager::Instance->PauseGame(true);
    finger_->release();
    Frames(10);
    EXPECT_TRUE(shots_.empty());
    EXPECT_FLOAT_EQ(Meter().FillAmount(), before);

    GameManager::Instance->PauseGame(false);
    Frame();  // nothing held: nothing happens
    EXPECT_FLOAT_EQ(Meter().FillAmount(), before);
    EXPECT_TRUE(shots_.empty());

    // Still charging: the next press is a hold that continues from where the meter stood.
    finger_->press(kCourtPoint);
    Frames(3);
    EXPECT_NEAR(Meter().FillAmount(), before + 3 * kStep, 1e-5f);
    finger_->release();
    Frame();
    EXPECT_EQ(shots_.size(), 1u);
}

TEST_F(ShotInputTest, HapticPulsesOfPressAndReleaseFollowTheMetersMode) {
    struct Case {
        const char* typeIndex;  // TAPTIC_TYPE_INDEX, or none
        bool stopTaptic;
        int pressPulses;
        int releasePulses;
        bool chargingPulses;
        bool errorLine;
    };
    const Case cases[] = {
        {nullptr, false, 0, 0, true, false},  // onHold by default
        {"0", false, 0, 0, true, false},
        {"1", false, 1, 1, false, false},    // onStartEnd
        {"1.9", false, 1, 1, false, false},  // truncated
        {"1", true, 1, 1, false, false},     // the stop flag leaves press and release alone
        {"0", true, 0, 0, false, false},
        {"2", false, 0, 0, true, true},  // no such mode: onHold, with an error line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typeIndex ? c.typeIndex : "default") + (c.stopTaptic ? " stopped" : ""));
        TearDown();
        SetUp();
        cv::log::Capture log;
        if (c.typeIndex) SetRemote(RemoteKey::TAPTIC_TYPE_INDEX, c.typeIndex);
        Start();
        Arm();
        EXPECT_EQ(log.contains("TAPTIC_TYPE_INDEX", cv::log::Level::Error), c.errorLine);
        Meter().StopTapTic(c.stopTaptic);

        // The press frame's hold step is far from the perfect band: no pacing pulse yet.
        int pulses = Pulses();
        finger_->press(kCourtPoint);
        Frame();
        EXPECT_EQ(Pulses() - pulses, c.pressPulses);

        // Through the perfect band and past it.
        pulses = Pulses();
        Frames(50);
        EXPECT_EQ(Pulses() > pulses, c.chargingPulses);

        pulses = Pulses();
        finger_->release();
        Frame();
        EXPECT_EQ(Pulses() - pulses, c.releasePulses);
    }
}

TEST_F(ShotInputTest, TrainingDisarmsOnExitAndArmsAgainOnReEntry) {
    Start();
    Arm();
    Shoot(3);  // the first hold also starts training
    ASSERT_EQ(Machine().CurrentState(), Machine().TrainingState);
    ASSERT_TRUE(Input().IsInputActivated());

    finger_->press(kCourtPoint);
    Frames(4);
    Machine().SetState(Machine().VersusState);
    EXPECT_FALSE(Input().IsInputActivated());
    Frames(12);
    EXPECT_FLOAT_EQ(Meter().CanvasAlpha(), 0.0f) << "the exit hides the meter";
    finger_->release();
    Frame();
    EXPECT_EQ(shots_.size(), 1u) << "the charge that was cut off fires nothing";

    // Back to training (the versus screen's keep-training): armed again.
    Machine().SetState(Machine().TrainingState);
    EXPECT_TRUE(Input().IsInputActivated());
    Shoot(2);
    EXPECT_EQ(shots_.size(), 2u);
}

}  // namespace
}  // namespace shooting_test
