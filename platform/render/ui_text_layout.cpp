/*
 * Turns marked-up text and a style into positioned lines and quads, with y pointing up. layout()
 * runs three passes over shared vectors: read_items() resolves tags into a flat list of measured
 * items, break_lines() cuts that list into half-open index ranges, and place() turns the ranges
 * into line boxes and quads. The order is fixed, because spans index into the items and lines run
 * parallel to spans. Items hold pointers to the atlas's glyphs, so the atlas must outlive the
 * layout.
 */
#include "platform/render/ui_text_layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/render/ui_atlas.h"
#include "platform/ui/markup.h"

namespace cv::render {

namespace {

using Alignment = cv::ui::Text::Alignment;

// Includes the bottom value, so 15 nested tags fit.
constexpr std::size_t STACK_DEPTH = 16;
// A tab is as wide as this many spaces; there are no tab stops.
constexpr int TAB_SPACES = 4;

// A small stack that keeps its bottom value: more pushes than it holds overwrite the top, more
// pops than pushes leave the bottom.
template <typename T>
struct StyleStack {
    std::array<T, STACK_DEPTH> values{};
    // Starts at 1 and stays at least 1, so top() always has a value to read.
    std::size_t depth = 1;
    void reset(T bottom) {
        values[0] = bottom;
        depth = 1;
    }
    T top() const { return values[depth - 1]; }
    void push(T v) {
        // Twenty pushes stop at depth 16; of twenty pops the first 15 reach the bottom value and
        // the other five do nothing.
        if (depth < STACK_DEPTH) ++depth;
        values[depth - 1] = v;
    }
    void pop() {
        if (depth > 1) --depth;
    }
};

// Returns -1 for anything that is not a hex digit, which callers must test before doing
// arithmetic.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA".
bool parse_hex_colour(std::string_view v, glm::vec4& out) {
    if (v.empty() || v.front() != '#') return false;
    v.remove_prefix(1);
    const bool shorthand = v.size() == 3 || v.size() == 4;
    if (!shorthand && v.size() != 6 && v.size() != 8) return false;
    // Alpha starts at 1 for the forms that carry none.
    std::array<float, 4> c{0.0f, 0.0f, 0.0f, 1.0f};
    const std::size_t channels = shorthand ? v.size() : v.size() / 2;
    for (std::size_t i = 0; i < channels; ++i) {
        int value = 0;
        if (shorthand) {
            const int d = hex_digit(v[i]);
            if (d < 0) return false;
            // Multiplying by 17 doubles the digit: A is 10, and 10 * 17 = 170, which is AA.
            value = d * 17;
        } else {
            const int hi = hex_digit(v[2 * i]);
            const int lo = hex_digit(v[2 * i + 1]);
            if (hi < 0 || lo < 0) return false;
            value = hi * 16 + lo;
        }
        c[i] = static_cast<float>(value) / 255.0f;
    }
    // Written only once every digit has parsed, so a bad value leaves out untouched.
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Tries hex first, then the names in any letter case. Only the input is lowered, so entries in
// kNames must be lower case. On failure out keeps its value.
bool parse_colour(std::string_view v, glm::vec4& out) {
    if (parse_hex_colour(v, out)) return true;
    struct Named {
        std::string_view name;
        glm::vec4 colour;
    };
    static constexpr Named kNames[] = {
        {"red", {1.0f, 0.0f, 0.0f, 1.0f}},    {"green", {0.0f, 1.0f, 0.0f, 1.0f}},
        {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},   {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
        {"black", {0.0f, 0.0f, 0.0f, 1.0f}},  {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
        {"orange", {1.0f, 0.5f, 0.0f, 1.0f}}, {"purple", {0.63f, 0.13f, 0.94f, 1.0f}},
    };
    for (const Named& n : kNames) {
        if (v.size() != n.name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < v.size() && same; ++i) {
            const char c = v[i] >= 'A' && v[i] <= 'Z' ? static_cast<char>(v[i] - 'A' + 'a') : v[i];
            same = c == n.name[i];
        }
        if (same) {
            out = n.colour;
            return true;
        }
    }
    return false;
}

bool parse_float(std::string_view v, float& out) {
    // from_chars does not accept a leading plus sign.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    const char* end = v.data() + v.size();
    const auto [p, ec] = std::from_chars(v.data(), end, out);
    // The whole view must be used up. from_chars also reads "inf" and "nan", which the last test
    // turns away before they can spoil the layout.
    return ec == std::errc{} && p == end && std::isfinite(out);
}

// <size=N> (units), N% or Nem of the text's size, +N / -N from the current size.
bool parse_size(std::string_view v, float base, float current, float& out) {
    // With base 20 and current 30, "50%" gives 10, "1.5em" gives 30, "+4" gives 34 and "40" gives
    // 40. The suffixes are tested before the sign, so "+50%" is also half of base and not a step
    // from current.
    if (v.empty()) return false;
    float n = 0.0f;
    if (v.back() == '%') {
        if (!parse_float(v.substr(0, v.size() - 1), n)) return false;
        out = base * n / 100.0f;
    } else if (v.size() > 2 && v.substr(v.size() - 2) == "em") {
        if (!parse_float(v.substr(0, v.size() - 2), n)) return false;
        out = base * n;
    } else if (v.front() == '+' || v.front() == '-') {
        if (!parse_float(v, n)) return false;
        out = current + n;
    } else {
        if (!parse_float(v, n)) return false;
        out = n;
    }
    // A step below zero, such as "-5" from 3, ends at 0.
    out = std::max(out, 0.0f);
    return true;
}

enum class Case : std::uint8_t { AsWritten, Upper, Lower };

// Covers ASCII and Latin-1, where the two cases lie 32 apart: E9 becomes C9. The division sign F7
// and the multiplication sign D7 sit inside those ranges but are not letters. Other characters
// come back unchanged.
char32_t apply_case(char32_t c, Case mode) {
    if (mode == Case::Upper) {
        if (c >= U'a' && c <= U'z') return c - 32;
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    } else if (mode == Case::Lower) {
        if (c >= U'A' && c <= U'Z') return c + 32;
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    }
    return c;
}

}  // namespace

TextLayout::TextLayout(const UiAtlas& atlas) : atlas_(&atlas) {}

void TextLayout::layout(std::string_view text, const TextStyle& style, const cv::ui::Rect& rect) {
    items_.clear();
    spans_.clear();
    lines_.clear();
    quads_.clear();
    // Comes after the clears, so refused input leaves no lines or quads from the call before. The
    // negated comparison also catches NaN.
    if (!(style.font_size > 0.0f) || !std::isfinite(style.font_size) || text.empty()) return;
    read_items(text, style);
    break_lines(rect.width(), style.wrap);
    place(style, rect);
}

void TextLayout::read_items(std::string_view text, const TextStyle& style) {
    const FontAtlas& font = atlas_->font();
    const IconSet& icons = atlas_->icons();
    StyleStack<glm::vec4> colours;
    // The stack starts opaque because current_colour() multiplies the style's alpha in. A coloured
    // stretch thus fades with the whole text: a tag alpha of 0.5 under a style alpha of 0.5 gives
    // 0.25.
    colours.reset({style.color.r, style.color.g, style.color.b, 1.0f});
    StyleStack<float> sizes;
    sizes.reset(style.font_size);
    float alpha = 1.0f;
    // Bold and italic are counters, so closing an inner tag keeps the style while an outer one is
    // open.
    int bold = 0;
    int italic = 0;
    Case case_mode = Case::AsWritten;
    int sprites = 0;

    const auto current_colour = [&] {
        glm::vec4 c = colours.top();
        c.a *= alpha * style.color.a;
        return c;
    };

    const auto add_character = [&](char32_t c) {
        // Dropped so that a CR LF pair makes a single break.
        if (c == U'\r') return;
        Item item;
        // A break gets a size as well; place() uses it for the height of an empty line.
        item.size = sizes.top();
        item.color = current_colour();
        item.bold = bold > 0;
        item.italic = italic > 0;
        const FontStyle face = item.bold ? FontStyle::Bold : FontStyle::Regular;
        if (c == U'\n') {
            item.kind = ItemKind::Break;
        } else if (c == U' ' || c == U'\t' || c == 0xA0) {
            item.kind = ItemKind::Space;
            item.glyph = &font.glyph(face, U' ');
            // Glyph advances are stored for size 1 and scaled here.
            item.advance = item.glyph->advance * item.size * (c == U'\t' ? TAB_SPACES : 1);
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            return;  // other control characters show nothing
        } else {
            // Must precede the glyph lookup, so that shape, advance and kerning belong to the
            // letter shown.
            c = apply_case(c, case_mode);
            item.kind = ItemKind::Glyph;
            item.glyph = &font.glyph(face, c);
            item.advance = item.glyph->advance * item.size;
            // Kerning with the glyph before, when it is of the same face and size.
            if (!items_.empty()) {
                // Kerning goes into the previous advance, since that is what moves the pen to this
                // glyph: an advance of 10 with kerning -0.05 at size 20 becomes 9. A space, sprite
                // or break in between prevents it.
                Item& prev = items_.back();
                if (prev.kind == ItemKind::Glyph && prev.bold == item.bold && prev.size == item.size) {
                    prev.advance += font.kerning(face, *prev.glyph, *item.glyph) * item.size;
                }
            }
        }
        items_.push_back(item);
    };

    const auto apply_tag = [&](const cv::ui::MarkupToken& tag) {
        using cv::ui::MarkupTag;
        switch (tag.tag) {
            case MarkupTag::HexColor: {
                glm::vec4 c;
                // Pushes even when the value is bad, repeating the current colour, so that the
                // closing tag removes this entry and not an outer one.
                colours.push(parse_hex_colour(tag.value, c) ? c : colours.top());
                break;
            }
            case MarkupTag::Color: {
                glm::vec4 c;
                if (tag.closing) {
                    colours.pop();
                } else {
                    colours.push(parse_colour(tag.value, c) ? c : colours.top());
                }
                break;
            }
            case MarkupTag::Alpha:
                // <alpha=#80>: one hex byte.
                if (tag.closing) {
                    // Alpha is a single value, not a stack: closing returns to 1, whatever was set
                    // before.
                    alpha = 1.0f;
                } else if (tag.value.size() == 3 && tag.value[0] == '#') {
                    const int hi = hex_digit(tag.value[1]);
                    const int lo = hex_digit(tag.value[2]);
                    if (hi >= 0 && lo >= 0) alpha = static_cast<float>(hi * 16 + lo) / 255.0f;
                }
                break;
            case MarkupTag::Size: {
                float s = 0.0f;
                if (tag.closing) {
                    sizes.pop();
                } else {
                    // As with colours, a bad value repeats the current size to keep pushes and
                    // pops paired.
                    sizes.push(parse_size(tag.value, style.font_size, sizes.top(), s) ? s : sizes.top());
                }
                break;
            }
            case MarkupTag::Bold:
                // The floor at 0 keeps a stray closing tag from cancelling a later opening one.
                bold = tag.closing ? std::max(0, bold - 1) : bold + 1;
                break;
            case MarkupTag::Italic:
                italic = tag.closing ? std::max(0, italic - 1) : italic + 1;
                break;
            case MarkupTag::Uppercase:
            case MarkupTag::AllCaps:
            case MarkupTag::SmallCaps:
                // One mode serves all the case tags, so closing any of them returns to the text as
                // written.
                case_mode = tag.closing ? Case::AsWritten : Case::Upper;
                break;
            case MarkupTag::Lowercase:
                case_mode = tag.closing ? Case::AsWritten : Case::Lower;
                break;
            default:
                break;  // known tags that change nothing here
        }
    };

    cv::ui::MarkupReader reader(text);
    cv::ui::MarkupToken token;
    while (reader.next(token)) {
        switch (token.kind) {
            case cv::ui::MarkupToken::Kind::Text:
                // The loop has no step of its own; it relies on read_utf8() to advance at.
                for (std::size_t at = 0; at < token.text.size();)
                    add_character(cv::ui::read_utf8(token.text, at));
                break;
            case cv::ui::MarkupToken::Kind::LineBreak: {
                Item item;
                item.kind = ItemKind::Break;
                item.size = sizes.top();
                items_.push_back(item);
                break;
            }
            case cv::ui::MarkupToken::Kind::Sprite: {
                Item item;
                item.kind = ItemKind::Sprite;
                item.sprite = icons.inline_sprite(token.sprite.asset, token.sprite.name, token.sprite.index);
                // Counts sprites in reading order, including those that place() later skips as
                // transparent.
                item.sprite_order = sprites++;
                item.size = sizes.top();
                // The spacing is part of the advance; place() puts half of it in front of the
                // sprite.
                item.advance = item.size * (SPRITE_HEIGHT * item.sprite.aspect() + SPRITE_SPACING);
                // Sprites keep their own colours; the text lends them its alpha.
                item.color = {1.0f, 1.0f, 1.0f, current_colour().a};
                items_.push_back(item);
                break;
            }
            case cv::ui::MarkupToken::Kind::Tag:
                apply_tag(token);
                break;
        }
    }
}

void TextLayout::break_lines(float width, bool wrap) {
    // Wrapping needs a width; a tiny epsilon keeps a line that fits exactly on one line.
    const bool wrapping = wrap && width > 0.0f;
    const float limit = width + 1e-3f;
    std::size_t start = 0;
    // The largest index stands for no space seen on this line.
    std::size_t last_space = static_cast<std::size_t>(-1);
    float x = 0.0f;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.kind == ItemKind::Break) {
            // The break belongs to no span, but it sits at the span's end index, where place()
            // looks it up.
            spans_.push_back({start, i});
            start = i + 1;
            x = 0.0f;
            last_space = static_cast<std::size_t>(-1);
            continue;
        }
        // A space does not trigger a wrap itself, so spaces may hang over the edge.
        if (item.kind == ItemKind::Space) {
            last_space = i;
            x += item.advance;
            continue;
        }
        // The test i > start gives an item wider than the rectangle a line of its own instead of
        // an empty line before it. With width 50 and items of 10, "abc defg" overflows at e: the
        // span is 0 to 3, the next line starts at d, and x is 10 before e is added.
        if (wrapping && i > start && x + item.advance > limit) {
            if (last_space != static_cast<std::size_t>(-1) && last_space >= start) {
                // Break at the last space; the space itself is dropped.
                spans_.push_back({start, last_space});
                start = last_space + 1;
                x = 0.0f;
                // Measures again what moves down to the new line, which is the part between the
                // space and item i.
                for (std::size_t k = start; k < i; ++k) x += items_[k].advance;
            } else {
                // With no space to break at, the word is split before this item.
                spans_.push_back({start, i});
                start = i;
                x = 0.0f;
            }
            last_space = static_cast<std::size_t>(-1);
        }
        x += item.advance;
    }
    // Added even when empty, so a text ending in a break gets a last blank line, and a text of
    // nothing but tags still has one line.
    spans_.push_back({start, items_.size()});
}

void TextLayout::place(const TextStyle& style, const cv::ui::Rect& rect) {
    const FontAtlas& font = atlas_->font();
    // Regular metrics serve every line, so bold text does not change the line spacing.
    const FontMetrics& m = font.metrics(FontStyle::Regular);

    // Line boxes, top line at baseline 0 for now.
    float baseline = 0.0f;
    for (std::size_t l = 0; l < spans_.size(); ++l) {
        const LineSpan& span = spans_[l];
        float size = 0.0f;
        float width = 0.0f;
        float trailing = 0.0f;  // spaces at the end do not count for alignment
        for (std::size_t i = span.first; i < span.end; ++i) {
            const Item& item = items_[i];
            // The largest item sets the height of its line.
            size = std::max(size, item.size);
            width += item.advance;
            trailing = item.kind == ItemKind::Space ? trailing + item.advance : 0.0f;
        }
        // An empty line takes the size of the item that ended it, normally its break; the last
        // line has none and uses the style's size.
        if (size <= 0.0f) size = span.end < items_.size() ? items_[span.end].size : style.font_size;
        if (size <= 0.0f) size = style.font_size;
        if (l == 0) {
            // Puts the top of the first line at 0. Each later line steps down by its own height,
            // not by that of the line above.
            baseline = -m.ascent * size;
        } else {
            baseline -= m.line_height() * size;
        }
        TextLine line;
        line.left = 0.0f;
        line.right = width - trailing;
        line.baseline = baseline;
        line.top = baseline + m.ascent * size;
        line.bottom = baseline + m.descent * size;
        lines_.push_back(line);
    }
    if (lines_.empty()) return;

    const float block_top = lines_.front().top;
    const float block_bottom = lines_.back().bottom;
    float dy = 0.0f;
    // For a rectangle from y 0 to 100 and a block from 0 down to -40, dy is 100 for top, 70 for
    // centre and 40 for bottom. A block that is too tall overflows downwards, on both sides, or
    // upwards respectively.
    switch (style.alignment) {
        case Alignment::TopLeft:
        case Alignment::Top:
        case Alignment::TopRight:
            dy = rect.max.y - block_top;
            break;
        case Alignment::Left:
        case Alignment::Center:
        case Alignment::Right:
            dy = rect.center().y - (block_top + block_bottom) * 0.5f;
            break;
        case Alignment::BottomLeft:
        case Alignment::Bottom:
        case Alignment::BottomRight:
            dy = rect.min.y - block_bottom;
            break;
    }
    int column = 0;  // 0 left, 1 centre, 2 right
    switch (style.alignment) {
        case Alignment::Top:
        case Alignment::Center:
        case Alignment::Bottom:
            column = 1;
            break;
        case Alignment::TopRight:
        case Alignment::Right:
        case Alignment::BottomRight:
            column = 2;
            break;
        default:
            column = 0;
            break;
    }

    for (std::size_t l = 0; l < lines_.size(); ++l) {
        TextLine& line = lines_[l];
        // Trailing spaces are already left out, so centred and right-aligned lines line up by
        // their visible end.
        const float width = line.right - line.left;
        float x = rect.min.x;
        if (column == 1) x = rect.center().x - width * 0.5f;
        if (column == 2) x = rect.max.x - width;
        line.left = x;
        line.right = x + width;
        line.baseline += dy;
        line.top += dy;
        line.bottom += dy;

        float pen = x;
        const LineSpan& span = spans_[l];
        for (std::size_t i = span.first; i < span.end; ++i) {
            const Item& item = items_[i];
            // Invisible or fully transparent glyphs make no quad but still move the pen below, so
            // the text around them keeps its place.
            if (item.kind == ItemKind::Glyph && item.glyph->visible && item.color.a > 0.0f) {
                TextQuad q;
                q.min = {pen + item.glyph->box_min.x * item.size,
                         line.baseline + item.glyph->box_min.y * item.size};
                q.max = {pen + item.glyph->box_max.x * item.size,
                         line.baseline + item.glyph->box_max.y * item.size};
                if (item.italic) {
                    // The shift grows with the distance from the baseline: an edge on the baseline
                    // stays put, one below it moves the opposite way. The advance is unaffected,
                    // so italic text takes the same width.
                    q.bottom_shift = ITALIC_SLANT * (q.min.y - line.baseline);
                    q.top_shift = ITALIC_SLANT * (q.max.y - line.baseline);
                }
                q.uv_min = item.glyph->uv_min;
                q.uv_max = item.glyph->uv_max;
                q.color = item.color;
                q.glyph = true;
                q.character = item.glyph->codepoint;
                quads_.push_back(q);
            } else if (item.kind == ItemKind::Sprite && item.color.a > 0.0f) {
                const float h = SPRITE_HEIGHT * item.size;
                TextQuad q;
                // Half the spacing goes before the sprite; the other half remains after it because
                // the advance holds the full amount.
                q.min = {pen + 0.5f * SPRITE_SPACING * item.size, line.baseline + SPRITE_BOTTOM * item.size};
                q.max = {q.min.x + h * item.sprite.aspect(), q.min.y + h};
                q.uv_min = item.sprite.uv_min;
                q.uv_max = item.sprite.uv_max;
                // The item colour is white with the text's alpha, so this is the sprite's tint
                // faded along with the text.
                q.color = item.color * item.sprite.tint;
                q.glyph = false;
                q.sprite = item.sprite_order;
                quads_.push_back(q);
            }
            // Includes the kerning towards the next glyph.
            pen += item.advance;
        }
    }
}

}  // namespace cv::render
