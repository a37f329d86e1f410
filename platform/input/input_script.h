#pragma once
// The input script of `--input FILE`: pointer events and pause switches at set game times.
//
// One event a line:
//     TIME down X Y        press at (X, Y)
//     TIME move X Y        move to (X, Y), pressed or not
//     TIME up              release where the pointer is
//     TIME click NAME      press on the centre of the UI element NAME, release on the next frame
//     TIME pause on|off    switch the game's pause
// TIME is seconds of game time since start; X and Y are pixels of the 1080 x 1920 headless screen
// (origin top-left, y down), scaled to the real screen when played (ScriptedPointerSource).
// `#` starts a comment, on its own line or after an event; blank lines are ignored; lines may end
// in CRLF. NAME is the rest of the line, so it may hold spaces. Event words are lower case.
//
// Refused, with the line number and what is wrong ("input script line 4: unknown event 'dwn'"):
//  - a TIME or coordinate that is not a plain decimal number (from_chars, so no locale applies),
//    is infinite or NaN; a negative TIME; a coordinate beyond +-MAX_COORDINATE;
//  - a TIME earlier than the previous event's: times must not go backwards (equal times play in
//    the order written, within the same frame);
//  - a missing or unexpected field;
//  - `down` or `click` while the script's pointer is already down, `up` while it is not.
// Parsing never throws and takes any bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/input/forward.h"

namespace cv {

struct ScriptEvent {
    enum class Kind : std::uint8_t { Down, Move, Up, Click, Pause };

    double time = 0.0;  // game seconds since start
    Kind kind = Kind::Move;
    glm::vec2 position{0.0f};  // down, move
    std::string element;       // click: the UI element's name
    bool pause = false;        // pause: true for on
    std::size_t line = 0;      // 1-based line of the script, for messages while it plays
};

struct InputScript {
    // Screen coordinates farther out than this are refused as typing mistakes.
    static constexpr double MAX_COORDINATE = 1.0e6;

    std::vector<ScriptEvent> events;  // in the order of the file, times never decreasing

    [[nodiscard]] static Result<InputScript> parse(std::string_view text);
    // Reads and parses the file; an unreadable file is refused with its path.
    [[nodiscard]] static Result<InputScript> load(const std::filesystem::path& path);
};

}  // namespace cv
