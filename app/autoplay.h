#pragma once
// The autoplay bot: plays training as a person would, through the same pointer a finger drives.
// It holds, watches the meter and lets go inside the perfect or green band (how reliably is its
// skill), rests when the player is tired, and buys an upgrade whenever one is affordable by
// pressing that track's button, so the press goes through the UI raycast like a tap.
//
// It is a pointer source: each frame, at input poll, it looks at what the last frame left on the
// screen (the meter's flags, the stamina, the buttons) and reports its presses and releases. It
// uses its own random source, seeded from the run's seed, so a run repeats exactly.
#include <cstdint>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/event.h"
#include "platform/core/random.h"
#include "platform/input/pointer_source.h"

class ShootBarCanvasController;
namespace cv {
class Scene;
}
namespace cv::ui {
class Button;
}

struct AutoplayOptions {
    // 0 to 1: how often a shot aims for the perfect band rather than the green one, and how
    // quickly the release follows the moment the marker is in the band.
    double skill = 0.8;
    std::uint64_t seed = 1;
    // Rest once the player sweats (or the stamina left falls below restBelow), until the stamina
    // left is back above resumeAbove.
    float restBelow = 0.3f;
    float resumeAbove = 0.95f;
};

class AutoplayBot : public cv::PointerSource {
public:
    AutoplayBot(const cv::Scene& scene, AutoplayOptions options);
    ~AutoplayBot() override;
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    void poll(double time, cv::PointerEvents& out) override;

    // What the bot did, for the run's report: shots, makes, perfects, money earned and spent,
    // upgrades bought per track and zones finished.
    [[nodiscard]] nlohmann::ordered_json Summary() const;

    // Where the bot presses to shoot, as a fraction of the screen: the middle of the court, clear
    // of every screen's buttons.
    static constexpr glm::vec2 SHOT_POINT{0.5f, 0.6f};

private:
    enum class Phase { Idle, Holding, Clicking };
    enum class Aim { Perfect, Green };

    void PollTraining(double time, cv::PointerEvents& out);
    void PollIntro(double time, cv::PointerEvents& out);
    void StartShot(double time, cv::PointerEvents& out);
    void WatchMeter(double time, cv::PointerEvents& out);
    void Release(double time, cv::PointerEvents& out);
    // Presses the button of the affordable track with the cheapest next level; false when none.
    bool TryUpgrade(cv::PointerEvents& out);
    // Whether the user's player should rest now (and goes on resting until recovered).
    bool ShouldRest();
    // The user's meter, or none.
    [[nodiscard]] static const ShootBarCanvasController* Bar();
    [[nodiscard]] int ReactionFrames();
    [[nodiscard]] static glm::vec2 ShotPoint();

    const cv::Scene* scene_;
    AutoplayOptions options_;
    cv::Random random_;

    Phase phase_ = Phase::Idle;
    Aim aim_ = Aim::Green;
    glm::vec2 clickAt_{0.0f};
    double nextActionAt_ = 0.0;
    double holdUntil_ = 0.0;  // intro holds and the longest charge
    float lastFill_ = 0.0f;
    int lagLeft_ = -1;  // frames until the release once the marker is in the band; -1 not yet seen
    bool resting_ = false;

    int shots_ = 0;
    int makes_ = 0;
    int perfects_ = 0;
    std::int64_t moneyEarned_ = 0;
    std::int64_t moneySpent_ = 0;
    int zonesFinished_ = 0;
    int lastMoney_ = 0;
    int startLevels_[3] = {0, 0, 0};  // stamina, income, accuracy indices at the start
    bool startLevelsTaken_ = false;

    cv::ScopedSubscription made_, perfect_, money_, levelComplete_;
};
