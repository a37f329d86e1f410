#include "platform/ui/text.h"

namespace cv::ui {

void Text::set_text(std::string_view text) {
    // Labels that are set every frame to the same value cost nothing.
    if (text == text_) return;
    text_.assign(text);
    markup_ = parse_markup(text_);
}

}  // namespace cv::ui
