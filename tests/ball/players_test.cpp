// The players: their numbers and field-goal percentage, registration with the state machine,
// their own ball pools, the lifetime points, the dribble sounds and a fresh start every level.
#include <string>
#include <vector>

#include "game/game_flow/ConstantDataHolders.h"
#include "game/game_flow/GameMode.h"
#include "game/league/OpponentTeamManager.h"
#include "game/players/PlayerMatchConditionController.h"
#include "game/players/UserTotalPointDataStore.h"
#include "game/shooting/BouncingAnimationEvent.h"
#include "game/shooting/ObjectPool.h"
#include "platform/core/renderer.h"
#include "tests/ball/ball_fixture.h"

namespace ball_test {
namespace {

// The percentage is the points scored over three times the attempts, rounded with halves going to
// the even number and capped at 100. With 3 points a basket, 3 of 8 is 9 / 24 = 37.5, giving 38,
// and 1 of 8 is 12.5, giving 12. Three of three at 2 points is 6 / 9, giving 67; at 4 points it is
// 12 / 9, which the cap brings down to 100. No attempts gives 0 instead of a division by zero.
TEST(PlayerStatsTest, FieldGoalPercentageTakesEveryBasketAsThreePoints) {
    struct Case {
        const char* name;
        int pointPerShoot;
        int baskets;
        int attempts;
        int fg;
    };
    const Case cases[] = {
        {"4 of 10", 3, 4, 10, 40},
        {"37.5 goes to the even 38", 3, 3, 8, 38},
        {"12.5 goes to the even 12", 3, 1, 8, 12},
        {"16.67 goes to 17", 3, 1, 6, 17},
        {"no attempts", 3, 0, 0, 0},
        {"all of them", 3, 5, 5, 100},
        {"4-point zone capped at 100", 4, 3, 3, 100},
        {"2-point zone counts two thirds", 2, 3, 3, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerStats stats;
        stats.PointPerShoot = c.pointPerShoot;
        // Attempts and baskets are recorded by separate calls, so a miss is simply an attempt with
        // no points added.
        for (int i = 0; i < c.attempts; ++i) stats.UpdateShootCount();
        // Despite its name this adds PointPerShoot, not a fixed three: three baskets at 2 points
        // make a MatchPoint of 6.
        for (int i = 0; i < c.baskets; ++i) stats.Add3PointToMatchPts();
        EXPECT_EQ(stats.MatchPoint, c.baskets * c.pointPerShoot);
        EXPECT_FLOAT_EQ(stats.ShootCount, static_cast<float>(c.attempts));
        EXPECT_EQ(stats.GetPlayerFG(), c.fg);
    }
}

TEST(PlayerStatsTest, TotalPointsAddThreeToTheStoredValue) {
    auto store = cv::Store::open_in_memory();
    // The static UserTotalPointDataStore functions take no store argument and work on the current
    // one, so it has to be set before the first call. An empty store reads as 0 points.
    cv::Store::set_current(store.get());
    EXPECT_EQ(UserTotalPointDataStore::GetTotalPts(), 0);
    // Starting from 40 shows that the call adds to the stored value instead of replacing it: 40 +
    // 3 = 43.
    ASSERT_TRUE(store->set_int("TotalPts", 40));
    UserTotalPointDataStore::Add3PointToTotalPts();
    EXPECT_EQ(store->get_int("TotalPts", 0), 43);
    EXPECT_EQ(UserTotalPointDataStore::GetTotalPts(), 43);
    // The current store is a plain pointer to an object this test owns, so it is cleared before
    // that object goes out of scope.
    cv::Store::set_current(nullptr);
}

class PlayersTest : public BallTest {
protected:
    void SetUp() override {
        BallTest::SetUp();
        Start();
    }
};

TEST_F(PlayersTest, OnlyTheUsersPlayerIsTheUsers) {
    EXPECT_TRUE(Player::IsUserPlayer(&User()));
    EXPECT_FALSE(Player::IsUserPlayer(&Opponent()));
    EXPECT_FALSE(Player::IsUserPlayer(nullptr));
}

// Registration must follow both ways of switching a player off: disabling the component, used for
// the user, and deactivating the whole object, used for the opponent. Each clears only that
// player's pointer, and switching back on restores the same player.
TEST_F(PlayersTest, EachPlayerRegistersWithTheStateMachineWhileEnabled) {
    UserPlayer& user = User();
    OpponentPlayer& opponent = Opponent();
    user.set_enabled(false);
    EXPECT_EQ(Machine().UserPlayer, nullptr);
    EXPECT_EQ(Machine().OpponentPlayer, &opponent);
    opponent.object().set_active(false);
    EXPECT_EQ(Machine().OpponentPlayer, nullptr);
    user.set_enabled(true);
    opponent.object().set_active(true);
    EXPECT_EQ(Machine().UserPlayer, &user);
    EXPECT_EQ(Machine().OpponentPlayer, &opponent);
}

TEST_F(PlayersTest, EachPlayerThrowsTheBallOfItsOwnTemplate) {
    const ConstantDataHolders* data = GameManager::Instance->GetGameMode()->GetConstantDataHolders();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->UserBall(), nullptr);
    ASSERT_NE(data->OpponentBall(), nullptr);
    // Without two different templates, the pool checks below could not tell a swapped pair from a
    // correct one.
    EXPECT_NE(data->UserBall(), data->OpponentBall());
    EXPECT_EQ(User().PlayerBallPool()->Prefab(), data->UserBall());
    EXPECT_EQ(Opponent().PlayerBallPool()->Prefab(), data->OpponentBall());
    // Beyond holding the right template, the pool must hand out a ball really made from it, which
    // shows in the object's name.
    EXPECT_EQ(User().PlayerBallPool()->GetObject()->object().name(), data->UserBall()->name);
    EXPECT_EQ(Opponent().PlayerBallPool()->GetObject()->object().name(), data->OpponentBall()->name);
}

TEST_F(PlayersTest, TheCharacterMeshIsTheSkinnedMeshOfEachPlayer) {
    // The element type is spelled out because the two addresses have different pointer types,
    // which a bare braced list could not deduce.
    for (Player* player : std::vector<Player*>{&User(), &Opponent()}) {
        cv::Renderer* mesh = player->GetCharacterMesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->kind(), cv::RendererKind::SkinnedMesh);
        EXPECT_TRUE(mesh->object().is_descendant_of(player->object()));
    }
}

TEST_F(PlayersTest, EveryLevelStartsThePlayersNumbersAfresh) {
    StartTraining();
    // Both players score first, so that the zeros checked after the restart prove a reset and not
    // just an untouched start.
    const Outcome o = Throw(User(), false, false, Targets().m_testSuccess.front()->position(), 0.0);
    ASSERT_EQ(o.points, User().PlayerStats()->PointPerShoot);
    ASSERT_EQ(Throw(Opponent(), false, false, Targets().m_testSuccess.front()->position(), 0.0).points,
              Opponent().PlayerStats()->PointPerShoot);
    // Kept only to compare addresses after the restart; it must not be dereferenced once the level
    // has been set up again.
    UserPlayer* before = &User();
    GameManager::Instance->InitializeGameMode(false);
    Frames(2);
    ASSERT_NE(StateMachine::Instance->UserPlayer, nullptr);
    EXPECT_NE(StateMachine::Instance->UserPlayer, before);
    EXPECT_EQ(User().PlayerStats()->MatchPoint, 0);
    EXPECT_EQ(Opponent().PlayerStats()->MatchPoint, 0);
    EXPECT_FLOAT_EQ(User().PlayerStats()->ShootCount, 0.0f);
    // User() is asked again after the restart, so this is the new player's pool, which has not yet
    // made a ball.
    EXPECT_EQ(User().PlayerBallPool()->SpawnedCount(), 0);
    // Exactly one of each in the new level.
    EXPECT_EQ(engine_->scene().find_all<UserPlayer>().size(), 1u);
    EXPECT_EQ(engine_->scene().find_all<OpponentPlayer>().size(), 1u);
    EXPECT_EQ(engine_->scene().find_all<Basket>().size(), 1u);
}

TEST_F(PlayersTest, TheOpponentStandsForTheLeaguesCurrentOpponent) {
    const OpponentTeamManager* league = OpponentTeamManager::Instance();
    ASSERT_NE(league, nullptr);
    // A nonzero id shows that a real opponent was chosen; otherwise two empty entries could also
    // compare equal on the next line.
    EXPECT_NE(Opponent().Opponent().id, 0);
    EXPECT_EQ(Opponent().Opponent(), league->GetCurrentOpponent());
}

TEST_F(PlayersTest, TheMatchConditionControllerEndsTheMatch) {
    // The state is compared right after the call with no frame in between, so the change has to
    // take effect at once.
    User().get_component<PlayerMatchConditionController>()->SetToFinishState();
    EXPECT_EQ(Machine().CurrentState(), Machine().MatchFinishState);
}

TEST_F(PlayersTest, TheDribbleAlternatesTheSoftBounceWithARandomOtherOne) {
    BouncingAnimationEvent* dribble = User().object().get_component_in_children<BouncingAnimationEvent>();
    ASSERT_NE(dribble, nullptr);
    using AudioType = SoundManager::AudioType;
    std::vector<AudioType> played;
    // Twelve bounces give six soft ones at the even indexes and six drawn ones at the odd indexes.
    for (int i = 0; i < 12; ++i) {
        dribble->PlayBounce();
        played.push_back(dribble->LastBounce());
        // LastBounce alone would only show what was chosen; this checks that the chosen sound is
        // really playing.
        EXPECT_FALSE(Playing(played.back()).empty()) << "bounce " << i;
    }
    EXPECT_EQ(played.front(), AudioType::BounceSoft) << "the first dribble plays the soft bounce";
    bool sawMid = false, sawHeavy = false;
    for (std::size_t i = 0; i < played.size(); ++i) {
        if (i % 2 == 0) {
            EXPECT_EQ(played[i], AudioType::BounceSoft) << i;
        } else {
            EXPECT_TRUE(played[i] == AudioType::BounceMid || played[i] == AudioType::BounceHeavy) << i;
            sawMid = sawMid || played[i] == AudioType::BounceMid;
            sawHeavy = sawHeavy || played[i] == AudioType::BounceHeavy;
        }
    }
    // Both other sounds must turn up among the six drawn bounces, so a draw stuck on one of them
    // fails.
    EXPECT_TRUE(sawMid && sawHeavy);

    // Another player's dribble of the same kind repeats the same sequence: its own seeded stream.
    auto& again = User().object().find("Model")->add_component<BouncingAnimationEvent>();
    // The new component begins at its own first bounce although the other has already played
    // twelve. If the two shared one random stream or one alternation, the sequences would not be
    // sure to match.
    for (std::size_t i = 0; i < played.size(); ++i) {
        again.PlayBounce();
        EXPECT_EQ(again.LastBounce(), played[i]) << i;
    }
    // Under the opponent: silent.
    auto& theirs = Opponent().object().find("Model")->add_component<BouncingAnimationEvent>();
    theirs.PlayBounce();
    // After PlayBounce the last sound still reads Button, which is none of the bounce sounds; this
    // is how the test sees that no bounce was chosen for the opponent.
    EXPECT_EQ(theirs.LastBounce(), AudioType::Button);
}

}  // namespace
}  // namespace ball_test
