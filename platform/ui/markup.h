#pragma once
// Inline text markup: rich-text tags such as <b>, <color=#FFD200>, <size=80%>, <sprite="cash"
// index=0>, kept as written in a text and stripped for its plain view.
//
// A tag is '<', an optional '/', a known tag name (case-insensitive) or '#' (a colour), up to the
// next '>' with no '<' in between. Anything else, a lone '<' or an unknown name, is text and stays.
// <br> becomes a line break; everything between <noparse> and </noparse> is kept as written.
// Inline sprites are dropped from the plain text and listed in the order they appear.
#include <string>
#include <string_view>
#include <vector>

namespace cv::ui {

struct InlineSprite {
    std::string asset;  // <sprite="asset" ...>; empty: the default sprite set
    std::string name;   // name="..."; empty when chosen by index
    int index = -1;     // index=N or <sprite=N>; -1 when chosen by name
};

struct Markup {
    std::string plain;
    std::vector<InlineSprite> sprites;
};

[[nodiscard]] Markup parse_markup(std::string_view text);

}  // namespace cv::ui
