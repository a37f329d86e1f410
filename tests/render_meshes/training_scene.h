#pragma once
// The real training scene, headless: the authored game scene with an in-memory store, the event
// log in a temporary folder, physics, tweens, silent audio and a hand-driven finger. start() runs
// frame 0, which spawns the level: the court, the hoop with its net, both players and their balls.
// Shared by the mesh tests and the render benchmark (and its snapshot), which need the very
// objects the content builds.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/sdk/services.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_folder.h"

namespace render_test {

class TrainingScene : private test_support::GameScene {
public:
    static constexpr double kFrameDt = kGameFrameDt;

    TrainingScene() = default;
    TrainingScene(const TrainingScene&) = delete;
    TrainingScene& operator=(const TrainingScene&) = delete;
    ~TrainingScene() { end_game_test(); }

    // False with the reason when the content does not load.
    [[nodiscard]] bool start(std::string* error) {
        begin_game_test();
        if (!cv::sdk::services().event_log.open(data_.path())) {
            *error = "cannot open the event log";
            return false;
        }
        const auto started = start_game();
        if (!started) *error = started.error();
        return started.ok();
    }

    void frame() { engine_->frame(kFrameDt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // Through the intro into training, then a shot: a hold of `hold` seconds on the court and
    // its release. Returns with the ball just thrown.
    void shoot(double hold = 0.45) {
        start_training();
        frames(29);
        finger_->press(kCourtHold);
        frames(static_cast<int>(hold / kFrameDt));
        finger_->release();
        frames(20);
    }

    cv::Engine& engine() { return *engine_; }
    cv::Scene& scene() { return engine_->scene(); }

private:
    test_support::TempFolder data_{"render"};
};

}  // namespace render_test
