#pragma once
// The league's and the match result's screens in the game scene: the leaderboard with its list
// and the user's floating cell, the match progress bar of the versus screen, the team selection
// manager with its transfer offer screen, the win and lose screens, and the flying money.
// Screens are built hidden, as CanvasController screens rest.
//
// Layout, canvas units of the 1080 x 1920 portrait reference: the money bar keeps the top 160,
// the banner strip the bottom 150. The result screens stack on the leaderboard: the list in the
// upper half, the score, the multiplier bar and the buttons under it.
class LeaderboardData;
class LeagueContent;
namespace cv {
class SceneObject;
}

namespace templates {

inline constexpr const char* kLeaderboardCanvas = "LeaderboardCanvas";
inline constexpr const char* kLeaderboardList = "LeaderboardList";
inline constexpr const char* kLeaderboardRow = "LeaderboardRow";
inline constexpr const char* kPlayerCell = "PlayerCell";
inline constexpr const char* kMatchProgressCanvas = "MatchProgressCanvas";
inline constexpr const char* kTeamSelectionManager = "TeamSelectionManager";
inline constexpr const char* kTeamSelectionCanvas = "TeamSelectionCanvas";
inline constexpr const char* kLeftTeamButton = "LeftTeam";
inline constexpr const char* kRightTeamButton = "RightTeam";
inline constexpr const char* kSelectButton = "Select";
inline constexpr const char* kSuccessCanvas = "SuccessCanvas";
inline constexpr const char* kGetButton = "Get";
inline constexpr const char* kRewardedButton = "Rewarded";
inline constexpr const char* kFailCanvas = "FailCanvas";
inline constexpr const char* kTryAgainButton = "TryAgain";
inline constexpr const char* kBackToTrainingButton = "BackToTraining";
inline constexpr const char* kFlyingMoneyCanvas = "FlyingMoneyCanvas";

// Sort orders: the leaderboard and the result screens over the training canvas (25), the offer
// over the upgrade buttons (30) it is shown above after a claim, the progress bar over the versus
// screen (35), and the flying money over all of them, under the settings panel (40).
inline constexpr int kLeaderboardSortOrder = 26;
inline constexpr int kResultSortOrder = 27;
inline constexpr int kTeamSelectionSortOrder = 33;
inline constexpr int kFlyingMoneySortOrder = 34;
inline constexpr int kMatchProgressSortOrder = 36;

// Before the league manager, which starts the leaderboard when it is created.
void AddLeaderboardCanvas(cv::SceneObject& parent, const LeaderboardData& bands, const LeagueContent& league);
void AddMatchProgressCanvas(cv::SceneObject& parent);
// The manager (the user's team, DefaultTeam the team with id 100) and the offer screen.
void AddTeamSelection(cv::SceneObject& parent, const LeagueContent& league);
void AddResultScreens(cv::SceneObject& parent);
// Flies to the money bar's counter; after the money bar.
void AddFlyingMoney(cv::SceneObject& parent);

}  // namespace templates
