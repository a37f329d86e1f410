#pragma once
// Text: a text element. The text is kept as written, inline markup and sprites included
// (markup.h); plain_text() is what a reader sees, tags stripped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/markup.h"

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

private:
    std::string text_;
    Markup markup_;
    float font_size_ = 36.0f;
    Alignment alignment_ = Alignment::TopLeft;
};

}  // namespace cv::ui
