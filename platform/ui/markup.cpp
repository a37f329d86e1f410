#include "platform/ui/markup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

namespace cv::ui {
namespace {

// Tag names the text renderer understands; other names in angle brackets are plain text.
// clang-format off
constexpr std::string_view kTagNames[] = {
    "align", "allcaps", "alpha", "b", "br", "color", "cspace", "font", "font-weight", "gradient", "i",
    "indent", "line-height", "line-indent", "link", "lowercase", "margin", "margin-left", "margin-right",
    "mark", "material", "mspace", "nobr", "noparse", "page", "pos", "rotate", "s", "size", "smallcaps",
    "space", "sprite", "strikethrough", "style", "sub", "sup", "u", "uppercase", "voffset", "width"};
// clang-format on

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool known(std::string_view name) {
    return std::find(std::begin(kTagNames), std::end(kTagNames), name) != std::end(kTagNames);
}

std::string_view trim_quotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

bool parse_int(std::string_view v, int& out) {
    const char* end = v.data() + v.size();
    const auto [p, ec] = std::from_chars(v.data(), end, out);
    return ec == std::errc{} && p == end;
}

// The body of a sprite tag after "sprite": `="asset" index=0`, `=3`, ` name="x"`.
InlineSprite parse_sprite(std::string_view body) {
    InlineSprite sprite;
    std::size_t i = 0;
    auto skip_spaces = [&] {
        while (i < body.size() && body[i] == ' ') ++i;
    };
    auto read_value = [&]() -> std::string_view {
        const std::size_t start = i;
        if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
            const char q = body[i];
            const std::size_t close = body.find(q, i + 1);
            i = close == std::string_view::npos ? body.size() : close + 1;
        } else {
            while (i < body.size() && body[i] != ' ') ++i;
        }
        return trim_quotes(body.substr(start, i - start));
    };
    if (i < body.size() && body[i] == '=') {
        ++i;
        const std::string_view v = read_value();
        int n = 0;
        if (parse_int(v, n)) {
            sprite.index = n;
        } else {
            sprite.asset = std::string(v);
        }
    }
    while (i < body.size()) {
        skip_spaces();
        const std::size_t eq = body.find('=', i);
        if (eq == std::string_view::npos) break;
        const std::string key = lower(body.substr(i, eq - i));
        i = eq + 1;
        const std::string_view v = read_value();
        int n = 0;
        if (key == "index" && parse_int(v, n)) sprite.index = n;
        if (key == "name") sprite.name = std::string(v);
    }
    return sprite;
}

}  // namespace

Markup parse_markup(std::string_view text) {
    Markup out;
    out.plain.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '<') {
            out.plain.push_back(c);
            ++i;
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        const std::size_t next_open = text.find('<', i + 1);
        if (close == std::string_view::npos || next_open < close) {
            out.plain.push_back(c);
            ++i;
            continue;
        }
        std::string_view inner = text.substr(i + 1, close - i - 1);
        const bool closing = !inner.empty() && inner.front() == '/';
        if (closing) inner.remove_prefix(1);
        std::size_t name_end = 0;
        while (name_end < inner.size() && inner[name_end] != '=' && inner[name_end] != ' ') ++name_end;
        const std::string name = lower(inner.substr(0, name_end));
        const bool colour = !closing && !name.empty() && name.front() == '#';
        if (!colour && !known(name)) {
            out.plain.push_back(c);
            ++i;
            continue;
        }
        i = close + 1;
        if (closing) continue;
        if (name == "br") {
            out.plain.push_back('\n');
        } else if (name == "sprite") {
            out.sprites.push_back(parse_sprite(inner.substr(name_end)));
        } else if (name == "noparse") {
            constexpr std::string_view kEnd = "</noparse>";
            std::size_t end = i;
            while (end < text.size()) {
                end = text.find('<', end);
                if (end == std::string_view::npos) break;
                if (lower(text.substr(end, kEnd.size())) == kEnd) break;
                ++end;
            }
            if (end == std::string_view::npos || end >= text.size()) {
                out.plain.append(text.substr(i));
                break;
            }
            out.plain.append(text.substr(i, end - i));
            i = end + kEnd.size();
        }
    }
    return out;
}

}  // namespace cv::ui
