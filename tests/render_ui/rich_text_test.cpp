// The layout's markup reader reads a text exactly as platform/ui reads it: the characters it
// yields are the text's plain view, and its sprites are the text's inline sprites.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/render/ui_rich_text.h"
#include "platform/ui/markup.h"

namespace {

using cv::render::RichTextReader;
using cv::render::RichToken;

// Encodes one code point as UTF-8: the lead byte shows the length and each later byte carries six
// bits. U+00E9 becomes 0xC0 | 3 and 0x80 | 0x29, which is C3 A9. Values are not validated here, so
// the reader's output is passed on as it is.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// What the reader yielded, sorted by kind. Order is kept within each member, but where a sprite or
// tag stood in the text is not recorded.
struct Read {
    std::string plain;  // characters re-encoded, line breaks as '\n'
    std::vector<cv::ui::InlineSprite> sprites;
    std::vector<std::string> tags;
};

Read read(std::string_view text) {
    Read out;
    RichTextReader reader(text);
    // One token is reused for the whole text, so whatever must outlast the next call is copied
    // into strings below.
    RichToken t;
    while (reader.next(t)) {
        switch (t.kind) {
            case RichToken::Kind::Character: out.plain += utf8(t.character); break;
            case RichToken::Kind::LineBreak: out.plain += '\n'; break;
            case RichToken::Kind::Sprite:
                out.sprites.push_back({std::string(t.sprite_asset), std::string(t.sprite_name), t.sprite_index});
                break;
            case RichToken::Kind::Tag:
                // The equals sign is written even when there is no value, so a closing color tag
                // reads "/color=".
                out.tags.push_back((t.closing ? "/" : "") + std::string(t.name()) + "=" + std::string(t.value));
                break;
        }
    }
    return out;
}

// Takes parse_markup as the reference and compares plain text and sprites; tags are not compared.
// The ASSERT on the counts keeps the loop within both vectors. It leaves only this function, so a
// caller's loop carries on unless it checks for failure itself.
void expect_same_as_markup(const std::string& text) {
    const cv::ui::Markup m = cv::ui::parse_markup(text);
    const Read r = read(text);
    EXPECT_EQ(r.plain, m.plain) << text;
    ASSERT_EQ(r.sprites.size(), m.sprites.size()) << text;
    for (std::size_t i = 0; i < m.sprites.size(); ++i) {
        EXPECT_EQ(r.sprites[i].asset, m.sprites[i].asset) << text;
        EXPECT_EQ(r.sprites[i].name, m.sprites[i].name) << text;
        EXPECT_EQ(r.sprites[i].index, m.sprites[i].index) << text;
    }
}

TEST(RichText, ReadsTextsAsTheUiModuleDoes) {
    // No expected results are listed: each text only has to read the same both ways. Several are
    // deliberately not valid markup, such as stray brackets, unclosed tags and unknown names.
    const char* texts[] = {
        "GET <sprite=\"cash\" index=0> +{0}",
        "<sprite=\"cash\" index=0> +250",
        "+ <sprite=\"cash\" index=0>1.250",
        "<b>BOLD</b> and <i>slanted</i>",
        "<color=#FFD200>gold</color> <#FF0000>red</color>",
        "<size=80%>small</size><size=+10>big</size>",
        "a<br>b<BR>c",
        "5 < 6 and 7 > 3",
        "<unknown>stays</unknown>",
        "<b <i>nested open</i>",
        "unterminated <b",
        "<>empty<//>",
        "<noparse><b>kept</b></noparse> after <b>x</b>",
        "<NoParse>shout</NOPARSE>",
        "<noparse>never closed <b>",
        "<sprite=3> <sprite name=\"star\"> <sprite name='coin' index=2>",
        "<sprite index=x>",
        "</noparse>stray",
        "<#>hash only",
        "<#aLongColourNameThatGoesOnAndOn>long",
        "caf\xc3\xa9 \xe2\x82\xac 100%",
        "tab\there\nnewline",
        "",
        "<",
        ">",
        "<<b>>",
    };
    for (const char* t : texts) expect_same_as_markup(t);
}

TEST(RichText, RandomTextsReadAsTheUiModuleReadsThem) {
    // Texts made of the characters that matter to the grammar, and words.
    const std::vector<std::string> pieces = {"<", ">", "/", "=", " ", "\"", "'", "b", "br", "sprite", "noparse",
                                             "color", "#", "FF", "x", "index", "name", "1", "Ab"};
    // The fixed seed gives the same texts on every run. Taking remainders instead of using a
    // library distribution keeps them the same across standard libraries too.
    std::mt19937 random(7);
    for (int n = 0; n < 2000; ++n) {
        std::string text;
        // From 0 to 15 pieces, so the empty text is among the possible cases.
        const int length = static_cast<int>(random() % 16);
        for (int k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
        expect_same_as_markup(text);
        // Stops at the first mismatch, which would otherwise be followed by many more like it.
        if (HasFailure()) break;
    }
}

TEST(RichText, TagsCarryTheirValues) {
    // Quotes are dropped from a value, and an unquoted value ends at the space, so "x=1" is lost.
    // A bare colour tag gives its text as both name and value, and the capital B comes back in
    // lower case.
    const Read r = read("<color=\"red\">a</color><size=80% x=1>b<#ffd200>c<alpha=#80>d</alpha><B>e");
    const std::vector<std::string> expected = {"color=red", "/color=", "size=80%", "#ffd200=#ffd200",
                                               "alpha=#80", "/alpha=", "b="};
    EXPECT_EQ(r.tags, expected);
    EXPECT_EQ(r.plain, "abcde");
}

TEST(RichText, MalformedUtf8ReadsAsReplacementCharacters) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // The number of replacement characters matters. A sequence cut short gives one for each of its
    // bytes, while a complete but forbidden one, overlong or a surrogate, gives a single one. In
    // the last case the bracket is no continuation byte, so it survives as a character of its own.
    const Case cases[] = {
        {"\xc3\xa9", U"\u00e9"},
        {"\xe2\x82\xac", U"\u20ac"},
        {"\xf0\x9f\x8f\x80", U"\U0001F3C0"},
        {"\xc3", U"\uFFFD"},              // cut off
        {"\xe2\x82", U"\uFFFD\uFFFD"},    // cut off: each byte on its own
        {"\x80x", U"\uFFFDx"},            // a lone continuation byte
        {"\xc0\xaf", U"\uFFFD"},          // overlong '/'
        {"\xed\xa0\x80", U"\uFFFD"},      // a surrogate
        {"\xff", U"\uFFFD"},
        {"\xc3(", U"\uFFFD("},
    };
    // None of these texts holds a tag or a line break, so every token is taken as a character
    // without looking at its kind.
    for (const Case& c : cases) {
        RichTextReader reader(c.text);
        RichToken t;
        std::u32string got;
        while (reader.next(t)) got.push_back(t.character);
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace
