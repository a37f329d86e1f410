#pragma once
// Shared helpers for the animation, particle, trail and material tests: a fixture that owns one
// engine and runs frames of a fixed length.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace anim_test {

inline constexpr double kFrameDt = 1.0 / 60.0;

class EngineTest : public ::testing::Test {
protected:
    cv::Scene& scene() { return engine_.scene(); }
    cv::Engine& engine() { return engine_; }
    cv::SceneObject& object(const std::string& name, cv::SceneObject* parent = nullptr) {
        return scene().create_object(name, parent);
    }
    void run_frames(int n, double dt = kFrameDt) {
        for (int i = 0; i < n; ++i) engine_.frame(dt);
    }
    // Frames of dt until `seconds` of game time have passed (rounded to whole frames).
    void run_seconds(double seconds, double dt = kFrameDt) {
        run_frames(static_cast<int>(seconds / dt + 0.5), dt);
    }

    cv::Engine engine_{};
};

}  // namespace anim_test
