#pragma once
// The autoplay bot: plays the game as a person would, through the same pointer a finger drives.
// It holds, watches the meter and lets go inside the perfect or green band (how reliably is its
// skill), rests when the player is tired, and buys an upgrade whenever one is affordable by
// pressing that track's button, so the press goes through the UI raycast like a tap.
//
// Between trainings it plays matches: after trainingStint seconds of training it presses the match
// button once the user is strong enough for the current opponent (or once the button has been up
// goToMatchAfter seconds without that), then match-time on the versus screen, holds to start, and
// shoots as in training. On the win screen, once the get button is up, it watches the needle (as
// often as its skill says) and takes the multiplied reward if it catches the needle in the best
// zone, the plain one otherwise; a transfer offer is answered with the card of the higher bonus.
// After a narrow loss (retryWithin points or fewer) it tries again, else it goes back to
// training. Every screen button is pressed by its object's name, at its centre, and only when the
// UI raycast there finds that button ready for a click.
//
// It is a pointer source: each frame, at input poll, it looks at what the last frame left on the
// screen (the meter's flags, the stamina, the buttons) and reports its presses and releases. It
// uses its own random source, seeded from the run's seed, so a run repeats exactly.
#include <cstdint>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/random.h"
#include "platform/input/pointer_source.h"
#include "platform/ui/raycast.h"

class ShootBarCanvasController;
class State;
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
    // Game seconds of training, from entering it, before the bot thinks of a match; then the
    // game seconds the match button may stand before it takes a match it is not strong enough for.
    double trainingStint = 150.0;
    double goToMatchAfter = 90.0;
    // A loss by this many points or fewer is played again.
    int retryWithin = 4;
};

class AutoplayBot : public cv::PointerSource {
public:
    AutoplayBot(const cv::Scene& scene, AutoplayOptions options);
    ~AutoplayBot() override;
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    void poll(double time, cv::PointerEvents& out) override;

    // What the bot did, for the run's report: shots, makes, perfects, money earned and spent,
    // upgrades bought per track, zones finished, matches played, won and lost, and the
    // leaderboard rank at the end.
    [[nodiscard]] nlohmann::ordered_json Summary() const;

    // Where the bot presses to shoot, as a fraction of the screen: the middle of the court, clear
    // of every screen's buttons.
    static constexpr glm::vec2 SHOT_POINT{0.5f, 0.6f};

private:
    enum class Phase { Idle, Holding, Clicking };
    enum class Aim { Perfect, Green };

    void PollTraining(double time, cv::PointerEvents& out);
    void PollIntro(double time, cv::PointerEvents& out);
    // Shooting in a match: the meter as in training, resting when tired.
    void PollMatch(double time, cv::PointerEvents& out);
    // The versus screen, the result screens and the transfer offer; false when none wants a press.
    bool PollVersus(double time, cv::PointerEvents& out);
    bool PollResult(double time, cv::PointerEvents& out);
    bool PollOffer(double time, cv::PointerEvents& out);
    // Presses the match button when it is up and a match is due; false otherwise.
    bool TryGoToMatch(double time, cv::PointerEvents& out);
    // Follows the state changes: counts matches, starts a training stint, clears screen marks.
    void NoteState(double time, const State* state);
    // Presses the named button if a press at its centre would click it now.
    bool Click(std::string_view name, cv::PointerEvents& out);
    // The screen point where a press would click the named button now, or none.
    [[nodiscard]] std::optional<glm::vec2> ClickablePoint(std::string_view name);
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

    const State* lastState_ = nullptr;  // the content's state assets live for the whole run
    double trainingSince_ = 0.0;        // game time training was entered (from the intro)
    double matchButtonSince_ = -1.0;    // game time the match button was first seen up; -1 not up
    bool resultTaken_ = false;          // the shown result screen has had its press
    bool rewardedTried_ = false;        // the rewarded claim of this win screen was tried
    double watchNeedleUntil_ = -1.0;    // watching the needle until then; -1 not decided yet
    bool cardChosen_ = false;           // the offer on screen has its card chosen
    int matchesPlayed_ = 0;
    int matchesWon_ = 0;
    int matchesLost_ = 0;
    std::vector<cv::ui::RaycastResult> hits_;

    cv::ScopedSubscription made_, perfect_, money_, levelComplete_;
};
