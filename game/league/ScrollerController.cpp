/*
 * Turns the league into ranked rows, feeds them to a scroll list that reuses its cells, and moves
 * the user's floating cell over the row of the user's rank. Ranks count from 1 and rows from 0, so
 * rank r is row r - 1. _playerLastIndex is the rank on show and _playerNextIndex the one being
 * moved to; they differ only from PlayerRankUp until FinishAnim. Start-up is a routine spread over
 * frames, and a rank change is a chain of delayed calls and tweens, so both look up the floating
 * cell anew at each stage.
 */
#include "game/league/ScrollerController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/league/LeaderboardCanvasController.h"
#include "game/league/LeaderboardData.h"
#include "game/league/LeaderboardItem.h"
#include "game/league/NameGenerator.h"
#include "game/league/OpponentTeamManager.h"
#include "game/league/OpponentTeamsData.h"
#include "game/league/TeamSelectionManager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/store/store.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

// Map: start-up | rows and teams | scrolling and the floating cell | the list's data source.

// ---- Start-up ---------------------------------------------------------------------------------

void ScrollerController::InitializeLeaderboard() {
    // Ends a start-up still under way, so that two routines do not fill the rows and scroll the
    // list at once.
    stop_routine(_initRoutine);
    _initRoutine = start_routine(InitializeRoutine());
}

cv::Routine ScrollerController::InitializeRoutine() {
    if (vScroller) {
        vScroller->set_source(this);
        vScroller->set_cell_template(CellTemplate);
    }
    CreateOpponentData();
    const int rows = GetNumberOfCells();
    // Without a stored rank the user starts at the bottom: with 25 rows the default is rank 25.
    const int stored = cv::Store::current().get_int(PlayerLastIndexPref, rows);
    // A league that shrank since (a new remote league) leaves the user at its bottom rank.
    _playerLastIndex = rows > 0 ? std::clamp(stored, 1, rows) : stored;
    if (_playerLastIndex != stored) {
        cv::log::warn("stored leaderboard rank {} is outside the {} ranks of the league: showing rank {}",
                      stored, rows, _playerLastIndex);
    }
    _playerNextIndex = _playerLastIndex;
    co_await cv::NextFrame{};

    // Comes before the list is loaded at the top, so the rows first scrolled past already show the
    // replaced teams.
    SetLeaderboardTeamsDifferentUs();
    co_await cv::NextFrame{};

    if (vScroller) vScroller->reload_at_top();
    if (LeaderboardCanvasController* canvas = LeaderboardCanvasController::Instance())
        canvas->SetYourData(_playerLastIndex);
    co_await cv::WaitForSeconds{FIRST_SCROLL_DELAY};

    ScrollLeaderboard();
}

void ScrollerController::on_destroy() {
    // Detaches only while this object is still the source, so a source set by someone else since
    // then is kept.
    if (vScroller && vScroller->source() == this) vScroller->set_source(nullptr);
}

// ---- Rows and teams ---------------------------------------------------------------------------

const OpponentTeams* ScrollerController::League() const {
    const OpponentTeamManager* league = OpponentTeamManager::Instance();
    return league ? &league->CurrentOpponentTeams() : nullptr;
}

void ScrollerController::CreateOpponentData() {
    _data.clear();
    const OpponentTeams* league = League();
    if (!league) return;
    // Built once for all the rows, since each build makes the full list of names. The rows then
    // draw from it independently, so two opponents can share a name.
    const std::vector<std::string> names = NameGenerator::FullNameList();
    const int nameCount = static_cast<int>(names.size());
    int rank = 0;
    // The league's final boss is the top rank, the first opponent of the first team the bottom one.
    for (int t = league->Length() - 1; t >= 0; --t) {
        const OpponentTeam& team = league->Item(t);
        const std::string logo = GetTeamLogoByTeamId(team.teamId);
        for (auto it = team.players.rbegin(); it != team.players.rend(); ++it) {
            // Rows are appended in rank order, so _data[i] holds rank i + 1, which the list and
            // CellForRank rely on. With two teams of five, the second team takes ranks 1 to 5 and
            // the first team's first opponent rank 10.
            ++rank;
            OpponentData row;
            row.Rank = rank;
            row.Name = names[static_cast<std::size_t>(cv::random().range(0, nameCount))];
            row.PlayerId = it->id;
            row.TeamId = team.teamId;
            row.TeamLogo = logo;
            row.Color = m_leaderboardData ? m_leaderboardData->GetColorByRank(rank) : CellColor::Blue;
            _data.push_back(std::move(row));
        }
    }
}

std::string ScrollerController::GetNameById(int opponentID) const {
    for (const OpponentData& row : _data) {
        if (row.PlayerId == opponentID) return row.Name;
    }
    // An id without a row gets a new random name at each call, so the answer is not stable for it.
    return NameGenerator::GetRandomName();
}

PlayerCategory ScrollerController::GetPlayerCategory() const {
    if (!m_leaderboardData) return PlayerCategory::Rookie1;
    // The category lookup is given the rank counted from 0: rank 12 asks for 11. The lower bound
    // covers an empty league, where the rank can be 0.
    return m_leaderboardData->GetPlayerCategory(std::max(_playerLastIndex - 1, 0));
}

std::string ScrollerController::GetTeamLogoByTeamId(int teamId) const {
    // An id without team data takes the first team's logo, because this lookup falls back to the
    // first entry.
    const OpponentTeamData* team = m_teamsData ? m_teamsData->GetTeamDataByTeamId(teamId) : nullptr;
    return team ? team->logo : std::string();
}

int ScrollerController::FindNoMemberTeamId() const {
    if (!m_teamsData) return TeamSelectionManager::DEFAULT_TEAM_ID;
    const std::vector<OpponentTeamData>& all = m_teamsData->GetAllTeamData();
    const std::vector<OpponentTeam>& builtIn = m_teamsData->OpponentTeams.opponentTeams();
    // The search skips entry 0, the default team. With team ids 1, 2, 3, 4 and built-in teams 3
    // and 4 the answer is 2. Membership is checked against the built-in league, not the league in
    // force.
    for (std::size_t i = 1; i < all.size(); ++i) {
        const int id = all[i].teamId;
        const bool plays = std::any_of(builtIn.begin(), builtIn.end(),
                                       [id](const OpponentTeam& team) { return team.teamId == id; });
        if (!plays) return id;
    }
    return TeamSelectionManager::DEFAULT_TEAM_ID;
}

// Gives the rows of the user's own team to another team, so the user does not appear as an
// opponent of it. Only the rows change; the league keeps its team ids, and CreateOpponentData
// brings them back.
void ScrollerController::TeamChanged(int newTeamId) {
    int replacement = FindNoMemberTeamId();
    // A user who joined the replacement team itself would meet it in the rows again: the first
    // team data (the default team, which plays no built-in team either) stands in then.
    if (replacement == newTeamId && m_teamsData && !m_teamsData->GetAllTeamData().empty())
        replacement = m_teamsData->GetAllTeamData().front().teamId;
    const std::string logo = GetTeamLogoByTeamId(replacement);
    for (OpponentData& row : _data) {
        if (row.TeamId != newTeamId) continue;
        row.TeamId = replacement;
        row.TeamLogo = logo;
    }
    // Cells on screen were filled from the rows as they stood before, so the list has to fill them
    // again.
    if (vScroller) vScroller->reload();
}

void ScrollerController::SetLeaderboardTeamsDifferentUs() {
    const TeamSelectionManager* teams = TeamSelectionManager::Instance;
    const OpponentTeamData* team = teams ? teams->TeamInfo() : nullptr;
    TeamChanged(team ? team->teamId : TeamSelectionManager::GetTeamId());
}

// ---- Scrolling and the floating cell ------------------------------------------------------------

LeaderboardItem* ScrollerController::FloatingCell() const {
    const LeaderboardCanvasController* canvas = LeaderboardCanvasController::Instance();
    return canvas ? canvas->PlayerCell : nullptr;
}

void ScrollerController::JumpToRowAtBottom(int row, float duration, std::function<void()> onComplete) {
    if (!vScroller) {
        // The completion runs even without a list, so a rank change still reaches FinishAnim.
        if (onComplete) onComplete();
        return;
    }
    vScroller->jump_to(row, 1.0f, 0.0f, vScrollerTweenType, duration, std::move(onComplete),
                       cv::ui::JumpDirection::Shorter);
}

void ScrollerController::ScrollLeaderboard() {
    const int rows = GetNumberOfCells();
    // The rank is already one more than the user's row, so the jump target lies ROWS_BELOW_USER +
    // 1 rows below it: rank 8 is row 7 and the jump goes to row 8 + ROWS_BELOW_USER. Close to the
    // end there is no such room, and the list is loaded at its bottom instead.
    if (_playerLastIndex < rows - BOTTOM_ROWS) {
        JumpToRowAtBottom(_playerLastIndex + ROWS_BELOW_USER, vScrollerTweenTime, [this] { JumpComplete(); });
        return;
    }
    if (vScroller) vScroller->reload_at_bottom();
    JumpComplete();
}

// Only rows near the view have a cell. For a rank without one, the first active cell stands in, or
// the last one when the caller asks for that and the rank is in the lower half.
cv::SceneObject* ScrollerController::CellForRank(int rank, bool lastInLowerHalf) const {
    if (!vScroller || vScroller->active_cell_count() == 0) return nullptr;
    const std::size_t count = vScroller->active_cell_count();
    for (std::size_t i = 0; i < count; ++i) {
        const cv::ui::ScrollListCell cell = vScroller->active_cell(i);
        if (cell.row + 1 == rank) return cell.object;
    }
    // Integer division puts the middle rank in the lower half: with 25 rows the limit is 12, so
    // rank 13 counts as lower.
    const bool lowerHalf = rank > GetNumberOfCells() / 2;
    return vScroller->active_cell(lastInLowerHalf && lowerHalf ? count - 1 : 0).object;
}

// Gives a local position, not a canvas one. With the floating cell at local (10, 0), its centre at
// (50, 100) and the target's at (50, 40), the result is (10, -60). When either rectangle is
// missing, the cell's present position comes back and it stays put.
glm::vec3 ScrollerController::FloatingPositionOver(const cv::SceneObject& cell) const {
    const LeaderboardItem* floating = FloatingCell();
    const auto* from = floating ? floating->get_component<cv::ui::RectTransform>() : nullptr;
    const auto* to = cell.get_component<cv::ui::RectTransform>();
    if (!from || !to) return floating ? floating->transform().local_position() : glm::vec3(0.0f);
    // Both are laid out on one canvas in the same units; the local position moves an element from
    // its laid-out place, so the difference of the centres is what it has to move by.
    const glm::vec2 by = to->canvas_rect().center() - from->canvas_rect().center();
    return floating->transform().local_position() + glm::vec3(by, 0.0f);
}

void ScrollerController::JumpComplete() {
    const cv::Lifetime life = lifetime();
    // The cell is looked up when the delay ends, not when it is set, because the list may have
    // given its cells other rows by then. The lifetime check keeps the callback from using this
    // object after it is gone.
    _pending = cv::tween::delayed_call(
                   JUMP_COMPLETE_DELAY,
                   [this, life] {
                       if (life.expired()) return;
                       LeaderboardItem* floating = FloatingCell();
                       const cv::SceneObject* cell = CellForRank(_playerNextIndex, true);
                       if (floating && cell)
                           floating->transform().set_local_position(FloatingPositionOver(*cell));
                   },
                   true)
                   .set_link(life);
}

void ScrollerController::PlayerRankUp() {
    // Rank 1 is the top, so there is nowhere to move.
    if (_playerLastIndex <= 1) return;
    _playerNextIndex = _playerLastIndex - 1;
    // Stored before the animation starts, so leaving the screen midway does not lose the new rank.
    // _playerLastIndex keeps the old rank until FinishAnim, since the count and its duration start
    // from it.
    cv::Store::current().set_int(PlayerLastIndexPref, _playerNextIndex);
    const cv::Lifetime life = lifetime();
    _pending = cv::tween::delayed_call(
                   RANK_UP_DELAY,
                   [this, life] {
                       if (!life.expired()) StartAnimation(_playerNextIndex);
                   },
                   true)
                   .set_link(life);
}

void ScrollerController::StartAnimation(int targetIndex) {
    LeaderboardItem* floating = FloatingCell();
    if (!floating) {
        // With no cell to animate, the rank change is still completed.
        FinishAnim();
        return;
    }
    const cv::Lifetime life = lifetime();
    cv::tween::scale_uniform(floating->transform(), SWELL_SCALE, SWELL_TIME)
        .on_complete([this, life, targetIndex] {
            if (life.expired()) return;
            // Each rank climbed adds 1 / RANKS_PER_SECOND seconds to the base time. The count and
            // the scroll share this duration so that they end together.
            const float duration =
                vScrollerTweenTime +
                static_cast<float>(std::abs(_playerLastIndex - _playerNextIndex)) / RANKS_PER_SECOND;
            if (LeaderboardItem* cell = FloatingCell())
                cell->StartMove(_playerLastIndex, targetIndex, duration);
            // The jump target has to be an existing row. Near the bottom it would lie past the
            // last one, so the list stays where it is and the cell starts settling while its
            // number still counts.
            if (targetIndex + ROWS_BELOW_USER < GetNumberOfCells()) {
                JumpToRowAtBottom(targetIndex + ROWS_BELOW_USER, duration, [this] { FinishAnim(); });
            } else {
                FinishAnim();
            }
        });
}

// Moves the floating cell onto its new row, then shrinks it back to normal size. Without an active
// cell to aim at it only shrinks.
void ScrollerController::FinishAnim() {
    if (LeaderboardItem* floating = FloatingCell()) {
        if (const cv::SceneObject* cell = CellForRank(_playerNextIndex, false)) {
            cv::Transform& t = floating->transform();
            const glm::vec3 to = FloatingPositionOver(*cell);
            // Dividing the distance by a fixed speed makes a longer way take proportionally
            // longer; a cell already in place gets a duration of 0.
            const float duration = glm::length(to - t.local_position()) / SETTLE_SPEED;
            cv::tween::move_local(t, to, duration).on_complete([&t] {
                cv::tween::scale_uniform(t, 1.0f, SETTLE_TIME);
            });
        } else {
            cv::tween::scale_uniform(floating->transform(), 1.0f, SETTLE_TIME);
        }
    }
    // The new rank takes effect at once, without waiting for the settling tweens, so the next
    // PlayerRankUp counts on from it.
    _playerLastIndex = _playerNextIndex;
    cv::Store::current().set_int(PlayerLastIndexPref, _playerLastIndex);
}

void ScrollerController::LeaderboardAnimationTest(int s, int offset, bool b) {
    if (vScroller)
        vScroller->jump_to(s, static_cast<float>(offset), 0.0f, vScrollerTweenType,
                           b ? vScrollerTweenTime : 0.0f);
}

// ---- The list's data source ---------------------------------------------------------------------

void ScrollerController::GetCellView(cv::SceneObject& cell, int dataIndex) const {
    // A row outside the data leaves the cell with its previous content.
    if (dataIndex < 0 || dataIndex >= GetNumberOfCells()) return;
    if (LeaderboardItem* item = cell.get_component<LeaderboardItem>())
        item->SetCellData(_data[static_cast<std::size_t>(dataIndex)]);
}

// The list pulls its data through this and the next two methods. Count and content both come from
// _data, so after the rows are rebuilt the list needs a reload to match them.
int ScrollerController::row_count(const cv::ui::ScrollListView& /*view*/) {
    return GetNumberOfCells();
}

float ScrollerController::row_height(const cv::ui::ScrollListView& /*view*/, int row) {
    return GetCellViewSize(row);
}

void ScrollerController::fill_cell(cv::ui::ScrollListView& /*view*/, cv::SceneObject& cell, int row) {
    GetCellView(cell, row);
}
