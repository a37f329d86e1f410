#pragma once
// Text: a text element. The text is kept as written, inline markup and sprites included
// (markup.h); plain_text() is what a reader sees, tags stripped.
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/markup.h"
#include "platform/ui/rect.h"

namespace cv::ui {

class Text : public Graphic {
public:
    enum class Alignment : std::uint8_t {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight,
    };

    const std::string& text() const { return text_; }
    // Setting the same text again costs nothing; a new one reuses the element's buffers, so a
    // label that changes every frame allocates only while its texts grow longer than before.
    void set_text(std::string_view text);
    // Grows the buffers for texts of up to `chars` bytes ahead of time.
    void reserve(std::size_t chars);
    // The text without its tags; sprites dropped, <br> as a line break.
    const std::string& plain_text() const { return markup_.plain; }
    const std::vector<InlineSprite>& inline_sprites() const { return markup_.sprites; }

    float font_size() const { return font_size_; }
    void set_font_size(float size) { font_size_ = size; }
    Alignment alignment() const { return alignment_; }
    void set_alignment(Alignment alignment) { alignment_ = alignment; }

    // A dark rim around the glyphs so a text reads over any background; `width` in ems, kept
    // within what the glyphs' distance field reaches (about a tenth of an em). 0: none.
    glm::vec4 outline_color() const { return outline_color_; }
    float outline_width() const { return outline_width_; }
    void set_outline(glm::vec4 color, float width) {
        outline_color_ = color;
        outline_width_ = width;
    }

    // World texts only. A placed world text keeps its object in the world (it shows while that
    // point is in front of the main camera, and grows with the object's scale) but is drawn in a
    // box of the screen instead of at its projected point, shrunk to fit the box when it is larger,
    // and among the canvases by `sort_order`. Whoever places it keeps the box where it should be
    // (clear of what the player watches).
    struct ScreenPlacement {
        Rect box;               // fractions of the screen, origin top-left, y down
        glm::vec2 align{0.5f};  // where a smaller text sits in the box: 0 left / top, 1 right / bottom
        float em = 0.05f;       // one em at object scale 1, as a fraction of sqrt(width x height)
        int sort_order = 0;
    };
    const std::optional<ScreenPlacement>& screen_placement() const { return placement_; }
    void set_screen_placement(const std::optional<ScreenPlacement>& placement) { placement_ = placement; }

private:
    std::string text_;
    Markup markup_;
    float font_size_ = 36.0f;
    Alignment alignment_ = Alignment::TopLeft;
    glm::vec4 outline_color_{0.0f, 0.0f, 0.0f, 1.0f};
    float outline_width_ = 0.0f;
    std::optional<ScreenPlacement> placement_;
};

}  // namespace cv::ui
