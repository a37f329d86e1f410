// Inline markup in texts: the reader's tokens, the plain view, UTF-8; and image fills.
#include "platform/ui/markup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <random>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

// Tables of written text and expected results drive the markup parser, its token reader, the UTF-8
// decoder, the Text element and image fills. The parse tests compare the plain view and the sprite
// list. The reader tests flatten a whole token stream into one string, so a row can state order,
// kind and value together. Token views point into the source text, so that text has to outlive the
// reader and its tokens. Long, random and malformed inputs then check the limits that a
// hand-written row can't cover.
struct PlainCase {
    const char* written;
    const char* plain;
};

class Plain : public ::testing::TestWithParam<PlainCase> {};

// The plain view is what remains once recognised tags are taken out. Text that merely looks like a
// tag has to come through unchanged.
TEST_P(Plain, StripsKnownTagsAndKeepsTheRest) {
    EXPECT_EQ(cv::ui::parse_markup(GetParam().written).plain, GetParam().plain);
}

// In "<<b>x" the first '<' meets another '<' before any '>', so it stays as text while <b> is
// removed, which gives "<x". A sprite leaves nothing behind, not even a placeholder: the space in
// " 1,250" is the one written after the tag. <br> becomes a newline, and an unclosed <noparse>
// keeps its content to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, Plain,
    ::testing::Values(
        PlainCase{"", ""}, PlainCase{"no tags", "no tags"}, PlainCase{"<b>BIG</b> win", "BIG win"},
        PlainCase{"<color=#FFD200>+$25</color>", "+$25"}, PlainCase{"<COLOR=red>x</Color>", "x"},
        PlainCase{"<#00ff00>green</color>", "green"}, PlainCase{"<size=80%>small</size>", "small"},
        PlainCase{"<sprite=\"cash\" index=0> 1,250", " 1,250"}, PlainCase{"line<br>next", "line\nnext"},
        PlainCase{"a < b and c > d", "a < b and c > d"}, PlainCase{"<unknown>kept", "<unknown>kept"},
        PlainCase{"<b", "<b"}, PlainCase{"<<b>x", "<x"}, PlainCase{"tail<", "tail<"},
        PlainCase{"<noparse><b>raw</b></noparse> <i>i</i>", "<b>raw</b> i"},
        PlainCase{"<noparse><b>unclosed", "<b>unclosed"},
        PlainCase{"<align=center><voffset=1em>up</voffset></align>", "up"}));

// The three forms fill different fields: a quoted word after '=' is the asset, a bare number there
// is the index, and name= sets the name.
TEST(Markup, ListsInlineSpritesInOrder) {
    const cv::ui::Markup m =
        cv::ui::parse_markup(R"(<sprite="cash" index=0>x<sprite=3><sprite name="star">)");
    // Must be an ASSERT, because the checks below index the list and would read past its end if a
    // sprite were missing.
    ASSERT_EQ(m.sprites.size(), 3u);
    EXPECT_EQ(m.sprites[0].asset, "cash");
    EXPECT_EQ(m.sprites[0].index, 0);
    EXPECT_EQ(m.sprites[1].asset, "");
    EXPECT_EQ(m.sprites[1].index, 3);
    EXPECT_EQ(m.sprites[2].name, "star");
    // -1 stands for "no index written", which keeps it apart from a written index of 0.
    EXPECT_EQ(m.sprites[2].index, -1);
    EXPECT_EQ(m.plain, "x");
}

// The reader's tokens written out: [text run], BR, sprite(asset,name,index), <tag=value>, </tag>.
std::string tokens(std::string_view text) {
    using Kind = cv::ui::MarkupToken::Kind;
    std::string out;
    // The tokens hold views into the text, so they are copied into std::string before being joined
    // to the output.
    cv::ui::MarkupReader reader(text);
    cv::ui::MarkupToken t;
    // The same token object is refilled by each call; next() returning false ends the stream and
    // leaves nothing to print.
    while (reader.next(t)) {
        // The separator goes in front of later tokens and never after the last one, so a text with
        // no tokens gives an empty string.
        if (!out.empty()) out += ' ';
        switch (t.kind) {
            case Kind::Text:
                out += "[" + std::string(t.text) + "]";
                break;
            case Kind::LineBreak:
                out += "BR";
                break;
            case Kind::Sprite:
                out += "sprite(" + std::string(t.sprite.asset) + "," + std::string(t.sprite.name) + "," +
                       std::to_string(t.sprite.index) + ")";
                break;
            case Kind::Tag:
                // A hex colour has no name to print. Its value already carries the '#', so
                // "<#ffd200>" is rebuilt from the value alone.
                if (t.tag == cv::ui::MarkupTag::HexColor) {
                    out += "<" + std::string(t.value) + ">";
                } else {
                    // An empty value prints no '=', which is why "<align=>" and "<size 80>" come
                    // out as "<align>" and "<size>".
                    out += std::string(t.closing ? "</" : "<") + std::string(cv::ui::tag_name(t.tag)) +
                           (t.value.empty() ? "" : "=" + std::string(t.value)) + ">";
                }
                break;
        }
    }
    return out;
}

struct TokenCase {
    const char* written;
    const char* tokens;
};

class Tokens : public ::testing::TestWithParam<TokenCase> {};

// The written text is streamed into the failure message, since a mismatch in the token string
// alone may not show which row produced it.
TEST_P(Tokens, ReadAsWritten) {
    EXPECT_EQ(tokens(GetParam().written), GetParam().tokens) << GetParam().written;
}

// A value starts right after '=' and ends at a space, at the closing quote or at the end of the
// tag. So in "<size=80% x=1>" the value is "80%" and the rest is ignored. In "<size 80>" there is
// no '=', hence no value. Any characters after '#' are accepted, even none, so validating the
// colour is not the reader's job.
INSTANTIATE_TEST_SUITE_P(
    Tags, Tokens,
    ::testing::Values(TokenCase{"", ""},
                      TokenCase{"<b>BOLD</b> and <i>it</i>", "<b> [BOLD] </b> [ and ] <i> [it] </i>"},
                      // Names in any case; values keep theirs.
                      TokenCase{"<B>x</b><ColoR=Red>y</COLOR>", "<b> [x] </b> <color=Red> [y] </color>"},
                      TokenCase{"<color=\"red\">a", "<color=red> [a]"},
                      TokenCase{"<color='#FF0000' x=1>", "<color=#FF0000>"},
                      TokenCase{"<color=\"red>", "<color=red>"},  // an unclosed quote runs to the tag's end
                      TokenCase{"<size=80% x=1>", "<size=80%>"}, TokenCase{"<size=+10>", "<size=+10>"},
                      TokenCase{"<alpha=#80>", "<alpha=#80>"}, TokenCase{"<size 80>", "<size>"},
                      TokenCase{"<align=>", "<align>"},
                      TokenCase{"</color=red>", "</color>"},  // a closing tag has no value
                      TokenCase{"<#ffd200>c", "<#ffd200> [c]"}, TokenCase{"<#FF0000 x=1>", "<#FF0000>"},
                      TokenCase{"<#>", "<#>"},
                      TokenCase{"<#aLongColourNameThatGoesOnAndOn>", "<#aLongColourNameThatGoesOnAndOn>"},
                      TokenCase{"<font-weight=700><line-height=50%>",
                                "<font-weight=700> <line-height=50%>"}));

// A tag that is not recognised joins the text around it in a single run instead of splitting it.
// Names must match whole: "<bold>" starts with a known name and is still text. In "<b <i>x</i>"
// the second '<' ends the attempt at <b>, so "<b " is text and <i> is read normally. "<br>" is a
// line break, while "</br>" is an ordinary closing tag.
INSTANTIATE_TEST_SUITE_P(
    Text, Tokens,
    ::testing::Values(TokenCase{"5 < 6 and 7 > 3", "[5 < 6 and 7 > 3]"},
                      TokenCase{"<unknown>x</unknown>", "[<unknown>x</unknown>]"},
                      TokenCase{"<b <i>x</i>", "[<b ] <i> [x] </i>"}, TokenCase{"<<b>>", "[<] <b> [>]"},
                      TokenCase{"unterminated <b", "[unterminated <b]"},
                      TokenCase{"<>empty<//>", "[<>empty<//>]"},
                      TokenCase{"</#FF0000>x", "[</#FF0000>x]"},  // a colour does not close
                      TokenCase{"<abcdefghijklmnopqrstuvwxyz>", "[<abcdefghijklmnopqrstuvwxyz>]"},
                      TokenCase{"<bold>", "[<bold>]"}, TokenCase{"a<br>b</br>c", "[a] BR [b] </br> [c]"}));

// Digits after "sprite=" are taken as an index even when quoted, while other words are the asset.
// An index that is not a number reads as -1, the same as a missing one. Quotes allow spaces inside
// a value, and attribute names may be in any case. "</sprite>" comes out as a closing tag, not as
// a sprite.
INSTANTIATE_TEST_SUITE_P(Sprites, Tokens,
                         ::testing::Values(TokenCase{"<sprite=3>", "sprite(,,3)"},
                                           TokenCase{"<sprite=\"cash\" index=0>", "sprite(cash,,0)"},
                                           TokenCase{"<sprite=cash>", "sprite(cash,,-1)"},
                                           TokenCase{"<sprite=\"3\">", "sprite(,,3)"},
                                           TokenCase{"<sprite name='coin' index=2>", "sprite(,coin,2)"},
                                           TokenCase{"<SPRITE NAME=\"x\" INDEX=1>", "sprite(,x,1)"},
                                           TokenCase{"<sprite index=x>", "sprite(,,-1)"},
                                           TokenCase{"<sprite=\"a b\"  name=\"c d\">", "sprite(a b,c d,-1)"},
                                           TokenCase{"</sprite>", "</sprite>"}));

// Inside noparse nothing but the closing tag is recognised, in any case but without a space before
// '>'. Pairs do not nest: in the last row the inner "<noparse>" is text, the first "</noparse>"
// ends the block, and the second is stray and dropped. The protected text forms a run of its own,
// so "a", "shout" and "b" stay three runs. An empty block gives no token.
INSTANTIATE_TEST_SUITE_P(
    NoParse, Tokens,
    ::testing::Values(TokenCase{"<noparse><b>kept</b></noparse> after <b>x</b>",
                                "[<b>kept</b>] [ after ] <b> [x] </b>"},
                      TokenCase{"a<NoParse>shout</NOPARSE>b", "[a] [shout] [b]"},
                      TokenCase{"<noparse>never closed <b>", "[never closed <b>]"},
                      TokenCase{"<noparse>x</noparse >y", "[x</noparse >y]"},
                      TokenCase{"<noparse=1>x</noparse>", "[x]"}, TokenCase{"</noparse>stray", "[stray]"},
                      TokenCase{"<noparse></noparse><b>", "<b>"}, TokenCase{"<noparse>", ""},
                      TokenCase{"<noparse><noparse></noparse></noparse>", "[<noparse>]"}));

// The table has one row for each tag enumerator ahead of HexColor, which has no name of its own.
// The size check compares the row count with HexColor's enum value, so a tag added before it
// without a row here fails at once.
TEST(MarkupReader, EveryKnownNameReadsAsItsTag) {
    using T = cv::ui::MarkupTag;
    struct Name {
        const char* written;
        T tag;
    };
    // clang-format off
    const Name names[] = {
        {"align", T::Align}, {"allcaps", T::AllCaps}, {"alpha", T::Alpha}, {"b", T::Bold},
        {"br", T::LineBreak}, {"color", T::Color}, {"cspace", T::CSpace}, {"font", T::Font},
        {"font-weight", T::FontWeight}, {"gradient", T::Gradient}, {"i", T::Italic}, {"indent", T::Indent},
        {"line-height", T::LineHeight}, {"line-indent", T::LineIndent}, {"link", T::Link}, {"lowercase", T::Lowercase},
        {"margin", T::Margin}, {"margin-left", T::MarginLeft}, {"margin-right", T::MarginRight}, {"mark", T::Mark},
        {"material", T::Material}, {"mspace", T::MSpace}, {"nobr", T::NoBreak}, {"noparse", T::NoParse},
        {"page", T::Page}, {"pos", T::Pos}, {"rotate", T::Rotate}, {"s", T::Strike},
        {"size", T::Size}, {"smallcaps", T::SmallCaps}, {"space", T::Space}, {"sprite", T::Sprite},
        {"strikethrough", T::Strikethrough}, {"style", T::Style}, {"sub", T::Sub}, {"sup", T::Sup},
        {"u", T::Underline}, {"uppercase", T::Uppercase}, {"voffset", T::VOffset}, {"width", T::Width},
    };
    // clang-format on
    ASSERT_EQ(std::size(names), static_cast<std::size_t>(T::HexColor));
    for (const Name& n : names) {
        // The upper-case form is sent through the reader while tag_name() must give back the
        // lower-case one, so one row checks both directions and case folding.
        std::string upper = n.written;
        // std::toupper is undefined for negative values other than EOF, and plain char may be
        // signed, hence the cast to unsigned char first.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(cv::ui::tag_name(n.tag), n.written);
        // A closing tag reads as its tag, </br> and </sprite> too; a stray </noparse> is dropped.
        const std::string closing = "</" + upper + ">";
        // The reader is given a named string, not a temporary, because the token's views must stay
        // valid for the checks that follow.
        cv::ui::MarkupReader reader(closing);
        cv::ui::MarkupToken t;
        const bool read = reader.next(t);
        if (n.tag == T::NoParse) {
            EXPECT_FALSE(read) << "a stray closing noparse is dropped";
            // No token was read, so there are no fields to check.
            continue;
        }
        ASSERT_TRUE(read) << n.written;
        EXPECT_EQ(t.kind, cv::ui::MarkupToken::Kind::Tag) << n.written;
        EXPECT_EQ(t.tag, n.tag) << n.written;
        EXPECT_TRUE(t.closing) << n.written;
    }
}

TEST(MarkupReader, ManyEmptyNoparsePairsReadInOneCall) {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "<noparse></noparse>";
    text += "end";
    EXPECT_EQ(tokens(text), "[end]");
}

TEST(MarkupReader, EveryViewLiesInTheTextAndEveryRunHoldsSomething) {
    // Whole tag names, attribute names and delimiters are mixed as pieces, so that random joins
    // often form tags or near misses. Random single bytes would seldom do that.
    const std::vector<std::string> pieces = {"<", ">",     "/",      "=",       " ",     "\"",      "'",
                                             "b", "br",    "sprite", "noparse", "color", "#",       "FF",
                                             "x", "index", "name",   "1",       "Ab",    "\xc3\xa9"};
    // The fixed seed makes a failing text come back on the next run. Plain modulo is used below
    // because the standard distributions may give different values on different library
    // implementations.
    std::mt19937 random(7);
    for (int n = 0; n < 2000; ++n) {
        std::string text;
        // Between 0 and 15 pieces, so the empty text is tried as well.
        const int length = static_cast<int>(random() % 16);
        for (int k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
        const auto inside = [&](std::string_view v) {
            // An empty view may have a null or unrelated data pointer, so it is accepted without
            // comparing addresses.
            return v.empty() || (v.data() >= text.data() && v.data() + v.size() <= text.data() + text.size());
        };
        cv::ui::MarkupReader reader(text);
        cv::ui::MarkupToken t;
        // Offset just past the last text run. For "ab<b>cd" it becomes 2 after the first run, and
        // the next run starts at 5.
        std::size_t run_end = 0;
        while (reader.next(t)) {
            // All four views are checked whatever the token's kind, so a field that does not apply
            // must be empty or still point into this text.
            ASSERT_TRUE(inside(t.text) && inside(t.value) && inside(t.sprite.asset) && inside(t.sprite.name))
                << text;
            if (t.kind == cv::ui::MarkupToken::Kind::Text) {
                ASSERT_FALSE(t.text.empty()) << text;
                // Runs come in the text's order and never overlap.
                ASSERT_GE(static_cast<std::size_t>(t.text.data() - text.data()), run_end) << text;
                run_end = static_cast<std::size_t>(t.text.data() - text.data()) + t.text.size();
            }
        }
    }
}

// A sequence that is cut short gives one replacement character for each of its bytes, so E2 82
// reads as two. A sequence of full length with a forbidden value gives one for the whole: ED A0 80
// reads as a single one. A byte that cannot continue a sequence is not swallowed, so the '(' after
// C3 survives.
TEST(Utf8, MalformedBytesReadAsReplacementCharactersOneByteAtATime) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"a\xc3\xa9", U"a\u00e9"},
        {"\xe2\x82\xac", U"\u20ac"},
        {"\xf0\x9f\x8f\x80", U"\U0001F3C0"},
        {"\xc3", U"\uFFFD"},              // cut off
        {"\xe2\x82", U"\uFFFD\uFFFD"},    // cut off: each byte on its own
        {"\x80x", U"\uFFFDx"},            // a lone continuation byte
        {"\xc0\xaf", U"\uFFFD"},          // overlong '/'
        {"\xe0\x80\xaf", U"\uFFFD"},      // overlong, three bytes
        {"\xed\xa0\x80", U"\uFFFD"},      // a surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD"},  // past U+10FFFF
        {"\xff", U"\uFFFD"},
        {"\xc3(", U"\uFFFD("},
    };
    for (const Case& c : cases) {
        std::u32string got;
        // The loop has no step of its own: read_utf8 moves the position forward, and it must do so
        // even on bad bytes or the loop would never end.
        for (std::size_t at = 0; at < c.text.size();) got.push_back(cv::ui::read_utf8(c.text, at));
        EXPECT_EQ(got, c.expected) << c.text;
    }
    // Reading at the end of the text returns a zero character and leaves the position where it
    // was.
    std::size_t at = 3;
    EXPECT_EQ(cv::ui::read_utf8("abc", at), U'\0');
    EXPECT_EQ(at, 3u);
}

TEST(Markup, AnyBytesParseWithoutFault) {
    std::string junk;
    // 37 is odd and so shares no factor with 256, which means 512 steps produce every byte value
    // exactly twice, zero included.
    for (int i = 0; i < 512; ++i) junk.push_back(static_cast<char>((i * 37) % 256));
    junk += "<sprite=\"unterminated index=<>";
    const cv::ui::Markup m = cv::ui::parse_markup(junk);
    // Markup can shrink a text but not lengthen it: even <br>, which adds a character, replaces
    // four with one.
    EXPECT_LE(m.plain.size(), junk.size());
}

TEST(TextElement, KeepsTheWrittenTextAndItsPlainView) {
    cv::Engine engine;
    auto& text = engine.scene().create_object("T").add_component<cv::ui::Text>();
    text.set_text("<sprite=\"cash\" index=0><b>100</b>");
    EXPECT_EQ(text.text(), "<sprite=\"cash\" index=0><b>100</b>");
    EXPECT_EQ(text.plain_text(), "100");
    ASSERT_EQ(text.inline_sprites().size(), 1u);
    // The second set_text has to replace the plain view and the sprite list as well, leaving
    // nothing over from the first text.
    text.set_text("plain");
    EXPECT_EQ(text.plain_text(), "plain");
    EXPECT_TRUE(text.inline_sprites().empty());
}

struct FillCase {
    cv::ui::Image::FillMethod method;
    int origin;
    float amount;
    cv::ui::Rect want;
};

class Fills : public ::testing::TestWithParam<FillCase> {};

// The rectangle is 200 by 100, so a fill computed along the wrong axis gives a different result.
// The sizes and amounts multiply out exactly in float, which allows plain equality.
TEST_P(Fills, ShowThePartTheAmountSays) {
    cv::Engine engine;
    auto& image = engine.scene().create_object("I").add_component<cv::ui::Image>();
    // The amount affects the rectangle only for the Filled type, so this has to be set for the
    // other settings to show.
    image.set_type(cv::ui::Image::Type::Filled);
    image.set_fill_method(GetParam().method);
    image.set_fill_origin(GetParam().origin);
    image.set_fill_amount(GetParam().amount);
    const cv::ui::Rect r = image.fill_rect(cv::ui::Rect{{0, 0}, {200, 100}});
    EXPECT_EQ(r.min, GetParam().want.min);
    EXPECT_EQ(r.max, GetParam().want.max);
}

using FM = cv::ui::Image::FillMethod;
// Origin 0 fills from the min edge and origin 1 from the max edge: a quarter of 200 is 50, giving
// x 0 to 50 or 150 to 200. Amounts are clamped, so 7 shows everything and -1 leaves a rectangle of
// zero height. A radial fill keeps the whole rectangle even at 0.1.
INSTANTIATE_TEST_SUITE_P(Cases, Fills,
                         ::testing::Values(FillCase{FM::Horizontal, 0, 0.25f, {{0, 0}, {50, 100}}},
                                           FillCase{FM::Horizontal, 1, 0.25f, {{150, 0}, {200, 100}}},
                                           FillCase{FM::Vertical, 0, 0.5f, {{0, 0}, {200, 50}}},
                                           FillCase{FM::Vertical, 1, 0.5f, {{0, 50}, {200, 100}}},
                                           FillCase{FM::Vertical, 0, 7.0f, {{0, 0}, {200, 100}}},
                                           FillCase{FM::Vertical, 0, -1.0f, {{0, 0}, {200, 0}}},
                                           FillCase{FM::Radial360, 0, 0.1f, {{0, 0}, {200, 100}}}));

// Comparisons with NaN are false, so an ordinary clamp to 0 and 1 can let it through; the setter
// has to turn it into 0 itself.
TEST(ImageFill, NotANumberReadsAsEmpty) {
    cv::Engine engine;
    auto& image = engine.scene().create_object("I").add_component<cv::ui::Image>();
    image.set_fill_amount(std::nanf(""));
    EXPECT_EQ(image.fill_amount(), 0);
    // An image that is not a filled one shows whole whatever its amount.
    EXPECT_EQ(image.fill_rect(cv::ui::Rect{{0, 0}, {10, 10}}).max, glm::vec2(10, 10));
}

}  // namespace
