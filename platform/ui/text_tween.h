#pragma once
// Counting texts: a number shown in a text element, tweened from one integer to another.
//
//   cv::ui::tween_int_text(rank_label, 40, 39, 0.45f).on_update([this] { CheckBadge(); });
//
// Each update rounds the tweened value to the nearest integer (halves to even) and writes
// prefix + value + suffix into the text, only when the integer differs from the one written last
// (the first update always writes). The returned tween's on_update runs after that write on
// every update, so it reads the text as it now stands. The easing defaults to OutSine; change it
// on the returned tween before it starts, as any other setting. The tween targets the text
// (cv::tween::kill(&text) stops it) and dies with it.
//
// Cost: the prefix, the suffix and a buffer long enough for either end value are made once here;
// the text's own buffers are grown to fit, so the updates allocate nothing.
#include <string_view>

#include "platform/tween/tween.h"

namespace cv::ui {

class Text;

// An empty handle (with an error line) when there is no engine to run tweens.
Tween tween_int_text(Text& text, int from, int to, float duration, std::string_view prefix = {},
                     std::string_view suffix = {});

}  // namespace cv::ui
