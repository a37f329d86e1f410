// Stamina against the real stamina track: the capacity is the bought level, a shot costs a share
// of the first level whatever was bought, rest speeds up with the bought stamina over the first,
// and a purchase moves the capacity at once, after the stats have taken the new level.
#include <ostream>
#include <string>

#include "game/game_flow/GameManager.h"
#include "game/progression/StaminaUpgrader.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "tests/stamina/stamina_game.h"

namespace stamina_test {
namespace {

constexpr const char* kThreeLevels =
    R"({"data":[{"price":0,"yield":20},{"price":10,"yield":40},{"price":20,"yield":80}]})";

void SetStaminaList(const std::string& json) {
    cv::sdk::services().remote_config.set(
        RemoteConfigUtility::GetInstance().GetOrvellKey(RemoteKey::STAMINA_UPGRADE, true), json);
}

struct TrackCase {
    const char* name;
    const char* list;  // remote JSON; empty for the built-in list
    int bought;        // stored position of the last bought level
    float capacity;
    float shotCost;   // 0.03 x the first level
    float restSpeed;  // 5 x bought / first
    friend void PrintTo(const TrackCase& row, std::ostream* os) { *os << row.name; }
};

class TrackTest : public StaminaGame, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(TrackTest, CapacityShotCostAndRestSpeedComeFromTheTrack) {
    const TrackCase& c = GetParam();
    if (*c.list) SetStaminaList(c.list);
    store_->set_int(std::string(StaminaUpgrader::PREF_KEY).c_str(), c.bought);
    Start();
    const PlayerExhaustData& data = UserExhaust().ExhaustData();
    EXPECT_FLOAT_EQ(data.MaxExhaustionTime, c.capacity);
    EXPECT_NEAR(data.ExhaustAmountPerShoot(), c.shotCost, 1e-5f);
    EXPECT_NEAR(data.RestSpeed(), c.restSpeed, 1e-5f);
    // The opponent rests on the same track.
    EXPECT_NEAR(Opponent().PlayerExhaustController()->ExhaustData().RestSpeed(), c.restSpeed, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Stamina, TrackTest,
                         ::testing::Values(TrackCase{"BuiltInStart", "", 0, 50.0f, 1.5f, 5.0f},
                                           TrackCase{"FirstOfThree", kThreeLevels, 0, 20.0f, 0.6f, 5.0f},
                                           TrackCase{"SecondOfThree", kThreeLevels, 1, 40.0f, 0.6f, 10.0f},
                                           TrackCase{"ThirdOfThree", kThreeLevels, 2, 80.0f, 0.6f, 20.0f}),
                         RowName<TrackCase>);

TEST_F(StaminaGame, AShotCostsItsShareOfTheFirstLevelInPlay) {
    SetStaminaList(kThreeLevels);
    store_->set_int(std::string(StaminaUpgrader::PREF_KEY).c_str(), 2);
    Start();
    PlaceUser(10.0f);
    UserExhaust().IncreaseExhaustionOnShoot();
    Seconds(0.4);  // the intro rests nobody
    EXPECT_NEAR(UserExhaustion(), 10.6f, 1e-3f);
}

TEST_F(StaminaGame, ABoughtLevelIsTheNewCapacityAtOnceAndTheExhaustionStays) {
    SetStaminaList(kThreeLevels);
    Start();
    ASSERT_EQ(UserCapacity(), 20.0f);
    PlaceUser(10.0f);
    // A purchase: the stored position moves, then the game tells everyone.
    store_->set_int(std::string(StaminaUpgrader::PREF_KEY).c_str(), 1);
    GameManager::Upgraded();
    EXPECT_EQ(User().PlayerStats()->Stamina, 40.0f);
    EXPECT_EQ(UserCapacity(), 40.0f) << "the capacity reads the stats after they took the new level";
    EXPECT_NEAR(UserExhaustion(), 10.0f, 1e-4f);
    EXPECT_NEAR(UserExhaust().GetClampedStamina(), 0.75f, 1e-4f);
    EXPECT_NEAR(UserExhaust().ExhaustData().RestSpeed(), 10.0f, 1e-5f);
}

}  // namespace
}  // namespace stamina_test
