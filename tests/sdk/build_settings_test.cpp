// Build settings: every member optional, bad files refused, and secrets never in a message.
#include "platform/sdk/build_settings.h"

#include <gtest/gtest.h>

#include "sdk_fixture.h"

namespace {

using cv::sdk::BuildSettings;

// Turns JSON text, or a file holding it, into build settings and checks both outcomes: settings
// that can be read, or an error message. The result must be tested with ok() before its members
// are used, which is why each test asserts that first and stops if it fails. The tests cover the
// defaults, a complete file, a table of faulty texts and a file that does not exist.
TEST(BuildSettings, EmptyObjectGivesTheDefaults) {
    const auto settings = cv::sdk::parse_build_settings("{}");
    ASSERT_TRUE(settings.ok()) << settings.error();
    EXPECT_EQ(settings->app_version, "1.0");
    EXPECT_EQ(settings->platform, cv::Platform::Android);
    EXPECT_EQ(settings->advertising_id, "");
    EXPECT_TRUE(settings->ad_units.banner.empty());
    // An absent "ads" still gives an empty object rather than null, so callers can look values up
    // with value(), which throws on null.
    EXPECT_TRUE(settings->ads.is_object());
    EXPECT_EQ(settings->milestone_token(10), "");
}

// The last member of the file is one the settings do not know; loading must ignore it, so that a
// newer file still works.
TEST(BuildSettings, ReadsAFullFile) {
    sdk_test::TempFolder folder;
    sdk_test::write_bytes(folder / "settings.json", R"({
        "app_version": "1.4",
        "platform": "ios",
        "advertising_id": "38400000-8cf0-11bd-b23e-10b96e40000d",
        "ad_sdk_key": "key_abc-123",
        "ad_units": {"banner": ["0123456789abcdef"], "interstitial": ["fedcba9876543210"], "rewarded": []},
        "attribution_app_token": "abcdef123456",
        "attribution_milestone_tokens": {"10": "aaa111", "20": "bbb222"},
        "app_keys": {"android": "1a2b3c4d5", "other": "5d4c3b2a1"},
        "ads": {"fill": false},
        "some_future_setting": 1
    })");
    const auto settings = cv::sdk::load_build_settings(folder / "settings.json");
    ASSERT_TRUE(settings.ok()) << settings.error();
    EXPECT_EQ(settings->app_version, "1.4");
    EXPECT_EQ(settings->platform, cv::Platform::IOS);
    EXPECT_EQ(settings->advertising_id, "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(settings->ad_sdk_key, "key_abc-123");
    EXPECT_EQ(settings->ad_units.banner, (std::vector<std::string>{"0123456789abcdef"}));
    EXPECT_EQ(settings->ad_units.interstitial, (std::vector<std::string>{"fedcba9876543210"}));
    EXPECT_EQ(settings->attribution_app_token, "abcdef123456");
    EXPECT_EQ(settings->milestone_token(20), "bbb222");
    // A milestone without a token gives an empty string, not an error.
    EXPECT_EQ(settings->milestone_token(30), "");
    EXPECT_EQ(settings->app_key(cv::Platform::Android), "1a2b3c4d5");
    // The file has no entry for the editor, so the lookup falls back to "other".
    EXPECT_EQ(settings->app_key(cv::Platform::Editor), "5d4c3b2a1");
    // The default passed here is true, so the check fails if the file's false is lost.
    EXPECT_EQ(settings->ads.value("fill", true), false);
}

TEST(BuildSettings, BadFilesAreRefusedWithoutEchoingSecrets) {
    const std::string secret = "TOPSECRETkey99";
    // Each row pairs a text with a part of the message it must cause. Messages name the member by
    // its dotted path, such as ad_units.banner. The last three rows put the secret where a
    // careless message would quote it: inside a value of the wrong type, before a missing comma,
    // and as a bare word without quotes.
    const struct {
        std::string text;
        const char* message_part;
    } cases[] = {
        {R"({"ad_sdk_key": 12})", "member 'ad_sdk_key': expected a string"},
        {R"({"platform": "windows"})", "member 'platform': must be android, ios or editor"},
        {R"({"app_version": ""})", "member 'app_version': must not be empty"},
        {R"({"ad_units": {"banner": "x"}})", "member 'ad_units.banner': expected an array"},
        {R"({"ads": []})", "member 'ads': expected an object"},
        {R"({"attribution_milestone_tokens": {"10": 5}})", "member 'attribution_milestone_tokens.10'"},
        {R"({"app_keys": {"android": [")" + secret + R"("]}})",
         "member 'app_keys.android': expected a string"},
        {R"({"attribution_app_token": ")" + secret + R"(" "ad_sdk_key": 1})", "malformed JSON at line 1"},
        {R"({"ad_sdk_key": )" + secret + "}", "malformed JSON at line 1"},
    };
    for (const auto& c : cases) {
        const auto settings = cv::sdk::parse_build_settings(c.text);
        ASSERT_FALSE(settings.ok()) << c.text;
        EXPECT_NE(settings.error().find(c.message_part), std::string::npos) << settings.error();
        // Looks for the first part of the secret only, so a message that quotes it cut short is
        // caught too.
        EXPECT_EQ(settings.error().find("TOPSECRET"), std::string::npos) << settings.error();
    }
}

TEST(BuildSettings, MissingFileNamesIt) {
    sdk_test::TempFolder folder;
    const auto settings = cv::sdk::load_build_settings(folder / "nope.json");
    ASSERT_FALSE(settings.ok());
    EXPECT_NE(settings.error().find("nope.json"), std::string::npos) << settings.error();
}

}  // namespace
