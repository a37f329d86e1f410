#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/game_flow/BraskGameManager.h"
#include "game/game_flow/State.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerSweatingController.h"
#include "game/players/UserPlayer.h"
#include "game/progression/AccuracyUpgrader.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/IncomeUpgrader.h"
#include "game/progression/StaminaUpgrader.h"
#include "game/shooting/Ball.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "game/shooting/ShootBarInteractor.h"
#include "game/shooting/ShootInputController.h"
#include "platform/core/scene.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace {

// A person's rhythm: a short look between shots, and the hold that starts training from the intro.
constexpr double GAP_MIN = 0.25;
constexpr double GAP_MAX = 0.7;
constexpr double INTRO_HOLD = 0.7;
// A charge is given up (released wherever the marker is) after this long.
constexpr double LONGEST_CHARGE = 6.0;
// After a press on a button, the next action waits this long (the purchase animates).
constexpr double AFTER_CLICK = 0.4;

const State* CurrentState() {
    const StateMachine* machine = StateMachine::Instance;
    return machine ? machine->CurrentState() : nullptr;
}

bool InState(const char* name) {
    const State* state = CurrentState();
    return state && state->Name() == name;
}

struct TrackButton {
    cv::ui::Button* button = nullptr;
    int price = 0;
};

// The button of a track when its next level can be bought right now with money, through a tap.
template <typename Track>
TrackButton Buyable(const cv::Scene& scene) {
    Track* track = scene.find_first<Track>();
    if (!track || !track->m_upgradeButton || track->IsReachMax() || !track->CanPlayerAffordNextPrice())
        return {};
    if (!track->m_upgradeButton->is_interactable()) return {};
    return {track->m_upgradeButton, track->GetNextProduct().price};
}

template <typename Track>
int BoughtIndex(const cv::Scene& scene) {
    const Track* track = scene.find_first<Track>();
    return track ? track->GetLastBoughtProductIndex() : 0;
}

}  // namespace

AutoplayBot::AutoplayBot(const cv::Scene& scene, AutoplayOptions options)
    : scene_(&scene), options_(options), random_(options.seed ^ 0x5eed'b07ULL) {
    options_.skill = std::clamp(options_.skill, 0.0, 1.0);
    made_ = Ball::SuccessBasket.listen([this](Player*) { ++makes_; });
    perfect_ = Ball::PerfectBasket.listen([this](Player*) {
        ++makes_;
        ++perfects_;
    });
    lastMoney_ = CurrencyManager::GetMoneyAmount();
    money_ = CurrencyManager::MoneyUpdate.listen([this] {
        const int money = CurrencyManager::GetMoneyAmount();
        const std::int64_t change = static_cast<std::int64_t>(money) - lastMoney_;
        if (change > 0) moneyEarned_ += change;
        if (change < 0) moneySpent_ -= change;
        lastMoney_ = money;
    });
    levelComplete_ = BraskGameManager::OnLevelComplete.listen([this] { ++zonesFinished_; });
}

AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::poll(double time, cv::PointerEvents& out) {
    // The tracks exist once the scene has woken: take the starting levels at the first look.
    if (!startLevelsTaken_) {
        startLevels_[0] = BoughtIndex<StaminaUpgrader>(*scene_);
        startLevels_[1] = BoughtIndex<IncomeUpgrader>(*scene_);
        startLevels_[2] = BoughtIndex<AccuracyUpgrader>(*scene_);
        startLevelsTaken_ = true;
    }
    if (phase_ == Phase::Clicking) {
        out.push_back({cv::PointerEvent::Kind::Up, clickAt_});
        phase_ = Phase::Idle;
        nextActionAt_ = time + AFTER_CLICK;
        return;
    }
    if (InState("TrainingIntroState")) {
        PollIntro(time, out);
    } else if (InState("TrainingState")) {
        PollTraining(time, out);
    } else if (phase_ == Phase::Holding) {
        // Any other screen: let go and wait.
        out.push_back({cv::PointerEvent::Kind::Up, ShotPoint()});
        phase_ = Phase::Idle;
    }
}

void AutoplayBot::PollIntro(double time, cv::PointerEvents& out) {
    if (phase_ == Phase::Idle && time >= nextActionAt_) {
        out.push_back({cv::PointerEvent::Kind::Down, ShotPoint()});
        phase_ = Phase::Holding;
        holdUntil_ = time + INTRO_HOLD;
    } else if (phase_ == Phase::Holding && time >= holdUntil_) {
        out.push_back({cv::PointerEvent::Kind::Up, ShotPoint()});
        phase_ = Phase::Idle;
        nextActionAt_ = time + GAP_MIN;
    }
}

void AutoplayBot::PollTraining(double time, cv::PointerEvents& out) {
    if (phase_ == Phase::Holding) {
        WatchMeter(time, out);
        return;
    }
    if (time < nextActionAt_) return;
    if (TryUpgrade(out)) return;
    if (ShouldRest()) return;
    StartShot(time, out);
}

void AutoplayBot::StartShot(double time, cv::PointerEvents& out) {
    out.push_back({cv::PointerEvent::Kind::Down, ShotPoint()});
    phase_ = Phase::Holding;
    holdUntil_ = time + LONGEST_CHARGE;
    aim_ = random_.value() < static_cast<float>(options_.skill) ? Aim::Perfect : Aim::Green;
    lastFill_ = 0.0f;
    lagLeft_ = -1;
}

void AutoplayBot::WatchMeter(double time, cv::PointerEvents& out) {
    const ShootBarCanvasController* bar = Bar();
    const ShootBarInteractor* meter = bar ? bar->GetBarInteractor() : nullptr;
    if (!meter || time >= holdUntil_) {
        Release(time, out);
        return;
    }
    const float fill = bar->FillAmount();
    // The marker wrapped past the top without a catch: settle for the green band this time.
    if (fill + 0.5f < lastFill_ && lagLeft_ < 0) aim_ = Aim::Green;
    lastFill_ = fill;

    if (lagLeft_ < 0) {
        const bool inBand = aim_ == Aim::Perfect ? meter->IsPerfect() : meter->IsSuccess();
        if (!inBand) return;
        lagLeft_ = ReactionFrames();
    }
    if (lagLeft_-- > 0) return;
    Release(time, out);
}

void AutoplayBot::Release(double time, cv::PointerEvents& out) {
    out.push_back({cv::PointerEvent::Kind::Up, ShotPoint()});
    phase_ = Phase::Idle;
    ++shots_;
    nextActionAt_ = time + random_.range(static_cast<float>(GAP_MIN), static_cast<float>(GAP_MAX));
}

glm::vec2 AutoplayBot::ShotPoint() {
    return cv::screen_size() * SHOT_POINT;
}

int AutoplayBot::ReactionFrames() {
    // A sure hand lets go on the frame it sees the band; a shaky one a frame or two later.
    const int slowest = static_cast<int>(std::lround((1.0 - options_.skill) * 3.0));
    return slowest > 0 ? random_.range(0, slowest + 1) : 0;
}

bool AutoplayBot::TryUpgrade(cv::PointerEvents& out) {
    const TrackButton candidates[] = {Buyable<StaminaUpgrader>(*scene_), Buyable<IncomeUpgrader>(*scene_),
                                      Buyable<AccuracyUpgrader>(*scene_)};
    const TrackButton* cheapest = nullptr;
    for (const TrackButton& c : candidates) {
        if (c.button && (!cheapest || c.price < cheapest->price)) cheapest = &c;
    }
    if (!cheapest) return false;
    const auto* rect = cheapest->button->object().get_component<cv::ui::RectTransform>();
    if (!rect) return false;
    clickAt_ = cv::ui::screen_rect(*rect).center();
    out.push_back({cv::PointerEvent::Kind::Down, clickAt_});
    phase_ = Phase::Clicking;
    return true;
}

bool AutoplayBot::ShouldRest() {
    const StateMachine* machine = StateMachine::Instance;
    const UserPlayer* user = machine ? machine->UserPlayer : nullptr;
    const PlayerExhaustController* exhaust = user ? user->get_component<PlayerExhaustController>() : nullptr;
    if (!exhaust) return false;
    const float left = exhaust->GetClampedStamina();
    if (resting_) {
        resting_ = left < options_.resumeAbove;
    } else {
        // Tired is what the player shows: sweating. A player without the sweat goes by the numbers.
        const auto* sweat = user->get_component<PlayerSweatingController>();
        resting_ = (sweat && sweat->IsStartSweating()) || left < options_.restBelow;
    }
    return resting_;
}

const ShootBarCanvasController* AutoplayBot::Bar() {
    const StateMachine* machine = StateMachine::Instance;
    const ShootInputController* input = machine ? ShootInputController::OfUser(*machine) : nullptr;
    return input ? input->GetShootBar() : nullptr;
}

nlohmann::ordered_json AutoplayBot::Summary() const {
    nlohmann::ordered_json s;
    s["shots"] = shots_;
    s["makes"] = makes_;
    s["perfects"] = perfects_;
    s["money_earned"] = moneyEarned_;
    s["money_spent"] = moneySpent_;
    s["upgrades"] = {{"stamina", BoughtIndex<StaminaUpgrader>(*scene_) - startLevels_[0]},
                     {"income", BoughtIndex<IncomeUpgrader>(*scene_) - startLevels_[1]},
                     {"accuracy", BoughtIndex<AccuracyUpgrader>(*scene_) - startLevels_[2]}};
    s["zones_finished"] = zonesFinished_;
    return s;
}
