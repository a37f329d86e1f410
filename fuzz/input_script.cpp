// Input scripts: any bytes parse or are refused with a line number, and an accepted script keeps
// every promise the player relies on.
#include "platform/input/input_script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Parses the bytes once, then walks the accepted events in order, carrying the last time, the last
// line and whether a press is held. A broken rule aborts, which the fuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const cv::Result<cv::InputScript> script = cv::InputScript::parse(text);
    if (!script) {
        if (!script.error().starts_with("input script line ")) std::abort();
        return 0;
    }
    double last_time = 0.0;
    std::size_t last_line = 0;
    bool held = false;
    for (const cv::ScriptEvent& event : script->events) {
        // Equal times pass, so events may share a moment. NaN needs the finite test, since it
        // compares false with last_time.
        if (!std::isfinite(event.time) || event.time < last_time) std::abort();
        // Starting from 0, the strict test makes lines begin at 1 and allows one event per line.
        if (event.line <= last_line) std::abort();
        last_time = event.time;
        last_line = event.line;
        switch (event.kind) {
            case cv::ScriptEvent::Kind::Down:
                if (held) std::abort();
                held = true;
                break;
            case cv::ScriptEvent::Kind::Up:
                if (!held) std::abort();
                held = false;
                break;
            case cv::ScriptEvent::Kind::Click:
                // Down, Click, Up aborts at the Click, because held is still true.
                if (held || event.element.empty()) std::abort();
                break;
            case cv::ScriptEvent::Kind::Move:
            case cv::ScriptEvent::Kind::Pause:
                break;
        }
        if (std::fabs(event.position.x) > cv::InputScript::MAX_COORDINATE ||
            std::fabs(event.position.y) > cv::InputScript::MAX_COORDINATE) {
            std::abort();
        }
    }
    return 0;
}
