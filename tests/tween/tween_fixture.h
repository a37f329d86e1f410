#pragma once
// One engine with a tween module, run at 1/60 s frames (physics step 0.02 s), and small helpers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"

namespace tween_test {

inline constexpr double kFrame = 1.0 / 60.0;

// A component that runs an action in its update or late update (to act at a given point of the
// frame).
class Hook : public cv::Component {
public:
    std::function<void()> on_update;
    std::function<void()> on_late_update;

protected:
    void update() override {
        if (on_update) on_update();
    }
    void late_update() override {
        if (on_late_update) on_late_update();
    }
};

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : tweens_(engine_.add_module<cv::TweenManager>()) {}

    cv::Engine& engine() { return engine_; }
    cv::TweenManager& tweens() { return tweens_; }
    cv::Scene& scene() { return engine_.scene(); }

    void run_frames(int n) {
        for (int i = 0; i < n; ++i) engine_.frame(kFrame);
        frames_ += n;
    }
    int frames_run() const { return frames_; }

    cv::SceneObject& object(std::string name = "object") { return scene().create_object(std::move(name)); }

private:
    cv::Engine engine_;
    cv::TweenManager& tweens_;
    int frames_ = 0;
};

// A float that tweens write, and how often they wrote it.
struct Probe {
    float value = 0.0f;
    int writes = 0;
    std::function<void(float)> setter() {
        return [this](float v) {
            value = v;
            ++writes;
        };
    }
    std::function<float()> getter() {
        return [this] { return value; };
    }
};

// Names of callbacks in the order they ran.
struct Calls {
    std::vector<std::string> names;
    std::function<void()> add(std::string name) {
        return [this, name = std::move(name)] { names.push_back(name); };
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& s : names) n += s == name ? 1 : 0;
        return n;
    }
};

}  // namespace tween_test
