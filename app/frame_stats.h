#pragma once
// FrameStats: the windowed run's frame figures (`--frame-stats FILE`).
//
// Per frame: CPU milliseconds of the update (input poll, start and frame hooks, routines, tweens,
// late hooks), of physics (the fixed steps: fixed updates, the physics world, step routines), of
// draw submission (the engine's draw step: scene, UI and overlay passes, not the swap's wait), and
// of the whole frame (from one frame's start to the next, swap included); the draw calls and
// triangles submitted. At exit the file gets p50, p99 and max of each.
//
// Samples go into a buffer reserved up front for the run, so adding one allocates nothing until
// a run outlasts its reservation. The file is JSON:
//     {"mode": "game", "width": 540, "height": 960, "gl": "...", "frames": N,
//      "summary": {"update_ms": {"p50": .., "p99": .., "max": ..}, ...},
//      "columns": ["time", "update_ms", ...], "samples": [[...], ...]}
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/result.h"

struct FrameSample {
    double time = 0.0;  // game seconds of the frame
    float updateMs = 0.0f;
    float physicsMs = 0.0f;
    float drawMs = 0.0f;
    float frameMs = 0.0f;
    int drawCalls = 0;
    std::int64_t triangles = 0;
};

// A game frame's sample: update, physics and draw from the engine's times of that frame's phases.
[[nodiscard]] FrameSample GameFrameSample(double time, const cv::Engine::PhaseTimes& phases, double frameMs,
                                          int drawCalls, std::int64_t triangles);

struct Percentiles {
    double p50 = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};

struct FrameSummary {
    std::size_t frames = 0;
    Percentiles updateMs, physicsMs, drawMs, frameMs, drawCalls, triangles;
};

// Nearest-rank percentile (the smallest value with at least q of the values at or below it); 0 for
// no values. `values` is reordered.
double Percentile(std::vector<double>& values, double q);

class FrameStats {
public:
    explicit FrameStats(std::size_t expectedFrames = 1 << 16) { samples_.reserve(expectedFrames); }

    void Add(const FrameSample& sample) { samples_.push_back(sample); }
    [[nodiscard]] const std::vector<FrameSample>& Samples() const { return samples_; }
    [[nodiscard]] FrameSummary Summary() const;

    // mode: "game" or "empty"; gl: the GL version and renderer.
    [[nodiscard]] cv::Status Write(const std::filesystem::path& path, const std::string& mode, int width,
                                   int height, const std::string& gl) const;

private:
    std::vector<FrameSample> samples_;
};
