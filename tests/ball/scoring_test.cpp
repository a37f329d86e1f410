// The proof that the court works: from every place of every zone, a ball thrown at each make
// point scores for its thrower, one thrown at each miss point does not, and one thrown at the
// perfect point scores as perfect; and scoring follows where the ball goes, not how it was decided.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "game/coach_schedule/ShootSubZone.h"
#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/GameManager.h"
#include "tests/ball/ball_fixture.h"

namespace ball_test {
namespace {

class ScoringFromEveryPlace : public BallTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(ScoringFromEveryPlace, MakesScoreMissesDoNotPerfectScoresAsPerfect) {
    const auto [zoneIndex, subIndex] = GetParam();
    Start();
    StartTraining();
    const auto& zones = ShootZoneManager::Instance()->m_shootZones;
    ASSERT_LT(static_cast<std::size_t>(zoneIndex), zones.size());
    ShootZone& zone = *zones[static_cast<std::size_t>(zoneIndex)];
    ASSERT_LT(static_cast<std::size_t>(subIndex), zone.m_subZones.size());
    const ShootSubZone& place = *zone.m_subZones[static_cast<std::size_t>(subIndex)];
    ASSERT_TRUE(store_->set_int(ShootZoneManager::ZONE_INDEX_PREF, zoneIndex));
    ASSERT_EQ(ShootZoneManager::Instance()->GetCurrentShootZone(), &zone);
    Place(User(), place.m_playerDataHolder.position, place.m_playerDataHolder.euler);
    const int pointsPerBasket = User().PlayerStats()->PointPerShoot;

    struct Shot {
        std::string what;
        bool isFail;
        bool isPerfect;
        cv::Transform* target;
        bool scores;
        bool strikesRim = false;
        bool strikesBoard = false;
    };
    std::vector<Shot> shots;
    for (std::size_t i = 0; i < Targets().m_testSuccess.size(); ++i)
        shots.push_back({"make " + std::to_string(i), false, false, Targets().m_testSuccess[i], true});
    // The miss points bounce off the rim, the last one off the board.
    for (std::size_t i = 0; i < Targets().m_testFailPos.size(); ++i) {
        const bool board = i + 1 == Targets().m_testFailPos.size();
        shots.push_back(
            {"miss " + std::to_string(i), true, false, Targets().m_testFailPos[i], false, !board, board});
    }
    shots.push_back({"perfect", false, true, Targets().m_perfectSuccess, true});
    ASSERT_GE(shots.size(), 3u);

    for (const Shot& shot : shots) {
        SCOPED_TRACE(zone.GetZoneName() + " / " + place.m_name + ": " + shot.what);
        // The zone's counter stays below its target, so the schedule does not move on meanwhile.
        ASSERT_TRUE(store_->set_int(ShootZone::SHOOT_COUNT_PREF, 0));
        const Outcome o = Throw(User(), shot.isFail, shot.isPerfect, shot.target->position(), 1.5);
        ASSERT_NE(o.ball, nullptr);
        EXPECT_TRUE(o.ended) << "the flight never reached a hittable object";
        EXPECT_LT(o.flightSeconds, 1.5);
        EXPECT_EQ(o.failBaskets, 1) << "a flight ends once";
        EXPECT_EQ(o.points, shot.scores ? pointsPerBasket : 0);
        EXPECT_EQ(o.perfectBaskets, shot.scores && shot.isPerfect ? 1 : 0);
        EXPECT_EQ(o.successBaskets, shot.scores && !shot.isPerfect ? 1 : 0);
        EXPECT_EQ(Stored(ShootZone::SHOOT_COUNT_PREF), shot.scores ? 1 : 0);
        // Clean makes touch neither rim nor board.
        EXPECT_EQ(o.shookHoop, shot.strikesRim);
        EXPECT_EQ(o.knockedBoard, shot.strikesBoard);
    }
    EXPECT_EQ(cv::log::error_count(), 0u);
}

TEST_F(BallTest, WhereTheBallGoesDecidesNotHowTheShotWasDecided) {
    Start();
    StartTraining();
    enum class Aim { Make, Miss, Perfect };
    struct Case {
        const char* name;
        bool byUser;
        bool isFail;
        bool isPerfect;
        Aim aim;
        bool scores;
    };
    const Case cases[] = {
        {"user: decided a miss, drops through", true, true, false, Aim::Make, true},
        {"user: decided a make, bounces out", true, false, false, Aim::Miss, false},
        {"user: a miss that is perfect flies to the perfect point", true, true, true, Aim::Perfect, true},
        {"opponent: make", false, false, false, Aim::Make, true},
        {"opponent: perfect", false, false, true, Aim::Perfect, true},
        {"opponent: miss", false, true, false, Aim::Miss, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(store_->delete_all());
        DeviceHaptics::Reset();
        Player& thrower = c.byUser ? static_cast<Player&>(User()) : static_cast<Player&>(Opponent());
        Player& other = c.byUser ? static_cast<Player&>(Opponent()) : static_cast<Player&>(User());
        const int otherBefore = other.PlayerStats()->MatchPoint;
        const ShootTargetAreaController& area = Targets();
        // The aim as a throw picks it: perfect first, then miss or make.
        const glm::vec3 target =
            c.aim == Aim::Make   ? area.m_testSuccess.back()->position()
            : c.aim == Aim::Miss ? area.m_testFailPos.front()->position()
                                 : thrower.ShootController()->GetTargetPos(Machine(), c.isFail, c.isPerfect);
        if (c.aim == Aim::Perfect) {
            EXPECT_EQ(target, area.GetPerfectTargetPos());
        }
        const Outcome o = Throw(thrower, c.isFail, c.isPerfect, target, 1.5);
        EXPECT_TRUE(o.ended);
        EXPECT_EQ(o.points, c.scores ? thrower.PlayerStats()->PointPerShoot : 0);
        EXPECT_EQ(other.PlayerStats()->MatchPoint, otherBefore);
        // Only the user's baskets raise the basket events, count for the zone and tap the phone.
        const bool usersBasket = c.byUser && c.scores;
        EXPECT_EQ(o.perfectBaskets + o.successBaskets, usersBasket ? 1 : 0);
        EXPECT_EQ(o.perfectBaskets, usersBasket && c.isPerfect ? 1 : 0);
        EXPECT_EQ(Stored(ShootZone::SHOOT_COUNT_PREF), usersBasket ? 1 : 0);
        if (!c.byUser) {
            EXPECT_EQ(DeviceHaptics::Requested().Total(), 0);
        }
        EXPECT_EQ(o.failBaskets, 1);
    }
}

std::string PlaceName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    return "zone" + std::to_string(std::get<0>(info.param)) + "_place" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(AllZones, ScoringFromEveryPlace,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 3)), PlaceName);

}  // namespace
}  // namespace ball_test

namespace ball_test {
namespace {

// The whole training loop of the first zone, by thrown balls: each basket pays the income (twice
// for a perfect one) and counts for the zone; the 30th moves the schedule to zone 1, which
// completes level 1 and starts level 2, in the store and in the event log.
TEST_F(BallTest, ThirtyTrainingBasketsInTheFirstZoneMoveToTheNextAndAdvanceTheLevel) {
    Start();
    StartTraining();
    ASSERT_EQ(store_->get_int(ShootZoneManager::ZONE_INDEX_PREF, 0), 0);
    const int income = User().PlayerStats()->InComePerShoot;
    ASSERT_GT(income, 0);

    int expectedMoney = 0;
    for (int basket = 1; basket <= 30; ++basket) {
        SCOPED_TRACE("basket " + std::to_string(basket));
        const bool perfect = basket % 5 == 0;
        const glm::vec3 target =
            perfect ? Targets().m_perfectSuccess->position() : Targets().m_testSuccess[0]->position();
        const Outcome o = Throw(User(), false, perfect, target, 0.5);
        ASSERT_EQ(o.perfectBaskets + o.successBaskets, 1);
        expectedMoney += perfect ? 2 * income : income;
        EXPECT_EQ(store_->get_int("Money", 0), expectedMoney);
        if (basket < 30) {
            EXPECT_EQ(store_->get_int(ShootZone::SHOOT_COUNT_PREF, 0), basket);
        }
    }
    EXPECT_EQ(store_->get_int(ShootZoneManager::ZONE_INDEX_PREF, 0), 1) << "the 30th basket finishes zone 0";
    EXPECT_EQ(store_->get_int(ShootZone::SHOOT_COUNT_PREF, -1), 0) << "the new zone counts from nothing";
    EXPECT_EQ(store_->get_int("level", 0), 1);
    EXPECT_EQ(GameManager::Instance->GetLevel(), 2);

    std::vector<std::string> levelEvents;
    std::ifstream log(data_.path() / "events.jsonl");
    for (std::string line; std::getline(log, line);) {
        const auto e = nlohmann::json::parse(line);
        if (e["kind"] == "level")
            levelEvents.push_back(e["name"].get<std::string>() + " " + e["level"].dump());
    }
    EXPECT_EQ(levelEvents, (std::vector<std::string>{"started 1", "completed 2", "started 2"}));
}

}  // namespace
}  // namespace ball_test
