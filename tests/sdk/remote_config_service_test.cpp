// The remote configuration stand-in: filling it from JSON, and its typed reads.
#include "platform/sdk/remote_config_service.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "sdk_fixture.h"

namespace {

using cv::sdk::RemoteConfigService;

// Text values are stored as they stand and other values as compact JSON, so the products object
// loses the spaces it has in the input. The number 1.5 and the quoted "1.5" therefore end up as
// the same stored text, and a later read cannot tell them apart.
TEST(RemoteConfigService, KeepsTextAndTurnsOtherJsonIntoItsText) {
    const auto service = RemoteConfigService::from_json_text(R"({
        "coach_schedule": "30,80,20,5",
        "match_length_v1.0": 60,
        "zone_multiplier": 1.5,
        "inter_upgrade": true,
        "stamina_upgrade_v1.0": {"products": [ {"price": 10}, {"price": 20} ]},
        "team_data": [1, "two"],
        "quoted_number": "1.5",
        "empty": ""
    })");
    ASSERT_TRUE(service.ok()) << service.error();
    const struct {
        const char* key;
        const char* text;
    } expected[] = {
        {"coach_schedule", "30,80,20,5"},
        {"match_length_v1.0", "60"},
        {"zone_multiplier", "1.5"},
        {"inter_upgrade", "true"},
        {"stamina_upgrade_v1.0", R"({"products":[{"price":10},{"price":20}]})"},
        {"team_data", R"([1,"two"])"},
        {"quoted_number", "1.5"},
        {"empty", ""},
    };
    // The fallback differs from every expected text, so a dropped key fails here. This matters for
    // "empty", where a stored empty text must win over the fallback.
    for (const auto& e : expected) EXPECT_EQ(service->get_text(e.key, "fallback"), e.text) << e.key;
    // Keys come back in sorted order, not in the order of the JSON: match_length_v1.0 is second in
    // the input and fourth here.
    EXPECT_EQ(service->keys(), (std::vector<std::string>{
                                   "coach_schedule", "empty", "inter_upgrade", "match_length_v1.0",
                                   "quoted_number", "stamina_upgrade_v1.0", "team_data", "zone_multiplier"}));
}

// One unusable value refuses the whole input. In the null case key 'a' is fine, yet no service
// comes back, and the message names the key at fault.
TEST(RemoteConfigService, RefusesFilesItCannotUse) {
    const struct {
        const char* text;
        const char* message_part;
    } cases[] = {
        {"[1, 2]", "expected a JSON object of key to value, found an array"},
        {"\"text\"", "expected a JSON object of key to value, found a string"},
        {R"({"a": "x", "b": null})", "key 'b' holds null"},
        {R"({"a": )", "malformed JSON at line 1"},
        {"", "malformed JSON at line 1, column 1"},
    };
    for (const auto& c : cases) {
        const auto service = RemoteConfigService::from_json_text(c.text);
        ASSERT_FALSE(service.ok()) << c.text;
        // Only a part of the message is searched for, so wording around it may change without
        // breaking the test.
        EXPECT_NE(service.error().find(c.message_part), std::string::npos) << service.error();
    }
}

TEST(RemoteConfigService, LoadNamesTheFile) {
    sdk_test::TempFolder folder;
    sdk_test::write_bytes(folder / "remote.json", R"({"enable_ads": false})");
    sdk_test::write_bytes(folder / "list.json", "[]");

    const auto good = RemoteConfigService::load(folder / "remote.json");
    ASSERT_TRUE(good.ok()) << good.error();
    // Both the default and value_or are true, so only a stored false that was found and parsed can
    // give false.
    EXPECT_EQ(good->get_bool("enable_ads", true).value_or(true), false);

    const auto notObject = RemoteConfigService::load(folder / "list.json");
    ASSERT_FALSE(notObject.ok());
    // load puts the file name in front of the same message that from_json_text gives.
    EXPECT_NE(notObject.error().find("list.json: expected a JSON object"), std::string::npos)
        << notObject.error();

    // An absent file is a failed result, not an empty service that would quietly answer with
    // defaults.
    const auto missing = RemoteConfigService::load(folder / "absent.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("absent.json"), std::string::npos) << missing.error();
}

TEST(RemoteConfigService, AbsentKeysGiveTheDefault) {
    const RemoteConfigService service;
    EXPECT_EQ(service.get_text("coach_schedule", "30,80,20,5"), "30,80,20,5");
    // In these typed reads value_or differs from the default passed in, so a failed read cannot
    // pass for the default. For the int, a failure would show 0 instead of -7.
    EXPECT_EQ(service.get_bool("x", true).value_or(false), true);
    EXPECT_EQ(service.get_float("x", 2.5f).value_or(0), 2.5f);
    EXPECT_EQ(service.get_int("x", -7).value_or(0), -7);
    EXPECT_TRUE(service.keys().empty());
}

// One stored text and what each typed read must make of it. An empty optional means that the read
// has to fail.
struct TypedCase {
    const char* stored;
    std::optional<bool> as_bool;
    std::optional<float> as_float;
    std::optional<int> as_int;
};

class RemoteTypedRead : public testing::TestWithParam<TypedCase> {};

TEST_P(RemoteTypedRead, ParsesOrFails) {
    const TypedCase& c = GetParam();
    RemoteConfigService service;
    service.set("k", c.stored);

    // The key is present, so text that does not parse must be an error and must not fall back to
    // the default.
    const auto b = service.get_bool("k", false);
    ASSERT_EQ(b.ok(), c.as_bool.has_value()) << "'" << c.stored << "' as bool";
    if (b.ok()) {
        EXPECT_EQ(b.value(), *c.as_bool);
    } else {
        EXPECT_NE(b.error().find("remote key 'k'"), std::string::npos) << b.error();
    }

    const auto f = service.get_float("k", 0);
    ASSERT_EQ(f.ok(), c.as_float.has_value()) << "'" << c.stored << "' as float";
    if (f.ok()) {
        // The comparison allows for float rounding: 2147483647 has no exact float and becomes
        // 2147483648.
        EXPECT_FLOAT_EQ(f.value(), *c.as_float);
    }

    const auto i = service.get_int("k", 0);
    ASSERT_EQ(i.ok(), c.as_int.has_value()) << "'" << c.stored << "' as int";
    if (i.ok()) {
        EXPECT_EQ(i.value(), *c.as_int);
    }
}

// Bools ignore case but not spaces. Numbers must use up the whole text, so "12 " and "1.5x" fail.
// An int takes neither a fraction nor an exponent, which is why "1e3" is 1000 as a float only.
// "1e50" is beyond the float range, and 2147483648 is one past the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteTypedRead,
                         testing::Values(TypedCase{"true", true, {}, {}}, TypedCase{"TRUE", true, {}, {}},
                                         TypedCase{"False", false, {}, {}}, TypedCase{"fAlSe", false, {}, {}},
                                         TypedCase{"yes", {}, {}, {}}, TypedCase{" true", {}, {}, {}},
                                         TypedCase{"", {}, {}, {}}, TypedCase{"1", {}, 1.0f, 1},
                                         TypedCase{"1.5", {}, 1.5f, {}}, TypedCase{"-2", {}, -2.0f, -2},
                                         TypedCase{"1e3", {}, 1000.0f, {}},
                                         TypedCase{"0.016", {}, 0.016f, {}}, TypedCase{"1,5", {}, {}, {}},
                                         TypedCase{"abc", {}, {}, {}}, TypedCase{"1.5x", {}, {}, {}},
                                         TypedCase{"12 ", {}, {}, {}}, TypedCase{"nan", {}, {}, {}},
                                         TypedCase{"inf", {}, {}, {}}, TypedCase{"1e50", {}, {}, {}},
                                         TypedCase{"2147483647", {}, 2147483647.0f, 2147483647},
                                         TypedCase{"2147483648", {}, 2147483648.0f, {}}));

TEST(RemoteConfigService, ChangesShowInTheKeyList) {
    RemoteConfigService service;
    service.set("b", "1");
    service.set("a", "2");
    service.set("b", "3");  // replaces, no second entry
    EXPECT_EQ(service.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(service.get_text("b", ""), "3");
    EXPECT_TRUE(service.contains("a"));

    service.remove("a");
    // Removing an unknown key is allowed and leaves the other entries alone.
    service.remove("never there");
    EXPECT_EQ(service.keys(), (std::vector<std::string>{"b"}));
    EXPECT_FALSE(service.contains("a"));

    service.clear();
    EXPECT_TRUE(service.keys().empty());
    EXPECT_EQ(service.get_text("b", "gone"), "gone");
}

TEST(RemoteConfigService, UserTagIsSettable) {
    RemoteConfigService service;
    EXPECT_EQ(service.user_tag(), "");
    service.set_user_tag("group_b");
    EXPECT_EQ(service.user_tag(), "group_b");
}

}  // namespace
