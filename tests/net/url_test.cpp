// Escaping outside text into URLs, and the loopback test that keeps local-only requests local.
#include "platform/net/url.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace net_test {
namespace {

// Views carry their own length, which lets the "a\0b" row hold a zero byte: built with length 3,
// it isn't cut off after the a.
struct EscapeCase {
    std::string_view text;
    std::string_view escaped;
};

TEST(UrlEscape, EncodesEverythingOutsideTheUnreservedSet) {
    // Text is escaped byte by byte, so é, two bytes in UTF-8, gives two escapes and each character
    // of 日本 gives three. Existing escapes get no special treatment: %41 becomes %2541 and decodes
    // back to %41, not to A.
    const EscapeCase cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"/", "%2F"},
        {"?", "%3F"},
        {"&", "%26"},
        {"=", "%3D"},
        {"#", "%23"},
        {"%", "%25"},
        {"%41", "%2541"},  // an escape in the text is text, not an escape
        {"+", "%2B"},
        {":@!$'()*,;", "%3A%40%21%24%27%28%29%2A%2C%3B"},
        {"\"<>\\^`{|}[]", "%22%3C%3E%5C%5E%60%7B%7C%7D%5B%5D"},
        {"\r\n\t", "%0D%0A%09"},
        {std::string_view("a\0b", 3), "a%00b"},
        {"\x7f\xff", "%7F%FF"},
        {"é", "%C3%A9"},
        {"日本", "%E6%97%A5%E6%9C%AC"},
        {"Sheet 1/../../admin?x=1#top", "Sheet%201%2F..%2F..%2Fadmin%3Fx%3D1%23top"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(cv::url_escape(c.text), c.escaped) << "text: " << c.text;
    }
}

TEST(UrlEscape, EveryByteOutsideUnreservedBecomesThreeCharacters) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // Spelled out as ranges because isalnum depends on the locale and is undefined for
        // negative values, which bytes from 128 up become where char is signed.
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        // A view of exactly one byte, so byte 0 is passed on as content and not read as the end of
        // an empty string.
        const std::string escaped = cv::url_escape(std::string_view(&c, 1));
        if (unreserved) {
            EXPECT_EQ(escaped, std::string(1, c));
        } else {
            // Room for the percent sign, two digits and the closing zero. Byte 10 gives "%0A": two
            // digits, padded, in upper case.
            char expected[4];
            // Prints the int b rather than c, since a negative char would be widened and print as
            // eight digits.
            std::snprintf(expected, sizeof(expected), "%%%02X", b);
            EXPECT_EQ(escaped, expected) << "byte " << b;
        }
    }
}

TEST(UrlPath, EscapesEachSegmentOnItsOwn) {
    // No segments still make a valid path, the root, rather than an empty string.
    EXPECT_EQ(cv::url_path({}), "/");
    EXPECT_EQ(cv::url_path({"bind_game_event"}), "/bind_game_event");
    EXPECT_EQ(cv::url_path({"spreadsheets", "d", "1a/b?c", "gviz", "tq"}),
              "/spreadsheets/d/1a%2Fb%3Fc/gviz/tq");
    // Dot segments are escaped, so the client cannot fold them into the path around them.
    EXPECT_EQ(cv::url_path({"", ".."}), "//%2E%2E");
    EXPECT_EQ(cv::url_path({"d", ".", "x"}), "/d/%2E/x");
    // Dots are unreserved, so they are escaped only when the whole segment is "." or "..". Inside
    // a longer name they change nothing and stay as they are.
    EXPECT_EQ(cv::url_path({"a..b"}), "/a..b");
}

TEST(QueryString, JoinsEscapedPairs) {
    EXPECT_TRUE(cv::QueryString().empty());
    EXPECT_EQ(cv::QueryString().str(), "");
    EXPECT_EQ(cv::QueryString().add("tqx", "out:csv").add("sheet", "Prices & Costs").str(),
              "tqx=out%3Acsv&sheet=Prices%20%26%20Costs");
    // Names are escaped like values. Otherwise the = in "a=b" would end the name early and the &
    // in the value would begin a new pair.
    EXPECT_EQ(cv::QueryString().add("a=b", "c&d=e#f").str(), "a%3Db=c%26d%3De%23f");
    // Empty parts are kept: an empty value still gets its equals sign, and an empty name doesn't
    // drop the pair.
    EXPECT_EQ(cv::QueryString().add("empty", "").add("", "x").str(), "empty=&=x");
}

// A URL and whether its host has to count as loopback. False covers both hosts that are elsewhere
// and spellings that are refused.
struct LoopbackCase {
    std::string_view url;
    bool loopback;
};

TEST(IsLoopbackHost, AcceptsOnlyPlainLoopbackHosts) {
    const LoopbackCase cases[] = {
        // Loopback, written plainly.
        {"http://127.0.0.1/", true},
        {"http://127.0.0.1", true},
        {"http://127.0.0.1:8080/x?y#z", true},
        {"https://127.255.0.3/", true},
        {"http://127.0.0.0/", true},
        {"http://localhost/", true},
        {"http://LocalHost:1/", true},
        {"http://[::1]/", true},
        {"http://[::1]:51248/game_event", true},
        {"http://[0:0:0:0:0:0:0:1]/", true},
        {"http://user:pw@127.0.0.1/", true},
        {"http://127.0.0.1:/", true},  // an empty port is the default port
        {"//127.0.0.1/path", true},
        {"127.0.0.1:51248", true},  // the bare form a local service writes into its file
        {"localhost:8080/bind_game_event", true},
        {"localhost", true},
        {"http://localhost?next=http://evil.com", true},
        {"http://localhost#@evil.com", true},
        // The host is elsewhere.
        {"http://127.0.0.1@evil.com/", false},
        {"http://localhost@evil.com/", false},
        {"http://[::1]@evil.com/", false},
        {"http://127.0.0.1.evil.com/", false},
        {"http://localhost.evil.com/", false},
        {"http://evil.com/127.0.0.1", false},
        {"http://evil.com/?h=localhost", false},
        {"http://evil.com#localhost", false},
        {"http://128.0.0.1/", false},
        {"http://126.255.255.255/", false},
        {"http://10.0.0.1/", false},
        {"http://0.0.0.0/", false},
        {"http://[::]/", false},
        {"http://[::2]/", false},
        {"http://example.com/", false},
        // Forms that parsers read differently: refused.
        {"http://0x7f.1/", false},
        {"http://0x7f000001/", false},
        {"http://2130706433/", false},
        {"http://0177.0.0.1/", false},
        {"http://127.1/", false},
        {"http://127.0.1/", false},
        {"http://127.0.0.1./", false},
        {"http://127.0.0.256/", false},
        {"http://127.0.0.1.1/", false},
        {"http://127..0.1/", false},
        {"http://localhost./", false},
        {"http://%6C%6Fcalhost/", false},
        {"http://[::ffff:127.0.0.1]/", false},
        {"http://[::1%25lo]/", false},
        {"http://[::1/", false},
        {"http://[::1]x/", false},
        {"http://::1/", false},
        {"http://a@b@127.0.0.1/", false},
        {"http://127.0.0.1:99999/", false},
        {"http://127.0.0.1:80a/", false},
        {"http://127.0.0.1:-1/", false},
        {"http://127.0.0.1\\@evil.com/", false},
        {"http://127.0.0.1 @evil.com/", false},
        {"http://127.0.0.1\t/", false},
        {"http://l\xC3\xB6"
         "calhost/",
         false},  // split: "ca" would extend the hex escape
        {"http://", false},
        {"", false},
        {"http:///x", false},
        {"http://:80/", false},
    };
    for (const LoopbackCase& c : cases) {
        EXPECT_EQ(cv::is_loopback_host(c.url), c.loopback) << "url: " << c.url;
    }
}

TEST(IsLoopbackHostname, TestsTheHostAlone) {
    EXPECT_TRUE(cv::is_loopback_hostname("127.0.0.1"));
    EXPECT_TRUE(cv::is_loopback_hostname("localhost"));
    EXPECT_TRUE(cv::is_loopback_hostname("[::1]"));
    EXPECT_FALSE(cv::is_loopback_hostname("::1")) << "IPv6 hosts come in brackets";
    EXPECT_FALSE(cv::is_loopback_hostname("127.0.0.1:80"));
    EXPECT_FALSE(cv::is_loopback_hostname(""));
    // Brackets alone don't make a host; there has to be an address between them.
    EXPECT_FALSE(cv::is_loopback_hostname("[]"));
    // Found by the url fuzz target: the address was copied into a C string, so a zero byte ended
    // it early and what followed was never looked at.
    EXPECT_FALSE(cv::is_loopback_hostname(std::string("[0:0:0:0:0:0:0:1\0\0\0\0]", 21)));
    // The length of 10 takes in the zero byte and the text behind it. With the bare literal the
    // string would end at "[::1" and be refused for its missing bracket instead.
    EXPECT_FALSE(cv::is_loopback_hostname(std::string("[::1\0evil]", 10)));
    EXPECT_FALSE(cv::is_loopback_hostname("[::0.0.0.1]")) << "the dotted form of ::1";
    // The long spelling of ::1 is accepted, which shows that the zero-byte case above fails for
    // its extra bytes and not for this form.
    EXPECT_TRUE(cv::is_loopback_hostname("[0:0:0:0:0:0:0:1]"));
}

}  // namespace
}  // namespace net_test
