// The HUD's and the card's figures: the match clock's text, the general power and its category,
// the card's pictures and salaries per category group, and the category names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "game/presentation/GameplayCanvas.h"
#include "game/presentation/VersusPropHolder.h"
#include "game/progression/Card.h"
#include "game/progression/CardSprites.h"
#include "game/progression/PlayerCategory.h"
#include "platform/core/engine.h"
#include "platform/json/record.h"

namespace {

// ClockConverter writes the text that TimerText then returns. Fractions of a second are dropped,
// not rounded: 59.9 stays at 59 seconds and does not tip over to "01 : 00", and 61.5 splits into 1
// minute and 1 second.
TEST(MatchClockText, MinutesFirstWithTwoDigitsEach) {
    struct Case {
        float clock;
        const char* text;
    };
    const Case cases[] = {
        {720.0f, "12 : 00"},
        {600.0f, "10 : 00"},
        {59.9f, "00 : 59"},
        {60.0f, "01 : 00"},
        {61.5f, "01 : 01"},
        {9.99f, "00 : 09"},
        {0.4f, "00 : 00"},
        {0.0f, "00 : 00"},
        // A clock that went below zero or is not a number reads as the end.
        {-3.0f, "00 : 00"},
        {std::numeric_limits<float>::quiet_NaN(), "00 : 00"},
    };
    // One canvas serves all the rows, so each conversion has to replace the text left by the row
    // before.
    GameplayCanvas canvas;
    for (const Case& c : cases) {
        canvas.ClockConverter(c.clock);
        EXPECT_EQ(canvas.TimerText(), c.text) << c.clock;
    }
}

// The power is the sum of two ceilings, stamina x (1 - weight) and accuracy x weight. With 51, 51
// and 0.5 that is 26 + 26 = 52, where rounding the sum 25.5 + 25.5 would give 51. Clamping comes
// before weighting: -20 and 180 become 0 and 100, hence 0 + 50, while the raw values would give
// -10 + 90 = 80.
TEST(GeneralPower, EachWeightedPartRoundsUpOnItsOwn) {
    struct Case {
        float stamina;
        float accuracy;
        float weight;
        int power;
    };
    const Case cases[] = {
        {50, 50, 0.5f, 50},                                            // 25 + 25
        {51, 51, 0.5f, 52},                                            // 25.5 and 25.5 each round up
        {50, 49, 0.5f, 50},                                            // 25 + 24.5
        {100, 100, 0.5f, 100}, {0, 0, 0.5f, 0}, {-20, 180, 0.5f, 50},  // each clamped to 0 ... 100 first
        {50, 50, 0.3f, 50},  // 35 + 15: float noise in 0.7 x 50 is no reason to round up
        {70, 30, 0.3f, 58},  // 49 + 9
        {71, 33, 0.3f, 60},  // 49.7 + 9.9
        {80, 20, 0.0f, 80},  // accuracy weighs nothing
        {80, 20, 1.0f, 20},  // stamina weighs nothing
    };
    // The same card is given a new weight for each row, so the calculation must read the field on
    // every call. In the 50, 50, 0.3 row a plain ceiling of a product a hair above 35 would return
    // 36 and bring the total to 51.
    Card card;
    for (const Case& c : cases) {
        card.m_accuracyEffectOnGeneralPower = c.weight;
        EXPECT_EQ(card.CalculateGeneralPower(c.stamina, c.accuracy), c.power)
            << c.stamina << " / " << c.accuracy << " at " << c.weight;
    }
}

// The rows fit a whole division by ten: 5 gives Regular1, 6 gives Pro1, 7 and 10 give Legend1.
// Thus 109 still counts as 10, while 110 becomes 11 and drops back to Rookie1. The -59 row shows
// that the sign matters: its tens are -5, not 5.
TEST(GeneralPower, CategoryByTensShowsOnlyTheFirstMemberOfAGroup) {
    struct Case {
        int power;
        PlayerCategory category;
    };
    const Case cases[] = {
        {49, PlayerCategory::Rookie1},  {0, PlayerCategory::Rookie1},   {-5, PlayerCategory::Rookie1},
        {50, PlayerCategory::Regular1}, {59, PlayerCategory::Regular1}, {60, PlayerCategory::Pro1},
        {69, PlayerCategory::Pro1},     {70, PlayerCategory::Legend1},  {100, PlayerCategory::Legend1},
        {109, PlayerCategory::Legend1}, {110, PlayerCategory::Rookie1}, {-59, PlayerCategory::Rookie1},
    };
    for (const Case& c : cases) EXPECT_EQ(Card::GetCategoryBasedOnPower(c.power), c.category) << c.power;
}

// Values run from 1 to 20 without a gap, five to a group, which is why Regular1 is 6 and Legend1
// is 16. Inserting or reordering a member shifts these numbers and fails here.
TEST(PlayerCategoryScale, NamesAndValuesAsTheEnumerationWritesThem) {
    EXPECT_EQ(PlayerCategoryName(PlayerCategory::Rookie1), "Rookie1");
    EXPECT_EQ(PlayerCategoryName(PlayerCategory::Regular2), "Regular2");
    EXPECT_EQ(PlayerCategoryName(PlayerCategory::Pro5), "Pro5");
    EXPECT_EQ(PlayerCategoryName(PlayerCategory::Legend5), "Legend5");
    EXPECT_EQ(ToInt(PlayerCategory::Regular1), 6);
    EXPECT_EQ(ToInt(PlayerCategory::Legend1), 16);
    // The set holds views, not copies, so the names must live in storage that outlasts each loop
    // pass.
    std::set<std::string_view> names;
    for (int v = PLAYER_CATEGORY_MIN; v <= PLAYER_CATEGORY_MAX; ++v) {
        const auto category = PlayerCategoryFromInt(v);
        ASSERT_TRUE(category.has_value()) << v;
        EXPECT_EQ(ToInt(*category), v);
        names.insert(PlayerCategoryName(*category));
    }
    // A set drops duplicates, so two categories sharing a name would leave fewer than 20 entries.
    EXPECT_EQ(names.size(), 20u);
    // 0 and 21 sit just outside the two ends of the range. Conversion from a number reports them
    // as no value, whereas the name lookup takes an unchecked cast and answers with an empty name.
    for (const int bad : {0, -1, 21, 1000}) {
        EXPECT_FALSE(PlayerCategoryFromInt(bad).has_value()) << bad;
        EXPECT_EQ(PlayerCategoryName(static_cast<PlayerCategory>(bad)), "") << bad;
    }
}

// The player's value comes first and the comparison is strict. A tie such as 50 against 50 is
// therefore not better, and only ArePlayersEqual tells it apart from a loss.
TEST(VersusComparison, BetterMeansTheOpponentsValueIsLower) {
    EXPECT_TRUE(VersusPropHolder::IsPlayerBetterThanOpponent(50, 49));
    EXPECT_FALSE(VersusPropHolder::IsPlayerBetterThanOpponent(50, 50));
    EXPECT_FALSE(VersusPropHolder::IsPlayerBetterThanOpponent(49, 50));
    EXPECT_TRUE(VersusPropHolder::ArePlayersEqual(7, 7));
    EXPECT_FALSE(VersusPropHolder::ArePlayersEqual(7, 8));
}

// Reads the game's own card record anew for each test. A failed assertion in SetUp keeps the test
// body from running, so no test works on an unfilled sprites_.
class CardPictures : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = cv::json::load_record<CardSprites>(DefaultContentDir() / "card.json");
        ASSERT_TRUE(loaded) << loaded.error();
        sprites_ = std::move(loaded).value();
    }
    CardSprites sprites_;
};

// Categories such as Regular2, Pro3 and Legend5 get the Rookie salary and cover, not those of
// their own group, and so does the value 0, which is no category at all.
TEST_F(CardPictures, OnlyTheFirstMemberOfAGroupHasItsOwnEntry) {
    struct Case {
        PlayerCategory category;
        int salary;
        // Refers to a string inside sprites_, which outlives the table; sprites_ must not be
        // replaced while the rows are in use.
        const std::string& cover;
    };
    const Case cases[] = {
        {PlayerCategory::Rookie1, sprites_.m_rookieSalary, sprites_.m_rookieCard},
        {PlayerCategory::Regular1, sprites_.m_regularSalary, sprites_.m_regularCard},
        {PlayerCategory::Pro1, sprites_.m_proSalary, sprites_.m_proCard},
        {PlayerCategory::Legend1, sprites_.m_legendSalary, sprites_.m_legendCard},
        {PlayerCategory::Regular2, sprites_.m_rookieSalary, sprites_.m_rookieCard},
        {PlayerCategory::Pro3, sprites_.m_rookieSalary, sprites_.m_rookieCard},
        {PlayerCategory::Legend5, sprites_.m_rookieSalary, sprites_.m_rookieCard},
        {static_cast<PlayerCategory>(0), sprites_.m_rookieSalary, sprites_.m_rookieCard},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sprites_.GetSalaryBasedOnCategory(c.category), c.salary) << ToInt(c.category);
        EXPECT_EQ(sprites_.GetCoverSpriteBasedOnCategory(c.category), c.cover) << ToInt(c.category);
    }
    // The authored groups differ, so a wrong mapping cannot pass by equal values.
    const std::set<int> salaries = {sprites_.m_rookieSalary, sprites_.m_regularSalary, sprites_.m_proSalary,
                                    sprites_.m_legendSalary};
    EXPECT_EQ(salaries.size(), 4u);
    EXPECT_LT(sprites_.m_rookieSalary, sprites_.m_regularSalary);
    EXPECT_LT(sprites_.m_regularSalary, sprites_.m_proSalary);
    EXPECT_LT(sprites_.m_proSalary, sprites_.m_legendSalary);
}

TEST_F(CardPictures, EveryPictureIsInTheGamesSpriteSet) {
    // The sprite set is what the renderer's drawings are checked against.
    const auto set = cv::json::load(DefaultContentDir() / "sprites.json");
    ASSERT_TRUE(set) << set.error();
    const std::set<std::string> sprites = set.value().at("sprites").get<std::set<std::string>>();
    std::vector<std::string> pictures = {sprites_.m_rookieCard, sprites_.m_regularCard, sprites_.m_proCard,
                                         sprites_.m_legendCard};
    // Gathers the poses of all four groups behind the covers, so one loop can check both kinds of
    // picture.
    for (const CardScreenShots* shots :
         {&sprites_.m_rookieSS, &sprites_.m_regularSS, &sprites_.m_proSS, &sprites_.m_legendSS})
        pictures.insert(pictures.end(), shots->poses.begin(), shots->poses.end());
    for (const std::string& picture : pictures) EXPECT_TRUE(sprites.contains(picture)) << picture;
    // The shine picture is not among the names gathered from the card record, so it is looked up
    // by itself.
    EXPECT_TRUE(sprites.contains("fx_shine"));
}

// Each draw must come from the category's own group, and the draws together must cover that group.
// With two equally likely poses, 200 draws would miss one with a chance of 2 in 2^200.
TEST_F(CardPictures, APoseIsDrawnFromItsOwnGroupAndEveryPoseComesUp) {
    // Has to exist before the first pose is drawn and last through the loop, since the fixture
    // creates no engine.
    cv::Engine engine;  // the random source
    struct Case {
        PlayerCategory category;
        const CardScreenShots& shots;
    };
    const Case cases[] = {
        {PlayerCategory::Rookie1, sprites_.m_rookieSS}, {PlayerCategory::Regular1, sprites_.m_regularSS},
        {PlayerCategory::Pro1, sprites_.m_proSS},       {PlayerCategory::Legend1, sprites_.m_legendSS},
        {PlayerCategory::Pro2, sprites_.m_rookieSS},
    };
    for (const Case& c : cases) {
        // With a single pose, a draw that never varied would pass the coverage check below.
        ASSERT_GE(c.shots.poses.size(), 2u);
        const std::set<std::string> own(c.shots.poses.begin(), c.shots.poses.end());
        std::set<std::string> seen;
        for (int i = 0; i < 200; ++i) {
            const std::string pose = sprites_.GetSSSpriteBasedOnCategory(c.category);
            EXPECT_TRUE(own.contains(pose)) << pose;
            seen.insert(pose);
        }
        EXPECT_EQ(seen, own) << ToInt(c.category);
    }
}

// Each row spoils one thing in an otherwise valid record, and the error must contain the dotted
// path of that member.
TEST(CardPicturesFile, AGroupWithoutPicturesOrWithANegativeSalaryIsRefusedByName) {
    const std::string good = R"({"cover": "card_x", "poses": ["pose_x"], "salary": 10})";
    // Puts the given text in as the rookie group and fills the other groups with the good one.
    // Without the legend, its key and the comma before it are both left out, so the text stays
    // valid JSON and only the member is missing.
    const auto file = [&good](const std::string& rookie, bool withLegend = true) {
        return R"({"rookie": )" + rookie + R"(, "regular": )" + good + R"(, "pro": )" + good +
               (withLegend ? R"(, "legend": )" + good : std::string{}) + "}";
    };
    // The unspoiled record must load first; otherwise the refusals below could come from the
    // template itself.
    ASSERT_TRUE(cv::json::parse_record<CardSprites>(file(good)));
    struct Case {
        std::string text;
        const char* member;
    };
    const Case cases[] = {
        {file(R"({"cover": "", "poses": ["pose_x"], "salary": 10})"), "rookie.cover"},
        {file(R"({"cover": "card_x", "poses": [], "salary": 10})"), "rookie.poses"},
        {file(R"({"cover": "card_x", "poses": ["pose_x"], "salary": -1})"), "rookie.salary"},
        {file(R"({"cover": "card_x", "poses": ["pose_x"], "salary": "a lot"})"), "rookie.salary"},
        {file(good, false), "legend"},
    };
    for (const Case& c : cases) {
        const auto read = cv::json::parse_record<CardSprites>(c.text);
        ASSERT_FALSE(read) << c.text;
        // Looks for the path anywhere in the message, which leaves the rest of the wording free to
        // change.
        EXPECT_NE(read.error().find(c.member), std::string::npos) << read.error();
    }
}

}  // namespace
