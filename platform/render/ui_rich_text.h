#pragma once
// RichTextReader: walks a text's inline markup token by token, for layout, without allocating.
//
// It reads tags by the very rules of platform/ui/markup.h (so the characters it yields are the
// text's plain_text(), with line breaks as LineBreak tokens): a tag is '<', an optional '/', a known
// name (case-insensitive) or '#' (a colour) up to the next '>' with no '<' in between; anything
// else is text; <br> is a line break; <noparse>...</noparse> is read as written. UTF-8 is decoded;
// a malformed byte reads as U+FFFD.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cv::render {

struct RichToken {
    enum class Kind : std::uint8_t { Character, LineBreak, Sprite, Tag };
    Kind kind = Kind::Character;
    char32_t character = 0;
    // Tag: its name in lower case ("color", "#ffd200", "size"), whether it closes, and the value
    // after '=' with quotes trimmed ("#FFD200", "80%"); for a "#..." tag the value is the name's
    // digits as written.
    std::array<char, 16> name_buffer{};
    std::size_t name_length = 0;
    bool closing = false;
    std::string_view value;
    // Sprite: <sprite="asset" index=N>, <sprite=N>, <sprite name="x">.
    std::string_view sprite_asset;
    std::string_view sprite_name;
    int sprite_index = -1;

    [[nodiscard]] std::string_view name() const { return {name_buffer.data(), name_length}; }
};

class RichTextReader {
public:
    explicit RichTextReader(std::string_view text) : text_(text) {}
    // The next token; false at the end of the text.
    [[nodiscard]] bool next(RichToken& out);

private:
    bool read_character(RichToken& out);
    bool read_tag(RichToken& out);

    std::string_view text_;
    std::size_t i_ = 0;
    std::size_t literal_end_ = 0;  // inside <noparse>: where the literal run stops
    std::size_t resume_at_ = 0;    // and where reading goes on after its closing tag
    bool in_noparse_ = false;
};

// Whether `name` (lower case) is a tag the text renderer understands.
[[nodiscard]] bool is_known_tag(std::string_view name);

}  // namespace cv::render
