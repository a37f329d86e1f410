// The input script's text format: what it accepts, what it refuses and with which message.
#include "platform/input/input_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Kind = cv::ScriptEvent::Kind;

// Feeds text to the input script parser and pins down the events it yields or the message it
// refuses with. A parse gives either the list of events, with their times, kinds and line numbers,
// or a single error text. The tables cover rules within one line first, then rules that span
// lines, such as the order of presses and releases. A run over random bytes checks what has to
// hold for arbitrary input, and the last tests go through load, which reads a file and reports a
// bad line with the same words.
TEST(InputScript, ReadsEveryEventKind) {
    const auto script = cv::InputScript::parse(
        "0 move 10 20\n0.5 down 540 1500\n0.75 move 540.5 -3\n1 up\n1e1 click Match Button\n12 pause on\n13.25 pause off\n");
    ASSERT_TRUE(script) << script.error();
    const auto& e = script->events;
    ASSERT_EQ(e.size(), 7u);

    EXPECT_EQ(e[0].kind, Kind::Move);
    EXPECT_EQ(e[0].position, glm::vec2(10, 20));
    EXPECT_EQ(e[1].kind, Kind::Down);
    EXPECT_DOUBLE_EQ(e[1].time, 0.5);
    EXPECT_EQ(e[1].position, glm::vec2(540, 1500));
    // Coordinates may have a fraction and may be negative, so a point left of or above the screen
    // is still accepted.
    EXPECT_EQ(e[2].position, glm::vec2(540.5f, -3.0f));
    EXPECT_EQ(e[3].kind, Kind::Up);
    EXPECT_EQ(e[4].kind, Kind::Click);
    // The time is written 1e1 in the script: exponents are allowed, and 1 x 10 gives 10 seconds.
    EXPECT_DOUBLE_EQ(e[4].time, 10.0);
    EXPECT_EQ(e[4].element, "Match Button");  // the rest of the line, inner space kept
    EXPECT_EQ(e[5].kind, Kind::Pause);
    EXPECT_TRUE(e[5].pause);
    EXPECT_FALSE(e[6].pause);
    // Line numbers start at 1, and with one event on each line event i comes from line i + 1.
    for (std::size_t i = 0; i < e.size(); ++i) EXPECT_EQ(e[i].line, i + 1);
}

TEST(InputScript, SkipsCommentsBlankLinesAndLineEnds) {
    const auto script = cv::InputScript::parse(
        "\xEF\xBB\xBF# a scenario\r\n\r\n   \t  \n1.0 down 100 200   # press the court\r\n\t2.0\tup\t\r\n3 click Play#no space before the comment\r\n#4 down 1 1\n4 pause on");  // no newline at the end
    ASSERT_TRUE(script) << script.error();
    const auto& e = script->events;
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].line, 4u);
    EXPECT_EQ(e[0].position, glm::vec2(100, 200));
    EXPECT_EQ(e[1].kind, Kind::Up);
    EXPECT_EQ(e[1].line, 5u);
    // A # ends the name even with no space before it, so an element name cannot contain one.
    EXPECT_EQ(e[2].element, "Play");
    EXPECT_EQ(e[3].line, 8u);
}

TEST(InputScript, EmptyTextIsAnEmptyScript) {
    // Four ways to hold no event: no text at all, only line ends, only a comment, only a byte
    // order mark. None of them is an error.
    for (const char* text : {"", "\n\n", "# nothing\r\n", "\xEF\xBB\xBF"}) {
        const auto script = cv::InputScript::parse(text);
        ASSERT_TRUE(script) << script.error();
        EXPECT_TRUE(script->events.empty());
    }
}

TEST(InputScript, EqualTimesKeepTheirOrder) {
    // Only an earlier time is refused. Events with the same time stay in the order of their lines,
    // which a press, move and release at one moment depend on.
    const auto script = cv::InputScript::parse("1 down 1 1\n1 move 2 2\n1 up\n");
    ASSERT_TRUE(script) << script.error();
    ASSERT_EQ(script->events.size(), 3u);
    EXPECT_EQ(script->events[2].kind, Kind::Up);
}

// One refused text and its full expected message, shared by the two tables below. A change to the
// parser's wording has to be made here too.
struct BadCase {
    const char* text;
    const char* message;
};

// Each bad line sits after a good first line, so the reported number is checked too.
TEST(InputScript, RefusesBadLinesWithTheirNumber) {
    // Some rows show how a message picks its words. In '1 move 3 4 5' the 3 and 4 are taken as X
    // and Y, so the 5 is the unexpected part. Unprintable bytes come back as \x escapes and an
    // overlong word is cut and ends in dots, so a message stays short and readable whatever the
    // script holds.
    const BadCase cases[] = {
        {"1 dwn 3 4", "input script line 2: unknown event 'dwn' (expected down, move, up, click or pause)"},
        {"1 Down 3 4", "input script line 2: unknown event 'Down' (expected down, move, up, click or pause)"},
        {"1", "input script line 2: missing event after time 1"},
        {"abc down 1 2", "input script line 2: bad time 'abc': expected a decimal number such as 1.5"},
        {"1.5s up", "input script line 2: bad time '1.5s': expected a decimal number such as 1.5"},
        {"+1 up", "input script line 2: bad time '+1': expected a decimal number such as 1.5"},
        {"1,5 up", "input script line 2: bad time '1,5': expected a decimal number such as 1.5"},
        {"0x10 up", "input script line 2: bad time '0x10': expected a decimal number such as 1.5"},
        {"-1 move 1 2", "input script line 2: time '-1' must not be negative"},
        {"nan move 1 2", "input script line 2: time 'nan' must be a finite number"},
        {"inf move 1 2", "input script line 2: time 'inf' must be a finite number"},
        {"1e999 move 1 2", "input script line 2: time '1e999' is out of range"},
        {"0.5 move 1 2",
         "input script line 2: time 0.5 is earlier than 1 on line 1: times must not go backwards"},
        {"1 move", "input script line 2: 'move' needs X and Y"},
        {"1 move 3", "input script line 2: 'move' needs X and Y"},
        {"1 move 3 4 5", "input script line 2: unexpected '5' after 'move X Y'"},
        {"1 move x 4", "input script line 2: bad X 'x': expected a decimal number such as 1.5"},
        {"1 move 3 NaN", "input script line 2: Y 'NaN' must be a finite number"},
        {"1 move 3 -inf", "input script line 2: Y '-inf' must be a finite number"},
        {"1 move 1e300 4",
         "input script line 2: X '1e300' is off any screen (at most 1000000 pixels either way)"},
        {"1 move 3 1e-400", "input script line 2: Y '1e-400' is out of range"},
        {"1 up 3", "input script line 2: unexpected '3' after 'up'"},
        {"1 click", "input script line 2: 'click' needs the name of a UI element"},
        {"1 click   # name lost to a comment", "input script line 2: 'click' needs the name of a UI element"},
        {"1 pause", "input script line 2: 'pause' needs on or off"},
        {"1 pause yes", "input script line 2: 'pause' takes on or off, not 'yes'"},
        {"1 pause on off", "input script line 2: unexpected 'off' after 'pause on'"},
        {"1 dwn\x01\xff",
         "input script line 2: unknown event 'dwn\\x01\\xff' (expected down, move, up, click or pause)"},
        {"1 aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         "input script line 2: unknown event 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...' (expected down, move, up, click or pause)"},
    };
    for (const BadCase& c : cases) {
        // The first line runs at time 1, which is what makes the '0.5 move' row go backwards,
        // while the rows at time 1 are equal and pass that check. The \r\n after the bad line has
        // to be stripped, or the \r would turn up in the quoted words.
        const auto script =
            cv::InputScript::parse(std::string("1 move 0 0\r\n") + c.text + "\r\n3 move 0 0\n");
        // Stops the test at the first text that is accepted, since there would be no error to
        // compare.
        ASSERT_FALSE(script) << c.text;
        EXPECT_EQ(script.error(), c.message) << c.text;
    }
}

TEST(InputScript, RefusesPressesAndReleasesOutOfOrder) {
    // These rules need the pointer's state from earlier lines: an 'up' needs an open press, while
    // a 'down' and a 'click' need none. The message names the line of the open press as well. A
    // press still open at the end is no error, as the accepted script at the end of this test
    // finishes on a 'down'.
    const BadCase cases[] = {
        {"1 up", "input script line 1: 'up' while the pointer is not down"},
        {"1 down 1 1\n2 down 2 2", "input script line 2: 'down' while the pointer is already down (line 1)"},
        {"1 down 1 1\n# held\n2 click Play",
         "input script line 3: 'click' while the pointer is down (line 1)"},
        {"1 click Play\n2 up", "input script line 2: 'up' while the pointer is not down"},
        {"1 down 1 1\n2 up\n3 up", "input script line 3: 'up' while the pointer is not down"},
    };
    for (const BadCase& c : cases) {
        const auto script = cv::InputScript::parse(c.text);
        ASSERT_FALSE(script) << c.text;
        EXPECT_EQ(script.error(), c.message) << c.text;
    }
    // A press after a release, and a down after a click, are fine.
    EXPECT_TRUE(cv::InputScript::parse("1 down 1 1\n2 up\n3 down 1 1\n4 up\n5 click Play\n5 down 2 2\n"));
}

TEST(InputScript, NeverCrashesOnArbitraryBytes) {
    // The fixed seed gives the same 5000 texts on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    using namespace std::string_literals;
    // The s suffix makes a string with its full length; as a plain literal it would end at the
    // \x00.
    const std::string alphabet = "0123456789.e-+ \t\r\n#downmvupclickpaseof\x00\xffnainf"s;
    for (int round = 0; round < 5000; ++round) {
        // Lengths run from 0 to 79, so the empty text is among the possible ones.
        std::string text(rng() % 80, '\0');
        for (char& ch : text) {
            // About one byte in four is arbitrary. The others come from the characters that
            // scripts use, so some texts get past the first word.
            ch = (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
        }
        const auto script = cv::InputScript::parse(text);
        // A refusal is a fine outcome as long as its message has the usual start.
        if (!script) {
            EXPECT_TRUE(script.error().starts_with("input script line ")) << script.error();
            continue;
        }
        // Starting from 0 also checks that no accepted event has a negative time.
        double last = 0.0;
        for (const auto& e : script->events) {
            EXPECT_GE(e.time, last);
            last = e.time;
        }
    }
}

// Gives each test its own folder under the system's temporary one and removes it with its contents
// afterwards. The random number and the test name keep tests that run side by side out of each
// other's files.
class InputScriptFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("courtvale-input-" + std::to_string(std::random_device{}()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(InputScriptFile, LoadsAFile) {
    const auto path = folder_ / "scenario.txt";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load opens the file. Binary mode keeps the \r\n as written.
    std::ofstream(path, std::ios::binary) << "0.5 down 10 10\r\n0.6 up\r\n";
    const auto script = cv::InputScript::load(path);
    ASSERT_TRUE(script) << script.error();
    EXPECT_EQ(script->events.size(), 2u);
}

TEST_F(InputScriptFile, RefusesWhatCannotBeRead) {
    // The message carries the whole path and the system's own reason for the failed open.
    const auto missing = cv::InputScript::load(folder_ / "missing.txt");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "cannot read input script '" + (folder_ / "missing.txt").string() +
                                   "': cannot open (No such file or directory)");

    // A folder exists but holds no script, so it gets a message of its own.
    const auto folder = cv::InputScript::load(folder_);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(), "cannot read input script '" + folder_.string() + "': is a folder, not a file");
}

TEST_F(InputScriptFile, ReportsTheBadLineOfAFile) {
    const auto path = folder_ / "bad.txt";
    std::ofstream(path, std::ios::binary) << "# warm-up\n0.5 down 10 10\n\n0.6 dwn\n";
    const auto script = cv::InputScript::load(path);
    ASSERT_FALSE(script);
    EXPECT_EQ(script.error(),
              "input script line 4: unknown event 'dwn' (expected down, move, up, click or pause)");
}

}  // namespace
