#pragma once
// Inline text markup: rich-text tags such as <b>, <color=#FFD200>, <size=80%>, <sprite="cash"
// index=0>, kept as written in a text and stripped for its plain view.
//
// A tag is '<', an optional '/', a known tag name (case-insensitive) or '#' (a colour), up to the
// next '>' with no '<' in between. Anything else, a lone '<' or an unknown name, is text and stays.
// <br> becomes a line break; everything between <noparse> and </noparse> is kept as written.
// Inline sprites are dropped from the plain text and listed in the order they appear.
//
// MarkupReader is the one reader of these rules: parse_markup() builds a text's plain view with
// it, and the UI renderer lays texts out with it every frame. It keeps views into the text and
// never allocates. What a tag means for the look (colours, sizes, faces) is the renderer's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cv::ui {

// The known tag names; each is read as written in the comment, in any case.
enum class MarkupTag : std::uint8_t {
    Align,          // align
    AllCaps,        // allcaps
    Alpha,          // alpha
    Bold,           // b
    LineBreak,      // br: reported as a LineBreak token; only </br> as a tag
    Color,          // color
    CSpace,         // cspace
    Font,           // font
    FontWeight,     // font-weight
    Gradient,       // gradient
    Italic,         // i
    Indent,         // indent
    LineHeight,     // line-height
    LineIndent,     // line-indent
    Link,           // link
    Lowercase,      // lowercase
    Margin,         // margin
    MarginLeft,     // margin-left
    MarginRight,    // margin-right
    Mark,           // mark
    Material,       // material
    MSpace,         // mspace
    NoBreak,        // nobr
    NoParse,        // noparse: never reported, its text comes as a run
    Page,           // page
    Pos,            // pos
    Rotate,         // rotate
    Strike,         // s
    Size,           // size
    SmallCaps,      // smallcaps
    Space,          // space
    Sprite,         // sprite: reported as a Sprite token; only </sprite> as a tag
    Strikethrough,  // strikethrough
    Style,          // style
    Sub,            // sub
    Sup,            // sup
    Underline,      // u
    Uppercase,      // uppercase
    VOffset,        // voffset
    Width,          // width
    HexColor,       // #RRGGBB and the like: <#FFD200>, closed by </color>
};

// The tag's name in lower case ("b", "color"); "#" for HexColor.
[[nodiscard]] std::string_view tag_name(MarkupTag tag);

// A sprite tag: <sprite="asset" index=N>, <sprite=N>, <sprite name="x">. Views into the text.
struct MarkupSprite {
    std::string_view asset;  // empty: the default sprite set
    std::string_view name;   // empty when chosen by index
    int index = -1;          // -1 when chosen by name
};

struct MarkupToken {
    enum class Kind : std::uint8_t {
        Text,       // a run of plain text
        LineBreak,  // <br>
        Sprite,     // an inline sprite
        Tag,        // any other known tag, opening or closing
    };
    Kind kind = Kind::Text;
    // Text: the run's bytes as written (UTF-8), never empty. The plain view is the runs one after
    // the other; plain text may come as several runs in a row (a <noparse> starts a new one).
    std::string_view text;
    // Tag: which one, whether it closes, and for an opening tag the value after '=' with quotes
    // trimmed ("#FFD200", "80%", "red"); for HexColor the colour as written ("#FFD200").
    MarkupTag tag = MarkupTag::Align;
    bool closing = false;
    std::string_view value;
    // Sprite: the tag's parts.
    MarkupSprite sprite;
};

// Walks a text token by token. The text must outlive the reader and its tokens.
class MarkupReader {
public:
    explicit MarkupReader(std::string_view text) : text_(text) {}
    // The next token; false at the end of the text.
    [[nodiscard]] bool next(MarkupToken& out);

private:
    std::string_view text_;
    std::size_t at_ = 0;
    // A tag found while reading the run before it, reported on the next call.
    MarkupToken pending_;
    std::size_t pending_end_ = 0;  // where the text goes on after it
    bool has_pending_ = false;
};

// The character of a UTF-8 text at byte `at`, moving `at` past it. A malformed, overlong or cut-off
// sequence reads as U+FFFD one byte at a time; at or past the end: 0, `at` unchanged.
[[nodiscard]] char32_t read_utf8(std::string_view text, std::size_t& at);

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
// The same into an existing Markup, reusing its storage: a text that is set again and again (a
// counting label) parses without allocating once its buffers have grown.
void parse_markup_into(std::string_view text, Markup& out);

}  // namespace cv::ui
