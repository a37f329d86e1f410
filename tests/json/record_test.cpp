// Record reading and writing: the member rules, messages that say where, files.
#include "platform/json/record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Defines small records and checks how they travel to and from JSON, as text and as files. A
// record names its members in read and write; parse_record fills one through a Reader, beginning
// with the defaults or a value from the caller, and gives back the record or one message.
// write_record goes the other way, and the load and save functions do the same with files. Two
// tables fix the messages for wrong values and the positions for broken text, and the last test
// checks the parser's nesting limit on its own.
enum class Colour : int { Red = 0, Green = 1, Blue = 2 };

// Serves both as a list item and as a nested record. The default of 7 tells a kept default from a
// plain zero.
struct Inner {
    int Count = 7;
    std::vector<double> Weights;

    // A member absent from the text leaves its field alone. The names must match those in write,
    // or a saved value is ignored as unknown when read back.
    void read(cv::json::Reader& r) {
        r.member("count", Count);
        r.member("weights", Weights);
    }
    void write(cv::json::Writer& w) const {
        w.member("count", Count);
        w.member("weights", Weights);
    }
    bool operator==(const Inner&) const = default;
};

// One field for each kind of member: string, integer, byte, float, boolean, enum, optional, list,
// map and nested record.
struct Sample {
    std::string Name = "default";
    int Level = 3;
    // Its range is 0 to 255, narrower than int, so the failure table can show that 256 and -1 are
    // refused instead of wrapping around.
    std::uint8_t Small = 9;
    float Speed = 1.5f;
    bool Enabled = true;
    Colour Tint = Colour::Green;
    std::optional<int> Limit;
    std::vector<Inner> Items;
    std::map<std::string, int> Scores;
    Inner Nested;

    void read(cv::json::Reader& r) {
        r.member("name", Name);
        r.member("level", Level);
        r.member("small", Small);
        r.member("speed", Speed);
        r.member("enabled", Enabled);
        r.member("tint", Tint);
        r.member("limit", Limit);
        r.member("items", Items);
        r.member("scores", Scores);
        r.member("nested", Nested);
        // A rule of the record itself, checked after the members are in. fail puts the member's
        // name in front, so a level of -4 gives "member 'level': must not be negative".
        if (Level < 0) r.fail("level", "must not be negative");
    }
    // The order of these calls is the order of the members in the written text.
    void write(cv::json::Writer& w) const {
        w.member("name", Name);
        w.member("level", Level);
        w.member("small", Small);
        w.member("speed", Speed);
        w.member("enabled", Enabled);
        w.member("tint", Tint);
        w.member("limit", Limit);
        w.member("items", Items);
        w.member("scores", Scores);
        w.member("nested", Nested);
    }
    // Compares all fields, so a field added later joins the round-trip checks without further
    // work.
    bool operator==(const Sample&) const = default;
};

TEST(JsonRecord, MissingMembersKeepTheirDefaults) {
    const auto r = cv::json::parse_record<Sample>(R"({"level": 12})");
    ASSERT_TRUE(r.ok()) << r.error();
    Sample expected;
    expected.Level = 12;
    EXPECT_EQ(r.value(), expected);
}

TEST(JsonRecord, DefaultsCanComeFromTheCaller) {
    // The second argument takes the place of the built-in defaults: Name is absent from the text
    // and stays as set here, while level is in the text and wins.
    Sample start;
    start.Name = "from caller";
    const auto r = cv::json::parse_record<Sample>(R"({"level": 4})", start);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->Name, "from caller");
    EXPECT_EQ(r->Level, 4);
}

TEST(JsonRecord, UnknownMembersAreIgnored) {
    // An unknown member may hold any valid JSON, here a list with an object and a null in it, and
    // unknown members are skipped inside nested records as well.
    const auto r = cv::json::parse_record<Sample>(
        R"({"name": "x", "colour_of_sky": [1, {"deep": null}], "nested": {"count": 2, "extra": "y"}})");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->Name, "x");
    EXPECT_EQ(r->Nested.Count, 2);
}

TEST(JsonRecord, ReadsEveryMemberKind) {
    // Includes edge values: 255 is the most a byte holds, -0 still passes as an integer, and the
    // tint is given by its number, 2 for Blue.
    const auto r = cv::json::parse_record<Sample>(R"({
        "name": "Courtvale", "level": -0, "small": 255, "speed": 2, "enabled": false, "tint": 2,
        "limit": 40, "items": [{"count": 1}, {"weights": [0.5, 1]}],
        "scores": {"a": 1, "b": -2}, "nested": {"count": 5, "weights": []}
    })");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->Name, "Courtvale");
    EXPECT_EQ(r->Small, 255);
    EXPECT_FLOAT_EQ(r->Speed, 2.0f);  // an integer is a fine number
    EXPECT_FALSE(r->Enabled);
    EXPECT_EQ(r->Tint, Colour::Blue);
    EXPECT_EQ(r->Limit, 40);
    ASSERT_EQ(r->Items.size(), 2u);
    EXPECT_EQ(r->Items[0].Count, 1);
    EXPECT_EQ(r->Items[1].Count, 7);  // defaults apply inside list items too
    EXPECT_EQ(r->Items[1].Weights, (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(r->Scores, (std::map<std::string, int>{{"a", 1}, {"b", -2}}));
    EXPECT_EQ(r->Nested.Count, 5);
}

TEST(JsonRecord, NullEmptiesAnOptional) {
    Sample start;
    // A value is set first, so that an empty result proves the null cleared it. Leaving the member
    // out would have kept the 3.
    start.Limit = 3;
    const auto r = cv::json::parse_record<Sample>(R"({"limit": null})", start);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_FALSE(r->Limit.has_value());
}

// A text that is valid JSON but does not fit Sample.
struct FailureCase {
    const char* text;
    const char* message;  // the whole message
};

class JsonRecordFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(JsonRecordFailure, NamesTheMemberOrPosition) {
    const auto r = cv::json::parse_record<Sample>(GetParam().text);
    ASSERT_FALSE(r.ok());
    // Compares the whole message, so a change of wording has to be made in the table too.
    EXPECT_EQ(r.error(), GetParam().message);
}

// Each row runs as a test of its own. A path counts list items from 0, so items[1].weights[1] is
// the second weight of the second item, and map entries are named by key, as in scores.a.
// 3000000000 is refused because a 32-bit int ends at 2147483647. A null is accepted only by an
// optional.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRecordFailure,
    testing::Values(
        FailureCase{R"({"name": 5})", "member 'name': expected a string, found an integer"},
        FailureCase{R"({"level": "3"})", "member 'level': expected an integer, found a string"},
        FailureCase{R"({"level": 2.5})",
                    "member 'level': expected an integer, found a number with a fraction"},
        FailureCase{R"({"level": 3000000000})", "member 'level': integer out of range for its member"},
        FailureCase{R"({"small": 256})", "member 'small': integer out of range for its member"},
        FailureCase{R"({"small": -1})", "member 'small': integer out of range for its member"},
        FailureCase{R"({"speed": 1e300})", "member 'speed': number out of range for its member"},
        FailureCase{R"({"enabled": 1})", "member 'enabled': expected true or false, found an integer"},
        FailureCase{R"({"name": null})", "member 'name': expected a string, found null"},
        FailureCase{R"({"items": {}})", "member 'items': expected an array, found an object"},
        FailureCase{R"({"items": [{}, {"weights": [1, "x"]}]})",
                    "member 'items[1].weights[1]': expected a number, found a string"},
        FailureCase{R"({"scores": {"a": true}})", "member 'scores.a': expected an integer, found a boolean"},
        FailureCase{R"({"nested": []})", "member 'nested': expected an object, found an array"},
        FailureCase{R"({"nested": {"count": "many"}})",
                    "member 'nested.count': expected an integer, found a string"},
        FailureCase{R"({"level": -4})", "member 'level': must not be negative"},
        FailureCase{R"([1, 2])", "the top: expected an object, found an array"},
        FailureCase{R"("text")", "the top: expected an object, found a string"},
        // The first failure is the one reported.
        FailureCase{R"({"name": 1, "level": "x"})", "member 'name': expected a string, found an integer"}));

// Broken text and the place where reading stops. Only the place is fixed here, and the words after
// it are left free.
struct MalformedCase {
    const char* text;
    const char* position;
};

class JsonMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(JsonMalformed, FailsWithLineAndColumn) {
    const auto r = cv::json::parse_record<Sample>(GetParam().text);
    ASSERT_FALSE(r.ok());
    // rfind with position 0 can match only at the very start, so this checks how the message
    // begins.
    EXPECT_EQ(r.error().rfind(std::string("malformed JSON at ") + GetParam().position + ": ", 0), 0u)
        << r.error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonMalformed,
    testing::Values(MalformedCase{"", "line 1, column 1"}, MalformedCase{"{", "line 1, column 2"},
                    MalformedCase{"{\"name\": \"x\",\n  \"level\": 3,\n  ]", "line 3, column 3"},
                    // The column of the character where reading stopped.
                    MalformedCase{"{\"level\": 3} trailing", "line 1, column 16"},
                    MalformedCase{"{\"name\": tru}", "line 1, column 13"}));

TEST(JsonRecord, MessagesNeverQuoteTheRefusedText) {
    // Settings files hold secrets; neither a wrong type nor a parse error may echo them.
    const std::string secret = "s3cr3tTOKENvalue";
    // Here the secret is a proper string in the place of an integer, so the text parses and the
    // type is refused.
    const auto wrongType = cv::json::parse_record<Sample>(R"({"level": ")" + secret + R"("})");
    ASSERT_FALSE(wrongType.ok());
    EXPECT_EQ(wrongType.error().find(secret), std::string::npos) << wrongType.error();

    // Without quotes the secret is no JSON value, so this time the parser itself refuses it.
    const auto malformed = cv::json::parse_record<Sample>(R"({"name": )" + secret + "}");
    ASSERT_FALSE(malformed.ok());
    // Looks for the first six characters only, so a message that quotes just the start of the
    // secret is caught as well.
    EXPECT_EQ(malformed.error().find("s3cr3t"), std::string::npos) << malformed.error();
}

TEST(JsonRecord, WritesMembersInOrderAndReadsBack) {
    Sample s;
    s.Name = "Ball \"24\"";
    // Written as 0.1, without the extra digits that a float widened to double would show.
    s.Speed = 0.1f;
    s.Limit = std::nullopt;
    // The second item has only defaults, and they are written all the same.
    s.Items = {Inner{1, {0.25}}, Inner{}};
    // Given as b, a but written as a, b, because std::map keeps its keys sorted.
    s.Scores = {{"b", 2}, {"a", 1}};
    const std::string text = cv::json::write_record(s);
    // The exact text fixes the format: no spaces, quotes inside strings escaped, the enum as its
    // number and an empty optional as null.
    EXPECT_EQ(text,
              R"({"name":"Ball \"24\"","level":3,"small":9,"speed":0.1,"enabled":true,"tint":1,"limit":null,)"
              R"("items":[{"count":1,"weights":[0.25]},{"count":7,"weights":[]}],"scores":{"a":1,"b":2},)"
              R"("nested":{"count":7,"weights":[]}})");
    // Reading the text back has to give an equal record; the null turns into an empty Limit again.
    const auto back = cv::json::parse_record<Sample>(text);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), s);
}

TEST(JsonRecord, InvalidUtf8IsReplacedWhenWriting) {
    Sample s;
    // The byte 0xff never occurs in valid UTF-8. It is replaced by U+FFFD, whose three UTF-8 bytes
    // are looked for below, and the text around it stays.
    s.Name = std::string("bad \xff byte");
    const std::string text = cv::json::write_record(s);  // must not throw
    EXPECT_NE(text.find("bad \xEF\xBF\xBD byte"), std::string::npos) << text;
}

// Gives each test an empty folder of its own and removes it afterwards.
class JsonFiles : public testing::Test {
protected:
    void SetUp() override {
        // Static, so the count goes on over the tests of one process, while the process id in the
        // name keeps processes apart.
        static std::atomic<int> counter{0};
        folder_ = fs::temp_directory_path() /
                  ("courtvale-json-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids come round again, so a folder left over from an earlier run may have this
        // name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code passed in, a failed clean-up does not throw out of TearDown.
        fs::remove_all(folder_, ec);
    }
    // The stream closes on return, so the file is complete before a test loads it. Binary mode
    // keeps the line ends as given.
    void write(const fs::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    fs::path folder_;
};

TEST_F(JsonFiles, SaveThenLoadRoundTrips) {
    Sample s;
    s.Level = 42;
    s.Items = {Inner{3, {1.5}}};
    const fs::path file = folder_ / "sample.json";
    const auto saved = cv::json::save_record(file, s);
    ASSERT_TRUE(saved.ok()) << saved.error();
    const auto loaded = cv::json::load_record<Sample>(file);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded.value(), s);
}

TEST_F(JsonFiles, ErrorsStartWithTheFileName) {
    write(folder_ / "bad_type.json", R"({"level": true})");
    // The closing brace is character 10 of the second line, which is the position expected further
    // down.
    write(folder_ / "malformed.json", "{\n\"level\": }");

    const auto missing = cv::json::load_record<Sample>(folder_ / "absent.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("absent.json: cannot open"), std::string::npos) << missing.error();

    const auto badType = cv::json::load_record<Sample>(folder_ / "bad_type.json");
    ASSERT_FALSE(badType.ok());
    // The bare file name stands in front, without its folder.
    EXPECT_EQ(badType.error(), "bad_type.json: member 'level': expected an integer, found a boolean");

    const auto malformed = cv::json::load_record<Sample>(folder_ / "malformed.json");
    ASSERT_FALSE(malformed.ok());
    EXPECT_EQ(malformed.error().rfind("malformed.json: malformed JSON at line 2, column 10: ", 0), 0u)
        << malformed.error();

    // Opening a folder is refused with a message of its own and not passed on as broken JSON.
    const auto folder = cv::json::load(folder_);
    ASSERT_FALSE(folder.ok());
    EXPECT_NE(folder.error().find("is a folder"), std::string::npos) << folder.error();
}

TEST_F(JsonFiles, SavingIntoAMissingFolderFails) {
    // Saving does not create missing folders; the message still names the file.
    const auto saved = cv::json::save_record(folder_ / "no" / "such" / "x.json", Sample{});
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find("x.json"), std::string::npos);
}

}  // namespace

TEST(JsonParse, RefusesNestingDeeperThanTheLimitInsteadOfOverflowingTheStack) {
    // Builds depth opening brackets and as many closing ones: nested(2) is [[]].
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // 256 levels are the most that is accepted; one more gives the message below.
    EXPECT_TRUE(cv::json::parse(nested(256)));
    const auto deep = cv::json::parse(nested(257));
    ASSERT_FALSE(deep);
    EXPECT_NE(deep.error().find("nested deeper than 256 levels"), std::string::npos) << deep.error();
    // Far past any stack: refused the same way, quickly.
    EXPECT_FALSE(cv::json::parse(nested(200000)));
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(cv::json::parse("[\"" + std::string(1000, '[') + "\"]"));
}
