/*
 * Builds the game's analytics events and passes them to the analytics service, adding the current
 * level to each. The public methods fill a parameter bag where the event has values, then go
 * through one of the two Send overloads. Shorter overloads gather their values from the live game
 * objects and hand them to the fuller ones, which can be called with explicit values. A missing
 * game object does not stop an event: defaults are sent in its place.
 */
#include "game/services/OrvellEvents.h"

#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/OpponentTeamManager.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/progression/CurrencyManager.h"
#include "platform/core/log.h"
#include "platform/sdk/services.h"

namespace {

// Read when the event is sent, so an event raised after the level advances carries the new level.
// The event name is used only for the error message.
int CurrentLevel(std::string_view eventName) {
    if (GameManager::Instance) return GameManager::Instance->GetLevel();
    cv::log::error("analytics event {} without a game manager: sent with level 0", eventName);
    return 0;
}

void Send(std::string_view name) {
    cv::sdk::services().analytics.custom_event(name, CurrentLevel(name));
}

void Send(std::string_view name, const cv::sdk::ParameterBag& parameters) {
    cv::sdk::services().analytics.custom_event(name, CurrentLevel(name), parameters);
}

// The opponent's points come before its fg, the reverse of the user's pair. All four are plain
// ints, so swapped arguments compile without complaint. MatchFail and MatchSuccess share this bag
// and differ only in event name.
cv::sdk::ParameterBag MatchResult(int userFg, int userPts, int opponentPts, int opponentFg) {
    cv::sdk::ParameterBag parameters;
    parameters.set_int("user_fg", userFg);
    parameters.set_int("user_pts", userPts);
    parameters.set_int("opponent_fg", opponentFg);
    parameters.set_int("opponent_pts", opponentPts);
    return parameters;
}

}  // namespace

// The balance is read during this call, so calling before or after the upgrade is paid for changes
// the remaining_money that is sent.
void OrvellEvents::UpgradeButtonPressed(std::string_view category, std::string_view level) {
    UpgradeButtonPressed(category, level, CurrencyManager::GetMoneyAmount());
}

void OrvellEvents::UpgradeButtonPressed(std::string_view category, std::string_view level,
                                        int remainingMoney) {
    cv::sdk::ParameterBag parameters;
    parameters.set_text("upgrade_category", category);
    parameters.set_text("upgrade_level", level);
    parameters.set_int("remaining_money", remainingMoney);
    Send("upgrade_button_pressed", parameters);
}

void OrvellEvents::ShootOnExhausted() {
    Send("shoot_on_exhausted");
}

void OrvellEvents::MatchButtonPressed() {
    const OpponentTeamManager* league = OpponentTeamManager::Instance();
    // Without a league the opponent's default stats are sent and, unlike a missing user, nothing
    // is logged.
    const OpponentStats opponent = league ? league->GetCurrentOpponent().stats : OpponentStats{};
    const UserPlayer* user = StateMachine::Instance ? StateMachine::Instance->UserPlayer : nullptr;
    // Either link may be null, the state machine's user or the user's stats; both end in the same
    // logged fallback to 0.
    const PlayerStats* stats = user ? user->PlayerStats() : nullptr;
    if (!stats) cv::log::error("match_button_pressed without the user's player: sending its stats as 0");
    MatchButtonPressed(opponent, stats ? static_cast<double>(stats->Stamina) : 0.0,
                       stats ? stats->ShootAccuracy : 0);
}

void OrvellEvents::MatchButtonPressed(const OpponentStats& opponent, double userStamina, int userAccuracy) {
    cv::sdk::ParameterBag parameters;
    parameters.set_int("opponent_accuracy", opponent.accuracy);
    parameters.set_int("opponent_stamina", opponent.stamina);
    // Sent as a double, while the opponent's stamina goes out as an integer.
    parameters.set_double("user_stamina", userStamina);
    parameters.set_int("user_accuracy", userAccuracy);
    Send("match_button_pressed", parameters);
}

void OrvellEvents::MatchFail(int userFg, int userPts, int opponentPts, int opponentFg) {
    Send("match_fail", MatchResult(userFg, userPts, opponentPts, opponentFg));
}

void OrvellEvents::MatchSuccess(int userFg, int userPts, int opponentPts, int opponentFg) {
    Send("match_success", MatchResult(userFg, userPts, opponentPts, opponentFg));
}

void OrvellEvents::MatchTimeButtonPressed() {
    Send("matchTime_button_pressed");
}

void OrvellEvents::TrainingBasketAmount(int totalTrainingBasketAmount) {
    cv::sdk::ParameterBag parameters;
    parameters.set_int("basket_amount", totalTrainingBasketAmount);
    Send("training_basket_amount", parameters);
}

// The parameter key says "basket" where the event name says "shot"; both strings are sent exactly
// as written.
void OrvellEvents::PerfectShotAmount(int perfectShotAmount) {
    cv::sdk::ParameterBag parameters;
    parameters.set_int("perfect_basket_amount", perfectShotAmount);
    Send("perfect_shot_amount", parameters);
}

// The keys here use hyphens, unlike the underscores of the other events, and the team's name
// travels under "team-id". Renaming a key changes the data that is sent.
void OrvellEvents::SelectTeam(std::string_view teamName, int cashAmount, int offerIndex) {
    cv::sdk::ParameterBag parameters;
    parameters.set_text("team-id", teamName);
    parameters.set_int("cash-amount", cashAmount);
    parameters.set_int("offer-index", offerIndex);
    Send("select_team", parameters);
}

void OrvellEvents::ShownSelectTeamOffer() {
    Send("shown_select_team_offer");
}
