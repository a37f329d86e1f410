// Both players' points per basket follow the current zone at every zone change, not only when
// they are created or the user buys an upgrade: the first basket after a change pays the new
// zone's points, to the user and to the opponent alike.
#include <gtest/gtest.h>

#include "game/game_flow/StateMachine.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "zone_fixture.h"

namespace zone_test {
namespace {

TEST_F(ZoneTest, PointsPerBasketFollowEveryZoneChange) {
    struct Case {
        const char* name;
        int zone;  // authored: zones 0 and 1 pay 2 points, zones 2 and 3 pay 3
        int before;
        int after;
    };
    const Case cases[] = {
        {"from a 2-point zone into a 3-point zone", 1, 2, 3},
        {"from a 2-point zone into a 2-point zone", 0, 2, 2},
        {"from the last zone back to the first", 3, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Store("zone_index", c.zone);
        StartGame();
        ASSERT_NE(StateMachine::Instance, nullptr);
        PlayerStats& user = *StateMachine::Instance->UserPlayer->PlayerStats();
        PlayerStats& opponent = *StateMachine::Instance->OpponentPlayer->PlayerStats();
        ASSERT_EQ(Zones().GetCurrentShootZone()->GetPointPerShoot(), c.before);
        EXPECT_EQ(user.PointPerShoot, c.before);
        EXPECT_EQ(opponent.PointPerShoot, c.before);

        // The zone's last basket moves to the next zone.
        Store("shoot_count_pref", Zones().GetCurrentShootZone()->ShootCountToPassZone() - 1);
        Basket();
        ASSERT_EQ(Zones().GetCurrentShootZoneIndex(), (c.zone + 1) % 4);
        ASSERT_EQ(Zones().GetCurrentShootZone()->GetPointPerShoot(), c.after);
        EXPECT_EQ(user.PointPerShoot, c.after) << "the user's next basket pays the new zone's points";
        EXPECT_EQ(opponent.PointPerShoot, c.after);
        const int points = user.MatchPoint;
        user.Add3PointToMatchPts();
        EXPECT_EQ(user.MatchPoint - points, c.after);
    }
}

}  // namespace
}  // namespace zone_test
