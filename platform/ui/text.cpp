#include "platform/ui/text.h"

namespace cv::ui {

void Text::set_text(std::string_view text) {
    // Labels that are set every frame to the same value cost nothing.
    if (text == text_) return;
    text_.assign(text);
    parse_markup_into(text_, markup_);
}

void Text::reserve(std::size_t chars) {
    text_.reserve(chars);
    markup_.plain.reserve(chars);
}

}  // namespace cv::ui
