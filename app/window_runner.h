#pragma once
// Runs the game in a window: the same engine, modules and scene as the headless run (RunGame),
// with the frames driven by the wall clock, drawn, and fed by the person's mouse, touch and keys.
//
// Each frame: window events (mouse and touch to the pointer, space as a hold, Escape and focus
// loss to the game's pause, a tap or Escape out of it, F1 to the debug console), the engine's
// frame, then the scene, the UI (the pause screen among it), the ad placeholder and the debug
// console, any screenshot that is due, and the swap. Audio plays through the default device when
// there is one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

#include "app/headless_runner.h"
#include "app/screenshot.h"
#include "app/window_size.h"
#include "platform/core/result.h"

struct WindowRunOptions {
    int width = 540;
    int height = 960;
    // Game seconds after which the run ends; none: when the window is closed.
    std::optional<double> seconds;
    // Each frame advances exactly this much game time instead of the wall clock's (repeatable
    // screenshots); none: real time.
    std::optional<double> frameDt;
    bool vsync = true;
    std::vector<ScreenshotRequest> screenshots;
    std::optional<std::filesystem::path> frameStats;
    // Clear and swap only, for the comparison figure: no engine, no game.
    bool emptyWindow = false;
    // After each frame's swap, with the frame's number (from 1) and game time. For tests.
    std::function<void(std::uint64_t frame, double time)> afterFrame;
};

// Where the space bar's hold presses, as a fraction of the screen: the middle of the court,
// clear of the screens' buttons.
inline constexpr float HOLD_POINT_X = 0.5f;
inline constexpr float HOLD_POINT_Y = 0.6f;

// 0 on a finished run, 2 on bad arguments or input, 1 on a fault (no window could be opened, a
// renderer did not start, a screenshot or figure file could not be written).
int RunWindowed(const RunOptions& run, const WindowRunOptions& window, std::ostream& out, std::ostream& err);
