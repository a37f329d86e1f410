// The headless report's players: every stat of the user and the opponent, and the stamina left.
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "tests/ball/ball_fixture.h"
#include "tests/support/temp_folder.h"

namespace ball_test {
namespace {

TEST(ReportPlayersTest, TheReportListsEveryStatOfBothPlayers) {
    const cv::ApplicationInfo savedApp = cv::application();
    TempFolder folder("ball-report");
    std::ofstream(folder.path() / "input.txt") << "1.0 down 540 1500\n1.2 up\n";
    const auto run = [&](const std::string& name) {
        RunOptions options;
        options.dataDir = folder.path() / (name + "-data");
        options.seconds = 2.0;
        options.input = folder.path() / "input.txt";
        options.report = folder.path() / (name + ".json");
        std::ostringstream out, err;
        EXPECT_EQ(RunHeadless(options, out, err), 0) << err.str();
        return test_support::read_bytes(*options.report);
    };
    const std::string first = run("first");
    const nlohmann::json report = nlohmann::json::parse(first);
    for (const char* who : {"user", "opponent"}) {
        SCOPED_TRACE(who);
        const nlohmann::json& p = report["players"][who];
        ASSERT_TRUE(p.is_object()) << report["players"].dump();
        for (const char* field :
             {"PlayerName", "PlayerCategory", "Stamina", "ShootAccuracy", "InComePerShoot", "PointPerShoot",
              "MatchPoint", "ShootCount", "ShootDuration"})
            EXPECT_TRUE(p.contains(field)) << field;
        EXPECT_EQ(p["MatchPoint"], 0);
        // The hold that started training was the user's one shot (a miss from low on the meter).
        EXPECT_EQ(p["ShootCount"], std::string(who) == "user" ? 1.0 : 0.0);
        EXPECT_EQ(p["stamina_left"], 1.0);
    }
    EXPECT_EQ(report["players"]["user"]["PlayerName"], "YOU");
    EXPECT_NE(report["players"]["opponent"]["PlayerName"], "YOU");
    EXPECT_EQ(report["errors"], 0);
    // The same run again gives the same report, byte for byte.
    EXPECT_EQ(run("second"), first);
    cv::sdk::services().reset();
    cv::Store::set_current(nullptr);
    cv::application() = savedApp;
}

}  // namespace
}  // namespace ball_test
