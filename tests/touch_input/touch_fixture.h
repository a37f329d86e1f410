#pragma once
// A real engine with a real pointer input fed by a hand-driven source, one frame per step().
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/pointer_input.h"
#include "platform/input/pointer_source.h"

namespace touch_test {

inline constexpr double FRAME = 1.0 / 60.0;

class TouchFixture : public ::testing::Test {
protected:
    void step() { engine_.frame(FRAME); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }

    cv::Engine engine_;
    cv::PointerInput& input_ = engine_.add_module<cv::PointerInput>(engine_.clock());
    cv::ManualPointerSource& finger_ = input_.emplace_source<cv::ManualPointerSource>();
};

}  // namespace touch_test
