// The inline text markup of UI texts: any bytes read as tokens that lie inside the text, end after
// a bounded number of steps and give no empty text run; a Markup reused for another text parses
// to what a fresh one gives; and the UTF-8 reader consumes exactly the bytes of each character it
// returns, and at most one sequence for each U+FFFD.
#include "platform/ui/markup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool Inside(std::string_view part, std::string_view text) {
    if (part.empty()) return true;
    return part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size();
}

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool Same(const cv::ui::Markup& a, const cv::ui::Markup& b) {
    if (a.plain != b.plain || a.sprites.size() != b.sprites.size()) return false;
    for (std::size_t i = 0; i < a.sprites.size(); ++i) {
        const auto& x = a.sprites[i];
        const auto& y = b.sprites[i];
        if (x.asset != y.asset || x.name != y.name || x.index != y.index) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    cv::ui::MarkupReader reader(text);
    cv::ui::MarkupToken token;
    std::size_t tokens = 0;
    std::size_t sprites = 0;
    while (reader.next(token)) {
        if (++tokens > size + 1) std::abort();  // every token but a last one takes at least a byte
        if (!Inside(token.text, text) || !Inside(token.value, text) || !Inside(token.sprite.asset, text) ||
            !Inside(token.sprite.name, text)) {
            std::abort();
        }
        if (token.kind == cv::ui::MarkupToken::Kind::Text && token.text.empty()) std::abort();
        if (token.kind == cv::ui::MarkupToken::Kind::Sprite) ++sprites;
    }

    const cv::ui::Markup fresh = cv::ui::parse_markup(text);
    if (fresh.sprites.size() != sprites || fresh.plain.size() > text.size()) std::abort();
    if (text.find('<') == std::string_view::npos && fresh.plain != text) std::abort();
    // A text set again and again reuses one Markup: the second half's leftovers must not show.
    cv::ui::Markup reused = cv::ui::parse_markup(text.substr(size / 2));
    cv::ui::parse_markup_into(text, reused);
    if (!Same(reused, fresh)) std::abort();

    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t from = at;
        const char32_t c = cv::ui::read_utf8(text, at);
        if (at <= from || at > from + 4 || at > text.size()) std::abort();
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) std::abort();
        const std::string_view consumed = text.substr(from, at - from);
        // A malformed byte is one U+FFFD; a whole overlong, surrogate or too-large sequence too.
        if (c == U'\uFFFD' && Utf8(c) != consumed) continue;
        if (Utf8(c) != consumed) std::abort();
    }
    return 0;
}
