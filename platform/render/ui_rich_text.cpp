/*
 * Cuts marked-up text into characters, line breaks, sprites and tags, one per call of next(). At a
 * '<' it first tries read_tag(), which leaves the position alone when it refuses, so the same '<'
 * can then be read as a plain character. An opening noparse tag switches the reader to a literal
 * run, which ends by jumping behind the closing tag. Token values and sprite names are views into
 * the source text, which must outlive them; tag names are copied in lower case into the token
 * itself.
 */
#include "platform/render/ui_rich_text.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace cv::render {

namespace {

// The tag names platform/ui/markup.cpp knows; both lists must stay the same (a test compares the
// characters read here with the text's plain view).
// clang-format off
constexpr std::string_view kTagNames[] = {
    "align", "allcaps", "alpha", "b", "br", "color", "cspace", "font", "font-weight", "gradient", "i",
    "indent", "line-height", "line-indent", "link", "lowercase", "margin", "margin-left", "margin-right",
    "mark", "material", "mspace", "nobr", "noparse", "page", "pos", "rotate", "s", "size", "smallcaps",
    "space", "sprite", "strikethrough", "style", "sub", "sup", "u", "uppercase", "voffset", "width"};
// clang-format on

char lower(char c) {
    // Changes ASCII letters alone, whatever the locale, so UTF-8 bytes pass through intact.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view trim_quotes(std::string_view v) {
    // Strips one matching pair. The size check stops a lone quote from counting as both its ends;
    // an unmatched quote stays in the value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// The whole view must be a number: an empty view, "12px" and "+3" fail. A failed call may still
// have written out ("12px" leaves 12), so callers use it only on true.
bool parse_int(std::string_view v, int& out) {
    const char* end = v.data() + v.size();
    const auto [p, ec] = std::from_chars(v.data(), end, out);
    return ec == std::errc{} && p == end;
}

// The body of a sprite tag after "sprite", read as markup.cpp reads it.
void parse_sprite(std::string_view body, RichToken& out) {
    std::size_t i = 0;
    // Reads the value at i and leaves i behind it. A quoted value may contain spaces; without a
    // closing quote it takes the rest of the body and keeps its opening quote.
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
    // The value directly after the tag name is an index if it parses as a number, otherwise an
    // asset name.
    if (i < body.size() && body[i] == '=') {
        ++i;
        const std::string_view v = read_value();
        int n = 0;
        if (parse_int(v, n)) {
            out.sprite_index = n;
        } else {
            out.sprite_asset = v;
        }
    }
    // Reads key=value pairs. For name="star" index=2 the first pass sets sprite_name to star and
    // the second sets sprite_index to 2. Every full pass moves i past an '=', so the loop ends.
    while (i < body.size()) {
        while (i < body.size() && body[i] == ' ') ++i;
        const std::size_t eq = body.find('=', i);
        if (eq == std::string_view::npos) break;
        // The key is everything up to the '=', so a space before the '=' makes it match neither
        // name.
        const std::string_view key = body.substr(i, eq - i);
        i = eq + 1;
        const std::string_view v = read_value();
        int n = 0;
        if (iequals(key, "index") && parse_int(v, n)) out.sprite_index = n;
        if (iequals(key, "name")) out.sprite_name = v;
    }
}

// Case-insensitive search for the closing noparse tag from `from`.
std::size_t find_noparse_end(std::string_view text, std::size_t from) {
    constexpr std::string_view kEnd = "</noparse>";
    for (std::size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1)) {
        // Near the end of the text substr() comes out shorter, and iequals() rejects it by length.
        if (iequals(text.substr(at, kEnd.size()), kEnd)) return at;
    }
    return std::string_view::npos;
}

}  // namespace

// Compares exactly, so the name must already be in lower case, as read_tag() makes it.
bool is_known_tag(std::string_view name) {
    return std::find(std::begin(kTagNames), std::end(kTagNames), name) != std::end(kTagNames);
}

bool RichTextReader::next(RichToken& out) {
    out = RichToken{};
    if (in_noparse_) {
        // An empty literal run fails this test at once and reading goes on behind the closing tag.
        if (i_ < literal_end_) return read_character(out);
        in_noparse_ = false;
        i_ = resume_at_;
    }
    while (i_ < text_.size()) {
        // The loop comes round again just after a stray closing noparse tag; this clears what that
        // tag left in out.
        out = RichToken{};
        if (text_[i_] == '<' && read_tag(out)) {
            if (out.kind == RichToken::Kind::Tag && out.name() == "noparse") {
                if (out.closing) continue;  // a stray closing tag does nothing
                const std::size_t end = find_noparse_end(text_, i_);
                in_noparse_ = true;
                literal_end_ = end == std::string_view::npos ? text_.size() : end;
                // 10 is the length of the closing tag. With a three-character literal run at the
                // start of a text, the opening tag ends at 9, the run at 12, and reading resumes
                // at 22. An unclosed run lasts to the end of the text.
                resume_at_ = end == std::string_view::npos ? text_.size() : end + 10;
                return next(out);
            }
            return true;
        }
        return read_character(out);
    }
    return false;
}

// Needs i_ inside the text. It always returns true and moves on by at least one byte, so malformed
// input cannot stall the reader.
bool RichTextReader::read_character(RichToken& out) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text_[k]); };
    const unsigned char b0 = byte(i_);
    // Keeps a multi-byte sequence from reaching into the closing noparse tag.
    const std::size_t limit = in_noparse_ ? literal_end_ : text_.size();
    out.kind = RichToken::Kind::Character;
    if (b0 < 0x80) {
        ++i_;
        out.character = b0;
        return true;
    }
    int extra = 0;
    char32_t c = 0;
    // The lead byte gives the number of bytes that follow and the top bits. For C3 A9, C3 leaves
    // 3, and 3 << 6 joined with 29 hex gives U+00E9.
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
        // A continuation byte or an invalid lead byte standing alone gives one replacement
        // character.
        ++i_;
        out.character = U'\uFFFD';
        return true;
    }
    if (i_ + static_cast<std::size_t>(extra) >= limit) {
        // Cut off by the end of the text (or of a literal run).
        ++i_;
        out.character = U'\uFFFD';
        return true;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i_ + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Skips just the lead byte, so the byte that broke the sequence is read afresh and can
            // still open a tag.
            ++i_;
            out.character = U'\uFFFD';
            return true;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i_ += static_cast<std::size_t>(extra) + 1;
    // Overlong forms, surrogates and values past Unicode are not characters.
    const bool overlong = (extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    // The sequence is consumed whole here: C0 80 decodes to 0, is overlong, and yields one U+FFFD.
    out.character = overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? U'\uFFFD' : c;
    return true;
}

bool RichTextReader::read_tag(RichToken& out) {
    const std::size_t close = text_.find('>', i_ + 1);
    const std::size_t next_open = text_.find('<', i_ + 1);
    // Without a later '<', next_open is npos, the largest value, and the test passes. In "a < b"
    // followed by a tag, the first '<' meets another before any '>' and stays text.
    if (close == std::string_view::npos || next_open < close) return false;
    std::string_view inner = text_.substr(i_ + 1, close - i_ - 1);
    const bool closing = !inner.empty() && inner.front() == '/';
    if (closing) inner.remove_prefix(1);
    std::size_t name_end = 0;
    while (name_end < inner.size() && inner[name_end] != '=' && inner[name_end] != ' ') ++name_end;
    if (name_end > out.name_buffer.size()) {
        // Longer than any tag name. A colour could be (a long "#..." name): read it as one.
        if (closing || inner.empty() || inner.front() != '#') return false;
    }
    // The longest known name has 13 letters and the buffer holds 16. Just a colour can be cut
    // here, and its value below keeps the full length.
    out.name_length = std::min(name_end, out.name_buffer.size());
    for (std::size_t k = 0; k < out.name_length; ++k) out.name_buffer[k] = lower(inner[k]);
    const std::string_view name = out.name();
    const bool colour = !closing && !name.empty() && name.front() == '#';
    // Refuses an empty name and a closing "/#..." too, so both show as text.
    if (!colour && !is_known_tag(name)) return false;

    i_ = close + 1;
    out.closing = closing;
    if (colour) {
        out.kind = RichToken::Kind::Tag;
        out.value = inner.substr(0, name_end);
        return true;
    }
    // Comes before the br and sprite cases, so their closing forms are plain Tag tokens and add no
    // break or sprite.
    if (closing) {
        out.kind = RichToken::Kind::Tag;
        return true;
    }
    if (name == "br") {
        out.kind = RichToken::Kind::LineBreak;
        return true;
    }
    if (name == "sprite") {
        out.kind = RichToken::Kind::Sprite;
        parse_sprite(inner.substr(name_end), out);
        return true;
    }
    out.kind = RichToken::Kind::Tag;
    if (name_end < inner.size() && inner[name_end] == '=') {
        std::string_view v = inner.substr(name_end + 1);
        if (!v.empty() && (v.front() == '"' || v.front() == '\'')) {
            // A missing closing quote lets the value run to the end of the tag, without the
            // opening quote.
            const std::size_t q = v.find(v.front(), 1);
            v = q == std::string_view::npos ? v.substr(1) : v.substr(1, q - 1);
        } else {
            v = v.substr(0, v.find(' '));
        }
        out.value = v;
    }
    return true;
}

}  // namespace cv::render
