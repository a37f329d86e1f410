// The autoplay bot playing whole runs of training headless, from a fresh store.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "tests/support/event_lines.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::TempFolder;

struct BotRun {
    int status = -1;
    std::string report;
    std::string err;
};

BotRun Autoplay(const TempFolder& folder, const std::string& name, double seconds, double skill = 0.8,
                std::uint64_t seed = 1, const std::string& settings = {}, const std::string& remote = {}) {
    RunOptions options;
    if (!settings.empty()) {
        options.settings = folder / (name + "-settings.json");
        std::ofstream(*options.settings) << settings;
    }
    if (!remote.empty()) {
        options.remoteConfig = folder / (name + "-remote.json");
        std::ofstream(*options.remoteConfig) << remote;
    }
    options.dataDir = folder / (name + "-data");
    options.seconds = seconds;
    options.autoplay = true;
    options.autoplaySkill = skill;
    options.seed = seed;
    options.report = folder / (name + ".json");
    std::ostringstream out, err;
    BotRun run;
    run.status = RunHeadless(options, out, err);
    run.err = err.str();
    run.report = test_support::read_bytes(*options.report);
    return run;
}

// Ten minutes of play: the first zone is finished, every track gets at least one level, nothing
// goes to the error log, and the same seed plays the very same game again.
TEST(AutoplayTest, TenMinutesFinishZoneZeroBuyOnEveryTrackAndRepeat) {
    TempFolder folder("autoplay");
    const BotRun first = Autoplay(folder, "first", 600.0);
    ASSERT_EQ(first.status, 0) << first.err;
    const nlohmann::json report = nlohmann::json::parse(first.report);
    const nlohmann::json& bot = report["autoplay"];
    ASSERT_TRUE(bot.is_object()) << report.dump();

    EXPECT_EQ(report["errors"], 0);
    EXPECT_GE(bot["zones_finished"].get<int>(), 1);
    EXPECT_GE(report["level"].get<int>(), 2) << "zone 0 finished moves the level on";
    for (const char* track : {"stamina", "income", "accuracy"}) {
        SCOPED_TRACE(track);
        EXPECT_GE(bot["upgrades"][track].get<int>(), 1);
    }
    const int shots = bot["shots"], makes = bot["makes"], perfects = bot["perfects"];
    EXPECT_GT(shots, 100);
    EXPECT_LE(makes, shots);
    EXPECT_LE(perfects, makes);
    EXPECT_GT(makes, 0);
    // Money: what the bot saw earned and spent is what the store holds in the end.
    const long long earned = bot["money_earned"], spent = bot["money_spent"];
    EXPECT_GT(spent, 0);
    EXPECT_EQ(report["store"]["Money"].get<long long>(), earned - spent);
    // The store agrees on the tracks.
    EXPECT_EQ(report["store"]["Income"], bot["upgrades"]["income"]);

    const BotRun again = Autoplay(folder, "again", 600.0);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.report, first.report) << "the same seed gives the same report";
}

// A clumsier bot misses more: skill changes the play, and a different seed another game.
TEST(AutoplayTest, SkillAndSeedChangeThePlay) {
    TempFolder folder("autoplay-skill");
    const BotRun sure = Autoplay(folder, "sure", 120.0, 1.0);
    const BotRun shaky = Autoplay(folder, "shaky", 120.0, 0.0);
    const BotRun otherSeed = Autoplay(folder, "seed", 120.0, 1.0, 7);
    ASSERT_EQ(sure.status, 0) << sure.err;
    ASSERT_EQ(shaky.status, 0) << shaky.err;
    ASSERT_EQ(otherSeed.status, 0) << otherSeed.err;
    const nlohmann::json a = nlohmann::json::parse(sure.report)["autoplay"];
    const nlohmann::json b = nlohmann::json::parse(shaky.report)["autoplay"];
    const double sureRate = a["perfects"].get<double>() / a["shots"].get<double>();
    const double shakyRate = b["perfects"].get<double>() / b["shots"].get<double>();
    EXPECT_GT(sureRate, shakyRate + 0.2) << a.dump() << " vs " << b.dump();
    EXPECT_NE(otherSeed.report, sure.report);
}

// With timed training interstitials switched on remotely and an ad network configured, training
// shows one after 120 s of play and the next no sooner than 120 s later, whatever the bot does.
TEST(AutoplayTest, TimedInterstitialsInterruptTraining) {
    TempFolder folder("autoplay-ads");
    const std::string settings = R"({"ad_sdk_key": "test-key",
        "ad_units": {"interstitial": ["inter"], "rewarded": ["reward"], "banner": ["banner"]}})";
    // Purchases and matches would show their own interstitials, and a rewarded video on the win
    // screen holds the next interstitial back: keep only the timed ones.
    const std::string remote = R"({"inter_ingame_training_v1.0": "true", "inter_upgrade_v1.0": "false",
        "inter_match_start_v1.0": "false", "inter_match_success_v1.0": "false",
        "inter_match_fail_v1.0": "false", "enable_rewarded": "false"})";
    const BotRun run = Autoplay(folder, "ads", 300.0, 0.8, 1, settings, remote);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<double> shows;
    for (const auto& line : test_support::read_json_lines(folder / "ads-data" / "events.jsonl")) {
        if (line.value("service", "") == "ads" && line.value("kind", "") == "call" &&
            line.value("name", "") == "show" && line["parameters"].value("format", "") == "interstitial")
            shows.push_back(line["time"].get<double>());
    }
    ASSERT_EQ(shows.size(), 2u) << "at about 120 s and 240 s of a 300 s run";
    EXPECT_GT(shows[0], 120.0);
    EXPECT_LT(shows[0], 125.0);
    // The check fires in the first frame past 120 s, which can be 120 s on the dot, and event
    // times are written to the microsecond: allow that rounding, no more.
    EXPECT_GE(shows[1] - shows[0], 120.0 - 2e-6);
    EXPECT_EQ(nlohmann::json::parse(run.report)["errors"], 0);
}

}  // namespace
