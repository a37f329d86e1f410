// The headless report's stamina: what a scripted hold leaves of the user's stamina.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "platform/core/application.h"
#include "tests/support/temp_folder.h"

namespace stamina_test {
namespace {

TEST(StaminaReportTest, FourSecondsOfHoldingLeaveFortySixOfFiftySeconds) {
    const cv::ApplicationInfo savedApp = cv::application();
    test_support::TempFolder folder("stamina-report");
    // A tap that starts training (and shoots; its cost is rested away by 2 s), then a hold of 4 s
    // that is still held when the run ends.
    std::ofstream(folder.path() / "input.txt") << "1.0 down 540 1500\n1.2 up\n2.0 down 540 1500\n";
    RunOptions options;
    options.dataDir = folder.path() / "data";
    options.seconds = 6.0;
    options.input = folder.path() / "input.txt";
    options.report = folder.path() / "report.json";
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str();
    const nlohmann::json report = nlohmann::json::parse(test_support::read_bytes(*options.report));
    const nlohmann::json& user = report["players"]["user"];
    EXPECT_EQ(user["Stamina"], 50.0) << "the built-in track's first level";
    EXPECT_NEAR(user["stamina_left"].get<double>(), 46.0 / 50.0, 0.005);
    EXPECT_EQ(report["players"]["opponent"]["stamina_left"], 1.0) << "the opponent only stands in training";
    cv::application() = savedApp;
}

}  // namespace
}  // namespace stamina_test
