// Half an hour of the whole game headless from a fresh store, played by the autoplay bot: training,
// matches won one after another, the leaderboard, the rewards and the transfer offers, and the
// same run again from the same seed.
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

// Ads that load and pay, so the win screen's rewarded claim can go through; an offer every third
// won match.
constexpr const char* kSettings = R"({"ad_sdk_key": "test-key",
    "ad_units": {"interstitial": ["inter"], "rewarded": ["reward"], "banner": ["banner"]}})";
constexpr const char* kRemote = R"({"transfer_offer_range_v1.0": "3"})";
constexpr int kOfferRange = 3;

struct Career {
    int status = -1;
    std::string err;
    std::string report;
    std::filesystem::path data;
};

Career Play(const TempFolder& folder, const std::string& name, double seconds) {
    RunOptions options;
    options.settings = folder / "settings.json";
    options.remoteConfig = folder / "remote.json";
    std::ofstream(*options.settings) << kSettings;
    std::ofstream(*options.remoteConfig) << kRemote;
    options.dataDir = folder / (name + "-data");
    options.seconds = seconds;
    options.autoplay = true;
    options.report = folder / (name + ".json");
    std::ostringstream out, err;
    Career run;
    run.status = RunHeadless(options, out, err);
    run.err = err.str();
    run.report = test_support::read_bytes(*options.report);
    run.data = options.dataDir;
    return run;
}

TEST(CareerTest, HalfAnHourOfMatchesWonRanksRewardsAndOffers) {
    TempFolder folder("career");
    // Nothing stored yet: the user stands at the bottom of the leaderboard.
    const Career fresh = Play(folder, "fresh", 1.0);
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    const int bottomRank = nlohmann::json::parse(fresh.report)["league"]["rank"];
    ASSERT_GT(bottomRank, 10);

    // The report's clock is the match's while one is under way, and null in training.
    EXPECT_TRUE(nlohmann::json::parse(fresh.report)["match_clock"].is_null());
    const Career midMatch = Play(folder, "mid-match", 200.0);
    ASSERT_EQ(midMatch.status, 0) << midMatch.err;
    const nlohmann::json during = nlohmann::json::parse(midMatch.report);
    ASSERT_EQ(during["state"], "MatchState") << "the first match runs from about 150 s to 210 s";
    EXPECT_GT(during["match_clock"].get<double>(), 0.0);
    EXPECT_LT(during["match_clock"].get<double>(), 720.0);
    const nlohmann::json& opponent = during["league"]["opponent"];
    // The league's first opponent: the first team's first player.
    EXPECT_EQ(opponent, nlohmann::json::parse(R"({"team": 1, "index": 0, "id": 1, "defeated": false})"));
    EXPECT_TRUE(during["league"]["category"].is_number_integer());

    const Career run = Play(folder, "career", 1800.0);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.report);
    const nlohmann::json& store = report["store"];
    const nlohmann::json& bot = report["autoplay"];
    EXPECT_EQ(report["errors"], 0);

    const int won = bot["matches"]["won"];
    const int played = bot["matches"]["played"];
    EXPECT_GE(won, 4) << bot.dump();
    EXPECT_LE(won + bot["matches"]["lost"].get<int>(), played);

    int successes = 0, offers = 0, matchRewards = 0, transferPayments = 0;
    long long moneyTransactions = 0;
    for (const auto& e : test_support::read_json_lines(run.data / "events.jsonl")) {
        const std::string kind = e.value("kind", ""), name = e.value("name", "");
        if (kind == "custom" && name == "match_success") ++successes;
        if (kind == "custom" && name == "select_team") ++offers;
        if (kind != "transaction" || name != "Money") continue;
        moneyTransactions += e["parameters"]["amount"].get<long long>();
        const std::string source = e["parameters"]["source"];
        if (source == "match_end_get_button" || source == "match_end_dynamic_rewarded") ++matchRewards;
        if (source == "transfer_offer") ++transferPayments;
    }
    EXPECT_EQ(successes, won);
    EXPECT_EQ(matchRewards, won) << "one reward per win, plain or multiplied";

    // The first win moves nobody; every later one a place up.
    EXPECT_EQ(store["first_win"], 0);
    EXPECT_EQ(store["Player_Last_Index"], bottomRank - (won - 1));
    EXPECT_EQ(report["league"]["rank"], store["Player_Last_Index"]);
    EXPECT_EQ(bot["rank"], store["Player_Last_Index"]);
    int defeated = 0;
    for (const auto& [key, value] : store.items())
        defeated += key.starts_with("Defeated_OpponentId_") ? 1 : 0;
    EXPECT_EQ(defeated, won);

    // Every won match counts for the offers; every third brings one, answered and paid.
    EXPECT_EQ(store["offer_counter"], won);
    EXPECT_EQ(report["league"]["offer_counter"], won);
    EXPECT_EQ(offers, won / kOfferRange);
    EXPECT_EQ(transferPayments, offers);

    // Money: the balance is what the Money transactions add up to, and what the bot saw.
    EXPECT_EQ(store["Money"].get<long long>(), moneyTransactions);
    EXPECT_EQ(store["Money"].get<long long>(),
              bot["money_earned"].get<long long>() - bot["money_spent"].get<long long>());

    const Career again = Play(folder, "again", 1800.0);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.report, run.report) << "the same seed gives the same report";
}

}  // namespace
