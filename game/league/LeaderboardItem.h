#pragma once
// A row of the leaderboard: the rank, the name, the band's row sprite and the team logo. The list
// fills recycled copies from the opponent rows; the canvas keeps one more copy as the user's
// floating "YOU" cell, whose rank text counts while the user moves up and whose band (category and
// sprite) follows the number as it counts.
#include <string>

#include "game/league/LeaderboardCategoryStat.h"
#include "platform/core/component.h"
#include "platform/tween/tween.h"

struct OpponentData;
class LeaderboardData;
class OpponentTeamsData;
namespace cv::ui {
class Image;
class Text;
}  // namespace cv::ui

class LeaderboardItem : public cv::Component {
public:
    // Scene values.
    cv::ui::Text* Index = nullptr;
    cv::ui::Text* Name = nullptr;
    cv::ui::Image* CellImage = nullptr;
    cv::ui::Image* TeamLogo = nullptr;
    const LeaderboardData* m_leaderboardData = nullptr;
    // The teams' presentation, for the user's team logo.
    const OpponentTeamsData* m_teamsData = nullptr;

    [[nodiscard]] ::PlayerCategory PlayerCategory() const { return _playerCategory; }
    [[nodiscard]] ::CellColor GetCellColor() const { return _cellColor; }

    // An opponent row: rank, name, the row colour's sprite and the team logo.
    void SetCellData(const OpponentData& row);
    // The row sprite of that colour.
    void SetCellColor(::CellColor color);
    // The user's cell: the name, the rank, its colour and the user's team logo.
    void SetPlayerCell(const std::string& playerName, int index);
    // The logo of the user's team (TeamSelectionManager::GetTeamId), hidden when it has none.
    void SetTeamLogo();
    // Counts the rank text from startIndex to stopIndex over `duration` seconds (OutSine),
    // following the band at every step.
    void StartMove(int startIndex, int stopIndex, float duration);
    // Reads the rank text; a new category tells the leaderboard canvas, a new colour changes the
    // sprite. A text that is not a number is reported once and ignored.
    void CheckPlayerBadgeChanged();

private:
    ::CellColor _cellColor = ::CellColor::Blue;
    ::PlayerCategory _playerCategory = ::PlayerCategory::Rookie1;
    cv::Tween _move;
    bool _reportedBadText = false;
};
