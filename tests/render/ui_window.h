#pragma once
// Checks of the UI pass in a real window: a portrait 540 x 960 window (skipped without a display)
// and an engine whose screen is the window's drawable size, so canvases lay out for it.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/render/window.h"
#include "tests/render/render_fixture.h"

namespace render_test {

class UiWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        auto opened = cv::render::Window::open({.width = 540, .height = 960, .vsync = false});
        ASSERT_TRUE(opened) << opened.error();
        window_ = std::move(opened).value();
        size_ = window_->drawable_size();
        ASSERT_TRUE(pointer_.set_screen_size(glm::vec2(size_)));
    }

    std::unique_ptr<cv::render::Window> window_;  // outlives the engine and the test's renderers
    glm::ivec2 size_{0};
    cv::Engine engine_;
    cv::PointerInput& pointer_ = engine_.add_module<cv::PointerInput>(engine_.clock());
};

}  // namespace render_test
