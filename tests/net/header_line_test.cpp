// The response header reader, line by line as curl hands the lines over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/http_worker.h"

namespace {

struct HeaderCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<cv::WebHeader> expected;
};

TEST(HeaderLine, FoldsTrimsAndRestartsAtEachStatusLine) {
    const HeaderCase cases[] = {
        {"plain",
         {"HTTP/1.1 200 OK\r\n", "Content-Type:  text/csv \r\n", "\r\n"},
         {{"Content-Type", "text/csv"}}},
        {"folded", {"X-A: one\r\n", "\t two \r\n"}, {{"X-A", "one two"}}},
        // Found by the http_headers fuzz target: a blank folded line left a trailing space, and a
        // fold onto an empty value a leading one.
        {"blank fold", {"Name: value\r\n", "  \r\n"}, {{"Name", "value"}}},
        {"fold onto empty", {"Name:\r\n", " later\r\n"}, {{"Name", "later"}}},
        {"fold first", {" orphan\r\n", "A: b\r\n"}, {{"A", "b"}}},
        {"redirect",
         {"HTTP/1.1 301 Moved\r\n", "Location: /x\r\n", "HTTP/1.1 200 OK\r\n", "B: c\r\n"},
         {{"B", "c"}}},
        {"no colon", {"NoColon\r\n", ": empty name\r\n"}, {{"", "empty name"}}},
    };
    for (const HeaderCase& c : cases) {
        std::vector<cv::WebHeader> headers;
        for (const std::string& line : c.lines) cv::net_detail::read_header_line(line, headers);
        ASSERT_EQ(headers.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < headers.size(); ++i) {
            EXPECT_EQ(headers[i].name, c.expected[i].name) << c.name;
            EXPECT_EQ(headers[i].value, c.expected[i].value) << c.name;
        }
    }
}

}  // namespace
