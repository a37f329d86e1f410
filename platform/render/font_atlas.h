#pragma once
// FontAtlas: DejaVu Sans (regular and bold) baked with stb_truetype as signed-distance glyphs into
// the user-interface atlas, with the metrics the text layout needs.
//
// Glyphs are baked once at BAKE_SIZE pixels per em; a distance field keeps their edges sharp from
// small labels to the large feedback texts. Each glyph's pixels are white with the distance in
// alpha (ON_EDGE at the outline, falling off over PADDING pixels outside). All lengths below are
// in ems, y up from the baseline, so a text scales them by its font size.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/ui_atlas_image.h"

namespace cv::render {

enum class FontStyle : std::uint8_t { Regular, Bold };
inline constexpr int FONT_STYLE_COUNT = 2;

inline constexpr std::string_view DEFAULT_REGULAR_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr std::string_view DEFAULT_BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FontMetrics {
    float ascent = 0.0f;    // above the baseline, positive
    float descent = 0.0f;   // below the baseline, negative
    float line_gap = 0.0f;  // extra space between lines
    [[nodiscard]] float line_height() const { return ascent - descent + line_gap; }
};

struct Glyph {
    char32_t codepoint = 0;
    int index = 0;         // the font's glyph index, for kerning
    float advance = 0.0f;  // ems
    // The quad (distance-field padding included), relative to the pen on the baseline.
    glm::vec2 box_min{0.0f};
    glm::vec2 box_max{0.0f};
    // uv_min is the quad's top-left corner in the atlas, uv_max its bottom-right.
    glm::vec2 uv_min{0.0f};
    glm::vec2 uv_max{0.0f};
    bool visible = false;  // has pixels (false for spaces)
};

// The characters baked by default: printable ASCII, Latin-1 and the punctuation and symbols the
// game's texts may hold (dashes, quotes, bullet, ellipsis, euro, multiplication sign, arrows,
// star, check mark).
[[nodiscard]] std::span<const char32_t> default_character_set();

class FontAtlas {
public:
    static constexpr float BAKE_SIZE = 48.0f;  // pixels per em
    static constexpr int PADDING = 6;          // distance-field reach, pixels
    static constexpr std::uint8_t ON_EDGE = 128;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(FontAtlas&&) noexcept;
    FontAtlas& operator=(FontAtlas&&) noexcept;

    // Reads a TrueType file for a style; false with the reason in *error. A bold face that is
    // missing is not fatal for the atlas: glyph() then answers with the regular face.
    [[nodiscard]] bool load(FontStyle style, const std::string& path, std::string* error);
    [[nodiscard]] bool has_style(FontStyle style) const;

    // Bakes the characters of every loaded style into the image. Characters a face lacks are
    // skipped (they draw as '?'). False when the atlas has no room left.
    [[nodiscard]] bool bake(AtlasImage& image, AtlasPacker& packer, std::span<const char32_t> characters,
                            std::string* error);

    // The baked glyph, or null when the character was not baked for that style.
    [[nodiscard]] const Glyph* find(FontStyle style, char32_t c) const;
    // The glyph to draw: the character, else '?', in the style, else in the regular face.
    // Only valid after a successful bake.
    [[nodiscard]] const Glyph& glyph(FontStyle style, char32_t c) const;
    // Extra advance between two glyphs of one style, in ems (usually negative or zero).
    [[nodiscard]] float kerning(FontStyle style, const Glyph& left, const Glyph& right) const;
    [[nodiscard]] const FontMetrics& metrics(FontStyle style) const;

    // A plain coverage bitmap of one character, `pixel_height` pixels per em (for icons that
    // stamp a sign such as '$'); empty when the character is missing.
    struct Coverage {
        int width = 0;
        int height = 0;
        int x_offset = 0;  // from the pen to the left edge
        int y_offset = 0;  // from the baseline to the top edge, y down
        std::vector<std::uint8_t> pixels;
    };
    [[nodiscard]] Coverage coverage(FontStyle style, char32_t c, float pixel_height) const;

private:
    struct Face;
    [[nodiscard]] const Face* face(FontStyle style) const;
    std::array<std::unique_ptr<Face>, FONT_STYLE_COUNT> faces_;
};

}  // namespace cv::render
