#pragma once
// The gameplay events the game reports to analytics. Each call sends one custom event with the
// current level number and its parameters in a fixed order (events.jsonl keeps that order).
#include <string_view>

struct OpponentStats;

class OrvellEvents {
public:
    // "upgrade_button_pressed": category, level, and the money balance at the moment of the call.
    static void UpgradeButtonPressed(std::string_view category, std::string_view level);
    // The same with the balance given: a purchase reports the one it started from.
    static void UpgradeButtonPressed(std::string_view category, std::string_view level, int remainingMoney);
    // "shoot_on_exhausted".
    static void ShootOnExhausted();
    // "match_button_pressed": the current opponent's stats and the user's stamina and accuracy
    // (from the state machine's user player).
    static void MatchButtonPressed();
    // The same with every figure given, for callers that already hold them.
    static void MatchButtonPressed(const OpponentStats& opponent, double userStamina, int userAccuracy);
    // "match_fail" and "match_success": user_fg, user_pts, opponent_fg, opponent_pts, in that order.
    static void MatchFail(int userFg, int userPts, int opponentPts, int opponentFg);
    static void MatchSuccess(int userFg, int userPts, int opponentPts, int opponentFg);
    // "matchTime_button_pressed".
    static void MatchTimeButtonPressed();
    // "training_basket_amount" with "basket_amount".
    static void TrainingBasketAmount(int totalTrainingBasketAmount);
    // "perfect_shot_amount" with "perfect_basket_amount".
    static void PerfectShotAmount(int perfectShotAmount);
    // "select_team": "team-id" (the team's name), "cash-amount" and "offer-index".
    static void SelectTeam(std::string_view teamName, int cashAmount, int offerIndex);
    // "shown_select_team_offer", without parameters.
    static void ShownSelectTeamOffer();
};
