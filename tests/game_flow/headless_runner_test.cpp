// The headless run: input scripts, the JSON report, the event log, refused input, a damaged save
// file; in process through RunHeadless and once through the real binary.
#include "app/headless_runner.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/coach_schedule/ShootZoneManager.h"
#include "game/progression/CurrencyManager.h"
#include "game/services/AdManager.h"
#include "game/services/App.h"
#include "game/services/BraskInputManager.h"
#include "game/services/DeviceHaptics.h"
#include "game/services/GameConstants.h"
#include "game/shooting/Ball.h"
#include "game/shooting/InputManager.h"
#include "game_flow_fixture.h"
#include "platform/sdk/build_settings.h"
#include "tests/support/file_guards.h"

namespace flow_test {
namespace {

using Lines = std::vector<std::string>;

// The hold that starts training is also a shot: released this early on the meter, a miss.
constexpr const char* kHoldScript = "1.0 down 540 1500\n1.05 up\n";

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override { savedApp_ = cv::application(); }
    void TearDown() override {
        cv::sdk::services().reset();
        cv::Store::set_current(nullptr);
        cv::application() = savedApp_;
    }

    // A run of `seconds` with this script (none: no --input) into its own data folder.
    RunOptions Options(const std::string& name, std::optional<std::string> script, double seconds = 3.0) {
        RunOptions options;
        options.dataDir = folder_ / (name + "-data");
        options.seconds = seconds;
        options.report = folder_ / (name + "-report.json");
        if (script) {
            options.input = folder_ / (name + "-input.txt");
            write_bytes(*options.input, *script);
        }
        return options;
    }
    static RunResult Run(const RunOptions& options) {
        std::ostringstream out, err;
        RunResult r;
        r.status = RunHeadless(options, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
    static nlohmann::json Report(const RunOptions& options) {
        return nlohmann::json::parse(read_bytes(*options.report));
    }
    static nlohmann::json States(std::initializer_list<std::pair<double, const char*>> changes) {
        nlohmann::json states = nlohmann::json::array();
        for (const auto& [t, name] : changes) states.push_back({{"t", t}, {"state", name}});
        return states;
    }

    TempFolder folder_{"flow-run"};
    cv::ApplicationInfo savedApp_;
};

TEST_F(HeadlessRunTest, AHoldAtOneSecondStartsTrainingAtOneSecond) {
    const RunOptions options = Options("hold", kHoldScript);
    const RunResult r = Run(options);
    ASSERT_EQ(r.status, 0) << r.err;

    const nlohmann::json report = Report(options);
    EXPECT_EQ(report["time"], 3.0);
    EXPECT_EQ(report["frames"], 180);
    EXPECT_EQ(report["state"], "TrainingState");
    EXPECT_EQ(report["states"], States({{0.0, "TrainingIntroState"}, {1.0, "TrainingState"}}));
    EXPECT_EQ(report["level"], 1);
    EXPECT_EQ(report["store"], nlohmann::json::object()) << "starting training saves nothing";
    EXPECT_EQ(report["errors"], 0);

    const auto events = read_json_lines(options.dataDir / "events.jsonl");
    ASSERT_EQ(LevelEvents(events), (Lines{"started 1"}));
    EXPECT_EQ(FirstLevelEvent(events)["time"], 1.0) << "game time of the frame that started training";
}

TEST_F(HeadlessRunTest, APressInsideTheIntroWaitStartsNothing) {
    const RunOptions options = Options("short", "0.3 down 540 1500\n0.4 up\n");
    const RunResult r = Run(options);
    ASSERT_EQ(r.status, 0) << r.err;

    const nlohmann::json report = Report(options);
    EXPECT_EQ(report["state"], "TrainingIntroState");
    EXPECT_EQ(report["states"], States({{0.0, "TrainingIntroState"}}));
    EXPECT_TRUE(LevelEvents(read_json_lines(options.dataDir / "events.jsonl")).empty());
}

// Scripts and the state changes the report lists for them.
struct ScriptCase {
    const char* name;
    const char* script;
    std::vector<std::pair<double, const char*>> states;
};

class HeadlessScriptTest : public HeadlessRunTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(HeadlessScriptTest, ReportsTheStateChanges) {
    const ScriptCase& c = GetParam();
    const RunOptions options = Options("script", c.script);
    const RunResult r = Run(options);
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json expected = nlohmann::json::array();
    for (const auto& [t, name] : c.states) expected.push_back({{"t", t}, {"state", name}});
    const nlohmann::json report = Report(options);
    EXPECT_EQ(report["states"], expected);
    EXPECT_EQ(report["state"], c.states.back().second);
    EXPECT_EQ(report["errors"], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, HeadlessScriptTest,
    ::testing::Values(
        ScriptCase{"NoInput", "", {{0.0, "TrainingIntroState"}}},
        ScriptCase{"HeldFromInsideTheWait",
                   "0.25 down 540 1500\n0.75 up\n",
                   {{0.0, "TrainingIntroState"}, {0.516667, "TrainingState"}}},
        ScriptCase{"DragCountsAsHold",
                   "1.0 down 540 1500\n1.1 move 600 1400\n1.2 up\n",
                   {{0.0, "TrainingIntroState"}, {1.0, "TrainingState"}}},
        ScriptCase{"HoldDuringPauseIsNotSeen",
                   "0.2 pause on\n1.0 down 540 1500\n1.5 up\n2.0 pause off\n2.5 down 540 1500\n2.6 up\n",
                   {{0.0, "TrainingIntroState"}, {2.5, "TrainingState"}}},
        ScriptCase{"FingerStillDownWhenThePauseEnds",
                   "0.2 pause on\n1.0 down 540 1500\n2.0 pause off\n2.5 up\n",
                   {{0.0, "TrainingIntroState"}, {2.0, "TrainingState"}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HeadlessRunTest, TheSavedLevelNumberIsReported) {
    RunOptions options = Options("saved", kHoldScript);
    {
        auto store = cv::Store::open(options.dataDir / "prefs.sqlite3");
        ASSERT_TRUE(store->set_int("level", 4));
        ASSERT_TRUE(store->flush());
    }
    const RunResult r = Run(options);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json report = Report(options);
    EXPECT_EQ(report["level"], 5);
    EXPECT_EQ(report["store"], (nlohmann::json{{"level", 4}}));
    EXPECT_EQ(LevelEvents(read_json_lines(options.dataDir / "events.jsonl")), (Lines{"started 5"}));
}

TEST_F(HeadlessRunTest, TheSameSeedAndScriptGiveTheSameReportByteForByte) {
    const std::string script =
        "# two shots\n0.2 down 100 200\n0.9 move 300 900\n1.2 up\n2.0 down 540 1500\n2.5 up\n";
    RunOptions first = Options("first", script, 4.0);
    RunOptions second = Options("second", script, 4.0);
    first.seed = second.seed = 7;
    ASSERT_EQ(Run(first).status, 0);
    ASSERT_EQ(Run(second).status, 0);

    const std::string a = read_bytes(*first.report);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, read_bytes(*second.report));
    EXPECT_EQ(read_bytes(first.dataDir / "events.jsonl"), read_bytes(second.dataDir / "events.jsonl"));
}

// A run starts from the game's statics as a fresh process has them, whatever came before it in the
// process, and leaves them so for the next.
TEST_F(HeadlessRunTest, ARunNeitherSeesNorLeavesStateInTheGamesStatics) {
    const RunOptions fresh = Options("fresh", kHoldScript);
    ASSERT_EQ(Run(fresh).status, 0);

    // What an earlier run or a caller may leave: listeners of the static events, the regional
    // build's flag, the haptics switched off.
    int stale = 0;
    (void)StateMachine::OnStateChanged.subscribe([&stale](State*) { ++stale; });
    (void)BraskGameManager::OnLevelStart.subscribe([&stale] { ++stale; });
    GameConstants::IsChineseBuild = true;
    DeviceHaptics::SetTapticOn(false);
    const RunOptions again = Options("again", kHoldScript);
    ASSERT_EQ(Run(again).status, 0);
    EXPECT_EQ(stale, 0) << "a listener from before the run heard it";
    EXPECT_EQ(read_bytes(*again.report), read_bytes(*fresh.report));
    EXPECT_EQ(read_bytes(again.dataDir / "events.jsonl"), read_bytes(fresh.dataDir / "events.jsonl"));

    // The run's start-up set these; its scene's components registered these.
    EXPECT_FALSE(App::IsCrashAnalyticsReady);
    EXPECT_FALSE(AdManager::IsInitialized());
    EXPECT_FALSE(GameConstants::IsChineseBuild);
    EXPECT_TRUE(DeviceHaptics::TapticOn());
    EXPECT_EQ(GameManager::Instance, nullptr);
    EXPECT_EQ(StateMachine::Instance, nullptr);
    EXPECT_EQ(InputManager::Module, nullptr) << "it pointed into the run's content";
    const std::pair<const char*, std::size_t> events[] = {
        {"OnStateChanged", StateMachine::OnStateChanged.subscriber_count()},
        {"OnLevelStart", BraskGameManager::OnLevelStart.subscriber_count()},
        {"OnLevelLoaded", GameManager::OnLevelLoaded.subscriber_count()},
        {"OnUpgraded", GameManager::OnUpgraded.subscriber_count()},
        {"ZoneChanged", ShootZoneManager::ZoneChanged.subscriber_count()},
        {"MoneyUpdate", CurrencyManager::MoneyUpdate.subscriber_count()},
        {"SuccessBasket", Ball::SuccessBasket.subscriber_count()},
        {"OnDown", BraskInputManager::OnDown.subscriber_count()},
    };
    for (const auto& [name, count] : events) EXPECT_EQ(count, 0u) << name;
}

// Refused before the run starts: exit 2, a message naming the problem, no report, no save file.
struct BadInputCase {
    const char* name;
    std::function<void(RunOptions&, const fs::path& folder)> spoil;
    std::vector<std::string> messageHolds;
};

class HeadlessBadInputTest : public HeadlessRunTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(HeadlessBadInputTest, IsRefusedWithExitTwoAndAMessage) {
    const BadInputCase& c = GetParam();
    RunOptions options = Options("bad", kHoldScript);
    c.spoil(options, folder_.path());
    const RunResult r = Run(options);
    EXPECT_EQ(r.status, 2);
    for (const std::string& text : c.messageHolds) EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(*options.report)) << "nothing ran";
    EXPECT_FALSE(fs::exists(options.dataDir / "prefs.sqlite3"));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, HeadlessBadInputTest,
    ::testing::Values(
        BadInputCase{
            "ScriptWithUnknownEvent",
            [](RunOptions& o, const fs::path&) { write_bytes(*o.input, "0.5 down 1 1\n1.0 dwn 5 5\n"); },
            {"line 2", "dwn"}},
        BadInputCase{"ScriptWithUpBeforeDown",
                     [](RunOptions& o, const fs::path&) { write_bytes(*o.input, "1.0 up\n"); },
                     {"line 1"}},
        BadInputCase{"MissingScript",
                     [](RunOptions& o, const fs::path& f) { o.input = f / "no-such-script.txt"; },
                     {"no-such-script.txt"}},
        BadInputCase{"RemoteConfigNotAnObject",
                     [](RunOptions& o, const fs::path& f) {
                         o.remoteConfig = f / "remote.json";
                         write_bytes(*o.remoteConfig, "[1, 2]");
                     },
                     {"remote.json"}},
        BadInputCase{"RemoteConfigNotJson",
                     [](RunOptions& o, const fs::path& f) {
                         o.remoteConfig = f / "remote.json";
                         write_bytes(*o.remoteConfig, "{\"match_length\": ");
                     },
                     {"remote.json"}},
        BadInputCase{"SettingsWithUnknownPlatform",
                     [](RunOptions& o, const fs::path& f) {
                         o.settings = f / "settings.json";
                         write_bytes(*o.settings, "{\"platform\": \"windows\"}");
                     },
                     {"settings", "platform"}},
        BadInputCase{"SettingsNotJson",
                     [](RunOptions& o, const fs::path& f) {
                         o.settings = f / "settings.json";
                         write_bytes(*o.settings, "not json");
                     },
                     {"settings"}},
        BadInputCase{"FrameDtZero", [](RunOptions& o, const fs::path&) { o.frameDt = 0.0; }, {"--frame-dt"}},
        BadInputCase{
            "FrameDtNegative", [](RunOptions& o, const fs::path&) { o.frameDt = -0.016; }, {"--frame-dt"}},
        BadInputCase{
            "FrameDtNotANumber",
            [](RunOptions& o, const fs::path&) { o.frameDt = std::numeric_limits<double>::quiet_NaN(); },
            {"--frame-dt"}},
        BadInputCase{
            "FrameDtOverOneSecond", [](RunOptions& o, const fs::path&) { o.frameDt = 2.0; }, {"--frame-dt"}},
        BadInputCase{
            "SecondsNegative", [](RunOptions& o, const fs::path&) { o.seconds = -1.0; }, {"--seconds"}},
        BadInputCase{"DataFolderIsAFile",
                     [](RunOptions& o, const fs::path& f) {
                         o.dataDir = f / "a-file";
                         write_bytes(o.dataDir, "not a folder");
                     },
                     {"data folder", "a-file"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Far below a frame: billions of frames (a hang), or a count past any integer; a skill that is
// not a number.
INSTANTIATE_TEST_SUITE_P(Values, HeadlessBadInputTest,
                         ::testing::Values(BadInputCase{"FrameDtFarBelowAFrame",
                                                        [](RunOptions& o, const fs::path&) {
                                                            o.frameDt = 1e-9;
                                                        },
                                                        {"--frame-dt", "100000000"}},
                                           BadInputCase{"FrameDtNearTheSmallestDouble",
                                                        [](RunOptions& o, const fs::path&) {
                                                            o.frameDt = 1e-300;
                                                            o.seconds = 1e7;
                                                        },
                                                        {"--frame-dt", "100000000"}},
                                           BadInputCase{"AutoplaySkillNotANumber",
                                                        [](RunOptions& o, const fs::path&) {
                                                            o.autoplay = true;
                                                            o.autoplaySkill =
                                                                std::numeric_limits<double>::quiet_NaN();
                                                        },
                                                        {"--autoplay-skill"}},
                                           BadInputCase{"AutoplaySkillAboveOne",
                                                        [](RunOptions& o, const fs::path&) {
                                                            o.autoplay = true;
                                                            o.autoplaySkill = 1.5;
                                                        },
                                                        {"--autoplay-skill"}}),
                         [](const auto& p) { return std::string(p.param.name); });

// Frames at 0, dt, 2 dt, ... that start before the end, up to a bound that no real run reaches.
TEST(FixedStepFrameCount, CountsTheFramesThatStartBeforeTheEnd) {
    struct Case {
        double seconds;
        double frameDt;
        std::optional<std::uint64_t> frames;  // none: refused
    };
    const Case cases[] = {
        {3.0, 1.0 / 60.0, 180},
        {0.0, 1.0 / 60.0, 0},
        {0.01, 1.0 / 60.0, 1},
        {1e7, 1.0, 10'000'000},
        {1.0, 1e-8, 100'000'000},
        {1.0, 0.99e-8, std::nullopt},
        {10.0, 1e-9, std::nullopt},
        {1e7, 1e-300, std::nullopt},
        {1e7, std::numeric_limits<double>::denorm_min(), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto frames = FixedStepFrameCount(c.seconds, c.frameDt);
        ASSERT_EQ(frames.ok(), c.frames.has_value()) << c.seconds << " s at " << c.frameDt;
        if (c.frames) {
            EXPECT_EQ(*frames, *c.frames) << c.seconds << " s at " << c.frameDt;
        }
    }
}

// A save left by another tool: many keys, one of them not UTF-8, one stored twice (as text and as
// a blob of the same bytes). The report lists each key once with its value, in the store's order,
// and the bytes that are not UTF-8 become U+FFFD instead of ending the run.
TEST_F(HeadlessRunTest, TheReportListsEveryKeyOfALargeOrForeignSave) {
    const RunOptions options = Options("foreign", kHoldScript);
    constexpr int KEYS = 20000;
    {
        auto store = cv::Store::open(options.dataDir / "prefs.sqlite3");
        cv::Store::Transaction together(*store);
        for (int i = 0; i < KEYS; ++i) ASSERT_TRUE(store->set_int(fmt::format("key_{:05}", i), i));
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((options.dataDir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        const char* const sql =
            "INSERT INTO prefs VALUES (CAST(X'6261649fff' AS TEXT), 7);"  // "bad" then two stray bytes
            "INSERT INTO prefs VALUES (X'6b65795f3030303030', 99);";      // a blob "key_00000"
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    const RunResult r = Run(options);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json store = Report(options)["store"];
    ASSERT_EQ(store.size(), KEYS + 1u);
    EXPECT_EQ(store["bad\xef\xbf\xbd\xef\xbf\xbd"], 7);
    EXPECT_EQ(store["key_00000"], 99) << "the later of the two rows, as the store lists them";
    for (int i = 1; i < KEYS; ++i) ASSERT_EQ(store[fmt::format("key_{:05}", i)], i) << i;
    // The report's own order: the key's bytes, the blob last (where SQLite sorts blobs).
    const std::string report = read_bytes(*options.report);
    EXPECT_LT(report.find("\"bad"), report.find("\"key_00000\""));
    EXPECT_LT(report.find("\"key_00000\""), report.find("\"key_19999\""));
}

// A report or stats file that cannot be written fails the run with the file and the reason, also
// when the open works and only the write fails (/dev/full).
struct FailedWriteCase {
    const char* name;
    std::function<void(RunOptions&, const fs::path& folder)> aim;
    std::vector<std::string> messageHolds;
};

class HeadlessFailedWriteTest : public HeadlessRunTest,
                                public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(HeadlessFailedWriteTest, IsAFaultWithTheReason) {
    const FailedWriteCase& c = GetParam();
    RunOptions options = Options("unwritable", kHoldScript, 0.5);
    c.aim(options, folder_.path());
    const RunResult r = Run(options);
    EXPECT_EQ(r.status, 1);
    for (const std::string& text : c.messageHolds) EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(options.dataDir / "prefs.sqlite3")) << "the run played; only its file failed";
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeadlessFailedWriteTest,
    ::testing::Values(FailedWriteCase{"ReportOnAFullDisk",
                                      [](RunOptions& o, const fs::path&) { o.report = "/dev/full"; },
                                      {"the report", "/dev/full", "No space left on device"}},
                      FailedWriteCase{"StatsOnAFullDisk",
                                      [](RunOptions& o, const fs::path&) { o.stats = "/dev/full"; },
                                      {"the stats", "/dev/full", "No space left on device"}},
                      FailedWriteCase{"ReportInAMissingFolder",
                                      [](RunOptions& o, const fs::path& f) {
                                          o.report = f / "no-such-folder" / "r.json";
                                      },
                                      {"the report", "no-such-folder", "No such file or directory"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Readers stop at 64 MB: a device that never ends, or a file just past the cap.
INSTANTIATE_TEST_SUITE_P(
    ReadCaps, HeadlessBadInputTest,
    ::testing::Values(BadInputCase{"ScriptFromAnEndlessDevice",
                                   [](RunOptions& o, const fs::path&) { o.input = "/dev/zero"; },
                                   {"input script '/dev/zero'", "holds more than 64 MB"}},
                      BadInputCase{
                          "ScriptOverTheCap",
                          [](RunOptions& o, const fs::path&) { fs::resize_file(*o.input, (64u << 20) + 1); },
                          {"bad-input.txt", "holds more than 64 MB"}},
                      BadInputCase{"RemoteConfigFromAnEndlessDevice",
                                   [](RunOptions& o, const fs::path&) { o.remoteConfig = "/dev/zero"; },
                                   {"/dev/zero: holds more than 64 MB"}},
                      BadInputCase{"SettingsFromAnEndlessDevice",
                                   [](RunOptions& o, const fs::path&) { o.settings = "/dev/zero"; },
                                   {"settings", "/dev/zero: holds more than 64 MB"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HeadlessRunTest, ADamagedSaveFileIsMovedAsideAndTheRunFinishes) {
    const RunOptions options = Options("damaged", kHoldScript);
    fs::create_directories(options.dataDir);
    const std::string garbage = "this was never a database, but it is somebody's save";
    write_bytes(options.dataDir / "prefs.sqlite3", garbage);

    const RunResult r = Run(options);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json report = Report(options);
    EXPECT_EQ(report["state"], "TrainingState") << "the run played on a fresh store";
    EXPECT_GE(report["errors"].get<int>(), 1) << "the move aside is an error line";
    EXPECT_EQ(read_bytes(options.dataDir / "prefs.sqlite3.damaged-1"), garbage) << "kept, not overwritten";
    EXPECT_EQ(read_bytes(options.dataDir / "prefs.sqlite3").rfind("SQLite format 3", 0), 0u);
}

// With umask 000 everything the run makes in the data folder would be open to all.
TEST_F(HeadlessRunTest, TheDataFolderIsThePlayersAloneWhateverTheUmask) {
    RunOptions options = Options("private", kHoldScript);
    options.dataDir = folder_ / "share" / "courtvale";
    options.stats = folder_ / "stats.json";
    {
        const test_support::Umask openToAll(0);
        ASSERT_EQ(Run(options).status, 0);
    }
    // The run's own outputs too, wherever they were asked for.
    EXPECT_EQ(test_support::mode_of(*options.report), 0600u);
    EXPECT_EQ(test_support::mode_of(*options.stats), 0600u);
    EXPECT_EQ(test_support::mode_of(folder_ / "share"), 0700u);
    EXPECT_EQ(test_support::mode_of(options.dataDir), 0700u);
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm", "events.jsonl"}) {
        if (fs::exists(options.dataDir / name)) {
            EXPECT_EQ(test_support::mode_of(options.dataDir / name), 0600u) << name;
        }
    }
    EXPECT_TRUE(fs::exists(options.dataDir / "events.jsonl"));
}

TEST_F(HeadlessRunTest, AnEventLogThatIsASymbolicLinkIsRefusedAndTheRunPlaysOn) {
    const RunOptions options = Options("linked", kHoldScript);
    fs::create_directories(options.dataDir);
    write_bytes(folder_ / "elsewhere.txt", "not the game's\n");
    fs::create_symlink(folder_ / "elsewhere.txt", options.dataDir / "events.jsonl");

    const RunResult r = Run(options);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Report(options)["state"], "TrainingState");
    EXPECT_EQ(Report(options)["errors"], 1) << "one line for the refused log";
    EXPECT_EQ(read_bytes(folder_ / "elsewhere.txt"), "not the game's\n");
    EXPECT_TRUE(fs::is_symlink(options.dataDir / "events.jsonl"));
}

// The meter taps every few frames while held; those lines are written only when asked for.
TEST_F(HeadlessRunTest, HapticLinesAreWrittenOnlyWithRecordHaptics) {
    const char* script = "1.0 down 540 1500\n1.05 up\n2.0 down 540 1500\n2.8 up\n";
    for (const bool record : {false, true}) {
        RunOptions options = Options(record ? "haptics-on" : "haptics-off", script, 5.0);
        options.recordHaptics = record;
        ASSERT_EQ(Run(options).status, 0);
        std::size_t haptic = 0, analytics = 0;
        for (const auto& line : read_json_lines(options.dataDir / "events.jsonl")) {
            haptic += line["service"] == "haptics";
            analytics += line["service"] == "analytics";
        }
        EXPECT_GT(analytics, 0u) << record;
        if (record) {
            EXPECT_GT(haptic, 0u);
        } else {
            EXPECT_EQ(haptic, 0u);
        }
    }
}

TEST_F(HeadlessRunTest, EventsSentAfterTheRunDoNotReachItsLog) {
    const RunOptions options = Options("after", kHoldScript);
    ASSERT_EQ(Run(options).status, 0);
    const std::string before = read_bytes(options.dataDir / "events.jsonl");
    ASSERT_FALSE(before.empty());

    // The run's engine is gone; nothing may read its clock or append to its data folder now.
    cv::sdk::services().analytics.level_started(3);
    EXPECT_EQ(read_bytes(options.dataDir / "events.jsonl"), before);
}

// ---------------------------------------------------------------------------------------------
// The real binary

int RunBinary(const std::string& arguments, const fs::path& errFile) {
    const std::string command =
        std::string("'") + COURTVALE_BINARY + "' " + arguments + " >/dev/null 2>'" + errFile.string() + "'";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(CourtvaleBinary, AnUnknownOptionExitsWithTwo) {
    TempFolder folder("flow-bin");
    const fs::path err = folder / "err.txt";
    EXPECT_EQ(RunBinary("--headless --no-such-option", err), 2);
    EXPECT_NE(read_bytes(err).find("--no-such-option"), std::string::npos) << read_bytes(err);
    EXPECT_NE(read_bytes(err).find("courtvale --help"), std::string::npos) << "points to the list of options";
    EXPECT_EQ(RunBinary("--headless --platform windows", err), 2);
    EXPECT_NE(read_bytes(err).find("windows"), std::string::npos) << read_bytes(err);
}

// Values the command line used to take silently (a negative seed read as 2^64-1, NaN, an empty
// word read as "not given"): each is refused before anything runs, naming the flag.
TEST(CourtvaleBinary, BadValuesAreRefusedWithExitTwoAndAMessage) {
    TempFolder folder("flow-bin");
    const fs::path err = folder / "err.txt";
    const fs::path data = folder / "data";
    struct Case {
        const char* arguments;
        const char* messageHolds;
    };
    const Case cases[] = {
        {"--seed -1", "--seed"},
        {"--seed 18446744073709551616", "--seed"},
        {"--seed 99999999999999999999999", "--seed"},
        {"--seed 1.5", "--seed"},
        {"--seed ''", "--seed"},
        {"--seed ' 7'", "--seed"},
        {"--autoplay --autoplay-skill nan", "--autoplay-skill"},
        {"--autoplay-skill ''", "--autoplay-skill"},
        {"--autoplay-skill 1.5", "--autoplay-skill"},
        {"--seconds ''", "--seconds"},
        {"--seconds nan", "--seconds"},
        {"--seconds inf", "--seconds"},
        {"--seconds 1e400", "--seconds"},
        {"--seconds 3s", "--seconds"},
        {"--frame-dt ''", "--frame-dt"},
        {"--seconds 10 --frame-dt 1e-9", "--frame-dt"},
        {"--seconds 10 --frame-dt 1e-300", "--frame-dt"},
        {"--input ''", "--input"},
        {"--settings ''", "--settings"},
        {"--remote-config ''", "--remote-config"},
        {"--app-version ''", "--app-version"},
        {"--platform ''", "--platform"},
        {"--report ''", "--report"},
        {"--stats ''", "--stats"},
        {"--frame-stats ''", "--frame-stats"},
        {"--window-size ''", "--window-size"},
        // A window's options would do nothing headless.
        {"--window-size 540x960", "--window-size"},
        {"--screenshot-at 0 a.png", "--screenshot-at"},
        {"--frame-stats frames.json", "--frame-stats"},
        {"--empty-window", "--empty-window"},
        {"remote-config get MATCH_LENGTH --as ''", "--as"},
        {"remote-config get MATCH_LENGTH --remote-config ''", "--remote-config"},
        {"remote-config get MATCH_LENGTH --platform ''", "--platform"},
    };
    for (const Case& c : cases) {
        const std::string arguments = c.arguments;
        const bool tool = arguments.starts_with("remote-config");
        // --seconds 0 unless the case gives its own: a value taken by mistake ends at once.
        const std::string run =
            tool ? arguments
                 : "--headless --data-dir '" + data.string() + "' " +
                       (arguments.find("--seconds") == std::string::npos ? "--seconds 0 " : "") + arguments;
        EXPECT_EQ(RunBinary(run, err), 2) << c.arguments << ": " << read_bytes(err);
        EXPECT_NE(read_bytes(err).find(c.messageHolds), std::string::npos)
            << c.arguments << ": " << read_bytes(err);
        EXPECT_FALSE(fs::exists(data / "prefs.sqlite3")) << c.arguments << " ran the game";
    }
    // The ends of the range are seeds like any other.
    EXPECT_EQ(
        RunBinary("--headless --seconds 0 --seed 18446744073709551615 --data-dir '" + data.string() + "'",
                  err),
        0)
        << read_bytes(err);
    EXPECT_EQ(RunBinary("--headless --seconds 0 --seed 0 --data-dir '" + data.string() + "'", err), 0)
        << read_bytes(err);
}

// What a newcomer reads first: both end at once with status 0, and the help says what each
// option takes and which need a window.
TEST(CourtvaleBinary, HelpAndVersionSayWhatTheyShould) {
    TempFolder folder("flow-bin");
    const fs::path out = folder / "out.txt";
    const auto run = [&](const std::string& arguments) {
        const std::string command =
            std::string("'") + COURTVALE_BINARY + "' " + arguments + " >'" + out.string() + "' 2>&1";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    ASSERT_EQ(run("--version"), 0) << read_bytes(out);
    EXPECT_NE(read_bytes(out).find(cv::sdk::BuildSettings{}.app_version), std::string::npos)
        << read_bytes(out);
    ASSERT_EQ(run("--help"), 0) << read_bytes(out);
    const std::string help = read_bytes(out);
    for (const char* holds :
         {"--version", "Window only", "--remote-config FILE", "--input FILE", "TIME click NAME",
          "TIME pause on|off", "headless or in a window", "xvfb-run"}) {
        EXPECT_NE(help.find(holds), std::string::npos) << holds << " in:\n" << help;
    }
    // The window's options are listed under their own heading, after it.
    EXPECT_GT(help.find("--window-size"), help.find("Window only"));
    EXPECT_GT(help.find("--screenshot-at"), help.find("Window only"));
}

// An empty data folder would have meant the player's own save.
TEST(CourtvaleBinary, AnEmptyDataFolderIsRefusedNotReadAsTheDefault) {
    TempFolder folder("flow-bin");
    const fs::path err = folder / "err.txt";
    const std::string home =
        "HOME='" + (folder / "home").string() + "' XDG_DATA_HOME='" + (folder / "xdg").string() + "' ";
    const std::string command =
        home + "'" + COURTVALE_BINARY + "' --headless --seconds 0 --data-dir '' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2) << read_bytes(err);
    EXPECT_NE(read_bytes(err).find("--data-dir"), std::string::npos) << read_bytes(err);
    EXPECT_FALSE(fs::exists(folder / "xdg" / "courtvale"));
}

TEST(CourtvaleBinary, AHeadlessRunWritesItsReport) {
    TempFolder folder("flow-bin");
    write_bytes(folder / "input.txt", kHoldScript);
    const fs::path report = folder / "report.json";
    const std::string arguments = "--headless --seconds 3 --data-dir '" + (folder / "data").string() +
                                  "' --input '" + (folder / "input.txt").string() + "' --report '" +
                                  report.string() + "'";
    const fs::path err = folder / "err.txt";
    ASSERT_EQ(RunBinary(arguments, err), 0) << read_bytes(err);

    const nlohmann::json r = nlohmann::json::parse(read_bytes(report));
    EXPECT_EQ(r["state"], "TrainingState");
    EXPECT_EQ(r["states"].size(), 2u);
    EXPECT_EQ(r["states"][1]["t"], 1.0);
    EXPECT_EQ(r["level"], 1);
    EXPECT_EQ(r["frames"], 180);
    EXPECT_EQ(LevelEvents(read_json_lines(folder / "data" / "events.jsonl")), (Lines{"started 1"}));
}

}  // namespace
}  // namespace flow_test
