// The perfect streak: its time-out in real time, its growth and cap, and the pitch the perfect
// swish really plays at.
#include <string>

#include "game/shooting/StreakManager.h"
#include "platform/core/time.h"
#include "tests/ball/ball_fixture.h"

namespace ball_test {
namespace {

class StreakTest : public BallTest {
protected:
    void SetUp() override {
        BallTest::SetUp();
        Start();
    }
    StreakManager& Streak() const { return *StreakManager::Instance(); }
};

TEST_F(StreakTest, EachPerfectWithinTheTimeOutPlaysHigherUpToTheCap) {
    struct Perfect {
        double after;  // seconds of real time since the previous one
        float pitch;   // the pitch it plays at
    };
    const struct {
        const char* name;
        std::vector<Perfect> perfects;
    } cases[] = {
        {"first", {{0.5, 0.8f}}},
        {"close together", {{0.5, 0.8f}, {1.0, 0.85f}, {3.9, 0.9f}}},
        {"five seconds apart", {{0.5, 0.8f}, {5.0, 0.8f}}},
        {"just past the time-out", {{0.5, 0.8f}, {1.0, 0.85f}, {4.1, 0.8f}}},
        {"a long streak",
         {{0.5, 0.8f},
          {0.5, 0.85f},
          {0.5, 0.9f},
          {0.5, 0.95f},
          {0.5, 1.0f},
          {0.5, 1.05f},
          {0.5, 1.1f},
          {0.5, 1.15f},
          {0.5, 1.2f},
          {0.5, 1.25f},
          {0.5, 1.3f},
          {0.5, 1.3f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seconds(5.0);  // whatever came before has timed out
        for (std::size_t i = 0; i < c.perfects.size(); ++i) {
            SCOPED_TRACE("perfect " + std::to_string(i + 1));
            Seconds(c.perfects[i].after);
            Streak().IncreaseStreak();
            EXPECT_NEAR(Streak().GetStreakPitch(), c.perfects[i].pitch, 1e-5f);
        }
    }
}

TEST_F(StreakTest, ResetStartsOverAndTheTimeScaleDoesNotStretchTheTimeOut) {
    Streak().IncreaseStreak();
    Streak().IncreaseStreak();
    Streak().ResetStreak();
    EXPECT_FLOAT_EQ(Streak().Streak(), 0.0f);
    EXPECT_FLOAT_EQ(Streak().GetStreakPitch(), 0.75f);
    Streak().IncreaseStreak();
    // Slowed to a tenth: 5 s of real time are half a second of game time, and still a time-out.
    cv::Time::set_time_scale(0.1f);
    const double gameTime = engine_->clock().time;
    Seconds(5.0);
    EXPECT_LT(engine_->clock().time - gameTime, 0.6);
    Streak().IncreaseStreak();
    EXPECT_NEAR(Streak().GetStreakPitch(), 0.8f, 1e-5f);
    cv::Time::set_time_scale(1.0f);
}

TEST_F(StreakTest, ThePerfectSwishPlaysAtTheStreaksPitch) {
    StartTraining();
    const auto swishPitch = [] {
        cv::AudioSource* player =
            SoundManager::Instance->FindExistAudioSource(SoundManager::AudioType::PerfectNetSwish);
        return player ? player->pitch() : -1.0f;
    };
    const glm::vec3 perfect = Targets().GetPerfectTargetPos();
    ASSERT_EQ(Throw(User(), false, true, perfect, 0.0).perfectBaskets, 1);
    EXPECT_NEAR(swishPitch(), 0.8f, 1e-5f);
    Seconds(5.0);
    ASSERT_EQ(Throw(User(), false, true, perfect, 0.0).perfectBaskets, 1);
    EXPECT_NEAR(swishPitch(), 0.8f, 1e-5f) << "two perfects 5 s apart both play at 0.8";
    ASSERT_EQ(Throw(User(), false, true, perfect, 0.0).perfectBaskets, 1);
    EXPECT_NEAR(swishPitch(), 0.85f, 1e-5f);
    // A make that is not perfect breaks the streak when its flight ends.
    ASSERT_EQ(Throw(User(), false, false, Targets().m_testSuccess.front()->position(), 0.0).successBaskets,
              1);
    EXPECT_FLOAT_EQ(Streak().Streak(), 0.0f);
    ASSERT_EQ(Throw(User(), false, true, perfect, 0.0).perfectBaskets, 1);
    EXPECT_NEAR(swishPitch(), 0.8f, 1e-5f);
}

}  // namespace
}  // namespace ball_test
