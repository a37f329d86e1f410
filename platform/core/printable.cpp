#include "platform/core/printable.h"

#include <fmt/format.h>

#include <algorithm>

namespace cv {
namespace {

bool continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at the start of `text`, or 0 when it is not one
// (a stray continuation, an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t character_length(std::string_view text) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!continuation(at(i))) return 0;
    }
    return length;
}

void append_hex(std::string& out, std::string_view bytes) {
    for (const char ch : bytes) out += fmt::format("\\x{:02x}", static_cast<unsigned char>(ch));
}

}  // namespace

std::string printable(std::string_view text, std::size_t max_bytes) {
    std::string out;
    out.reserve(std::min(text.size(), max_bytes) + 3);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view rest = text.substr(pos);
        const std::size_t length = character_length(rest);
        const std::size_t taken = length == 0 ? 1 : length;
        if (pos + taken > max_bytes) {
            out += "...";
            break;
        }
        const auto lead = static_cast<unsigned char>(rest[0]);
        if (length == 0) {
            append_hex(out, rest.substr(0, 1));
        } else if (lead == '\n') {
            out += "\\n";
        } else if (lead == '\r') {
            out += "\\r";
        } else if (lead == '\t') {
            out += "\\t";
        } else if (lead < 0x20 || lead == 0x7F) {
            append_hex(out, rest.substr(0, 1));
        } else if (lead == 0xC2 && static_cast<unsigned char>(rest[1]) < 0xA0) {
            append_hex(out, rest.substr(0, 2));  // C1 controls, U+0080 to U+009F: CSI among them
        } else {
            out.append(rest.substr(0, length));
        }
        pos += taken;
    }
    return out;
}

}  // namespace cv
