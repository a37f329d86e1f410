// The leaderboard's data without a scene: the band walk and the colours by rank, the league's
// name, the person names and the authored bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "content/GameContent.h"
#include "content/LeaderboardContent.h"
#include "game/league/LeaderboardCanvasController.h"
#include "game/league/LeaderboardData.h"
#include "game/league/NameGenerator.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "tests/support/temp_folder.h"

namespace {

using Category = PlayerCategory;

LeaderboardCategoryStat Band(Category category, CellColor color, int count, const char* sprite) {
    LeaderboardCategoryStat band;
    band.PlayerCategory = category;
    band.CellColor = color;
    band.CellCount = count;
    band.LeaderboardCellSprite = sprite;
    return band;
}

// Ranks 1-2 legend, 3-5 pro, 6 regular, 7-9 rookie; nothing past 9.
LeaderboardData Bands() {
    LeaderboardData data;
    data.LeaderboardCategories = {Band(Category::Legend2, CellColor::Yellow, 2, "yellow"),
                                  Band(Category::Pro4, CellColor::Purple, 3, "purple"),
                                  Band(Category::Regular1, CellColor::Green, 1, "green"),
                                  Band(Category::Rookie3, CellColor::Blue, 3, "blue")};
    return data;
}

TEST(LeaderboardBands, TheBandWalkGivesEachRankItsBandsCategoryAndGroupColour) {
    struct Case {
        int rank;
        Category category;
        CellColor color;
    };
    const LeaderboardData data = Bands();
    const std::vector<Case> cases{
        {-3, Category::Legend2, CellColor::Yellow},  // at or above the top: the first band
        {0, Category::Legend2, CellColor::Yellow},  {1, Category::Legend2, CellColor::Yellow},
        {2, Category::Legend2, CellColor::Yellow},  {3, Category::Pro4, CellColor::Purple},
        {5, Category::Pro4, CellColor::Purple},     {6, Category::Regular1, CellColor::Green},
        {7, Category::Rookie3, CellColor::Blue},    {9, Category::Rookie3, CellColor::Blue},
        {10, Category::Rookie1, CellColor::Blue},  // past the last band
        {1000, Category::Rookie1, CellColor::Blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(data.GetCategoryByRank(c.rank), c.category);
        EXPECT_EQ(data.GetPlayerCategory(c.rank), c.category);
        EXPECT_EQ(data.GetOpponentCategory(c.rank), c.category);
        EXPECT_EQ(data.GetColorByRank(c.rank), c.color);
    }
    EXPECT_EQ(data.CoveredRanks(), 9);
}

TEST(LeaderboardBands, TheColourComesFromTheCategoryNotFromTheBand) {
    LeaderboardData data;
    data.LeaderboardCategories = {Band(Category::Legend1, CellColor::Blue, 1, "a"),
                                  Band(Category::Rookie5, CellColor::Yellow, 1, "b")};
    EXPECT_EQ(data.GetColorByRank(1), CellColor::Yellow);
    EXPECT_EQ(data.GetColorByRank(2), CellColor::Blue);
}

TEST(LeaderboardBands, SpritesByColourAndDisplayColours) {
    const LeaderboardData data = Bands();
    EXPECT_EQ(data.GetSpriteByCellColor(CellColor::Yellow), "yellow");
    EXPECT_EQ(data.GetSpriteByCellColor(CellColor::Purple), "purple");
    EXPECT_EQ(data.GetSpriteByCellColor(CellColor::Green), "green");
    EXPECT_EQ(data.GetSpriteByCellColor(CellColor::Blue), "blue");
    LeaderboardData legendsOnly;
    legendsOnly.LeaderboardCategories = {Band(Category::Legend5, CellColor::Yellow, 1, "gold"),
                                         Band(Category::Legend4, CellColor::Yellow, 1, "last")};
    EXPECT_EQ(legendsOnly.GetSpriteByCellColor(CellColor::Green), "last") << "none has it: the last band's";
    EXPECT_EQ(LeaderboardData{}.GetSpriteByCellColor(CellColor::Green), "");

    const std::map<CellColor, glm::vec4> display{{CellColor::Yellow, {0.93f, 1.0f, 0.35f, 1.0f}},
                                                 {CellColor::Purple, {0.8f, 0.77f, 1.0f, 1.0f}},
                                                 {CellColor::Green, {0.21f, 1.0f, 0.55f, 1.0f}},
                                                 {CellColor::Blue, {0.38f, 0.89f, 1.0f, 1.0f}},
                                                 {static_cast<CellColor>(9), {0.38f, 0.89f, 1.0f, 1.0f}}};
    for (const auto& [color, rgba] : display) {
        EXPECT_EQ(Band(Category::Pro1, color, 1, "").GetColor(), rgba) << static_cast<int>(color);
    }
}

TEST(LeaderboardBands, DuplicatingABandInsertsItsCopyAfterIt) {
    LeaderboardData data = Bands();
    data.DuplicateData(1);
    ASSERT_EQ(data.LeaderboardCategories.size(), 5u);
    EXPECT_EQ(data.LeaderboardCategories[2].PlayerCategory, Category::Pro4);
    EXPECT_EQ(data.GetCategoryByRank(8), Category::Pro4);
    data.DuplicateData(7);
    data.DuplicateData(-1);
    EXPECT_EQ(data.LeaderboardCategories.size(), 5u);
}

TEST(LeagueName, EachCategoryNamesItsLeagueAndAnythingOffTheScaleIsTheFirstRookieOne) {
    struct Case {
        int category;
        const char* name;
    };
    for (const Case c :
         {Case{0, "ROOKIE 1 LEAGUE"}, Case{-4, "ROOKIE 1 LEAGUE"}, Case{21, "ROOKIE 1 LEAGUE"},
          Case{1, "ROOKIE 1 LEAGUE"}, Case{2, "ROOKIE 2 LEAGUE"}, Case{5, "ROOKIE 5 LEAGUE"},
          Case{6, "REGULAR 1 LEAGUE"}, Case{10, "REGULAR 5 LEAGUE"}, Case{11, "PRO 1 LEAGUE"},
          Case{12, "PRO 2 LEAGUE"}, Case{16, "LEGEND 1 LEAGUE"}, Case{20, "LEGEND 5 LEAGUE"}}) {
        EXPECT_EQ(LeaderboardCanvasController::LeagueName(c.category), c.name) << c.category;
    }
}

TEST(NameGenerator, EveryFirstNameMeetsEverySurnameInOrderWithAJuniorNowAndThen) {
    cv::Engine engine;
    engine.random().set_seed(7);
    const std::vector<std::string> names = NameGenerator::FullNameList();
    ASSERT_EQ(names.size(), 840u);
    int juniors = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string first(NameGenerator::Names[i / 28]);
        const std::string last(NameGenerator::Surnames[i % 28]);
        const bool junior = names[i] == first + " Jr. " + last;
        EXPECT_TRUE(junior || names[i] == first + " " + last) << names[i];
        juniors += junior ? 1 : 0;
    }
    // One in 15: 56 expected; far outside this the draw is wrong.
    EXPECT_GT(juniors, 30);
    EXPECT_LT(juniors, 90);

    // Exactly one first name twice; the surnames all differ.
    std::vector<std::string_view> firsts(NameGenerator::Names.begin(), NameGenerator::Names.end());
    std::sort(firsts.begin(), firsts.end());
    EXPECT_EQ(std::unique(firsts.begin(), firsts.end()) - firsts.begin(), 29);
    std::vector<std::string_view> lasts(NameGenerator::Surnames.begin(), NameGenerator::Surnames.end());
    std::sort(lasts.begin(), lasts.end());
    EXPECT_EQ(std::unique(lasts.begin(), lasts.end()) - lasts.begin(), 28);
}

TEST(NameGenerator, TheSameSeedGivesTheSameNames) {
    const auto draw = [](std::uint64_t seed) {
        cv::Engine engine;
        engine.random().set_seed(seed);
        return std::vector<std::string>{NameGenerator::GetRandomName(), NameGenerator::GetRandomName()};
    };
    EXPECT_EQ(draw(3), draw(3));
    EXPECT_NE(draw(3), draw(4));
}

TEST(LeaderboardContent, TheAuthoredBandsCoverTheBuiltInLeagueTopDown) {
    auto bands = LoadLeaderboardContent(DefaultContentDir() / "leaderboard.json");
    ASSERT_TRUE(bands) << bands.error();
    auto content = LoadGameContent();
    ASSERT_TRUE(content) << content.error();
    EXPECT_GE(bands->CoveredRanks(), (*content)->league.teams->OpponentTeams.OpponentCount());
    EXPECT_EQ(bands->GetCategoryByRank(1), Category::Legend5);
    EXPECT_EQ(bands->GetCategoryByRank(bands->CoveredRanks()), Category::Rookie1);
    // Going down the ranks the category never rises.
    for (int rank = 2; rank <= bands->CoveredRanks(); ++rank) {
        EXPECT_LE(ToInt(bands->GetCategoryByRank(rank)), ToInt(bands->GetCategoryByRank(rank - 1))) << rank;
    }
    for (const CellColor color : {CellColor::Yellow, CellColor::Purple, CellColor::Green, CellColor::Blue}) {
        EXPECT_FALSE(bands->GetSpriteByCellColor(color).empty());
    }
}

TEST(LeaderboardContent, BrokenBandsAreRefusedWithTheMemberNamed) {
    struct Case {
        const char* json;
        const char* names;
    };
    const std::vector<Case> cases{
        {R"({"bands": []})", "bands"},
        {R"({"bands": [{"category": "Pro9", "color": "Purple", "count": 1, "cellSprite": "p"}]})",
         "category"},
        {R"({"bands": [{"category": "Pro1", "color": "Pink", "count": 1, "cellSprite": "p"}]})", "color"},
        {R"({"bands": [{"category": "Pro1", "color": "Blue", "count": 1, "cellSprite": "p"}]})", "color"},
        {R"({"bands": [{"category": "Pro1", "color": "Purple", "count": 0, "cellSprite": "p"}]})", "count"},
        {R"({"bands": [{"category": "Pro1", "color": "Purple", "count": 2}]})", "cellSprite"},
        {R"({"bands": [{"category": 11, "color": "Purple", "count": 2, "cellSprite": "p"}]})", "category"},
    };
    test_support::TempFolder folder{"bands"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        test_support::write_bytes(folder / "leaderboard.json", c.json);
        const auto bands = LoadLeaderboardContent(folder / "leaderboard.json");
        ASSERT_FALSE(bands);
        EXPECT_NE(bands.error().find("leaderboard.json"), std::string::npos) << bands.error();
        EXPECT_NE(bands.error().find(c.names), std::string::npos) << bands.error();
    }
}

}  // namespace
