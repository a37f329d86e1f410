// Where each track's list comes from (remote JSON or the built-in list) and the small static
// pieces: the rewarded flags, the remote text split, the spreadsheet reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/UpgradeContent.h"
#include "game/progression/AccuracyUpgrader.h"
#include "game/progression/IncomeUpgrader.h"
#include "game/progression/StaminaUpgrader.h"
#include "game/progression/UpgradeButtonModeManager.h"
#include "game/progression/UpgradeConfigSo.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "tests/support/game_scene.h"

namespace {

// Only the store, the services and the application info of a game test: no engine.
class UpgradeConfig : public ::testing::Test, protected test_support::GameScene {
protected:
    // Platform and version live in the global application object, so they are set after
    // begin_game_test, where its own set-up can no longer replace them.
    void SetUp() override {
        begin_game_test();
        cv::application().platform = cv::Platform::Android;
        cv::application().version = "1.0";
    }
    void TearDown() override { end_game_test(); }
    // The value goes under the key text that GetOrvellKey builds, not under the enumerator's name;
    // a value stored under another text would leave the track on its built-in list.
    static void SetRemote(RemoteKey key, const std::string& value) {
        cv::sdk::services().remote_config.set(RemoteConfigUtility::GetInstance().GetOrvellKey(key, true),
                                              value);
    }
    // Info lines whose whole text is `text`.
    static int Lines(const cv::log::Capture& capture, const std::string& text) {
        // Counts whole-text matches rather than looking for one, so a test can also catch a line
        // logged twice. The cast lets the result be compared with plain int literals.
        return static_cast<int>(
            std::count_if(capture.lines().begin(), capture.lines().end(),
                          [&](const auto& l) { return l.level == cv::log::Level::Info && l.text == text; }));
    }

    // Const, so reading a track cannot alter the built-in lists that the results are compared
    // with.
    const UpgradeConfigSo config_ = BuiltInUpgradeConfig();
};

TEST_F(UpgradeConfig, TheBuiltInListsAreTheGeneratedOnesAndAccuracyEndsAtOneHundred) {
    ASSERT_EQ(config_.Stamina.size(), 300u);
    ASSERT_EQ(config_.Income.size(), 200u);
    // Accuracy is 49 + k, which reaches 100 at k = 51; rows 0 to 51 make 52.
    ASSERT_EQ(config_.Accuracy.size(), 52u);
    StaminaUpgrader stamina;
    // Test fills Products from the formula, which gives an independent list to hold the built-in
    // one against.
    stamina.Test();
    IncomeUpgrader income;
    income.Test();
    EXPECT_EQ(config_.Stamina, stamina.Products);
    EXPECT_EQ(config_.Income, income.Products);
    EXPECT_EQ(config_.Accuracy.front(), (Product<int>{100, 49}));
    // The last price is 100 + 75 * 51 = 3925.
    EXPECT_EQ(config_.Accuracy.back(), (Product<int>{100 + 75 * 51, 100}));
    AccuracyUpgrader accuracy;
    accuracy.Test();
    // The accuracy generator does not stop at 100: its 250 rows run on to 49 + 249 = 298 at a
    // price of 18775. That is why the built-in accuracy list is checked by size and ends and not
    // compared with Products as a whole.
    ASSERT_EQ(accuracy.Products.size(), 250u);
    EXPECT_EQ(accuracy.Products[249], (Product<int>{100 + 75 * 249, 49 + 249}));
    // About 263.57, a value with no exact float form, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(stamina.Products[299].yield, 50.0f + 250.0f * 299.0f / 350.0f);
}

TEST_F(UpgradeConfig, WithoutRemoteValuesEveryTrackUsesItsBuiltInList) {
    // Created before the getters, since the source of a list is logged while it is being read.
    cv::log::Capture capture;
    EXPECT_EQ(config_.GetStamina(), config_.Stamina);
    EXPECT_EQ(config_.GetIncome(), config_.Income);
    EXPECT_EQ(config_.GetAccuracy(), config_.Accuracy);
    EXPECT_EQ(Lines(capture, "Default Stamina Used"), 1);
    EXPECT_EQ(Lines(capture, "Default Income Used"), 1);
    EXPECT_EQ(Lines(capture, "Default Accuracy Used"), 1);
    // A missing remote value is a normal state: it is reported at Info level and raises no error.
    EXPECT_EQ(capture.count(cv::log::Level::Error), 0u);
}

TEST_F(UpgradeConfig, BlankRemoteTextIsNoListAndNoFault) {
    SetRemote(RemoteKey::INCOME_UPGRADE, "  \n\t ");
    cv::log::Capture capture;
    EXPECT_EQ(config_.GetIncome(), config_.Income);
    EXPECT_EQ(Lines(capture, "Default Income Used"), 1);
    // This separates blank text from malformed text: both end in the built-in list, but the
    // malformed kind also logs an error.
    EXPECT_EQ(capture.count(cv::log::Level::Error), 0u);
}

TEST_F(UpgradeConfig, ARemoteListReplacesTheBuiltInOne) {
    SetRemote(RemoteKey::INCOME_UPGRADE, R"({"data":[{"price":0,"yield":5},{"price":20,"yield":6}]})");
    SetRemote(RemoteKey::STAMINA_UPGRADE, R"({"data":[{"price":0,"yield":12.5},{"price":40,"yield":20}]})");
    // One row is enough for a list, its first price need not be 0, and the unknown member "extra"
    // is ignored.
    SetRemote(RemoteKey::ACCURACY_UPGRADE, R"({"data":[{"price":7,"yield":60}],"extra":true})");
    cv::log::Capture capture;
    // The remote rows are the whole result. Nothing is appended from the built-in list, so a short
    // remote list also shortens the track.
    EXPECT_EQ(config_.GetIncome(), (std::vector<Product<int>>{{0, 5}, {20, 6}}));
    EXPECT_EQ(config_.GetStamina(), (std::vector<Product<float>>{{0, 12.5f}, {40, 20.0f}}));
    EXPECT_EQ(config_.GetAccuracy(), (std::vector<Product<int>>{{7, 60}}));
    EXPECT_EQ(Lines(capture, "Remote Income Used"), 1);
    EXPECT_EQ(Lines(capture, "Remote Stamina Used"), 1);
    EXPECT_EQ(Lines(capture, "Remote Accuracy Used"), 1);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 0u);
}

// The key picks the track that gets the bad text, and with it which expectations flip in the loop;
// what merely labels a failure.
struct BadJsonCase {
    const char* what;
    RemoteKey key;
    const char* text;
};

// Every track has a readable remote list except the one of the case: only that one falls back,
// with an error line naming its key and its own default line.
TEST_F(UpgradeConfig, MalformedRemoteJsonMakesOnlyThatTrackFallBack) {
    // The rows cover broken syntax, wrong types, wrong shape and values out of range. The first
    // one never closes its list. 4294967296 is 2 to the power 32, one more than an unsigned 32-bit
    // number can hold. The last is valid JSON, but its top value is a string that happens to
    // contain JSON, and it is not unwrapped.
    const std::vector<BadJsonCase> cases{
        {"not JSON", RemoteKey::STAMINA_UPGRADE, R"({"data":[{"price":0,"yield":50})"},
        {"a text yield", RemoteKey::INCOME_UPGRADE, R"({"data":[{"price":0,"yield":"five"}]})"},
        {"a fractional yield for a whole-number track", RemoteKey::ACCURACY_UPGRADE,
         R"({"data":[{"price":0,"yield":50.5}]})"},
        {"data not a list", RemoteKey::INCOME_UPGRADE, R"({"data":{"price":0,"yield":5}})"},
        {"no data at all", RemoteKey::ACCURACY_UPGRADE, R"({"levels":[]})"},
        {"an empty list", RemoteKey::STAMINA_UPGRADE, R"({"data":[]})"},
        {"a negative price", RemoteKey::INCOME_UPGRADE,
         R"({"data":[{"price":0,"yield":5},{"price":-20,"yield":6}]})"},
        {"a stamina yield of 0", RemoteKey::STAMINA_UPGRADE, R"({"data":[{"price":0,"yield":0}]})"},
        {"a price beyond 32 bits", RemoteKey::ACCURACY_UPGRADE,
         R"({"data":[{"price":4294967296,"yield":1}]})"},
        {"an array at the top", RemoteKey::STAMINA_UPGRADE, R"([{"price":0,"yield":50}])"},
        {"a JSON string", RemoteKey::INCOME_UPGRADE, R"("{\"data\":[]}")"},
    };
    for (const BadJsonCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the bad text of the previous row, so that each row has a single faulty track.
        cv::sdk::services().remote_config.clear();
        // The yields 30, 3 and 70 differ from the built-in first yields 50, 10 and 49, so the
        // result shows which list was taken.
        SetRemote(RemoteKey::STAMINA_UPGRADE, R"({"data":[{"price":0,"yield":30}]})");
        SetRemote(RemoteKey::INCOME_UPGRADE, R"({"data":[{"price":0,"yield":3}]})");
        SetRemote(RemoteKey::ACCURACY_UPGRADE, R"({"data":[{"price":0,"yield":70}]})");
        // Has to come after the three good lists, as it overwrites the one stored under the same
        // key.
        SetRemote(c.key, c.text);
        // A new capture for each row keeps the line counts from adding up across rows.
        cv::log::Capture capture;
        // Each getter is called once and its result kept, because every call logs a line and a
        // second one would spoil the counts below.
        const auto stamina = config_.GetStamina();
        const auto income = config_.GetIncome();
        const auto accuracy = config_.GetAccuracy();

        const bool badStamina = c.key == RemoteKey::STAMINA_UPGRADE;
        const bool badIncome = c.key == RemoteKey::INCOME_UPGRADE;
        const bool badAccuracy = c.key == RemoteKey::ACCURACY_UPGRADE;
        const std::vector<Product<float>> remoteStamina{{0, 30.0f}};
        const std::vector<Product<int>> remoteIncome{{0, 3}};
        const std::vector<Product<int>> remoteAccuracy{{0, 70}};
        EXPECT_EQ(stamina, badStamina ? config_.Stamina : remoteStamina);
        // The fallback is all or nothing. In the negative price row the first product is fine, yet
        // the expected list is the full built-in one and not that single product.
        EXPECT_EQ(income, badIncome ? config_.Income : remoteIncome);
        EXPECT_EQ(accuracy, badAccuracy ? config_.Accuracy : remoteAccuracy);
        EXPECT_EQ(Lines(capture, "Default Stamina Used"), badStamina ? 1 : 0);
        EXPECT_EQ(Lines(capture, "Remote Stamina Used"), badStamina ? 0 : 1);
        EXPECT_EQ(Lines(capture, "Default Income Used"), badIncome ? 1 : 0);
        EXPECT_EQ(Lines(capture, "Remote Income Used"), badIncome ? 0 : 1);
        EXPECT_EQ(Lines(capture, "Default Accuracy Used"), badAccuracy ? 1 : 0);
        EXPECT_EQ(Lines(capture, "Remote Accuracy Used"), badAccuracy ? 0 : 1);
        // Exactly one error, so the two healthy tracks logged none.
        ASSERT_EQ(capture.count(cv::log::Level::Error), 1u);
        // The text ends at the colon; the reason that follows differs from fault to fault and is
        // left open.
        const std::string expected = "bad remote JSON for " + std::string(RemoteKeyName(c.key)) + ": ";
        EXPECT_TRUE(capture.contains(expected, cv::log::Level::Error)) << expected;
    }
}

TEST_F(UpgradeConfig, TheWrittenListsReadBackAsTheSameLists) {
    cv::log::Capture capture;
    // Writes a title line and then a JSON line for each track, so the titles sit at 0, 2 and 4 and
    // the texts at 1, 3 and 5.
    config_.ToJsonAll();
    // Guards the indexing below, which goes up to lines[5].
    ASSERT_GE(capture.lines().size(), 6u);
    const auto& lines = capture.lines();
    EXPECT_EQ(lines[0].text, "Income");
    EXPECT_EQ(lines[2].text, "Stamina");
    EXPECT_EQ(lines[4].text, "Accuracy");
    // Published as the remote keys, they give back the built-in lists.
    SetRemote(RemoteKey::INCOME_UPGRADE, lines[1].text);
    SetRemote(RemoteKey::STAMINA_UPGRADE, lines[3].text);
    SetRemote(RemoteKey::ACCURACY_UPGRADE, lines[5].text);
    EXPECT_EQ(config_.GetIncome(), config_.Income);
    // Compared with ==, so the stamina yields must be written with enough digits to read back as
    // the very same floats.
    EXPECT_EQ(config_.GetStamina(), config_.Stamina);
    EXPECT_EQ(config_.GetAccuracy(), config_.Accuracy);
    // Without this line the test could pass for the wrong reason: a rejected text falls back to
    // the built-in list, which equals the expected one too.
    EXPECT_EQ(Lines(capture, "Remote Stamina Used"), 1);
    // Pins the exact output: no spaces, and price before yield.
    EXPECT_EQ(UpgradeJsonText(std::vector<Product<int>>{{0, 5}, {20, 6}}),
              R"({"data":[{"price":0,"yield":5},{"price":20,"yield":6}]})");
}

TEST_F(UpgradeConfig, SpreadsheetRowsBecomeProducts) {
    // The header is skipped without an error. "free" is an unreadable price and "lots" an
    // unreadable yield; each costs its own row alone, unlike in the remote JSON, where one bad row
    // discards the list.
    const char* sheet = "price,yield\n0,10\n50,11.5\n70,12.5\nfree,13\n90,lots\n";
    cv::log::Capture capture;
    // Half to even sends 11.5 up to 12 and 12.5 down to 12, while rounding halves up would make
    // the last one 13.
    EXPECT_EQ(UpgradeConfigSo::GetProductList<int>(sheet),
              (std::vector<Product<int>>{{0, 10}, {50, 12}, {70, 12}}))
        << "a float yield for a whole-number track rounds half to even";
    EXPECT_EQ(UpgradeConfigSo::GetProductList<float>(sheet),
              (std::vector<Product<float>>{{0, 10.0f}, {50, 11.5f}, {70, 12.5f}}));
    EXPECT_EQ(capture.count(cv::log::Level::Error), 4u) << "two unreadable rows, read twice";
}

// An empty stored means that the key is absent from the store, which is a different case from a
// stored number.
struct FlagCase {
    const char* key;
    std::optional<int> stored;
    bool armed;
};

TEST_F(UpgradeConfig, ARewardedFlagIsArmedOnlyWhenItsStoredValueIsOne) {
    // The values 2 and -1 show that being non-zero is not enough to arm a flag.
    const std::vector<FlagCase> cases{
        {UpgradeButtonModeManager::STAMINA_PREF, std::nullopt, false},
        {UpgradeButtonModeManager::STAMINA_PREF, 1, true},
        {UpgradeButtonModeManager::INCOME_PREF, 2, false},
        {UpgradeButtonModeManager::INCOME_PREF, 1, true},
        {UpgradeButtonModeManager::ACCURACY_PREF, -1, false},
        {UpgradeButtonModeManager::ACCURACY_PREF, 1, true},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + (c.stored ? std::to_string(*c.stored) : "missing"));
        // Clears the flag of the previous row, so at most one key exists while the three tracks
        // are asked. The casts to void discard the returned results on purpose.
        static_cast<void>(store_->delete_all());
        if (c.stored) static_cast<void>(store_->set_int(c.key, *c.stored));
        // One side is made a std::string so that the characters are compared; two plain char
        // pointers would be compared by address.
        const bool stamina = c.key == std::string(UpgradeButtonModeManager::STAMINA_PREF);
        const bool income = c.key == std::string(UpgradeButtonModeManager::INCOME_PREF);
        EXPECT_EQ(UpgradeButtonModeManager::IsUpgradeRewardedStamina(), stamina && c.armed);
        EXPECT_EQ(UpgradeButtonModeManager::IsUpgradeRewardedIncome(), income && c.armed);
        // The table uses three keys, so a row that is neither stamina nor income belongs to
        // accuracy.
        EXPECT_EQ(UpgradeButtonModeManager::IsUpgradeRewardedAccuracy(), !stamina && !income && c.armed);
        // The template form must agree with the named function for the same track, so both are
        // asked in every row.
        EXPECT_EQ(UpgradeButtonModeManager::IsUpgradeRewarded<StaminaUpgrader>(), stamina && c.armed);
        EXPECT_EQ(UpgradeButtonModeManager::IsUpgradeRewarded<IncomeUpgrader>(), income && c.armed);
        EXPECT_EQ(UpgradeButtonModeManager::IsUpgradeRewarded<AccuracyUpgrader>(),
                  !stamina && !income && c.armed);
    }
}

TEST_F(UpgradeConfig, UpdatingAFlagStoresOneOrZeroForItsTrackOnly) {
    UpgradeButtonModeManager::UpdateRewardedMode<IncomeUpgrader>(true);
    EXPECT_EQ(store_->get_int(UpgradeButtonModeManager::INCOME_PREF, -1), 1);
    // The default of -1 is never written by an update, so reading it back proves that the key is
    // missing and not stored as 0.
    EXPECT_EQ(store_->get_int(UpgradeButtonModeManager::STAMINA_PREF, -1), -1);
    EXPECT_EQ(store_->get_int(UpgradeButtonModeManager::ACCURACY_PREF, -1), -1);
    UpgradeButtonModeManager::UpdateRewardedMode<IncomeUpgrader>(false);
    // Switching off stores a 0 and keeps the key, which is why one entry remains below.
    EXPECT_EQ(store_->get_int(UpgradeButtonModeManager::INCOME_PREF, -1), 0);
    EXPECT_EQ(store_->entries().size(), 1u);
    // The named setters are read back through the template, which shows that both forms use the
    // same key.
    UpgradeButtonModeManager::UpdateRewardedModeStamina(true);
    UpgradeButtonModeManager::UpdateRewardedModeAccuracy(true);
    EXPECT_TRUE(UpgradeButtonModeManager::IsUpgradeRewarded<StaminaUpgrader>());
    EXPECT_TRUE(UpgradeButtonModeManager::IsUpgradeRewarded<AccuracyUpgrader>());
}

// Only a class that names the traits is a track: what was a runtime "other class" is now refused
// when it is compiled.
struct NotATrack {};
// Has the rewarded flag but no other trait: the near miss that a check of the flag alone would let
// through.
struct OnlyAFlag {
    static constexpr std::string_view REWARDED_PREF = "is_upgrade_rewarded_probe";
};
// Checked while compiling, so a track that loses one of its traits stops the build instead of
// failing a test.
static_assert(UpgradeTrack<StaminaUpgrader> && UpgradeTrack<IncomeUpgrader> &&
              UpgradeTrack<AccuracyUpgrader>);
// For int, which has no members at all, the concept has to come out false rather than break the
// build.
static_assert(!UpgradeTrack<NotATrack> && !UpgradeTrack<int> && !UpgradeTrack<OnlyAFlag>);
// The two partial concepts are checked apart to show which requirement turns OnlyAFlag away.
static_assert(HasRewardedPref<OnlyAFlag> && !HasUpgradeRewardType<OnlyAFlag>);

// The views do not own their text; here they refer to class constants and literals, which outlive
// the test.
struct TrackTraits {
    std::string_view prefKey;
    std::string_view rewardedPref;
    RewardType rewardType;
};

// The keys are the saved game's: a change here strands every player's levels and flags.
TEST(UpgradeTrackTraits, EachTrackNamesItsKeysAndItsVideo) {
    const TrackTraits stamina{StaminaUpgrader::PREF_KEY, StaminaUpgrader::REWARDED_PREF,
                              StaminaUpgrader::REWARD_TYPE};
    const TrackTraits income{IncomeUpgrader::PREF_KEY, IncomeUpgrader::REWARDED_PREF,
                             IncomeUpgrader::REWARD_TYPE};
    const TrackTraits accuracy{AccuracyUpgrader::PREF_KEY, AccuracyUpgrader::REWARDED_PREF,
                               AccuracyUpgrader::REWARD_TYPE};
    // The expected keys are spelled out as literals. Taking them from the classes would compare
    // each constant with itself and let a renamed key through.
    const struct {
        TrackTraits actual;
        TrackTraits expected;
    } cases[] = {
        {stamina, {"Stamina", "is_upgrade_rewarded_stamina", RewardType::StaminaUpgrade}},
        {income, {"Income", "is_upgrade_rewarded_income", RewardType::IncomeUpgrade}},
        {accuracy, {"Accuracy", "is_upgrade_rewarded_accuracy", RewardType::AccuracyUpgrade}},
    };
    for (const auto& c : cases) {
        // Labelled with the expected key, so the failure message still names the right track when
        // the actual key has changed.
        SCOPED_TRACE(std::string(c.expected.prefKey));
        EXPECT_EQ(c.actual.prefKey, c.expected.prefKey);
        EXPECT_EQ(c.actual.rewardedPref, c.expected.rewardedPref);
        EXPECT_EQ(c.actual.rewardType, c.expected.rewardType);
    }
}

TEST_F(UpgradeConfig, SplitDataCutsTheRemoteTextAtSemicolons) {
    // No value gives nullopt, not an empty list; the whitespace text below is treated the same
    // way.
    EXPECT_EQ(StaminaUpgrader::SplitData(RemoteKey::STAMINA_UPGRADE), std::nullopt);
    SetRemote(RemoteKey::STAMINA_UPGRADE, " \t");
    EXPECT_EQ(StaminaUpgrader::SplitData(RemoteKey::STAMINA_UPGRADE), std::nullopt);
    SetRemote(RemoteKey::STAMINA_UPGRADE, "100;160;;220;");
    // Empty pieces are kept, including the one after the final semicolon: four semicolons give
    // five pieces, so the positions of the values do not shift.
    EXPECT_EQ(StaminaUpgrader::SplitData(RemoteKey::STAMINA_UPGRADE),
              (std::vector<std::string>{"100", "160", "", "220", ""}));
    SetRemote(RemoteKey::INCOME_UPGRADE, "5");
    // Text without a semicolon comes back whole, as a list of one.
    EXPECT_EQ(IncomeUpgrader::SplitData(RemoteKey::INCOME_UPGRADE), (std::vector<std::string>{"5"}));
}

}  // namespace
