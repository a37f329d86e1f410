#pragma once
// The leaderboard's rows and the user's place among them; the data source of the leaderboard's
// recycling list (only the rows in sight have cells).
//
// Rows are made once per run, when the league manager is created (InitializeLeaderboard): every
// opponent of the league in force, the last team's boss at rank 1 down to the first team's first
// opponent at the bottom rank, each with a drawn person name, its team's logo and its band's
// colour. The user is not a row: the leaderboard canvas's floating cell stands over the row of the
// user's rank, stored under "Player_Last_Index" (the bottom rank when absent). A won match after
// the first moves the user up one rank (PlayerRankUp): the cell swells, the list scrolls while the
// rank counts down, and the cell settles on its new row.
//
// Row index i holds rank i + 1.
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/league/OpponentData.h"
#include "game/presentation/Singleton.h"
#include "game/progression/PlayerCategory.h"
#include "platform/core/routine.h"
#include "platform/core/template.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"
#include "platform/ui/scroll_list_view.h"

class LeaderboardData;
class LeaderboardItem;
class OpponentTeams;
class OpponentTeamsData;

class ScrollerController : public Singleton<ScrollerController>, public cv::ui::ScrollListSource {
public:
    static constexpr std::string_view PlayerLastIndexPref = "Player_Last_Index";
    static constexpr float ROW_HEIGHT = 85.0f;
    // Rows the user's row keeps below it when the list scrolls to it (so it sits fourth from the
    // bottom edge).
    static constexpr int ROWS_BELOW_USER = 2;
    // Below this many rows from the bottom the list simply shows its end.
    static constexpr int BOTTOM_ROWS = 4;
    static constexpr float JUMP_COMPLETE_DELAY = 2.0f;  // unscaled seconds
    static constexpr float FIRST_SCROLL_DELAY = 0.5f;
    static constexpr float RANK_UP_DELAY = 0.2f;  // unscaled seconds
    static constexpr float SWELL_SCALE = 1.3f;
    static constexpr float SWELL_TIME = 0.2f;
    static constexpr float SETTLE_TIME = 0.3f;
    static constexpr float SETTLE_SPEED = 150.0f;  // canvas units per second
    // Ranks counted per second on top of the scroll time.
    static constexpr float RANKS_PER_SECOND = 22.0f;

    // Scene values.
    cv::ui::ScrollListView* vScroller = nullptr;
    float vScrollerTweenTime = 0.4f;
    cv::Ease vScrollerTweenType = cv::Ease::OutSine;
    // The row cell (a LeaderboardItem on its root) the list copies.
    cv::Template CellTemplate;
    const LeaderboardData* m_leaderboardData = nullptr;
    const OpponentTeamsData* m_teamsData = nullptr;

    // Starts the start-up routine (below); Init() is the same.
    void InitializeLeaderboard();
    void Init() { InitializeLeaderboard(); }

    // The name of the row of that opponent, or a fresh random name when no row has it.
    [[nodiscard]] std::string GetNameById(int opponentID) const;
    // The user's category: the band of the stored rank less one.
    [[nodiscard]] PlayerCategory GetPlayerCategory() const;
    // Moves the user up one rank, animated; nothing at rank 1.
    void PlayerRankUp();

    // Rows of the team `newTeamId` (the user's team) take a team that plays nowhere in the
    // built-in league (FindNoMemberTeamId, or the first team data when that is the user's own),
    // with its logo; the list reloads where it stands. ChangeTeam is the same.
    void TeamChanged(int newTeamId);
    void ChangeTeam(int id) { TeamChanged(id); }
    // TeamChanged with the user's current team.
    void SetLeaderboardTeamsDifferentUs();
    // The logo of that team's data, or of the first team data.
    [[nodiscard]] std::string GetTeamLogoByTeamId(int teamId) const;
    // The first team id, after the first entry of the team data, that no team of the built-in
    // league uses; 100 when there is none.
    [[nodiscard]] int FindNoMemberTeamId() const;

    // The steps of start-up and of a rank-up.
    void CreateOpponentData();
    void ScrollLeaderboard();
    void JumpComplete();
    void StartAnimation(int targetIndex);
    void FinishAnim();

    // The list's data source, under the names the game's designers use.
    [[nodiscard]] int GetNumberOfCells() const { return static_cast<int>(_data.size()); }
    [[nodiscard]] float GetCellViewSize(int /*dataIndex*/) const { return ROW_HEIGHT; }
    void GetCellView(cv::SceneObject& cell, int dataIndex) const;
    int row_count(const cv::ui::ScrollListView& view) override;
    float row_height(const cv::ui::ScrollListView& view, int row) override;
    void fill_cell(cv::ui::ScrollListView& view, cv::SceneObject& cell, int row) override;

    // Test aid: jumps to row `s` at view offset `offset`, tweened only when `b`.
    void LeaderboardAnimationTest(int s, int offset, bool b);

    [[nodiscard]] const std::vector<OpponentData>& Data() const { return _data; }
    [[nodiscard]] int PlayerLastIndex() const { return _playerLastIndex; }
    [[nodiscard]] int PlayerNextIndex() const { return _playerNextIndex; }

protected:
    void on_destroy() override;

private:
    cv::Routine InitializeRoutine();
    // The league in force (the league manager's), or null.
    [[nodiscard]] const OpponentTeams* League() const;
    [[nodiscard]] LeaderboardItem* FloatingCell() const;
    // The cell in sight showing rank `rank`, else the first (or, when `lastInLowerHalf`, the last
    // one when the rank is in the lower half of the list); null without cells.
    [[nodiscard]] cv::SceneObject* CellForRank(int rank, bool lastInLowerHalf) const;
    // The floating cell's own position that puts it over `cell`.
    [[nodiscard]] glm::vec3 FloatingPositionOver(const cv::SceneObject& cell) const;
    void JumpToRowAtBottom(int row, float duration, std::function<void()> onComplete);

    std::vector<OpponentData> _data;
    int _playerLastIndex = 0;
    int _playerNextIndex = 0;
    cv::RoutineHandle _initRoutine;
    cv::Tween _pending;  // the delayed step of start-up or rank-up
};
