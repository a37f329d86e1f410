#pragma once
// Runs the game without a window for a fixed span of game time, and writes what happened.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/result.h"

struct RunOptions {
    bool headless = true;
    std::filesystem::path dataDir;
    std::optional<std::filesystem::path> remoteConfig;
    std::optional<std::filesystem::path> settings;
    std::optional<std::string> appVersion;  // overrides the settings' version
    std::optional<cv::Platform> platform;   // overrides the settings' platform
    std::uint64_t seed = 1;
    double frameDt = 1.0 / 60.0;
    double seconds = 10.0;
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> report;
    std::optional<std::filesystem::path> stats;
    bool autoplay = false;
    double autoplaySkill = 0.8;  // 0 to 1
    bool recordHaptics = false;  // as the settings' record_haptics
};

// More frames than this is a typing mistake (a --frame-dt far below a frame), not a run: at the
// default frame time it is 19 days of game time.
inline constexpr std::uint64_t MAX_FIXED_STEP_FRAMES = 100'000'000;

// The frames a run of `seconds` plays at a fixed `frameDt` (both already checked to be finite and
// in range), headless or windowed: those that start before the end. Refused above
// MAX_FIXED_STEP_FRAMES.
[[nodiscard]] cv::Result<std::uint64_t> FixedStepFrameCount(double seconds, double frameDt);

// $XDG_DATA_HOME/courtvale, else ~/.local/share/courtvale.
std::filesystem::path DefaultDataDir();

// 0 on a finished run, 2 on bad input (message on err), 1 on a fault.
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

// How a run's frames are driven when they are not the headless fixed steps: the window's. The
// run builds the same engine, modules and scene either way; the driver adds its own pointer
// sources before the scene is built, and runs the frames.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    [[nodiscard]] virtual cv::AudioMode audio_mode() const = 0;
    // Every module is in place (engine.module<...>() finds them); the game scene is not built yet.
    virtual void before_scene(cv::Engine& engine) = 0;
    // Runs the frames until the run ends; returns how many ran.
    virtual std::uint64_t run(cv::Engine& engine) = 0;
};

// RunHeadless with the frames driven by `driver` (null: the headless fixed steps).
int RunGame(const RunOptions& options, FrameDriver* driver, std::ostream& out, std::ostream& err);
