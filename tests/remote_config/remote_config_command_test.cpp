// `remote-config get`, run through its function: the two printed lines and the exit status.
#include "app/remote_config_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using cv::app::RemoteConfigGetOptions;

// Values are written in mixed forms, such as bare numbers, quoted numbers, quoted booleans and an
// object, so the cases show how each is read. Some keys end in a version, an _os_ platform or
// both, and match_length has no row before 1.0, which leaves version 0.9 with nothing to find.
const char* const REMOTE_FILE = R"({
    "stamina_upgrade_v1.1": {"products": [1]},
    "stamina_upgrade_v1.2_os_android": "[2]",
    "match_length_v1.0": 60,
    "inter_upgrade_v1.0": "TRUE",
    "zone_multiplier_v1.0": "1,5",
    "match_count_to_change_env_v1.0": "7.9",
    "taptic_start_frame": 20,
    "taptic_start_frame_os_ios": 25,
    "ADJUST_ENVIRONMENT": "sandbox",
    "enable_ads": "false",
    "interstitial_frequency_seconds": "45",
    "first_banner_level": "two",
    "lunar_console_enabled": "on"
})";

// Gives each test its own folder with the two input files, and runs the command in process with
// string streams in place of the terminal.
class RemoteConfigCommand : public testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps apart test processes running at the same time, and the counter
        // keeps apart the tests within one process, so no test removes a folder that another still
        // reads.
        folder_ = fs::temp_directory_path() /
                  ("courtvale-remote-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(folder_);
        std::ofstream(folder_ / "remote.json") << REMOTE_FILE;
        // Valid JSON whose top level is an array, for the refusal that asks for an object.
        std::ofstream(folder_ / "list.json") << "[1, 2]";
    }
    void TearDown() override {
        std::error_code ec;
        // With the error code overload a failed removal is ignored instead of throwing out of the
        // teardown.
        fs::remove_all(folder_, ec);
    }

    // Empties both streams first, so a test that calls this several times sees only the output of
    // the latest run.
    int run(RemoteConfigGetOptions options) {
        out_.str({});
        err_.str({});
        return cv::app::run_remote_config_get(options, out_, err_);
    }

    fs::path folder_;
    std::ostringstream out_;
    std::ostringstream err_;
};

// One successful call and its exact output. An empty `as` leaves the choice of type to the member,
// and with_file = false leaves the file path unset, so the value comes from the code's default.
struct GetCase {
    const char* name;
    const char* member;
    const char* version;
    const char* platform;
    const char* as;
    bool unversioned;
    bool with_file;
    const char* expected;  // both lines
};

class RemoteConfigGet : public RemoteConfigCommand, public testing::WithParamInterface<GetCase> {};

TEST_P(RemoteConfigGet, PrintsTheKeyAndTheValue) {
    const GetCase& c = GetParam();
    RemoteConfigGetOptions options;
    options.member = c.member;
    options.app_version = c.version;
    options.platform = c.platform;
    options.read_as = c.as;
    options.unversioned = c.unversioned;
    if (c.with_file) options.remote_config_file = (folder_ / "remote.json").string();
    EXPECT_EQ(run(options), 0) << err_.str();
    EXPECT_EQ(out_.str(), c.expected);
}

// The nearest row at or before the asked version wins, if its platform fits: at 1.3 Android gets
// the 1.2 row, while iOS passes over that one and gets 1.1. When no row fits, the key line shows
// the version asked for, as in match_length_v0.9. Integers are cut, not rounded, so "7.9" prints 7
// unless it is read as a float.
const GetCase GET_CASES[] = {
    {"AndroidNearestEarlier", "STAMINA_UPGRADE", "1.3", "android", "", false, true,
     "stamina_upgrade_v1.2_os_android\n[2]\n"},
    {"IosNearestEarlier", "STAMINA_UPGRADE", "1.3", "ios", "", false, true,
     "stamina_upgrade_v1.1\n{\"products\":[1]}\n"},
    {"Float", "MATCH_LENGTH", "1.0", "android", "", false, true, "match_length_v1.0\n60\n"},
    {"LowerCaseMemberText", "match_length", "1.2", "android", "", false, true, "match_length_v1.0\n60\n"},
    {"AuthoredDefault", "MATCH_LENGTH", "0.9", "android", "", false, true,
     "match_length_v0.9\n(default: the match manager's authored m_levelLength)\n"},
    {"Bool", "INTER_UPGRADE", "1.0", "android", "", false, true, "inter_upgrade_v1.0\ntrue\n"},
    {"UnreadableFloatGivesDefault", "ZONE_MULTIPLIER", "1.0", "android", "", false, true,
     "zone_multiplier_v1.0\n1.5\n"},
    {"TruncatedToInteger", "MATCH_COUNT_TO_CHANGE_ENV", "1.0", "android", "", false, true,
     "match_count_to_change_env_v1.0\n7\n"},
    {"AsFloatKeepsTheFraction", "MATCH_COUNT_TO_CHANGE_ENV", "1.0", "android", "float", false, true,
     "match_count_to_change_env_v1.0\n7.9\n"},
    {"UnversionedRowOnIos", "TAPTIC_START_FRAME", "1.0", "ios", "", false, true,
     "taptic_start_frame_os_ios\n25\n"},
    {"UnversionedRowOnAndroid", "TAPTIC_START_FRAME", "1.0", "android", "", false, true,
     "taptic_start_frame\n20\n"},
    {"EditorIsNotIos", "TAPTIC_START_FRAME", "1.0", "editor", "", false, true, "taptic_start_frame\n20\n"},
    {"NoFileGivesTheCodeDefault", "COACH_SCHEDULE", "1.0", "android", "", false, false,
     "coach_schedule_v1.0\n30,80,20,5\n"},
    {"UnversionedOverride", "INTER_UPGRADE", "1.0", "android", "", true, true, "inter_upgrade\ntrue\n"},
    {"AsBoolOnATextRow", "COACH_SCHEDULE", "1.0", "android", "bool", false, false,
     "coach_schedule_v1.0\nfalse\n"},
    {"ReadByMemberName", "ADJUST_ENVIRONMENT", "1.0", "android", "", false, true,
     "ADJUST_ENVIRONMENT\nsandbox\n"},
    {"ReadByMemberNameDefault", "ADJUST_LOG_LEVEL", "1.0", "android", "", true, true,
     "ADJUST_LOG_LEVEL\nerror\n"},
    {"LiteralBool", "enable_ads", "1.0", "android", "", false, true, "enable_ads\nfalse\n"},
    {"LiteralInteger", "interstitial_frequency_seconds", "1.0", "android", "", false, true,
     "interstitial_frequency_seconds\n45\n"},
    {"LiteralUnreadableInteger", "first_banner_level", "1.0", "android", "", false, true,
     "first_banner_level\n0\n"},
    {"LiteralTextDefault", "interstitial_before_level_complete_ui", "1.0", "android", "", false, true,
     "interstitial_before_level_complete_ui\ntrue\n"},
    {"UnreadMemberIsUnversionedText", "LUNAR_CONSOLE_ENABLED", "1.0", "android", "", false, true,
     "lunar_console_enabled\non\n"},
};

// The case name becomes part of the test name, so it must be unique in its table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteConfigGet, testing::ValuesIn(GET_CASES),
                         [](const testing::TestParamInfo<GetCase>& p) { return std::string(p.param.name); });

TEST_F(RemoteConfigCommand, UnreadableLiteralSaysSo) {
    RemoteConfigGetOptions options;
    options.member = "first_banner_level";
    options.remote_config_file = (folder_ / "remote.json").string();
    // An unreadable value is not a failure: the status stays 0 and the fallback is printed, so the
    // error stream is the only place that tells it from a real 0.
    EXPECT_EQ(run(options), 0);
    EXPECT_NE(err_.str().find("'two' is not an integer"), std::string::npos) << err_.str();
}

// One refused call. message_part is searched for within the error text, so the wording around it
// may change.
struct BadCase {
    const char* name;
    const char* member;
    const char* as;
    const char* platform;
    const char* version;
    const char* file;  // relative to the folder; "" for none
    const char* message_part;
};

class RemoteConfigGetRefuses : public RemoteConfigCommand, public testing::WithParamInterface<BadCase> {};

TEST_P(RemoteConfigGetRefuses, WithStatusTwoAndAMessage) {
    const BadCase& c = GetParam();
    RemoteConfigGetOptions options;
    options.member = c.member;
    options.read_as = c.as;
    options.platform = c.platform;
    options.app_version = c.version;
    // An empty name leaves the path unset; joining it would pass the folder itself as the file.
    if (*c.file) options.remote_config_file = (folder_ / c.file).string();
    EXPECT_EQ(run(options), 2);
    // Nothing may reach the output on a refusal, or a script reading it could take a partial
    // answer for a value.
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str().find(c.message_part), std::string::npos) << err_.str();
}

// Each row breaks one option and keeps the others valid, so the message can come only from that
// option.
const BadCase BAD_CASES[] = {
    {"UnknownMember", "MATCH_LENGHT", "", "android", "1.0", "", "unknown member 'MATCH_LENGHT'"},
    {"BadAs", "MATCH_LENGTH", "int", "android", "1.0", "", "unknown --as 'int'"},
    {"BadPlatform", "MATCH_LENGTH", "", "windows", "1.0", "", "unknown platform 'windows'"},
    {"EmptyVersion", "MATCH_LENGTH", "", "android", "", "", "--app-version must not be empty"},
    {"MissingFile", "MATCH_LENGTH", "", "android", "1.0", "absent.json", "absent.json"},
    {"NotAnObject", "MATCH_LENGTH", "", "android", "1.0", "list.json", "expected a JSON object"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RemoteConfigGetRefuses, testing::ValuesIn(BAD_CASES),
                         [](const testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

// Whatever the remote file or the command line holds, the key is one line and the value the next,
// and no escape sequence reaches the terminal.
TEST_F(RemoteConfigCommand, ControlCharactersInTheKeyOrValueArePrintedEscaped) {
    std::ofstream(folder_ / "hostile.json") << R"({"match_length_v1.0": "6\n0\u001b[2J",
                                                "coach_schedule_v1\n.0": "a\tb\r"})";
    struct Case {
        const char* member;
        const char* version;
        const char* expected;
    };
    // A doubled backslash here stands for one printed backslash, so the line break in "6\n0" must
    // come out as two visible characters. The second version holds a real line break, which makes
    // the built key match the one in the file.
    const Case cases[] = {
        {"MATCH_LENGTH", "1.0", "match_length_v1.0\n6\\n0\\x1b[2J\n"},
        {"COACH_SCHEDULE", "1\n.0", "coach_schedule_v1\\n.0\na\\tb\\r\n"},
    };
    for (const Case& c : cases) {
        RemoteConfigGetOptions options;
        options.member = c.member;
        options.app_version = c.version;
        // Read as text, so that the characters themselves are printed and not a number made from
        // them.
        options.read_as = "text";
        options.remote_config_file = (folder_ / "hostile.json").string();
        EXPECT_EQ(run(options), 0) << err_.str();
        EXPECT_EQ(out_.str(), c.expected) << c.member;
    }
}

// A name pasted by mistake (a whole file, escape bytes) comes back short and harmless.
TEST_F(RemoteConfigCommand, ALongOrHostileWordIsCutInTheErrorLine) {
    RemoteConfigGetOptions options;
    // The word is cut after 64 characters, so the escape bytes at its end fall in the part that is
    // dropped. The platform below is short enough to be kept whole, and so tests the escaping
    // itself.
    options.member = std::string(100000, 'M') + "\x1b[2J";
    EXPECT_EQ(run(options), 2);
    EXPECT_NE(err_.str().find("unknown member '" + std::string(64, 'M') + "...'"), std::string::npos)
        << err_.str().substr(0, 200);
    // Bounds the whole error text, so the long word cannot appear in full anywhere else in it.
    EXPECT_LT(err_.str().size(), 300u);

    options.member = "MATCH_LENGTH";
    // A hex escape in C++ takes in every hex digit that follows. It ends here only because ']' and
    // 'r' are not hex digits, so take care when changing the letters after it.
    options.platform = "and\x1b]0;title\x07roid";
    EXPECT_EQ(run(options), 2);
    EXPECT_NE(err_.str().find("unknown platform 'and\\x1b]0;title\\x07roid'"), std::string::npos)
        << err_.str();
    // The escaped form above is plain text; this checks that no raw escape byte was written beside
    // it.
    EXPECT_EQ(err_.str().find('\x1b'), std::string::npos);
}

}  // namespace
