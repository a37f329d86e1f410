#pragma once
// TextLayout: places a text's glyphs and inline sprites in its rectangle.
//
// Units are the element's own (canvas units for a canvas text, metres for a world text), y up. The
// font size is the em: a line is FontMetrics::line_height() ems tall. Lines break at <br> and
// '\n', and, when wrapping, at the last space that keeps a line within the rectangle's width (a
// word longer than the width breaks where it must). Texts overflow the rectangle's height as they
// do in the field's engines. Alignment: the block's first ascender at the top, its middle at the
// middle, or its last descender at the bottom; each line left, centred or right.
//
// Understood tags: <b>, <i>, <color=#RGB[A]|#RRGGBB[AA]|name>, <#RRGGBB>, <alpha=#AA>,
// <size=N|N%|+N|-N|Nem>, <uppercase>/<allcaps>/<smallcaps>, <lowercase>, <sprite ...>, <br>,
// <noparse>; other known tags change nothing. An inline sprite is one em tall, sits a little below
// the baseline and keeps its drawing's aspect; it is drawn in its own colours with the text's alpha.
//
// One TextLayout is reused: once its lists have grown, laying out allocates nothing.
#include <cstdint>
#include <glm/common.hpp>  // rect.h uses glm::min and glm::max
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "platform/render/icons.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace cv::render {

class UiAtlas;

struct TextStyle {
    float font_size = 36.0f;
    glm::vec4 color{1.0f};  // straight alpha; the text's colour with the groups' alpha applied
    cv::ui::Text::Alignment alignment = cv::ui::Text::Alignment::TopLeft;
    bool wrap = true;
};

struct TextQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    // Italic slant: how far the bottom and top edges move right.
    float bottom_shift = 0.0f;
    float top_shift = 0.0f;
    glm::vec2 uv_min{0.0f};  // top-left corner in the atlas
    glm::vec2 uv_max{0.0f};
    glm::vec4 color{1.0f};
    bool glyph = true;       // a distance-field glyph; false: a sprite's colour texels
    char32_t character = 0;  // glyphs: the character shown
    int sprite = -1;         // sprites: their order in the text (0 for the first)
};

// One laid-out line: its pen span and its box from ascender to descender.
struct TextLine {
    float left = 0.0f;
    float right = 0.0f;
    float baseline = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class TextLayout {
public:
    // Inline sprites of an em, placed from the baseline.
    static constexpr float SPRITE_HEIGHT = 1.0f;
    static constexpr float SPRITE_BOTTOM = -0.12f;
    static constexpr float SPRITE_SPACING = 0.08f;  // split either side
    static constexpr float ITALIC_SLANT = 0.2f;     // x per unit of height

    explicit TextLayout(const UiAtlas& atlas);

    // Lays the text out; the lists stay valid until the next call.
    void layout(std::string_view text, const TextStyle& style, const cv::ui::Rect& rect);

    [[nodiscard]] const std::vector<TextQuad>& quads() const { return quads_; }
    [[nodiscard]] const std::vector<TextLine>& lines() const { return lines_; }

private:
    enum class ItemKind : std::uint8_t { Glyph, Sprite, Space, Break };
    struct Item {
        ItemKind kind = ItemKind::Glyph;
        const Glyph* glyph = nullptr;
        SpriteFrame sprite;
        int sprite_order = -1;
        float size = 0.0f;
        float advance = 0.0f;
        glm::vec4 color{1.0f};
        bool bold = false;
        bool italic = false;
    };
    struct LineSpan {
        std::size_t first = 0;
        std::size_t end = 0;
    };

    void read_items(std::string_view text, const TextStyle& style);
    void break_lines(float width, bool wrap);
    void place(const TextStyle& style, const cv::ui::Rect& rect);

    const UiAtlas* atlas_;
    std::vector<Item> items_;
    std::vector<LineSpan> spans_;
    std::vector<TextLine> lines_;
    std::vector<TextQuad> quads_;
};

}  // namespace cv::render
