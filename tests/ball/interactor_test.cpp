// The ball's Interactor with an object that takes part in all three ways: entered once, stayed in
// every physics step while inside, left once; a disabled one is passed over.
#include "game/shooting/Interactor.h"

#include "game/shooting/IInteractableEnter.h"
#include "game/shooting/IInteractableExit.h"
#include "game/shooting/IInteractableStay.h"
#include "game/shooting/ObjectPool.h"
#include "platform/physics/box_collider.h"
#include "tests/ball/ball_fixture.h"

namespace ball_test {
namespace {

// One component implements all three interfaces, so a single object can show which calls reach it
// and how often. The counters only ever grow, so a test that wants the calls of one stretch
// compares two readings.
class Probe : public cv::Component,
              public IInteractableEnter,
              public IInteractableStay,
              public IInteractableExit {
public:
    int enters = 0, stays = 0, exits = 0;
    Ball* last = nullptr;
    void InteractBegin(StateMachine&, Ball& ball) override {
        ++enters;
        last = &ball;
    }
    void InteractStay(StateMachine&, Ball&) override { ++stays; }
    void InteractExit(StateMachine&, Ball&) override { ++exits; }
};

class InteractorTest : public BallTest {
protected:
    void SetUp() override {
        BallTest::SetUp();
        Start();
        // Up in the air beside the court, away from everything else.
        cv::SceneObject& area = engine_->scene().create_object("ProbeArea");
        // The box is centred at height 4 and the ball waits at height 6. The tests move the ball
        // between these two heights to enter and leave.
        area.transform().set_position({5.0f, 4.0f, 0.0f});
        area.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = glm::vec3(1.0f), .is_trigger = true});
        probe_ = &area.add_component<Probe>();
        ball_ = User().PlayerBallPool()->GetObject();
        ball_->transform().set_position({5.0f, 6.0f, 0.0f});
        // These steps run with the ball outside the box, so a test's later move is a real change
        // from outside to inside.
        Steps(2);
    }
    // Counts physics steps, not frames: a frame that advances no step just makes the loop go round
    // again. It stops once at least n steps have passed, so the exact stay counts below rely on a
    // frame not running past the target.
    void Steps(int n) {
        const std::uint64_t target = world_->step_count() + static_cast<std::uint64_t>(n);
        while (world_->step_count() < target) Frame();
    }
    Probe* probe_ = nullptr;
    Ball* ball_ = nullptr;
};

TEST_F(InteractorTest, EnteredOnceStayedEveryStepLeftOnce) {
    ball_->transform().set_position({5.0f, 4.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(probe_->enters, 1);
    EXPECT_EQ(probe_->last, ball_);
    EXPECT_EQ(ball_->get_component<Interactor>()->StayCount(), 1u);
    // Read after the entering step, so the check does not depend on whether that step already
    // counted as a stay. From here five steps must add exactly five.
    const int staysBefore = probe_->stays;
    Steps(5);
    EXPECT_EQ(probe_->stays - staysBefore, 5);
    ball_->transform().set_position({5.0f, 6.0f, 0.0f});
    Steps(1);
    // Taken after the step in which the ball left; the three further steps must add nothing to it.
    const int staysAtExit = probe_->stays;
    Steps(3);
    EXPECT_EQ(probe_->enters, 1);
    EXPECT_EQ(probe_->exits, 1);
    EXPECT_EQ(probe_->stays, staysAtExit);
    EXPECT_EQ(ball_->get_component<Interactor>()->StayCount(), 0u);
}

TEST_F(InteractorTest, ADisabledInteractableIsPassedOver) {
    // Disabled before the ball moves in, so entering, staying and leaving all happen while it is
    // off.
    probe_->SetDisabled(true);
    ball_->transform().set_position({5.0f, 4.0f, 0.0f});
    Steps(3);
    ball_->transform().set_position({5.0f, 6.0f, 0.0f});
    Steps(2);
    EXPECT_EQ(probe_->enters, 0);
    EXPECT_EQ(probe_->stays, 0);
    EXPECT_EQ(probe_->exits, 0);
}

TEST_F(InteractorTest, AnInteractableDestroyedWhileTouchedIsForgotten) {
    ball_->transform().set_position({5.0f, 4.0f, 0.0f});
    Steps(2);
    ASSERT_EQ(ball_->get_component<Interactor>()->StayCount(), 1u);
    // The ball is not moved away here, so the count must fall from 1 to 0 because the component is
    // gone. The probe_ pointer must not be used after this line.
    engine_->scene().destroy(*probe_);
    Steps(2);
    EXPECT_EQ(ball_->get_component<Interactor>()->StayCount(), 0u);
}

}  // namespace
}  // namespace ball_test
