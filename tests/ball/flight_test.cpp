// The ball's flight and lifecycle: the pool, the scripted path, the switch to physics at 80 % of
// the flight, the events, the bounce sounds a throw grants and the effects of each kind of shot.
#include <string>
#include <vector>

#include "game/game_flow/LevelManager.h"
#include "game/shooting/BallEffectController.h"
#include "game/shooting/BallPhysicController.h"
#include "game/shooting/ObjectPool.h"
#include "platform/core/particle_system.h"
#include "platform/core/trail_renderer.h"
#include "platform/physics/rigidbody.h"
#include "tests/ball/ball_fixture.h"

namespace ball_test {
namespace {

class FlightTest : public BallTest {
protected:
    void SetUp() override {
        BallTest::SetUp();
        Start();
        StartTraining();
    }
    // High above the middle of the court: nothing there ends a flight.
    static constexpr glm::vec3 kOpenAir{0.0f, 6.0f, 2.0f};
};

TEST_F(FlightTest, ThePoolHandsOutTheOldestReturnedBallFirstAndSpawnsWhenNoneWaits) {
    ObjectPool<Ball>& pool = *User().PlayerBallPool();
    const int spawnedBefore = pool.SpawnedCount();
    // Each step: 'g' takes a ball (and names it by the next letter), a letter returns that ball;
    // the expectation is the ball each take hands out ('+' for a new one).
    struct Step {
        char op;
        char expect;
    };
    const std::vector<Step> steps = {{'g', '+'}, {'g', '+'}, {'g', '+'}, {'b', 0},   {'a', 0},   {'c', 0},
                                     {'g', 'b'}, {'g', 'a'}, {'a', 0},   {'g', 'c'}, {'g', 'a'}, {'g', '+'}};
    std::vector<Ball*> named;
    for (const Step& step : steps) {
        if (step.op != 'g') {
            pool.AddObjectToPoolFromOutside(named[static_cast<std::size_t>(step.op - 'a')]);
            continue;
        }
        Ball* ball = pool.GetObject();
        ASSERT_NE(ball, nullptr);
        if (step.expect == '+') {
            for (Ball* known : named) EXPECT_NE(ball, known);
            named.push_back(ball);
        } else {
            EXPECT_EQ(ball, named[static_cast<std::size_t>(step.expect - 'a')])
                << "expected ball " << step.expect;
        }
    }
    EXPECT_EQ(pool.SpawnedCount() - spawnedBefore, 4);
    // New balls belong to the level and start as the pool makes them.
    for (Ball* ball : named) EXPECT_TRUE(ball->object().is_descendant_of(LevelManager::Instance->object()));
}

TEST_F(FlightTest, ANewBallIsPerfectWithEverythingElseClearAndPhysicsOff) {
    Ball& ball = *User().PlayerBallPool()->GetObject();
    EXPECT_TRUE(ball.IsPerfect);
    EXPECT_FALSE(ball.IsActive);
    EXPECT_FALSE(ball.IsSuccess);
    EXPECT_EQ(ball.BounceCountWithSound, 0);
    EXPECT_EQ(ball.SourcePlayer(), nullptr);
    EXPECT_FALSE(ball.GetBallPhysicController()->IsPhysicActive());
    EXPECT_TRUE(ball.get_component<cv::Rigidbody>()->is_kinematic());
    EXPECT_EQ(ball.transform().position(), glm::vec3(0.0f));
}

TEST_F(FlightTest, AShotLongAfterAFinishedFlightReusesItsBallAndQuickerShotsTakeNewOnes) {
    const glm::vec3 make = Targets().m_testSuccess.front()->position();
    const Outcome first = Throw(User(), false, false, make, 0.0);
    ASSERT_TRUE(first.ended);
    // Within the two seconds: a second ball.
    const Outcome second = Throw(User(), false, false, make, 0.0);
    EXPECT_NE(second.ball, first.ball);
    Seconds(2.1);
    const Outcome third = Throw(User(), false, false, make, 2.1);
    EXPECT_EQ(third.ball, first.ball);
    const Outcome fourth = Throw(User(), false, false, make, 0.0);
    EXPECT_EQ(fourth.ball, second.ball);
    EXPECT_EQ(User().PlayerBallPool()->SpawnedCount(), 2);
    // The opponent has balls of its own.
    const Outcome opponents = Throw(Opponent(), false, false, make, 0.0);
    EXPECT_NE(opponents.ball, first.ball);
    EXPECT_NE(opponents.ball, second.ball);
    EXPECT_EQ(Opponent().PlayerBallPool()->SpawnedCount(), 1);
}

TEST_F(FlightTest, TheBodyTurnsDynamicFromEightyPercentOfTheFlight) {
    struct Step {
        float t;
        bool dynamic;
    };
    std::vector<Step> steps;
    User().ShootController()->InitBallAndThrow(false, false, kOpenAir);
    Ball& ball = *User().ShootController()->LastThrownBall();
    const auto& body = *ball.get_component<cv::Rigidbody>();
    auto record = ball.ThrowUpdate.listen([&](float t) { steps.push_back({t, !body.is_kinematic()}); });
    Seconds(1.5);
    ASSERT_GT(steps.size(), 60u);
    bool sawSwitch = false;
    for (const Step& s : steps) {
        SCOPED_TRACE("t = " + std::to_string(s.t));
        EXPECT_EQ(s.dynamic, s.t >= 0.8f);
        sawSwitch = sawSwitch || s.dynamic;
    }
    EXPECT_TRUE(sawSwitch);
    // The next throw of the same ball starts kinematic again.
    ball.InitBall(false, false, &User());
    EXPECT_TRUE(body.is_kinematic());
    EXPECT_FALSE(ball.GetBallPhysicController()->IsPhysicActive());
}

TEST_F(FlightTest, TheFlightGoesOnPastItsEndUntilSomethingEndsIt) {
    User().ShootController()->InitBallAndThrow(false, false, kOpenAir);
    Ball& ball = *User().ShootController()->LastThrownBall();
    std::vector<float> ts;
    int completes = 0;
    auto updates = ball.ThrowUpdate.listen([&](float t) { ts.push_back(t); });
    auto complete = ball.ThrowComplete.listen([&] { ++completes; });
    Seconds(3.0);
    ASSERT_FALSE(ts.empty());
    // One update per physics step, t growing by the step over the flight's length, unclamped.
    const float dt = cv::Time::fixed_delta_time() / ball.GetBallThrowController()->m_ballMovementDuration;
    for (std::size_t i = 1; i < ts.size(); ++i) EXPECT_NEAR(ts[i] - ts[i - 1], dt, 1e-5f);
    EXPECT_FLOAT_EQ(ts.front(), 0.0f);
    EXPECT_GT(ts.back(), 2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(ball.IsActive);
    EXPECT_TRUE(ball.GetBallThrowController()->IsThrowing());
    EXPECT_FALSE(ball.IsPoolReturnPending()) << "a ball that never ends its flight never goes back";
    // Held at the target: the x and z curves have arrived and the height stays the target's.
    EXPECT_NEAR(glm::length(ball.transform().position() - kOpenAir), 0.0f, 1e-3f);

    // Thrown again, this ball object never raises ThrowComplete a second time.
    ball.InitBall(false, false, &User());
    ball.GetBallThrowController()->Throw(User().ShootController()->m_copyBall->position(), kOpenAir);
    Seconds(2.0);
    EXPECT_GT(ts.back(), 1.5f);
    EXPECT_EQ(completes, 1);
}

TEST_F(FlightTest, ThePathFollowsTheCurvesAndTheZonesHeight) {
    ShootZone& zone = *ShootZoneManager::Instance()->GetCurrentShootZone();
    const glm::vec3 start = User().ShootController()->m_copyBall->position();
    const glm::vec3 target = Targets().m_perfectSuccess->position();
    User().ShootController()->InitBallAndThrow(false, true, target);
    Ball& ball = *User().ShootController()->LastThrownBall();
    const BallThrowController& flight = *ball.GetBallThrowController();
    int checked = 0;
    auto check = ball.ThrowUpdate.listen([&](float t) {
        const glm::vec3 p = ball.transform().position();
        const float line = glm::mix(start.y, target.y, std::clamp(t, 0.0f, 1.0f));
        EXPECT_NEAR(p.y, zone.BallYCurve().evaluate(t) + line, 1e-4f) << "t = " << t;
        EXPECT_NEAR(p.x, glm::mix(start.x, target.x, flight.m_xCurve.evaluate(t)), 1e-4f) << "t = " << t;
        EXPECT_NEAR(p.z, glm::mix(start.z, target.z, flight.m_zCurve.evaluate(t)), 1e-4f) << "t = " << t;
        ++checked;
    });
    while (ball.IsActive && checked < 200) Frame();
    EXPECT_GT(checked, 40);
}

TEST_F(FlightTest, AThrowGrantsTheUsersBallTheRemoteNumberOfBounceSoundsAndTheOpponentsNone) {
    struct Case {
        const char* remote;  // BOUNCE_COUNT_WITH_SOUND, or null for none
        int user;
    };
    const Case cases[] = {{nullptr, 2}, {"2", 2}, {"5", 5}, {"0", 0}, {"3.9", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote ? c.remote : "no remote value");
        cv::sdk::services().remote_config = {};
        if (c.remote) SetRemote(RemoteKey::BOUNCE_COUNT_WITH_SOUND, c.remote);
        // The sound manager reads it when created: a fresh game.
        engine_.reset();
        content_.reset();
        Start();
        User().ShootController()->InitBallAndThrow(false, false, kOpenAir);
        EXPECT_EQ(User().ShootController()->LastThrownBall()->BounceCountWithSound, c.user);
        Opponent().ShootController()->InitBallAndThrow(false, false, kOpenAir);
        EXPECT_EQ(Opponent().ShootController()->LastThrownBall()->BounceCountWithSound, 0);
    }
}

TEST_F(FlightTest, EachKindOfShotShowsItsEffects) {
    // In the open air: a ball left where the pool made it would end its flight on the floor.
    Ball& ball = *User().PlayerBallPool()->GetObject();
    ball.transform().set_position(kOpenAir);
    auto& effects = *ball.GetBallEffectController();
    cv::ParticleSystem& fire = *effects.m_fireParticle;
    cv::SceneObject& trail = effects.m_defaultRenderer->object();
    cv::SceneObject& fireTrail = effects.m_fireRenderer->object();

    // A perfect shot: the fire starts 0.06 s of unscaled time later, the trails are left alone.
    trail.set_active(false);
    const auto secondsToFire = [&] {
        const double start = engine_->clock().unscaled_time;
        for (int i = 0; i < 100 && !fire.is_playing(); ++i) engine_->frame(0.005);
        return engine_->clock().unscaled_time - start;
    };
    ball.InitBall(false, true, &User());
    EXPECT_FALSE(fire.is_playing());
    const double firstFire = secondsToFire();
    EXPECT_GE(firstFire, 0.06 - 1e-6);
    EXPECT_LE(firstFire, 0.075);
    EXPECT_FALSE(trail.active_self());

    // The same ball, an ordinary shot: fire off, the plain trail on and empty.
    effects.m_defaultRenderer->sample(0.0);
    ball.InitBall(false, false, &User());
    EXPECT_FALSE(fire.is_playing());
    EXPECT_FALSE(fireTrail.active_self());
    EXPECT_TRUE(trail.active_self());
    EXPECT_EQ(effects.m_defaultRenderer->position_count(), 0u);

    // The time scale does not stretch the fire's delay.
    cv::Time::set_time_scale(0.1f);
    ball.InitBall(false, true, &User());
    const double slowFire = secondsToFire();
    EXPECT_GE(slowFire, 0.06 - 1e-6);
    EXPECT_LE(slowFire, 0.075);
    cv::Time::set_time_scale(1.0f);

    // The opponent's: nothing at all.
    Ball& theirs = *Opponent().PlayerBallPool()->GetObject();
    theirs.transform().set_position(kOpenAir + glm::vec3(1.0f, 0.0f, 0.0f));
    theirs.InitBall(false, true, &Opponent());
    Frames(10);
    auto& theirEffects = *theirs.GetBallEffectController();
    EXPECT_FALSE(theirEffects.m_fireParticle->is_playing());
    EXPECT_FALSE(theirEffects.m_defaultRenderer->object().active_self());
    EXPECT_FALSE(theirEffects.m_fireRenderer->object().active_self());
}

TEST_F(FlightTest, InitBallSetsTheFlagsFromTheAnswers) {
    struct Case {
        bool isFail;
        bool isPerfect;
    };
    Ball& ball = *User().PlayerBallPool()->GetObject();
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.isFail ? "miss" : "make") + (c.isPerfect ? ", perfect" : ""));
        ball.IsActive = false;
        ball.InitBall(c.isFail, c.isPerfect, &Opponent());
        EXPECT_TRUE(ball.IsActive);
        EXPECT_EQ(ball.IsSuccess, !c.isFail);
        EXPECT_EQ(ball.IsPerfect, c.isPerfect);
        EXPECT_EQ(ball.SourcePlayer(), &Opponent());
        EXPECT_FALSE(ball.IsBallBelongToUserPlayer());
    }
}

}  // namespace
}  // namespace ball_test
