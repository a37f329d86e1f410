// RemoteConfigUtility: key resolution across versions and platforms, the typed getters with their
// exact log lines, and the JSON getter.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/services/RemoteConfigUtility.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/sdk/services.h"

namespace {

using cv::Platform;

// Holds a private service and application record, so a test can choose the stored keys, platform
// and version without touching the process-wide ones. The utility reads both when a getter is
// called, so a test may change either between two calls.
class RemoteConfigUtilityTest : public testing::Test {
protected:
    // Sets up one situation from scratch. Each key gets a text made from its own name, since the
    // resolution tests look at which key is chosen and not at its value.
    void use(Platform platform, const std::string& version, const std::vector<std::string>& keys) {
        application_.platform = platform;
        application_.version = version;
        // Without this, keys from an earlier call would still be candidates for resolution.
        service_.clear();
        for (const auto& key : keys) service_.set(key, "value of " + key);
    }

    // This and application_ must stay above utility_: members are initialised in declaration
    // order, and utility_ is constructed from both.
    cv::sdk::RemoteConfigService service_;
    cv::ApplicationInfo application_;
    RemoteConfigUtility utility_{service_, application_};
};

// One situation and the key it must resolve to. The expected key need not be among the stored
// ones: when nothing applies, resolution still gives a name to ask for.
struct ResolutionCase {
    const char* name;
    Platform platform;
    const char* version;
    std::vector<std::string> keys;
    RemoteKey member;
    // True asks for the form with a _v suffix, false for the form without one. The two do not mix:
    // a stored plain match_length is not used for a versioned request.
    bool versioned;
    const char* expected;
};

class KeyResolution : public RemoteConfigUtilityTest, public testing::WithParamInterface<ResolutionCase> {};

TEST_P(KeyResolution, PicksTheVariantThatApplies) {
    const ResolutionCase& c = GetParam();
    use(c.platform, c.version, c.keys);
    EXPECT_EQ(utility_.GetOrvellKey(c.member, c.versioned), c.expected);
}

// A versioned request takes the nearest stored version that sorts no later than the running one,
// leaving out variants of the other platform. For team_data at 1.4 on Android, v1.5 is too late
// and v1.3_os_ios is for the other platform, so v1.2 wins over v1.1. If nothing is left, the
// answer is the name with the running version, as in match_length_v1.4. At the same version, the
// variant with the platform suffix beats the one without.
const ResolutionCase RESOLUTION_CASES[] = {
    {"NearestEarlierPlatformVariant",
     Platform::Android,
     "1.3",
     {"stamina_upgrade_v1.1", "stamina_upgrade_v1.2_os_android"},
     RemoteKey::STAMINA_UPGRADE,
     true,
     "stamina_upgrade_v1.2_os_android"},
    {"IosSkipsAndroidVariants",
     Platform::IOS,
     "1.3",
     {"stamina_upgrade_v1.1", "stamina_upgrade_v1.2_os_android"},
     RemoteKey::STAMINA_UPGRADE,
     true,
     "stamina_upgrade_v1.1"},
    {"LaterVersionsNeverApplyEarlier",
     Platform::Android,
     "1.4",
     {"match_length_v1.5"},
     RemoteKey::MATCH_LENGTH,
     true,
     "match_length_v1.4"},
    {"VersionedIgnoresThePlainKey",
     Platform::Android,
     "1.0",
     {"match_length"},
     RemoteKey::MATCH_LENGTH,
     true,
     "match_length_v1.0"},
    {"UnversionedUsesThePlainKey",
     Platform::Android,
     "1.0",
     {"match_length"},
     RemoteKey::MATCH_LENGTH,
     false,
     "match_length"},
    {"VersionedIgnoresThePlatformOnlyKey",
     Platform::Android,
     "1.0",
     {"match_length_os_android"},
     RemoteKey::MATCH_LENGTH,
     true,
     "match_length_v1.0"},
    {"ExactPlatformVariantWins",
     Platform::Android,
     "1.4",
     {"inter_upgrade_v1.4", "inter_upgrade_v1.4_os_android"},
     RemoteKey::INTER_UPGRADE,
     true,
     "inter_upgrade_v1.4_os_android"},
    {"ExactVersionOnIos",
     Platform::IOS,
     "1.4",
     {"inter_upgrade_v1.4", "inter_upgrade_v1.4_os_android"},
     RemoteKey::INTER_UPGRADE,
     true,
     "inter_upgrade_v1.4"},
    {"VersionsCompareAsText",
     Platform::Android,
     "1.10",
     {"zone_multiplier_v1.9"},
     RemoteKey::ZONE_MULTIPLIER,
     true,
     "zone_multiplier_v1.10"},
    {"UnversionedPlatformVariantOnIos",
     Platform::IOS,
     "1.0",
     {"taptic_start_frame", "taptic_start_frame_os_ios"},
     RemoteKey::TAPTIC_START_FRAME,
     false,
     "taptic_start_frame_os_ios"},
    {"UnversionedPlainOnAndroid",
     Platform::Android,
     "1.0",
     {"taptic_start_frame", "taptic_start_frame_os_ios"},
     RemoteKey::TAPTIC_START_FRAME,
     false,
     "taptic_start_frame"},
    {"EditorReadsAndroidVariants",
     Platform::Editor,
     "1.0",
     {"taptic_start_frame_os_android", "taptic_start_frame_os_ios"},
     RemoteKey::TAPTIC_START_FRAME,
     false,
     "taptic_start_frame_os_android"},
    {"EmptyServiceUnversioned",
     Platform::Android,
     "1.0",
     {},
     RemoteKey::COACH_SCHEDULE,
     false,
     "coach_schedule"},
    {"EmptyServiceVersioned",
     Platform::Android,
     "1.0",
     {},
     RemoteKey::COACH_SCHEDULE,
     true,
     "coach_schedule_v1.0"},
    {"ClosestOfSeveralEarlier",
     Platform::Android,
     "1.4",
     {"team_data_v1.1", "team_data_v1.2", "team_data_v1.5", "team_data_v1.3_os_ios"},
     RemoteKey::TEAM_DATA,
     true,
     "team_data_v1.2"},
    {"IosPlatformVariantOfEarlierVersion",
     Platform::IOS,
     "1.2",
     {"team_data_v1.0_os_ios", "team_data_v1.0_os_android"},
     RemoteKey::TEAM_DATA,
     true,
     "team_data_v1.0_os_ios"},
    {"OtherMemberSharingThePrefixIsNotTaken",
     Platform::Android,
     "1.2",
     {"inter_ingame_training_duration_v1.0"},
     RemoteKey::INTER_INGAME_TRAINING,
     true,
     "inter_ingame_training_v1.2"},
    {"OlderVersionsOwnKeyBeatsItsPlatformlessSibling",
     Platform::Android,
     "2.0",
     {"bounce_count_with_sound_v1.9", "bounce_count_with_sound_v1.9_os_android"},
     RemoteKey::BOUNCE_COUNT_WITH_SOUND,
     true,
     "bounce_count_with_sound_v1.9_os_android"},
    // Punctuation sorts before digits (as the platform's culture-aware sort does), so 1.1's
    // Android value is the nearest earlier one for 1.10.
    {"PunctuationBeforeDigits",
     Platform::Android,
     "1.10",
     {"zone_multiplier_v1.1_os_android"},
     RemoteKey::ZONE_MULTIPLIER,
     true,
     "zone_multiplier_v1.1_os_android"},
    {"MemberNameKeysStillResolveLowerCase",
     Platform::Android,
     "1.0",
     {"ADJUST_ENVIRONMENT"},
     RemoteKey::ADJUST_ENVIRONMENT,
     false,
     "adjust_environment"},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeyResolution, testing::ValuesIn(RESOLUTION_CASES),
                         [](const testing::TestParamInfo<ResolutionCase>& p) {
                             // The row's name becomes part of the test's name, so GoogleTest needs
                             // it to be unique in the table and made of letters, digits and
                             // underscores.
                             return std::string(p.param.name);
                         });

// Version resolution depends on this order to tell which stored key is the nearest earlier one.
TEST(RemoteKeyTextLess, OrdersDigitsByCharacterAndPunctuationFirst) {
    // Comparing bytes would put x_v1.10 before x_v1.1_os_android, because '0' is below '_' in
    // ASCII. Here the underscore comes first, which keeps a version's platform variant next to its
    // plain key. 1.10 comes before 1.9 because '1' is below '9' at the first differing character;
    // the parts are not compared as numbers.
    std::vector<std::string> keys = {"x_v1.9", "x_v1.10", "x_v1.1_os_android", "x_v1.1", "X_v1.0", "x_v2"};
    std::sort(keys.begin(), keys.end(), RemoteKeyTextLess);
    EXPECT_EQ(keys, (std::vector<std::string>{"X_v1.0", "x_v1.1", "x_v1.1_os_android", "x_v1.10", "x_v1.9",
                                              "x_v2"}));
    // std::sort needs a strict ordering, so a key must not be less than itself.
    EXPECT_FALSE(RemoteKeyTextLess("a", "a"));
}

// --- typed getters ---

class RemoteGetters : public RemoteConfigUtilityTest {
protected:
    // Each getter test starts on Android at 1.0 with nothing stored, which is why the versioned
    // keys below end in _v1.0.
    void SetUp() override { use(Platform::Android, "1.0", {}); }

    // The only line written, which must be at `level`.
    std::string only_line(cv::log::Level level) const {
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string. The test therefore runs on after a failure, and the
        // check for an empty list keeps the index below in range.
        EXPECT_EQ(capture_.lines().size(), 1u);
        if (capture_.lines().empty()) return {};
        EXPECT_EQ(capture_.lines()[0].level, level);
        return capture_.lines()[0].text;
    }

    // GoogleTest builds a new fixture for each test, so the captured lines start empty every time.
    cv::log::Capture capture_;
};

// An absent key is a normal case: the default comes back and is logged at Info level with the same
// words as a stored value. The line names the resolved key, version included, although the service
// does not hold it.
TEST_F(RemoteGetters, AbsentTextGivesTheDefaultWithoutError) {
    EXPECT_EQ(utility_.GetRemoteWithKey(RemoteKey::COACH_SCHEDULE, "30,80,20,5", true), "30,80,20,5");
    EXPECT_EQ(only_line(cv::log::Level::Info),
              "[REMOTE_CONFIG_UTIL] Parsed remote key coach_schedule_v1.0 with value 30,80,20,5");
}

TEST_F(RemoteGetters, StoredTextIsReturned) {
    service_.set("transfer_offer_cash_pairs_v1.0", "100,200;300,400");
    // The default is empty, so the expected text can have come from the service alone.
    EXPECT_EQ(utility_.GetRemoteWithKey(RemoteKey::TRANSFER_OFFER_CASH_PAIRS, "", true), "100,200;300,400");
    EXPECT_EQ(
        only_line(cv::log::Level::Info),
        "[REMOTE_CONFIG_UTIL] Parsed remote key transfer_offer_cash_pairs_v1.0 with value 100,200;300,400");
}

// One stored text, or none, read through the bool or the float getter, with the result and the log
// line it must give.
struct TypedGetterCase {
    const char* stored;  // nullptr: the key is absent
    // Also selects the key that is stored and which of the two defaults is used; the other default
    // is ignored.
    bool is_bool;        // else float
    bool bool_default;
    float float_default;
    // Kept as text so that one field serves both getters.
    const char* expected_value;  // as text
    const char* expected_line;
    bool is_error;
};

class RemoteTypedGetter : public RemoteGetters, public testing::WithParamInterface<TypedGetterCase> {};

TEST_P(RemoteTypedGetter, ReadsOrFallsBackWithTheRightLine) {
    const TypedGetterCase& c = GetParam();
    // Must be the key that the member read below resolves to at version 1.0, otherwise the stored
    // text would never be found and each row would test the default.
    const std::string key = c.is_bool ? "inter_upgrade_v1.0" : "match_length_v1.0";
    if (c.stored) service_.set(key, c.stored);
    std::string value;
    if (c.is_bool) {
        value =
            utility_.GetRemoteBoolWithKey(RemoteKey::INTER_UPGRADE, c.bool_default, true) ? "true" : "false";
    } else {
        // Formatting gives the short form of the number, so 60.0f compares as 60 and the stored
        // 1e3 as 1000.
        value =
            fmt::format("{}", utility_.GetRemoteFloatWithKey(RemoteKey::MATCH_LENGTH, c.float_default, true));
    }
    EXPECT_EQ(value, c.expected_value);
    const std::string line = only_line(c.is_error ? cv::log::Level::Error : cv::log::Level::Info);
    EXPECT_EQ(line, c.expected_line);
    // The prefix appears once.
    EXPECT_EQ(line.find("[REMOTE_CONFIG_UTIL]", 1), std::string::npos);
}

// Three outcomes are covered: a text that parses, an absent key (default, Info) and a text that
// does not parse (default, Error). The line shows the parsed value and not the stored text, so
// TRUE is logged as true and 1e3 as 1000. A bool stored as 1 is refused, and so is a float with a
// decimal comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteTypedGetter,
    testing::Values(
        TypedGetterCase{"TRUE", true, false, 0, "true",
                        "[REMOTE_CONFIG_UTIL] Parsed remote key inter_upgrade_v1.0 with value true", false},
        TypedGetterCase{"false", true, true, 0, "false",
                        "[REMOTE_CONFIG_UTIL] Parsed remote key inter_upgrade_v1.0 with value false", false},
        TypedGetterCase{nullptr, true, true, 0, "true",
                        "[REMOTE_CONFIG_UTIL] Parsed remote key inter_upgrade_v1.0 with value true", false},
        TypedGetterCase{
            "maybe", true, true, 0, "true",
            "[REMOTE_CONFIG_UTIL] Parsing remote key inter_upgrade_v1.0 failed using default value true.",
            true},
        TypedGetterCase{
            "1", true, false, 0, "false",
            "[REMOTE_CONFIG_UTIL] Parsing remote key inter_upgrade_v1.0 failed using default value false.",
            true},
        TypedGetterCase{"60", false, false, 90, "60",
                        "[REMOTE_CONFIG_UTIL] Parsed remote key match_length_v1.0 with value 60", false},
        TypedGetterCase{"1e3", false, false, 90, "1000",
                        "[REMOTE_CONFIG_UTIL] Parsed remote key match_length_v1.0 with value 1000", false},
        TypedGetterCase{nullptr, false, false, 1.5f, "1.5",
                        "[REMOTE_CONFIG_UTIL] Parsed remote key match_length_v1.0 with value 1.5", false},
        TypedGetterCase{
            "1,5", false, false, 90.5f, "90.5",
            "[REMOTE_CONFIG_UTIL] Parsing remote key match_length_v1.0 failed using default value 90.5.",
            true},
        TypedGetterCase{
            "sixty", false, false, 90, "90",
            "[REMOTE_CONFIG_UTIL] Parsing remote key match_length_v1.0 failed using default value 90.",
            true}));

// Each read resolves the key again, so a change in the service or in the version shows at the next
// call.
TEST_F(RemoteGetters, NothingIsCached) {
    service_.set("zone_multiplier_v1.0", "2");
    EXPECT_EQ(utility_.GetRemoteFloatWithKey(RemoteKey::ZONE_MULTIPLIER, 1.5f, true), 2.0f);
    // The Android variant of the same version now takes precedence over the plain key set above.
    service_.set("zone_multiplier_v1.0_os_android", "3");
    EXPECT_EQ(utility_.GetRemoteFloatWithKey(RemoteKey::ZONE_MULTIPLIER, 1.5f, true), 3.0f);
    // Both stored keys are for 1.0, which is later than 0.9, so neither applies and the default is
    // returned.
    application_.version = "0.9";
    EXPECT_EQ(utility_.GetRemoteFloatWithKey(RemoteKey::ZONE_MULTIPLIER, 1.5f, true), 1.5f);
}

// --- JSON getter ---

struct Prices {
    // The initial 9 differs from the values the tests expect, so a record that was never filled in
    // cannot pass for a parsed one.
    std::vector<int> Values = {9};
    // Must use the same member name as write(), because the expected log lines show the record as
    // write() gives it back.
    void read(cv::json::Reader& r) { r.member("prices", Values); }
    void write(cv::json::Writer& w) const { w.member("prices", Values); }
};

TEST_F(RemoteGetters, JsonGetterParsesTheRecord) {
    // The unknown member is ignored without an error. It is also missing from the logged value,
    // which is the parsed record written out again and not the stored text.
    service_.set("stamina_upgrade_v1.0", R"({"prices": [1, 2], "unknown": true})");
    const auto prices = utility_.GetRemoteJsonWithKey<Prices>(RemoteKey::STAMINA_UPGRADE, Prices{}, true);
    ASSERT_TRUE(prices.has_value());
    EXPECT_EQ(prices->Values, (std::vector<int>{1, 2}));
    EXPECT_TRUE(capture_.contains(
        "[REMOTE_CONFIG_UTIL] Parsed remote key stamina_upgrade_v1.0 with value {\"prices\":[1,2]}",
        cv::log::Level::Info));
    EXPECT_EQ(capture_.count(cv::log::Level::Error), 0u);
}

// Blank text is neither a record nor an error: the result is empty and the default passed in is
// not used. Malformed text differs, as the next test shows, because there the default is returned.
TEST_F(RemoteGetters, JsonGetterGivesNoObjectForBlankText) {
    for (const char* stored : {"", "  \n"}) {
        service_.set("stamina_upgrade_v1.0", stored);
        EXPECT_FALSE(
            utility_.GetRemoteJsonWithKey<Prices>(RemoteKey::STAMINA_UPGRADE, Prices{}, true).has_value());
    }
    // An absent key gives the same empty result as blank text, whereas the text, bool and float
    // getters return their default.
    service_.remove("stamina_upgrade_v1.0");
    EXPECT_FALSE(
        utility_.GetRemoteJsonWithKey<Prices>(RemoteKey::STAMINA_UPGRADE, Prices{}, true).has_value());
    EXPECT_EQ(capture_.count(cv::log::Level::Error), 0u);
}

TEST_F(RemoteGetters, JsonGetterFallsBackToTheDefaultOnBadJson) {
    Prices fallback;
    // Different from the record's own initial value, so the test can tell the caller's default
    // from a newly built record.
    fallback.Values = {5, 6};
    // Three ways to fail: text that is cut short, a member of the wrong type, and an array where
    // an object is expected.
    for (const char* stored : {R"({"prices": [1,)", R"({"prices": "cheap"})", "[1, 2]"}) {
        // Lets the count below stand for this text alone. Each text is new for the key, so each
        // one is reported.
        capture_.clear();
        service_.set("income_upgrade_v1.0", stored);
        const auto prices = utility_.GetRemoteJsonWithKey<Prices>(RemoteKey::INCOME_UPGRADE, fallback, true);
        ASSERT_TRUE(prices.has_value()) << stored;
        EXPECT_EQ(prices->Values, (std::vector<int>{5, 6})) << stored;
        EXPECT_EQ(capture_.count(cv::log::Level::Error), 1u) << stored;
        EXPECT_TRUE(capture_.contains(
            "[REMOTE_CONFIG_UTIL] Parsing remote key income_upgrade_v1.0 failed using default value {\"prices\":[5,6]}.",
            cv::log::Level::Error))
            << stored;
    }
}

// A getter may be called every frame, so a lasting bad value would otherwise flood the log. The
// report is made once for each pair of key and value, and that memory outlives a change of the
// stored text.
TEST_F(RemoteGetters, ABadValueReadEveryFrameIsReportedOncePerKeyAndValue) {
    struct Case {
        const char* name;
        std::function<void(RemoteConfigUtility&)> read;  // one frame's read
        // Has to match the key that read resolves to at version 1.0.
        const char* key;
        // This text and secondBad must both fail to parse and must differ, or the second would not
        // count as a new report.
        const char* firstBad;
        const char* secondBad;
        const char* good;
    };
    const Case cases[] = {
        {"float",
         [](RemoteConfigUtility& u) {
             (void)u.GetRemoteFloatWithKey(RemoteKey::INTER_INGAME_TRAINING_DURATION, 120.0f, true);
         },
         "inter_ingame_training_duration_v1.0", "abc", "12,5", "90"},
        {"bool",
         [](RemoteConfigUtility& u) { (void)u.GetRemoteBoolWithKey(RemoteKey::INTER_UPGRADE, true, true); },
         "inter_upgrade_v1.0", "maybe", "1", "true"},
        {"json",
         [](RemoteConfigUtility& u) {
             (void)u.GetRemoteJsonWithKey<Prices>(RemoteKey::INCOME_UPGRADE, Prices{}, true);
         },
         "income_upgrade_v1.0", "[1, 2]", R"({"prices": "cheap"})", R"({"prices": [3]})"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture_.clear();
        // Returns the errors captured since the last clear, not those of this batch alone. That is
        // why the expected count goes from 1 to 2 and then stays there.
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) c.read(utility_);
            return capture_.count(cv::log::Level::Error);
        };
        service_.set(c.key, c.firstBad);
        EXPECT_EQ(frames(60), 1u) << "a second of frames reading the same bad value";
        service_.set(c.key, c.secondBad);
        EXPECT_EQ(frames(60), 2u) << "a new bad value is news";
        service_.set(c.key, c.good);
        EXPECT_EQ(frames(60), 2u);
        // Going back to the first bad value after a good one adds nothing, so a successful read
        // does not reset what was reported.
        service_.set(c.key, c.firstBad);
        EXPECT_EQ(frames(60), 2u) << "that value was reported already";
    }
    // The same bad text under another key is that key's own report.
    capture_.clear();
    // The float case above already reported abc under another key, so an error here shows that the
    // value alone does not decide.
    service_.set("zone_multiplier_v1.0", "abc");
    for (int i = 0; i < 60; ++i) (void)utility_.GetRemoteFloatWithKey(RemoteKey::ZONE_MULTIPLIER, 1.0f, true);
    EXPECT_EQ(capture_.count(cv::log::Level::Error), 1u);
}

// --- the single instance and the two plain accessors ---

TEST(RemoteConfigUtilityInstance, ReadsTheProcessWideServiceAndBuild) {
    // The service and the application record used here belong to the whole process, so the test
    // clears the one and saves the other, then puts both back in order for later tests.
    auto& services = cv::sdk::services();
    services.reset();
    // A copy and not a reference, since the next lines change the original.
    const cv::ApplicationInfo saved = cv::application();
    cv::application().version = "2.1";
    cv::application().platform = Platform::IOS;
    // Stored for 2.0 on iOS while the build is 2.1, so finding it needs both the process-wide
    // version and the platform.
    services.remote_config.set("coach_schedule_v2.0_os_ios", "1,2;3");
    services.remote_config.set_user_tag("tag-a");

    RemoteConfigUtility& utility = RemoteConfigUtility::GetInstance();
    EXPECT_EQ(&utility, &RemoteConfigUtility::GetInstance());
    EXPECT_EQ(utility.GetRemoteWithKey(RemoteKey::COACH_SCHEDULE, "30,80,20,5", true), "1,2;3");
    EXPECT_EQ(utility.GetApplicationVersion(), "2.1");
    EXPECT_EQ(utility.GetTag(), "tag-a");

    // The checks above are EXPECTs, so a failed one does not skip this restoring step.
    cv::application() = saved;
    services.reset();
    // The same instance sees the emptied service, so it kept no copy of the earlier value.
    EXPECT_EQ(utility.GetRemoteWithKey(RemoteKey::COACH_SCHEDULE, "30,80,20,5", true), "30,80,20,5");
}

}  // namespace
