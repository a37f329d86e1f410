/*
 * Turns the text of an input script into a list of timed events, or into one error that names the
 * line at fault. The text is cut into lines and stripped of comments, and each line that is not
 * blank is split into tokens and checked against the events before it. That history lives in a
 * Track which is passed from line to line, so lines must be parsed in file order. The first bad
 * line ends the parse and no partial script is returned.
 */
#include "platform/input/input_script.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/core/files.h"
#include "platform/core/printable.h"

namespace cv {
namespace {

// No newline here, since lines are already cut at it. The carriage return is what makes CRLF line
// ends disappear as trailing space.
constexpr std::string_view WHITESPACE = " \t\r\v\f";
constexpr std::size_t SHOWN_BYTES = 32;

// A token as it appears in a message: quoted, control bytes and bytes that are not UTF-8 escaped,
// long ones cut.
std::string quoted(std::string_view token) {
    return "'" + printable(token, SHOWN_BYTES) + "'";
}

// The tokens are views into the line, not copies: they are valid only as long as its text, and
// parse_line relies on their addresses to find where a click's name starts. Runs of whitespace
// count as one separator, so no token is empty.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t pos = line.find_first_not_of(WHITESPACE);
    while (pos != std::string_view::npos) {
        const std::size_t end = line.find_first_of(WHITESPACE, pos);
        tokens.push_back(
            line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        pos = end == std::string_view::npos ? end : line.find_first_not_of(WHITESPACE, end);
    }
    return tokens;
}

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(WHITESPACE);
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(WHITESPACE);
    return s.substr(first, last - first + 1);
}

// A finite decimal number, or why the token is not one.
Result<double> number(std::string_view what, std::string_view token) {
    double value = 0.0;
    const char* const end = token.data() + token.size();
    // from_chars takes no leading '+' and no leading space, but the general format does allow an
    // exponent: 1e3 is 1000.
    const auto [ptr, ec] = std::from_chars(token.data(), end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        return Error{fmt::format("{} {} is out of range", what, quoted(token))};
    // A number must use up the whole token: "1.5x" parses as 1.5 but stops before the x, so it is
    // refused.
    if (ec != std::errc() || ptr != end) {
        return Error{fmt::format("bad {} {}: expected a decimal number such as 1.5", what, quoted(token))};
    }
    // from_chars reads "inf" and "nan" as valid numbers, so they have to be turned away here.
    if (!std::isfinite(value))
        return Error{fmt::format("{} {} must be a finite number", what, quoted(token))};
    return value;
}

// Expects the whole line's tokens: time, event word, X, Y. That is why the count must be exactly 4
// and the coordinates start at index 2.
Result<glm::vec2> coordinates(std::string_view event, const std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4) return Error{fmt::format("'{}' needs X and Y", event)};
    if (tokens.size() > 4)
        return Error{fmt::format("unexpected {} after '{} X Y'", quoted(tokens[4]), event)};
    double xy[2] = {0.0, 0.0};
    for (int i = 0; i < 2; ++i) {
        const std::string_view name = i == 0 ? "X" : "Y";
        const Result<double> v = number(name, tokens[2 + i]);
        if (!v) return Error{v.error()};
        // Checked as a double, before the narrowing to float below. The limit itself is still
        // accepted, on either side of zero.
        if (std::fabs(*v) > InputScript::MAX_COORDINATE) {
            return Error{fmt::format("{} {} is off any screen (at most {} pixels either way)", name,
                                     quoted(tokens[2 + i]), InputScript::MAX_COORDINATE)};
        }
        xy[i] = *v;
    }
    return glm::vec2{static_cast<float>(xy[0]), static_cast<float>(xy[1])};
}

// What the script's own pointer is doing, to refuse events that make no sense in order.
struct Track {
    bool held = false;
    // Only meaningful while held is true; it lets a refusal point back to the press.
    std::size_t pressed_line = 0;
    double last_time = 0.0;
    // Lines count from 1, so 0 means that no event has been accepted yet.
    std::size_t last_line = 0;
};

// One non-blank line (comment already cut) into an event, or why not.
Result<ScriptEvent> parse_line(std::string_view line, std::size_t line_number, Track& track) {
    // The caller passes only lines with something other than whitespace on them, so tokens[0]
    // exists.
    const std::vector<std::string_view> tokens = split(line);
    ScriptEvent event;
    event.line = line_number;

    const Result<double> time = number("time", tokens[0]);
    if (!time) return Error{time.error()};
    if (*time < 0.0) return Error{fmt::format("time {} must not be negative", quoted(tokens[0]))};
    if (track.last_line != 0 && *time < track.last_time) {
        return Error{fmt::format("time {} is earlier than {} on line {}: times must not go backwards",
                                 tokens[0], track.last_time, track.last_line)};
    }
    event.time = *time;
    if (tokens.size() < 2) return Error{fmt::format("missing event after time {}", tokens[0])};

    const std::string_view word = tokens[1];
    if (word == "down" || word == "move") {
        const Result<glm::vec2> at = coordinates(word, tokens);
        if (!at) return Error{at.error()};
        event.position = *at;
        if (word == "down") {
            if (track.held)
                return Error{
                    fmt::format("'down' while the pointer is already down (line {})", track.pressed_line)};
            event.kind = ScriptEvent::Kind::Down;
            track.held = true;
            track.pressed_line = line_number;
        } else {
            event.kind = ScriptEvent::Kind::Move;
        }
    } else if (word == "up") {
        if (tokens.size() > 2) return Error{fmt::format("unexpected {} after 'up'", quoted(tokens[2]))};
        if (!track.held) return Error{"'up' while the pointer is not down"};
        event.kind = ScriptEvent::Kind::Up;
        track.held = false;
    } else if (word == "click") {
        // The name is the rest of the line, spaces and all.
        const std::size_t after = static_cast<std::size_t>(word.data() + word.size() - line.data());
        // The word is a view into the line, so the pointer difference is the offset just past it.
        // For "3 click  Play  now " that is 7, and trimming the rest gives "Play  now" with its
        // inner spaces kept, which joining tokens would lose.
        const std::string_view name = trimmed(line.substr(after));
        if (name.empty()) return Error{"'click' needs the name of a UI element"};
        // A click brings its own release, so it needs a free pointer and leaves track.held false:
        // a down or another click may follow it directly.
        if (track.held)
            return Error{fmt::format("'click' while the pointer is down (line {})", track.pressed_line)};
        event.kind = ScriptEvent::Kind::Click;
        // The event takes its own copy, because the name is a view into the script text and the
        // event may outlive it.
        event.element = std::string(name);
    } else if (word == "pause") {
        if (tokens.size() < 3) return Error{"'pause' needs on or off"};
        if (tokens[2] != "on" && tokens[2] != "off") {
            return Error{fmt::format("'pause' takes on or off, not {}", quoted(tokens[2]))};
        }
        if (tokens.size() > 3)
            return Error{fmt::format("unexpected {} after 'pause {}'", quoted(tokens[3]), tokens[2])};
        event.kind = ScriptEvent::Kind::Pause;
        event.pause = tokens[2] == "on";
    } else {
        return Error{fmt::format("unknown event {} (expected down, move, up, click or pause)", quoted(word))};
    }

    // Reached only by accepted events, so the next line is compared with the last good one.
    track.last_time = event.time;
    track.last_line = line_number;
    return event;
}

}  // namespace

Result<InputScript> InputScript::parse(std::string_view text) {
    InputScript script;
    Track track;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark from some editors

    std::size_t pos = 0;
    std::size_t line_number = 0;
    // The bound includes the end of the text: empty text, or text that ends in a newline, gives
    // one last blank line, and the missing newline then ends the loop.
    while (pos <= text.size()) {
        const std::size_t newline = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        // Counted before the blank check, so that blank and comment lines keep the numbers in step
        // with an editor's.
        ++line_number;
        // Without a '#', find returns npos and the whole line is kept. The cut comes before any
        // parsing, so a click's name cannot contain '#'.
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(WHITESPACE) != std::string_view::npos) {
            Result<ScriptEvent> event = parse_line(line, line_number, track);
            if (!event) return Error{fmt::format("input script line {}: {}", line_number, event.error())};
            script.events.push_back(std::move(event).value());
        }
        if (newline == std::string_view::npos) break;
        pos = newline + 1;
    }
    return script;
}

// Only a read failure mentions the path; errors from the parse carry the line number alone.
Result<InputScript> InputScript::load(const std::filesystem::path& path) {
    auto content = files::read_whole_file(path);
    if (!content) {
        return Error{fmt::format("cannot read input script '{}': {}", path.string(), content.error())};
    }
    return parse(content.value());
}

}  // namespace cv
