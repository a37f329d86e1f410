#pragma once
// Game time. Seconds throughout.
//
// The frame's time is the sum of the (scaled) deltas of the frames before it, so the first frame
// runs at time 0. Inside a physics step delta_time() is the fixed step and time() the step's time.
#include <cstdint>

namespace cv {

struct Clock {
    double time = 0.0;             // scaled, since start
    double unscaled_time = 0.0;    // since start, ignoring the time scale
    double fixed_time = 0.0;       // scaled time of the current or last physics step
    double level_load_time = 0.0;  // scaled time at the last level load
    float delta_time = 0.0f;
    float unscaled_delta_time = 0.0f;
    float fixed_delta_time = 0.02f;
    float maximum_delta_time = 0.3333f;  // most physics catch-up per frame
    float time_scale = 1.0f;
    std::uint64_t frame = 0;       // index of the current frame
    std::uint64_t fixed_step = 0;  // physics steps begun so far
    bool in_fixed_step = false;
};

// Reads the current engine's clock.
struct Time {
    static float delta_time();
    static float unscaled_delta_time();
    static float fixed_delta_time();
    static double time();
    static double unscaled_time();
    // Seconds since the app started, unscaled.
    static double realtime_since_startup();
    static double time_since_level_load();
    static float time_scale();
    static void set_time_scale(float scale);
    static std::uint64_t frame_count();
};

}  // namespace cv
