// Text layout in an element's own units: inline sprites in the flow, alignment, wrapping, tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/render/ui_text_layout.h"
#include "tests/render_ui/render_ui_fixture.h"

namespace {

using Alignment = cv::ui::Text::Alignment;
using cv::render::TextLayout;
using cv::render::TextQuad;
using cv::render::TextStyle;
using cv::ui::Rect;
using render_ui_test::atlas;

// Lays out short texts against the shared atlas and checks where the glyphs, icons and lines land.
// A test hands a text, a style and a rectangle to layout(), then reads the placed quads and lines
// back from the same TextLayout object. Each further layout() call on that object replaces the
// earlier result, so both must be read before the next call. The y axis points up: the first line
// has the largest y and a rectangle's top edge is max.y. Spaces, tags and line breaks give no
// quads, so quad indices count drawn characters and icons only.
TextStyle style(float size, Alignment alignment = Alignment::TopLeft) {
    TextStyle s;
    s.font_size = size;
    s.alignment = alignment;
    return s;
}

// Glyph quads carry padding round their ink, so their edges can overlap a neighbour; the centre is
// a steadier mark for left-to-right order.
float centre_x(const TextQuad& q) {
    return (q.min.x + q.max.x) * 0.5f;
}

// 600 wide and 300 high with its centre at (400, 350). It lies away from the origin, so a layout
// that ignored the rectangle's position would fail.
const Rect kBox{{100.0f, 200.0f}, {700.0f, 500.0f}};

TEST(TextLayout, TheCashIconSitsInlineBetweenTheWordsAroundIt) {
    TextLayout layout(atlas());
    layout.layout("GET <sprite=\"cash\" index=0> +50", style(40.0f), kBox);
    const auto& q = layout.quads();
    std::u32string order;
    // Icons have no character of their own, so '@' stands in for them. The ASSERT on the whole
    // order is what makes the fixed indices 2, 3 and 4 below valid.
    for (const TextQuad& quad : q) order.push_back(quad.glyph ? quad.character : U'@');
    ASSERT_EQ(order, U"GET@+50");
    const TextQuad& t = q[2];
    const TextQuad& icon = q[3];
    const TextQuad& plus = q[4];
    EXPECT_FALSE(icon.glyph);
    EXPECT_EQ(icon.sprite, 0);
    EXPECT_EQ(icon.uv_min, atlas().icons().find("ic_cash").uv_min);
    // After the T and the space, before the plus sign, on the same line.
    EXPECT_GT(icon.min.x, centre_x(t) + 0.25f * 40.0f);
    EXPECT_LT(icon.max.x, centre_x(plus));
    const cv::render::TextLine& line = layout.lines().at(0);
    // With y up, the icon must reach below the baseline and rise more than 0.6 * 40 = 24 units
    // above it.
    EXPECT_LT(icon.min.y, line.baseline);
    EXPECT_GT(icon.max.y, line.baseline + 0.6f * 40.0f);
    EXPECT_NEAR(icon.max.y - icon.min.y, TextLayout::SPRITE_HEIGHT * 40.0f, 1e-3f);
    // The icon keeps its own colours; it takes the text's alpha only.
    EXPECT_EQ(icon.color, glm::vec4(1.0f));
    // The line is as wide as the text with the icon in it.
    TextLayout without(atlas());
    // The two spaces are those on either side of the sprite tag, so the widths of the two lines
    // differ only by what the icon adds: its size and spacing, both scaled by the font size of 40.
    without.layout("GET  +50", style(40.0f), kBox);
    EXPECT_NEAR(line.right - line.left,
                without.lines()[0].right - without.lines()[0].left +
                    40.0f * (TextLayout::SPRITE_HEIGHT + TextLayout::SPRITE_SPACING),
                0.5f);
}

TEST(TextLayout, AlignmentPlacesTheBlockInItsRectangle) {
    struct Case {
        Alignment alignment;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 top, 1 middle, 2 bottom
    };
    // Each row gives the alignment, then the column and row that select the checks below. Top, for
    // example, is {1, 0}: centred sideways, with the block's top on max.y.
    const Case cases[] = {
        {Alignment::TopLeft, 0, 0},    {Alignment::Top, 1, 0},    {Alignment::TopRight, 2, 0},
        {Alignment::Left, 0, 1},       {Alignment::Center, 1, 1}, {Alignment::Right, 2, 1},
        {Alignment::BottomLeft, 0, 2}, {Alignment::Bottom, 1, 2}, {Alignment::BottomRight, 2, 2},
    };
    TextLayout layout(atlas());
    for (const Case& c : cases) {
        // The second text has two lines of unequal length. Sideways each line is aligned by
        // itself, while vertically the lines move together as one block from the first line's top
        // to the last line's bottom.
        for (const char* text : {"Hello", "two<br>lines here"}) {
            SCOPED_TRACE(std::string(text) + " alignment " + std::to_string(static_cast<int>(c.alignment)));
            layout.layout(text, style(40.0f, c.alignment), kBox);
            const auto& lines = layout.lines();
            ASSERT_FALSE(lines.empty());
            for (const auto& line : lines) {
                if (c.column == 0) {
                    EXPECT_FLOAT_EQ(line.left, kBox.min.x);
                }
                if (c.column == 1) {
                    EXPECT_NEAR((line.left + line.right) * 0.5f, kBox.center().x, 1e-3f);
                }
                if (c.column == 2) {
                    EXPECT_FLOAT_EQ(line.right, kBox.max.x);
                }
            }
            const float top = lines.front().top;
            const float bottom = lines.back().bottom;
            if (c.row == 0) {
                EXPECT_NEAR(top, kBox.max.y, 1e-3f);
            }
            if (c.row == 1) {
                EXPECT_NEAR((top + bottom) * 0.5f, kBox.center().y, 1e-3f);
            }
            if (c.row == 2) {
                EXPECT_NEAR(bottom, kBox.min.y, 1e-3f);
            }
            // The glyphs' ink stays in the line boxes (the quads carry some padding round it).
            const float pad = cv::render::FontAtlas::PADDING / cv::render::FontAtlas::BAKE_SIZE * 40.0f;
            // Starts above any real coordinate, so the first line always replaces it. It ends as
            // the leftmost line edge, which matters for centred and right-aligned blocks, where
            // lines start at different places.
            float left = 1e9f;
            for (const auto& line : lines) left = std::min(left, line.left);
            for (const TextQuad& q : layout.quads()) {
                // The slack of 4 units, a tenth of the font size, allows for ink that begins a
                // little left of the point where its line starts.
                EXPECT_GE(q.min.x + pad, left - 4.0f);
                EXPECT_LE(q.max.y - pad, top + 1.0f);
                EXPECT_GE(q.min.y + pad, bottom - 1.0f);
            }
        }
    }
}

TEST(TextLayout, LongTextsWrapAtSpacesWithinTheWidth) {
    TextLayout layout(atlas());
    const Rect narrow{{0.0f, 0.0f}, {300.0f, 100.0f}};
    layout.layout("the quick brown fox jumps over the lazy dog", style(40.0f), narrow);
    const auto& lines = layout.lines();
    // Only a lower bound, since the exact number of lines depends on the font's glyph widths. It
    // also keeps the spacing loop below from passing with nothing to compare.
    ASSERT_GE(lines.size(), 3u);
    for (const auto& line : lines) EXPECT_LE(line.right - line.left, narrow.width() + 1e-3f);
    // Lines follow each other down the rectangle, a line height apart.
    const float step = atlas().font().metrics(cv::render::FontStyle::Regular).line_height() * 40.0f;
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_NEAR(lines[i - 1].baseline - lines[i].baseline, step, 1e-3f);
    // Nothing is lost: every visible character is still drawn.
    EXPECT_EQ(layout.quads().size(), std::string("thequickbrownfoxjumpsoverthelazydog").size());

    // Without wrapping (or without a width) it stays on one line.
    TextStyle one = style(40.0f);
    one.wrap = false;
    layout.layout("the quick brown fox jumps over the lazy dog", one, narrow);
    EXPECT_EQ(layout.lines().size(), 1u);
    // Wrapping is still on in this style; the zero width alone turns it off. Otherwise every
    // character would be too wide for the rectangle.
    layout.layout("the quick brown fox", style(40.0f), Rect{{0.0f, 0.0f}, {0.0f, 0.0f}});
    EXPECT_EQ(layout.lines().size(), 1u);

    // A word longer than the width breaks where it must.
    layout.layout("WWWWWWWWWWWWWWWWWW", style(40.0f), narrow);
    // There is no space to break at, so the break has to fall between two letters, and each piece
    // must still fit the 300 units.
    EXPECT_GE(layout.lines().size(), 2u);
    for (const auto& line : layout.lines()) EXPECT_LE(line.right - line.left, narrow.width() + 1e-3f);
}

TEST(TextLayout, LineBreaksMakeLines) {
    TextLayout layout(atlas());
    // "\r\n" must count as one break: read as two, the third text would give five lines instead of
    // three.
    for (const char* text : {"a<br>b<br>c", "a\nb\nc", "a\r\nb\r\nc"}) {
        layout.layout(text, style(30.0f), kBox);
        ASSERT_EQ(layout.lines().size(), 3u) << text;
        EXPECT_EQ(layout.quads().size(), 3u) << text;
        // 'a' and 'b' both sit on their baselines, a line apart.
        const float step = atlas().font().metrics(cv::render::FontStyle::Regular).line_height() * 30.0f;
        // The two letters' quads reach equally far below their baselines, so the distance between
        // their lower edges equals the distance between the lines.
        EXPECT_NEAR(layout.quads()[0].min.y - layout.quads()[1].min.y, step, 1e-3f) << text;
    }
    // Two breaks in a row keep the empty line between them, although it has no quads.
    layout.layout("a<br><br>b", style(30.0f), kBox);
    EXPECT_EQ(layout.lines().size(), 3u);
}

TEST(TextLayout, TagsChangeColourSizeFaceAndCase) {
    TextLayout layout(atlas());
    TextStyle s = style(40.0f);
    s.color = {0.2f, 0.4f, 0.6f, 0.5f};
    layout.layout(
        "<color=#FF0000>R</color>G<alpha=#80>A</alpha><size=50%>s</size>s<b>B</b>B<uppercase>up</uppercase>",
        s, kBox);
    const auto& q = layout.quads();
    // The nine quads in order are R, G, A, small s, normal s, bold B, regular B, U and P.
    ASSERT_EQ(q.size(), 9u);
    EXPECT_EQ(q[0].character, U'R');
    EXPECT_EQ(q[0].color, glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));  // the tag's colour, the text's alpha
    EXPECT_EQ(q[1].color, s.color);
    // The tag's alpha multiplies the text's own instead of replacing it: hex 80 is 128, so 0.5 *
    // 128 / 255 is about 0.251.
    EXPECT_NEAR(q[2].color.a, 0.5f * 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(q[3].color, s.color);
    const float small = q[3].max.y - q[3].min.y;
    const float normal = q[4].max.y - q[4].min.y;
    // Both quads show the letter s, so their heights differ only by the size tag.
    EXPECT_NEAR(small / normal, 0.5f, 1e-3f);
    EXPECT_NE(q[5].uv_min, q[6].uv_min);  // bold B is another drawing than regular B
    EXPECT_EQ(q[7].character, U'U');
    EXPECT_EQ(q[8].character, U'P');
}

TEST(TextLayout, HexColoursItalicsLowercaseAndNoparse) {
    TextLayout layout(atlas());
    TextStyle s = style(40.0f);
    s.color = {0.2f, 0.4f, 0.6f, 1.0f};
    layout.layout("<#00FF00>g</color><i>i</i>j<lowercase>AB</lowercase>C<noparse><b></noparse>b", s, kBox);
    const auto& q = layout.quads();
    ASSERT_EQ(q.size(), 10u);
    EXPECT_EQ(q[0].color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(q[1].color, s.color);  // </color> closes a <#...> colour
    // Italics slant the quad by shifting its top edge; the j after the closing tag must be upright
    // again.
    EXPECT_GT(q[1].top_shift, 0.0f);
    EXPECT_EQ(q[2].top_shift, 0.0f);
    std::u32string shown;
    for (std::size_t i = 3; i < q.size(); ++i) shown.push_back(q[i].character);
    // Inside noparse the tag is shown as the three characters <, b and >, which is why ten quads
    // are expected in all.
    EXPECT_EQ(shown, U"abC<b>b");
    EXPECT_EQ(q[7].uv_min, q[4].uv_min);  // the b written inside <noparse> is a regular b
    EXPECT_EQ(q[9].uv_min, q[4].uv_min);
}

TEST(TextLayout, SpritesTakeTheTextsAlphaAndFollowTheSize) {
    TextLayout layout(atlas());
    TextStyle s = style(40.0f);
    s.color = {0.0f, 0.0f, 0.0f, 0.25f};
    layout.layout("<size=200%><sprite=\"cash\" index=0></size><sprite name=\"star\">", s, kBox);
    const auto& q = layout.quads();
    ASSERT_EQ(q.size(), 2u);
    // The text is black, yet the icon stays white in its colour channels and takes only the alpha
    // of 0.25.
    EXPECT_EQ(q[0].color, glm::vec4(1.0f, 1.0f, 1.0f, 0.25f));
    EXPECT_NEAR(q[0].max.y - q[0].min.y, 80.0f, 1e-3f);
    EXPECT_NEAR(q[1].max.y - q[1].min.y, 40.0f, 1e-3f);
    // An icon can be asked for by name as well; "star" resolves to index 1, whereas the cash icon
    // has index 0.
    EXPECT_EQ(q[1].sprite, 1);
    EXPECT_EQ(q[1].uv_min, atlas().icons().find("star").uv_min);
}

TEST(TextLayout, FullyTransparentGlyphsAndEmptyTextsGiveNoQuads) {
    TextLayout layout(atlas());
    TextStyle clear = style(40.0f);
    clear.color.a = 0.0f;
    layout.layout("invisible <sprite=0>", clear, kBox);
    EXPECT_TRUE(layout.quads().empty());
    layout.layout("", style(40.0f), kBox);
    EXPECT_TRUE(layout.quads().empty());
    EXPECT_TRUE(layout.lines().empty());
    // NaN needs its own case because every ordered comparison with it is false, so a plain "size
    // <= 0" test would let it through.
    for (const float size :
         {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        layout.layout("text", style(size), kBox);
        EXPECT_TRUE(layout.quads().empty()) << size;
    }
}

TEST(TextLayout, MissingCharactersDrawAsQuestionMarksAndBrokenBytesAsReplacements) {
    TextLayout layout(atlas());
    // The first three bytes form one valid UTF-8 character and the last byte can never occur in
    // UTF-8, so four bytes give two quads.
    layout.layout("\xe4\xb8\xad\xff", style(40.0f), kBox);
    ASSERT_EQ(layout.quads().size(), 2u);
    EXPECT_EQ(layout.quads()[0].character, U'?');       // a character the atlas lacks
    EXPECT_EQ(layout.quads()[1].character, U'\uFFFD');  // a byte that is no UTF-8
}

TEST(TextLayout, ArbitraryBytesNeverBreakTheLayout) {
    TextLayout layout(atlas());
    // The fixed seed yields the same texts on every run, so a failure can be repeated.
    std::mt19937 random(11);
    // Mostly the characters tags are made of, so that random texts often come close to real tags,
    // plus stray UTF-8 lead and continuation bytes.
    const std::string alphabet = "<>/=#\"' abBrsize%sprite0123456789\n\t\x80\xc3\xe2";
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        const int length = static_cast<int>(random() % 40);
        for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
        // Sizes run from 20 to 79 and widths from 0 to 399, so the case without a width turns up
        // too. The alignment cast relies on the nine values being numbered 0 to 8.
        layout.layout(text,
                      style(20.0f + static_cast<float>(random() % 60), static_cast<Alignment>(random() % 9)),
                      Rect{{0.0f, 0.0f}, {static_cast<float>(random() % 400), 100.0f}});
        // At most one quad per byte, and every quad is a real rectangle.
        ASSERT_LE(layout.quads().size(), text.size()) << text;
        for (const TextQuad& q : layout.quads()) {
            ASSERT_TRUE(std::isfinite(q.min.x) && std::isfinite(q.max.y)) << text;
            // Comparisons with NaN are false, so these two checks also catch a NaN in max.x or
            // min.y, which the finiteness check leaves out.
            ASSERT_LT(q.min.x, q.max.x) << text;
            ASSERT_LT(q.min.y, q.max.y) << text;
        }
    }
}

}  // namespace
