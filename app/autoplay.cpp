/*
 * Turns the current screen into pointer presses and releases, at most one event per poll. A poll
 * first finishes a click in progress, then notes a state change, then answers a transfer offer,
 * and only then runs the poller for the current state. phase_ ties them together: Idle may start a
 * press, Holding has the pointer down for an intro or a shot, and Clicking means a button got its
 * Down and is owed its Up on the next poll. nextActionAt_ spaces the actions out. Event
 * subscriptions and the pollers fill the counters that Summary reads.
 */
#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/game_flow/BraskGameManager.h"
#include "game/game_flow/State.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/ScrollerController.h"
#include "game/league/TeamSelectionManager.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerStats.h"
#include "game/players/PlayerSweatingController.h"
#include "game/players/UserPlayer.h"
#include "game/players/UserStatSetter.h"
#include "game/progression/AccuracyUpgrader.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/IncomeUpgrader.h"
#include "game/progression/LevelEndMiniGameManager.h"
#include "game/progression/StaminaUpgrader.h"
#include "game/progression/SuccessCanvasController.h"
#include "game/progression/WinUiMultiplierController.h"
#include "game/progression/WinUiMultiplierManager.h"
#include "game/shooting/Ball.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "game/shooting/ShootBarInteractor.h"
#include "game/shooting/ShootInputController.h"
#include "platform/core/scene.h"
#include "platform/input/pointer_input.h"
#include "platform/store/store.h"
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
// How long the bot may watch the win screen's needle for the best zone: a sweep and a half.
constexpr double NEEDLE_WATCH = 1.5;

// Null while there is no state machine, so callers must accept a missing state.
const State* CurrentState() {
    const StateMachine* machine = StateMachine::Instance;
    return machine ? machine->CurrentState() : nullptr;
}

bool InState(const char* name) {
    const State* state = CurrentState();
    return state && state->Name() == name;
}

// A null button means there is nothing to buy on that track; the price counts only when the button
// is set.
struct TrackButton {
    cv::ui::Button* button = nullptr;
    int price = 0;
};

// The button of a track when its next level can be bought right now with money, through a tap.
template <typename Track>
TrackButton Buyable(const cv::Scene& scene) {
    // The maximum is tested before the price, so the next product is read only for a track that
    // still has one. An empty result also covers a missing track and a button that does not take
    // clicks.
    Track* track = scene.find_first<Track>();
    if (!track || !track->m_upgradeButton || track->IsReachMax() || !track->CanPlayerAffordNextPrice())
        return {};
    if (!track->m_upgradeButton->is_interactable()) return {};
    return {track->m_upgradeButton, track->GetNextProduct().price};
}

// The win screen's needle stands in the zone of the highest multiplier.
bool NeedleInBestZone() {
    const SuccessCanvasController* win = SuccessCanvasController::Instance();
    const LevelEndMiniGameManager* bar = win ? win->m_levelEndMiniGameManager : nullptr;
    const WinUiMultiplierManager* zones = bar ? bar->MultiplierManager : nullptr;
    if (!zones) return false;
    const float angle = bar->NeedleAngle();
    // With multipliers 2, 3, 5, 3, 2 the best is 5, so a needle over a 3 gives false and one over
    // the 5 gives true. A needle in no zone leaves under at 0, and the test for more than 1 also
    // rejects a bar whose zones all pay 1.
    int best = 0;
    int under = 0;
    for (const WinUiMultiplierController* zone : zones->Controllers) {
        if (!zone) continue;
        best = std::max(best, zone->GetMultiplier());
        if (zone->IsValueInActiveSpace(angle)) under = zone->GetMultiplier();
    }
    return under > 1 && under == best;
}

// A missing track counts as index 0, so the differences taken in Summary stay defined.
template <typename Track>
int BoughtIndex(const cv::Scene& scene) {
    const Track* track = scene.find_first<Track>();
    return track ? track->GetLastBoughtProductIndex() : 0;
}

}  // namespace

// The listeners capture this, which holds because the bot can be neither copied nor moved. Skill
// is clamped here since later code uses it directly as a probability and in the reaction time.
AutoplayBot::AutoplayBot(const cv::Scene& scene, AutoplayOptions options)
    : scene_(&scene), options_(options), random_(options.seed ^ 0x5eed'b07ULL) {
    options_.skill = std::clamp(options_.skill, 0.0, 1.0);
    // The perfect listener raises makes_ as well, so perfects_ can't exceed makes_.
    made_ = Ball::SuccessBasket.listen([this](Player*) { ++makes_; });
    perfect_ = Ball::PerfectBasket.listen([this](Player*) {
        ++makes_;
        ++perfects_;
    });
    // The baseline is read before listening, so money already owned is not counted as earned.
    // Going from 100 to 130 adds 30 to earned, and from 130 to 80 adds 50 to spent. The
    // subtraction is done in 64 bits, where two int amounts can't overflow.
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
    // The Up goes to the stored point of the Down, one poll later, and nothing else happens in
    // that poll. A state change caused by the click is therefore noted on a later poll.
    if (phase_ == Phase::Clicking) {
        out.push_back({cv::PointerEvent::Kind::Up, clickAt_});
        phase_ = Phase::Idle;
        nextActionAt_ = time + AFTER_CLICK;
        return;
    }
    // Runs before the pollers so that they don't see marks left by the previous screen.
    NoteState(time, CurrentState());
    // A transfer offer stands over whatever state is under it.
    if (phase_ != Phase::Holding && PollOffer(time, out)) return;
    // A state change does not reset phase_: a hold begun on an intro goes on in the shooting
    // state, where WatchMeter takes over with the intro's holdUntil_.
    if (InState("TrainingIntroState") || InState("MatchIntroState")) {
        PollIntro(time, out);
    } else if (InState("TrainingState")) {
        PollTraining(time, out);
    } else if (InState("MatchState")) {
        PollMatch(time, out);
    } else if (phase_ == Phase::Holding) {
        // Any other screen: let go and wait.
        out.push_back({cv::PointerEvent::Kind::Up, ShotPoint()});
        phase_ = Phase::Idle;
    } else if (InState("VersusState")) {
        // Reached only with the pointer up, because the branch above takes a Holding phase first.
        PollVersus(time, out);
    } else if (InState("MatchFinishState")) {
        PollResult(time, out);
    }
}

// Acts once per change, found by comparing state pointers. cardChosen_ is not cleared here, since
// an offer can stand over several states; PollOffer clears it.
void AutoplayBot::NoteState(double time, const State* state) {
    if (state == lastState_) return;
    // Must be read before lastState_ is overwritten on the next line.
    const bool fromIntro = lastState_ && lastState_->Name() == "TrainingIntroState";
    lastState_ = state;
    if (InState("MatchFinishState")) ++matchesPlayed_;
    // Training entered from another state than its intro keeps the old start time, so the stint
    // goes on rather than beginning again.
    if (InState("TrainingState") && fromIntro) trainingSince_ = time;
    // A fresh screen gets its own press.
    resultTaken_ = false;
    rewardedTried_ = false;
    watchNeedleUntil_ = -1.0;
    if (!InState("TrainingState")) matchButtonSince_ = -1.0;
}

// A press at 10.0 s is released on the first poll at or after 10.7 s, and the next action may
// follow 0.25 s after that release.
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

// Each step that presses ends the poll, so one poll starts at most one press. Upgrades and the
// match button come before the rest check, so a tired player still uses them.
void AutoplayBot::PollTraining(double time, cv::PointerEvents& out) {
    if (phase_ == Phase::Holding) {
        WatchMeter(time, out);
        return;
    }
    if (time < nextActionAt_) return;
    if (TryUpgrade(out)) return;
    if (TryGoToMatch(time, out)) return;
    if (ShouldRest()) return;
    StartShot(time, out);
}

void AutoplayBot::PollMatch(double time, cv::PointerEvents& out) {
    if (phase_ == Phase::Holding) {
        WatchMeter(time, out);
        return;
    }
    if (time < nextActionAt_ || ShouldRest()) return;
    StartShot(time, out);
}

bool AutoplayBot::TryGoToMatch(double time, cv::PointerEvents& out) {
    const std::optional<glm::vec2> button = ClickablePoint("MatchButton");
    if (!button) {
        // The button also counts as gone while something covers it or it takes no clicks, and its
        // wait then starts over.
        matchButtonSince_ = -1.0;
        return false;
    }
    // The button's wait runs alongside the training stint. With the defaults, training entered at
    // 10 s blocks a match until 160 s. If the button came up at 100 s, a strong enough user goes
    // at 160 s and a weaker one at 190 s.
    if (matchButtonSince_ < 0.0) matchButtonSince_ = time;
    if (time - trainingSince_ < options_.trainingStint) return false;
    const StateMachine* machine = StateMachine::Instance;
    const UserStatSetter* stats =
        machine && machine->UserPlayer ? machine->UserPlayer->UserStatSetter() : nullptr;
    const bool strongEnough = stats && stats->IsPlayerStrongEnoughToMatch();
    if (!strongEnough && time - matchButtonSince_ < options_.goToMatchAfter) return false;
    return Click("MatchButton", out);
}

// No mark is kept of the press, so it is repeated after the usual pause for as long as the button
// stays clickable.
bool AutoplayBot::PollVersus(double time, cv::PointerEvents& out) {
    return time >= nextActionAt_ && Click("MatchTime", out);
}

bool AutoplayBot::PollResult(double time, cv::PointerEvents& out) {
    if (time < nextActionAt_ || resultTaken_) return false;
    const StateMachine* machine = StateMachine::Instance;
    const PlayerStats* user = machine && machine->UserPlayer ? machine->UserPlayer->PlayerStats() : nullptr;
    const PlayerStats* opponent =
        machine && machine->OpponentPlayer ? machine->OpponentPlayer->PlayerStats() : nullptr;

    // The lose screen: once more after a narrow loss, else back to training.
    const bool close = user && opponent && opponent->MatchPoint - user->MatchPoint <= options_.retryWithin;
    // With the default of 4, losing 18 to 21 tries again and 18 to 25 goes back to training; a
    // missing player counts as not close. If the button is not there, control falls through to the
    // win screen's buttons.
    if (Click(close ? "TryAgain" : "BackToTraining", out)) {
        ++matchesLost_;
        resultTaken_ = true;
        return true;
    }

    // The win screen: when the get button comes up, the bot either takes it or (as often as its
    // skill says) watches the needle for a sweep and a half to catch the best zone.
    if (!ClickablePoint("Get")) return false;
    // Turns false once the rewarded button was pressed. A later pass then goes straight to the
    // plain reward and does not count the win a second time.
    const bool firstPress = !rewardedTried_;
    // The draw is made once per win screen, with -1 marking it as open. Drawing on each poll would
    // make watching far more likely than the skill says. Without watching, the deadline is now, so
    // the plain reward is taken in this same poll.
    if (firstPress && watchNeedleUntil_ < 0.0) {
        const bool watch = random_.value() < static_cast<float>(options_.skill);
        watchNeedleUntil_ = watch ? time + NEEDLE_WATCH : time;
    }
    // While the watch lasts, a needle outside the best zone just waits for the next poll; after
    // the deadline the plain reward is taken.
    if (firstPress && time < watchNeedleUntil_) {
        if (!NeedleInBestZone() || !Click("Rewarded", out)) return false;
        // A video that does not pay gives both buttons back; the plain reward then.
        rewardedTried_ = true;
        ++matchesWon_;
        return true;
    }
    if (!Click("Get", out)) return false;
    if (firstPress) ++matchesWon_;
    resultTaken_ = true;
    return true;
}

// Takes two clicks on separate polls, a card and then the confirmation, with cardChosen_
// remembering the first. A false result lets poll go on to the state underneath.
bool AutoplayBot::PollOffer(double time, cv::PointerEvents& out) {
    if (time < nextActionAt_) return false;
    if (!ClickablePoint("LeftTeam")) {
        cardChosen_ = false;
        return false;
    }
    if (!cardChosen_) {
        // The offered team's bonus (the right card) against the bonus for staying.
        bool right = true;
        if (const TeamSelectionManager* teams = TeamSelectionManager::Instance) {
            const auto& pairs = teams->OfferCashPairs();
            if (!pairs.empty()) {
                // The index wraps round the list: with 5 pairs, offer 7 reads pair 2. Equal
                // bonuses choose the right card, as does having no pairs at all.
                const auto& pair = pairs[static_cast<std::size_t>(teams->OfferIndex()) % pairs.size()];
                right = pair.move >= pair.stay;
            }
        }
        // If the card could not be pressed the mark stays false, and the choice is made again on
        // the next poll.
        cardChosen_ = Click(right ? "RightTeam" : "LeftTeam", out);
        return cardChosen_;
    }
    return Click("Select", out);
}

void AutoplayBot::StartShot(double time, cv::PointerEvents& out) {
    out.push_back({cv::PointerEvent::Kind::Down, ShotPoint()});
    phase_ = Phase::Holding;
    holdUntil_ = time + LONGEST_CHARGE;
    // The aim is drawn anew for each shot; with skill 0.8 about four in five go for the perfect
    // band.
    aim_ = random_.value() < static_cast<float>(options_.skill) ? Aim::Perfect : Aim::Green;
    lastFill_ = 0.0f;
    lagLeft_ = -1;
}

// Runs once per poll while the pointer is down, first waiting for the marker to enter the band and
// then counting down the reaction. A missing meter or the deadline ends the hold at once, so the
// pointer can't stay down for good.
void AutoplayBot::WatchMeter(double time, cv::PointerEvents& out) {
    const ShootBarCanvasController* bar = Bar();
    const ShootBarInteractor* meter = bar ? bar->GetBarInteractor() : nullptr;
    if (!meter || time >= holdUntil_) {
        Release(time, out);
        return;
    }
    // A drop of more than half the bar since the last poll counts as a wrap: 0.97 to 0.05 does,
    // 0.60 to 0.55 does not. Once the band has been seen, the aim is left alone.
    const float fill = bar->FillAmount();
    // The marker wrapped past the top without a catch: settle for the green band this time.
    if (fill + 0.5f < lastFill_ && lagLeft_ < 0) aim_ = Aim::Green;
    lastFill_ = fill;

    if (lagLeft_ < 0) {
        const bool inBand = aim_ == Aim::Perfect ? meter->IsPerfect() : meter->IsSuccess();
        if (!inBand) return;
        lagLeft_ = ReactionFrames();
    }
    // A lag of 0 releases in the poll that saw the band, a lag of 2 releases two polls later, even
    // if the marker has left the band by then. The last decrement brings the counter back to -1.
    if (lagLeft_-- > 0) return;
    Release(time, out);
}

// Counts a shot for each release made here, including those forced by the deadline or a missing
// meter.
void AutoplayBot::Release(double time, cv::PointerEvents& out) {
    out.push_back({cv::PointerEvent::Kind::Up, ShotPoint()});
    phase_ = Phase::Idle;
    ++shots_;
    nextActionAt_ = time + random_.range(static_cast<float>(GAP_MIN), static_cast<float>(GAP_MAX));
}

// Computed from the current screen size on each call: 540 by 960 gives the point (270, 576).
glm::vec2 AutoplayBot::ShotPoint() {
    return cv::screen_size() * SHOT_POINT;
}

int AutoplayBot::ReactionFrames() {
    // A sure hand lets go on the frame it sees the band; a shaky one a frame or two later.
    const int slowest = static_cast<int>(std::lround((1.0 - options_.skill) * 3.0));
    // Skill 0.8 gives 0.6, rounded to a bound of 1; skill 0.5 gives 1.5, rounded to 2. From skill
    // 0.9 the bound is 0 and no random number is drawn.
    return slowest > 0 ? random_.range(0, slowest + 1) : 0;
}

bool AutoplayBot::TryUpgrade(cv::PointerEvents& out) {
    const TrackButton candidates[] = {Buyable<StaminaUpgrader>(*scene_), Buyable<IncomeUpgrader>(*scene_),
                                      Buyable<AccuracyUpgrader>(*scene_)};
    const TrackButton* cheapest = nullptr;
    for (const TrackButton& c : candidates) {
        // The strict comparison lets the earlier track win a tie: prices 40, 25, 25 buy income.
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

// Sends only the Down. The Clicking phase makes the next poll send the Up to the same clickAt_,
// even if the button has moved meanwhile.
bool AutoplayBot::Click(std::string_view name, cv::PointerEvents& out) {
    const std::optional<glm::vec2> at = ClickablePoint(name);
    if (!at) return false;
    clickAt_ = *at;
    out.push_back({cv::PointerEvent::Kind::Down, clickAt_});
    phase_ = Phase::Clicking;
    return true;
}

// Looks at what a press at the element's centre would hit and climbs from there to its parents, so
// a label inside the button still counts as the button. The nearest ancestor of that name decides;
// if it is not an interactable button, the search ends.
std::optional<glm::vec2> AutoplayBot::ClickablePoint(std::string_view name) {
    const std::optional<glm::vec2> center = cv::ui::element_center(*scene_, name);
    if (!center) return std::nullopt;
    cv::ui::raycast(*scene_, *center, hits_);
    if (hits_.empty()) return std::nullopt;
    // The top-most element there must be the button itself or part of it, not a screen over it.
    for (const cv::SceneObject* o = hits_.front().object; o; o = o->parent()) {
        if (o->name() != name) continue;
        const auto* button = o->get_component<cv::ui::Button>();
        if (button && button->is_interactable()) return center;
        return std::nullopt;
    }
    return std::nullopt;
}

bool AutoplayBot::ShouldRest() {
    const StateMachine* machine = StateMachine::Instance;
    const UserPlayer* user = machine ? machine->UserPlayer : nullptr;
    const PlayerExhaustController* exhaust = user ? user->get_component<PlayerExhaustController>() : nullptr;
    if (!exhaust) return false;
    const float left = exhaust->GetClampedStamina();
    // Two thresholds keep the bot from flickering between shooting and resting. With the defaults,
    // 0.28 starts a rest, 0.6 continues it, and 0.95 ends it.
    if (resting_) {
        resting_ = left < options_.resumeAbove;
    } else {
        // Tired is what the player shows: sweating. A player without the sweat goes by the numbers.
        const auto* sweat = user->get_component<PlayerSweatingController>();
        // Sweating starts a rest even when the stamina left is above restBelow.
        resting_ = (sweat && sweat->IsStartSweating()) || left < options_.restBelow;
    }
    return resting_;
}

const ShootBarCanvasController* AutoplayBot::Bar() {
    const StateMachine* machine = StateMachine::Instance;
    const ShootInputController* input = machine ? ShootInputController::OfUser(*machine) : nullptr;
    return input ? input->GetShootBar() : nullptr;
}

// Reads the scene and the current store, so both must still exist when it is called.
nlohmann::ordered_json AutoplayBot::Summary() const {
    nlohmann::ordered_json s;
    s["shots"] = shots_;
    s["makes"] = makes_;
    s["perfects"] = perfects_;
    s["money_earned"] = moneyEarned_;
    s["money_spent"] = moneySpent_;
    // Purchases are differences from the levels taken at the first poll: an index that went from 3
    // to 7 reports 4.
    s["upgrades"] = {{"stamina", BoughtIndex<StaminaUpgrader>(*scene_) - startLevels_[0]},
                     {"income", BoughtIndex<IncomeUpgrader>(*scene_) - startLevels_[1]},
                     {"accuracy", BoughtIndex<AccuracyUpgrader>(*scene_) - startLevels_[2]}};
    s["zones_finished"] = zonesFinished_;
    s["matches"] = {{"played", matchesPlayed_}, {"won", matchesWon_}, {"lost", matchesLost_}};
    const auto* board = scene_->find_first<ScrollerController>();
    // With no rank saved, the player is placed at the number of rows on the board.
    s["rank"] = cv::Store::current().get_int(ScrollerController::PlayerLastIndexPref,
                                             board ? board->GetNumberOfCells() : 0);
    return s;
}
