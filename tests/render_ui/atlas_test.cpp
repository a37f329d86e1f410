// The UI atlas: the glyphs the game's texts need are baked in both faces, pieces do not overlap,
// and a missing or broken font file is a clear error, not a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/font_atlas.h"
#include "platform/render/ui_atlas.h"
#include "tests/render_ui/render_ui_fixture.h"

namespace {

using cv::render::AtlasImage;
using cv::render::FontAtlas;
using cv::render::FontStyle;
using render_ui_test::atlas;

namespace fs = std::filesystem;

// The atlas pixels a pair of texture coordinates covers.
struct PixelRect {
    // x1 and y1 are one past the last pixel: the loops run while x < x1, and rectangles that only
    // share an edge do not count as overlapping.
    int x0, y0, x1, y1;
};
// Rounds instead of truncating, because a coordinate times the image size can land a hair below
// the whole pixel: 12.9999 becomes 13, where a plain cast would give 12 and shift the rectangle.
PixelRect pixels_of(const AtlasImage& image, glm::vec2 uv_min, glm::vec2 uv_max) {
    return {static_cast<int>(std::lround(uv_min.x * image.width)),
            static_cast<int>(std::lround(uv_min.y * image.height)),
            static_cast<int>(std::lround(uv_max.x * image.width)),
            static_cast<int>(std::lround(uv_max.y * image.height))};
}

// Pixels inside the glyph's outline (distance past the edge value).
int inside_pixels(const AtlasImage& image, const cv::render::Glyph& g) {
    // The distance is read from the pixel's fourth byte. The comparison is strict, so a pixel
    // exactly at the edge value does not count as ink.
    const PixelRect r = pixels_of(image, g.uv_min, g.uv_max);
    int count = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) count += image.pixel(x, y)[3] > FontAtlas::ON_EDGE ? 1 : 0;
    }
    return count;
}

TEST(UiAtlas, EveryPrintableAsciiCharacterAndTheGameSymbolsAreBakedInBothFaces) {
    const FontAtlas& font = atlas().font();
    std::u32string wanted;
    // Starts at 0x21 because the space, 0x20, has no picture and gets its own checks below. That
    // makes 94 characters, and 99 per face with the five symbols added next.
    for (char32_t c = 0x21; c <= 0x7E; ++c) wanted.push_back(c);
    wanted += U"\u00e9\u00fc\u00d7\u2026\u20ac";  // accents, the multiplication sign, ellipsis, euro
    for (const FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        for (const char32_t c : wanted) {
            const cv::render::Glyph* g = font.find(style, c);
            // Asserts rather than expects, since the lines below dereference the pointer.
            ASSERT_NE(g, nullptr) << "U+" << std::hex << static_cast<int>(c);
            EXPECT_TRUE(g->visible);
            EXPECT_GT(g->advance, 0.0f);
            // A rectangle in the atlas is not enough: this looks for actual ink in it, with a
            // limit low enough for small marks such as the full stop.
            EXPECT_GT(inside_pixels(atlas().image(), *g), 3) << "U+" << std::hex << static_cast<int>(c);
        }
        // A space has nothing to draw but must still be found and move the pen on, or words would
        // run together.
        const cv::render::Glyph* space = font.find(style, U' ');
        ASSERT_NE(space, nullptr);
        EXPECT_FALSE(space->visible);
        EXPECT_GT(space->advance, 0.2f);
    }
    // The two faces are different drawings, and bold is wider.
    const auto* regular = font.find(FontStyle::Regular, U'$');
    // Both lookups can be dereferenced: '$' is 0x24, inside the range the loop above asserted for
    // each face.
    const auto* bold = font.find(FontStyle::Bold, U'$');
    EXPECT_NE(regular->uv_min, bold->uv_min);
    EXPECT_GT(bold->advance, regular->advance);
}

TEST(UiAtlas, CharactersNotBakedFallBackToTheQuestionMark) {
    const FontAtlas& font = atlas().font();
    // find() reports a character that is not baked as null, while glyph() answers with the
    // question mark, so callers of glyph() get something to draw. The last check shows that a
    // baked character is not replaced.
    EXPECT_EQ(font.find(FontStyle::Regular, U'\u4e2d'), nullptr);
    EXPECT_EQ(font.glyph(FontStyle::Regular, U'\u4e2d').codepoint, U'?');
    EXPECT_EQ(font.glyph(FontStyle::Bold, 0x10FFFF).codepoint, U'?');
    EXPECT_EQ(font.glyph(FontStyle::Bold, U'A').codepoint, U'A');
}

TEST(UiAtlas, MetricsAndKerningAreThoseOfDejaVuSans) {
    const FontAtlas& font = atlas().font();
    // Metrics are fractions of an em with up as positive: about 0.928 for the ascent and -0.236
    // for the descent, which lies below the baseline.
    const cv::render::FontMetrics& m = font.metrics(FontStyle::Regular);
    // DejaVu Sans: ascender 1901, descender -483 of 2048 units per em.
    EXPECT_NEAR(m.ascent, 1901.0f / 2048.0f, 1e-3f);
    EXPECT_NEAR(m.descent, -483.0f / 2048.0f, 1e-3f);
    // "AV" is a classic kerning pair; "HH" is not one.
    const auto& a = font.glyph(FontStyle::Regular, U'A');
    const auto& v = font.glyph(FontStyle::Regular, U'V');
    const auto& h = font.glyph(FontStyle::Regular, U'H');
    // Negative kerning pulls the V closer to the A. A pair without kerning must add exactly
    // nothing.
    EXPECT_LT(font.kerning(FontStyle::Regular, a, v), 0.0f);
    EXPECT_EQ(font.kerning(FontStyle::Regular, h, h), 0.0f);
}

TEST(UiAtlas, NoTwoPiecesShareAPixel) {
    struct Piece {
        PixelRect r;
        std::string what;
    };
    // Collects glyphs and icons in one list, so that a glyph lying on an icon is found as well as
    // two glyphs or two icons.
    std::vector<Piece> pieces;
    const AtlasImage& image = atlas().image();
    for (const FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        for (const char32_t c : cv::render::default_character_set()) {
            // Characters without a glyph, or without a picture such as the space, take no room in
            // the atlas and are left out.
            const auto* g = atlas().font().find(style, c);
            if (g && g->visible) pieces.push_back({pixels_of(image, g->uv_min, g->uv_max), "glyph"});
        }
    }
    for (const std::string& name : atlas().icons().names()) {
        const auto f = atlas().icons().find(name);
        pieces.push_back({pixels_of(image, f.uv_min, f.uv_max), name});
    }
    // Keeps the pairwise check from passing merely because few pieces were collected.
    ASSERT_GT(pieces.size(), 300u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const PixelRect& a = pieces[i].r;
        ASSERT_GE(a.x0, 0);
        ASSERT_GE(a.y0, 0);
        ASSERT_LE(a.x1, image.width);
        ASSERT_LE(a.y1, image.height);
        // Starting at i + 1 compares each pair once and never a piece with itself.
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const PixelRect& b = pieces[j].r;
            // Touching is allowed: pieces spanning 0 to 10 and 10 to 20 in x give 10 < 10, which
            // is false, so they do not overlap.
            const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
            ASSERT_FALSE(overlap) << pieces[i].what << " and " << pieces[j].what;
        }
    }
    // The white block is white.
    const glm::vec2 w = atlas().white_uv();
    const std::uint8_t* p =
        image.pixel(static_cast<int>(w.x * image.width), static_cast<int>(w.y * image.height));
    // The sum reaches 1020 only when all four bytes are 255, so one comparison covers colour and
    // alpha.
    EXPECT_EQ(p[0] + p[1] + p[2] + p[3], 4 * 255);
}

// A folder of its own for one test, created with the object and removed with everything in it when
// the object goes out of scope.
class TempDir {
public:
    TempDir() {
        // The random suffix keeps test runs going on at the same time out of each other's folder.
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("cv_render_ui_" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // Takes the overload that reports through an error code, because an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(UiAtlas, BadFontFilesAreClearErrors) {
    TempDir dir;
    const fs::path garbage = dir.path() / "garbage.ttf";
    const fs::path empty = dir.path() / "empty.ttf";
    {
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before build() reads them. The second one writes nothing and leaves a file of
        // zero bytes.
        std::ofstream(garbage, std::ios::binary) << "this is not a font, only text pretending to be one";
        std::ofstream(empty, std::ios::binary);
    }
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {(dir.path() / "missing.ttf").string(), "cannot read the font file"},
        {empty.string(), "cannot read the font file"},
        {garbage.string(), "is not a TrueType font"},
    };
    for (const Case& c : cases) {
        // A fresh atlas and fresh options for each case, so that only the regular font's path
        // differs from the defaults.
        cv::render::UiAtlas a;
        cv::render::UiAtlasOptions options;
        options.regular_font = c.path;
        std::string error;
        EXPECT_FALSE(a.build(options, &error)) << c.path;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The message has to name the file as well, or the reader could not tell which font to
        // replace.
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

TEST(UiAtlas, AMissingBoldFaceWarnsAndBoldTextUsesTheRegularOne) {
    // Must exist before build(), which is where the warning is logged.
    cv::log::Capture capture;
    cv::render::UiAtlas a;
    cv::render::UiAtlasOptions options;
    options.bold_font = "/nonexistent/DejaVuSans-Bold.ttf";
    std::string error;
    ASSERT_TRUE(a.build(options, &error)) << error;
    EXPECT_TRUE(capture.contains("bold text uses the regular face", cv::log::Level::Warning));
    EXPECT_FALSE(a.font().has_style(FontStyle::Bold));
    // Compares addresses, not contents: bold lookups must return the regular face's very glyph.
    EXPECT_EQ(&a.font().glyph(FontStyle::Bold, U'B'), &a.font().glyph(FontStyle::Regular, U'B'));
}

TEST(UiAtlas, AnAtlasTooSmallForEverythingFailsCleanly) {
    cv::render::UiAtlas a;
    cv::render::UiAtlasOptions options;
    // 256 by 256 is far too little room for two faces and the icons. Running out must fail the
    // build with a message instead of quietly leaving pieces out.
    options.width = 256;
    options.height = 256;
    std::string error;
    EXPECT_FALSE(a.build(options, &error));
    EXPECT_NE(error.find("atlas is full"), std::string::npos) << error;
}

}  // namespace
