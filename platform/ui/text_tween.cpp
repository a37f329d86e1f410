#include "platform/ui/text_tween.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>

#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"

namespace cv::ui {
namespace {

// Room for any int, sign included.
constexpr std::size_t INT_CHARS = 12;

std::size_t int_length(int value) {
    char digits[INT_CHARS];
    return static_cast<std::size_t>(std::to_chars(digits, digits + INT_CHARS, value).ptr - digits);
}

struct CountingText {
    Text* text = nullptr;  // the tween dies with it, so it outlives every write
    std::string prefix;
    std::string suffix;
    std::string line;
    int shown = 0;
    bool written = false;

    void write(int value) {
        if (written && value == shown) return;
        shown = value;
        written = true;
        char digits[INT_CHARS];
        char* end = std::to_chars(digits, digits + INT_CHARS, value).ptr;
        line.assign(prefix);
        line.append(digits, static_cast<std::size_t>(end - digits));
        line.append(suffix);
        text->set_text(line);
    }
};

}  // namespace

Tween tween_int_text(Text& text, int from, int to, float duration, std::string_view prefix,
                     std::string_view suffix) {
    TweenManager* tweens = tween::manager();
    if (!tweens) return {};
    auto counting = std::make_shared<CountingText>();
    counting->text = &text;
    counting->prefix.assign(prefix);
    counting->suffix.assign(suffix);
    // Every value between the ends is no longer than the longer end.
    const std::size_t longest = prefix.size() + std::max(int_length(from), int_length(to)) + suffix.size();
    counting->line.reserve(longest);
    text.reserve(longest);
    Tween t = tweens->value_int(from, to, duration, [counting](int v) { counting->write(v); });
    t.set_ease(Ease::OutSine).set_target(&text).set_link(text.lifetime());
    return t;
}

}  // namespace cv::ui
