// Outside text shown in a message or on a terminal: one line, no control bytes, valid UTF-8 kept,
// anything else as \xNN, cut at a character boundary; and the log's console lines written so.
#include "platform/core/printable.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"

namespace {

TEST(Printable, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string shown;
    };
    const std::size_t all = std::string::npos;
    const Case cases[] = {
        {"MATCH_LENGTH", all, "MATCH_LENGTH"},
        {"", all, ""},
        {"two\nlines\r\tand a tab", all, "two\\nlines\\r\\tand a tab"},
        {"\x1b[31mred\x1b[0m", all, "\\x1b[31mred\\x1b[0m"},
        {std::string("nul\0byte", 8), all, "nul\\x00byte"},
        {"del\x7f", all, "del\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x80", all, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x80"},
        {"c1 \xc2\x9b"
         "31m",
         all, "c1 \\xc2\\x9b31m"},                                   // CSI as one character
        {"nbsp\xc2\xa0", all, "nbsp\xc2\xa0"},                       // just past the C1 range
        {"bad\x9f\xff", all, "bad\\x9f\\xff"},                       // stray bytes
        {"cut \xe2\x82", all, "cut \\xe2\\x82"},                     // a character cut short
        {"over\xc0\xaf", all, "over\\xc0\\xaf"},                     // overlong '/'
        {"surrogate\xed\xa0\x80", all, "surrogate\\xed\\xa0\\x80"},  // U+D800
        {"high\xf4\x90\x80\x80", all, "high\\xf4\\x90\\x80\\x80"},   // beyond U+10FFFF
        {"back\\slash", all, "back\\slash"},
        {"abcdef", 3, "abc..."},
        {"abc", 3, "abc"},
        {"ab\xc3\xa9z", 3, "ab..."},  // never half a character
        {"\n\n\n\n", 2, "\\n\\n..."},
    };
    for (const Case& c : cases) EXPECT_EQ(cv::printable(c.text, c.max), c.shown) << c.text;
}

TEST(Printable, ALongTextIsCutToItsBoundWhateverItHolds) {
    const std::string long_name(100000, 'x');
    EXPECT_EQ(cv::printable(long_name, 64), std::string(64, 'x') + "...");
    const std::string escapes(100000, '\x1b');
    EXPECT_EQ(cv::printable(escapes, 8).size(), 8 * 4 + 3u);
}

// A remote value quoted by a log line reaches the terminal escaped; a capture keeps it as given.
TEST(LogConsole, LinesAreEscapedOnTheConsoleAndKeptAsGivenInACapture) {
    cv::log::set_console_level(cv::log::Level::Info);
    cv::log::Capture capture;
    testing::internal::CaptureStderr();
    cv::log::info("Parsed remote key {} with value {}", "match_length", "6\n0\x1b[2J\xff");
    cv::log::info("plain line");
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("with value 6\\n0\\x1b[2J\\xff\n"), std::string::npos) << console;
    EXPECT_EQ(console.find('\x1b'), std::string::npos) << "no escape byte reaches the terminal";
    EXPECT_NE(console.find("plain line\n"), std::string::npos) << console;
    EXPECT_TRUE(capture.contains("with value 6\n0\x1b[2J\xff", cv::log::Level::Info));
}

}  // namespace
