/*
 * Splits marked-up text into tokens, builds its plain view and decodes UTF-8. The reader tries a
 * '<' with read_tag, which either yields a token and the offset after its '>' or declares the '<'
 * plain text. A text run ends only where a tag has been parsed, so the reader keeps that tag and
 * hands it out on the next call. Noparse spans are resolved inside the reader and come out as
 * text. parse_markup_into drives the reader to the end, collecting text and sprites and dropping
 * other tags.
 */
#include "platform/ui/markup.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace cv::ui {
namespace {

// Cannot clash with a real result: the offset after a tag is at most the text's size.
constexpr std::size_t kNotATag = std::string_view::npos;
constexpr std::string_view kNoParseEnd = "</noparse>";

// Tag names the text renderer understands, in MarkupTag's order; other names in angle brackets are
// plain text.
// clang-format off
constexpr std::string_view kTagNames[] = {
    "align", "allcaps", "alpha", "b", "br", "color", "cspace", "font", "font-weight", "gradient", "i",
    "indent", "line-height", "line-indent", "link", "lowercase", "margin", "margin-left", "margin-right",
    "mark", "material", "mspace", "nobr", "noparse", "page", "pos", "rotate", "s", "size", "smallcaps",
    "space", "sprite", "strikethrough", "style", "sub", "sup", "u", "uppercase", "voffset", "width"};
// clang-format on
static_assert(std::size(kTagNames) == static_cast<std::size_t>(MarkupTag::HexColor),
              "kTagNames must list every MarkupTag but HexColor, in order");

// Only ASCII letters change, whatever the locale, so the bytes of a multi-byte UTF-8 character
// pass through as they are.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `a` in any case equals `lower_b`.
bool iequals(std::string_view a, std::string_view lower_b) {
    // Keeps lower_b[i] in range and stops a name from matching a longer one that it begins, such
    // as b and br.
    if (a.size() != lower_b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower_b[i]) return false;
    }
    return true;
}

// The position in kTagNames is the enum value: "B" matches entry 3, which is MarkupTag::Bold.
// `out` is left alone when no name matches.
bool find_tag(std::string_view name, MarkupTag& out) {
    for (std::size_t k = 0; k < std::size(kTagNames); ++k) {
        if (iequals(name, kTagNames[k])) {
            out = static_cast<MarkupTag>(k);
            return true;
        }
    }
    return false;
}

std::string_view trim_quotes(std::string_view v) {
    // The size check keeps a lone quote character from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// The whole of `v` must be a number: "12px" is refused, though `out` then already holds 12. Empty
// or overflowing input is refused with `out` unchanged.
bool parse_int(std::string_view v, int& out) {
    const char* end = v.data() + v.size();
    const auto [p, ec] = std::from_chars(v.data(), end, out);
    return ec == std::errc{} && p == end;
}

// The body of a sprite tag after "sprite": `="asset" index=0`, `=3`, ` name="x"`.
MarkupSprite parse_sprite(std::string_view body) {
    MarkupSprite sprite;
    std::size_t i = 0;
    // Takes the value at `i` and leaves `i` just past it. A quoted value may hold spaces; one with
    // no closing quote runs to the end of the body.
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
            sprite.asset = v;
        }
    }
    // Each full round moves `i` past an '=', so the loop ends on malformed input too. For `
    // index=2 name="x"` the first round reads index and 2, the second name and x.
    while (i < body.size()) {
        while (i < body.size() && body[i] == ' ') ++i;
        const std::size_t eq = body.find('=', i);
        if (eq == std::string_view::npos) break;
        const std::string_view key = body.substr(i, eq - i);
        i = eq + 1;
        const std::string_view v = read_value();
        // A scratch number, because a refused value such as "12px" still writes to it and
        // sprite.index must not change.
        int n = 0;
        if (iequals(key, "index") && parse_int(v, n)) sprite.index = n;
        if (iequals(key, "name")) sprite.name = v;
    }
    return sprite;
}

// The value of an opening tag after '=': quoted up to its closing quote (or the tag's end when
// there is none), else up to the first space.
std::string_view tag_value(std::string_view after_name) {
    if (after_name.empty() || after_name.front() != '=') return {};
    std::string_view v = after_name.substr(1);
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) {
        const std::size_t q = v.find(v.front(), 1);
        return q == std::string_view::npos ? v.substr(1) : v.substr(1, q - 1);
    }
    // Without a space, find gives npos and substr keeps everything, so "80%" stays whole.
    return v.substr(0, v.find(' '));
}

// Reads the tag whose '<' is at `at`: fills `out` and returns where the text goes on after its
// '>', or kNotATag when the '<' is text.
std::size_t read_tag(std::string_view text, std::size_t at, MarkupToken& out) {
    const std::size_t close = text.find('>', at + 1);
    const std::size_t next_open = text.find('<', at + 1);
    // In "a <b <i>" the first '<' meets another '<' before any '>', so it stays text and <i> is
    // still found. With no further '<', next_open is npos, which is never below close.
    if (close == std::string_view::npos || next_open < close) return kNotATag;
    std::string_view inner = text.substr(at + 1, close - at - 1);
    const bool closing = !inner.empty() && inner.front() == '/';
    if (closing) inner.remove_prefix(1);
    std::size_t name_end = 0;
    while (name_end < inner.size() && inner[name_end] != '=' && inner[name_end] != ' ') ++name_end;
    const std::string_view name = inner.substr(0, name_end);

    out = MarkupToken{};
    out.kind = MarkupToken::Kind::Tag;
    out.closing = closing;
    // Tested before the name table, which has no entry for colours. The characters after '#' are
    // not checked here; <#FFD200> gives the value "#FFD200".
    if (!closing && !name.empty() && name.front() == '#') {
        out.tag = MarkupTag::HexColor;
        out.value = name;
        return close + 1;
    }
    if (!find_tag(name, out.tag)) return kNotATag;
    // Closing tags stop here, so </br> and </sprite> stay ordinary Tag tokens with an empty value.
    if (closing) return close + 1;
    if (out.tag == MarkupTag::LineBreak) {
        out.kind = MarkupToken::Kind::LineBreak;
    } else if (out.tag == MarkupTag::Sprite) {
        out.kind = MarkupToken::Kind::Sprite;
        out.sprite = parse_sprite(inner.substr(name_end));
    } else {
        out.value = tag_value(inner.substr(name_end));
    }
    return close + 1;
}

// Where the closing noparse tag (any case) starts at or after `from`; npos when there is none.
std::size_t find_noparse_end(std::string_view text, std::size_t from) {
    // Near the end of the text substr returns a shorter piece, which the length check in iequals
    // rejects.
    for (std::size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (iequals(text.substr(at, kNoParseEnd.size()), kNoParseEnd)) return at;
    }
    return std::string_view::npos;
}

}  // namespace

std::string_view tag_name(MarkupTag tag) {
    const auto k = static_cast<std::size_t>(tag);
    // HexColor's value equals the table size, so it takes the fallback.
    return k < std::size(kTagNames) ? kTagNames[k] : std::string_view("#");
}

bool MarkupReader::next(MarkupToken& out) {
    // A loop, not recursion: a text of many empty <noparse></noparse> pairs reports nothing for
    // them and must not run deep.
    while (at_ < text_.size()) {
        MarkupToken token;
        std::size_t end = kNotATag;
        // This tag was parsed while looking for the end of the last run; at_ still stands on its
        // '<' until `end` is applied below.
        if (has_pending_) {
            token = pending_;
            end = pending_end_;
            has_pending_ = false;
        } else if (text_[at_] == '<') {
            end = read_tag(text_, at_, token);
        }
        if (end == kNotATag) {
            // Text up to the next tag, which is kept for the next call.
            std::size_t stop = at_ + 1;
            // The character at at_ is already known to be text, so the search starts one past it.
            // In "x < y<b>" the lone '<' is refused and the run becomes "x < y".
            while ((stop = text_.find('<', stop)) != std::string_view::npos) {
                pending_end_ = read_tag(text_, stop, pending_);
                if (pending_end_ != kNotATag) {
                    has_pending_ = true;
                    break;
                }
                ++stop;
            }
            if (stop == std::string_view::npos) stop = text_.size();
            out = MarkupToken{};
            out.text = text_.substr(at_, stop - at_);
            at_ = stop;
            return true;
        }
        at_ = end;
        if (token.kind == MarkupToken::Kind::Tag && token.tag == MarkupTag::NoParse) {
            if (token.closing) continue;  // a stray closing tag does nothing
            // Never closed: the rest of the text is kept as written.
            const std::size_t start = at_;
            // npos is the largest size_t, so min turns a missing end tag into the end of the text.
            const std::size_t stop = std::min(find_noparse_end(text_, start), text_.size());
            at_ = stop == text_.size() ? stop : stop + kNoParseEnd.size();
            // An empty span is skipped because a Text token must never be empty.
            if (stop == start) continue;
            out = MarkupToken{};
            out.text = text_.substr(start, stop - start);
            return true;
        }
        out = token;
        return true;
    }
    return false;
}

char32_t read_utf8(std::string_view text, std::size_t& at) {
    if (at >= text.size()) return 0;
    // char may be signed; without the cast, bytes from 0x80 up could be negative and pass for
    // ASCII.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(at);
    if (b0 < 0x80) {
        ++at;
        return b0;
    }
    std::size_t extra = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        // A continuation byte, or one from 0xF8 up, cannot start a character.
        ++at;
        return U'\uFFFD';
    }
    if (at + extra >= text.size()) {
        ++at;  // cut off by the end of the text
        return U'\uFFFD';
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const unsigned char b = byte(at + k);
        if ((b & 0xC0) != 0x80) {
            // Skips only the first byte, so the one that broke the sequence is read afresh: C3 41
            // gives U+FFFD and then 'A'.
            ++at;
            return U'\uFFFD';
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        c = (c << 6) | (b & 0x3F);
    }
    at += extra + 1;
    // Overlong forms, surrogates and values past Unicode are not characters.
    const bool overlong =
        (extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    return overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? U'\uFFFD' : c;
}

Markup parse_markup(std::string_view text) {
    Markup out;
    parse_markup_into(text, out);
    return out;
}

// `text` must not view into `out`, whose strings are overwritten as the parse runs.
void parse_markup_into(std::string_view text, Markup& out) {
    out.plain.clear();
    // The plain view is never longer than the input, so the appends below need no further growth.
    out.plain.reserve(text.size());
    std::size_t sprites = 0;
    MarkupReader reader(text);
    MarkupToken token;
    while (reader.next(token)) {
        switch (token.kind) {
            case MarkupToken::Kind::Text:
                out.plain.append(token.text);
                break;
            case MarkupToken::Kind::LineBreak:
                out.plain.push_back('\n');
                break;
            case MarkupToken::Kind::Sprite: {
                // Entries left from an earlier parse are overwritten in place, which lets their
                // strings reuse their buffers.
                if (sprites == out.sprites.size()) out.sprites.emplace_back();
                InlineSprite& s = out.sprites[sprites++];
                s.asset.assign(token.sprite.asset);
                s.name.assign(token.sprite.name);
                s.index = token.sprite.index;
                break;
            }
            case MarkupToken::Kind::Tag:
                break;
        }
    }
    // Drops the entries left over when the earlier text had more sprites.
    out.sprites.resize(sprites);
}

}  // namespace cv::ui
