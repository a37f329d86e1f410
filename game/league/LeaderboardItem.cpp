/*
 * Fills one leaderboard row, either from an opponent's data or as the user's floating cell. For
 * the user's cell the displayed rank text is the source of truth: StartMove animates the number,
 * and on each tween update CheckPlayerBadgeChanged reads it back to find the band. The last
 * category and colour are remembered, so the canvas and the row sprite are touched only when the
 * number crosses into a different one.
 */
#include "game/league/LeaderboardItem.h"

#include <charconv>

#include "game/league/LeaderboardCanvasController.h"
#include "game/league/LeaderboardData.h"
#include "game/league/OpponentData.h"
#include "game/league/OpponentTeamsData.h"
#include "game/league/TeamSelectionManager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_tween.h"

namespace {

// Decimal digits of the whole text, or none.
std::optional<int> ReadRank(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12" gives 12, while "12a" stops early and gives none, as do an empty text and a number too
    // large for int. A leading minus sign is accepted by from_chars.
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

void LeaderboardItem::SetCellData(const OpponentData& row) {
    if (Index) Index->set_text(std::to_string(row.Rank));
    if (Name) Name->set_text(row.Name);
    SetCellColor(row.Color);
    if (TeamLogo) TeamLogo->set_sprite(row.TeamLogo);
}

void LeaderboardItem::SetCellColor(::CellColor color) {
    if (CellImage && m_leaderboardData) CellImage->set_sprite(m_leaderboardData->GetSpriteByCellColor(color));
}

void LeaderboardItem::SetPlayerCell(const std::string& playerName, int index) {
    if (Name) Name->set_text(playerName);
    if (Index) Index->set_text(std::to_string(index));
    // Stored before CheckPlayerBadgeChanged runs, so that call finds the colour unchanged and does
    // not set the sprite again. The rank text must also be written by then, since the check reads
    // it.
    _cellColor = m_leaderboardData ? m_leaderboardData->GetColorByRank(index) : CellColor::Blue;
    SetTeamLogo();
    SetCellColor(_cellColor);
    // The league text follows the rank shown from the start, not only once it counts.
    CheckPlayerBadgeChanged();
}

void LeaderboardItem::SetTeamLogo() {
    if (!TeamLogo) return;
    const OpponentTeamData* team =
        m_teamsData ? m_teamsData->GetMyTeamData(TeamSelectionManager::GetTeamId()) : nullptr;
    // A team without a logo name hides the image, so no logo from an earlier team stays visible.
    const bool shown = team && !team->logo.empty();
    TeamLogo->object().set_active(shown);
    if (shown) TeamLogo->set_sprite(team->logo);
}

void LeaderboardItem::StartMove(int startIndex, int stopIndex, float duration) {
    if (!Index) return;
    // The running move is ended first, otherwise two tweens would write to the same text.
    _move.kill();
    _move = cv::ui::tween_int_text(*Index, startIndex, stopIndex, duration)
                .set_ease(cv::Ease::OutSine)
                .on_update([this] { CheckPlayerBadgeChanged(); });
}

void LeaderboardItem::CheckPlayerBadgeChanged() {
    if (!Index || !m_leaderboardData) return;
    const std::optional<int> rank = ReadRank(Index->text());
    if (!rank) {
        // Reported once per cell, because during a move this runs on every tween update and would
        // flood the log.
        if (!_reportedBadText) {
            _reportedBadText = true;
            cv::log::error(
                "leaderboard cell '{}' shows the rank \"{}\", not a number; its band stays as it is",
                object().name(), Index->text());
        }
        return;
    }
    const ::PlayerCategory category = m_leaderboardData->GetCategoryByRank(*rank);
    if (category != _playerCategory) {
        // Remembered even when no canvas exists yet; the canvas asks its cell for the category in
        // its own awake.
        _playerCategory = category;
        if (LeaderboardCanvasController* canvas = LeaderboardCanvasController::Instance())
            canvas->CategoryChanged(category);
    }
    // Checked apart from the category, since neighbouring categories can share a colour: going
    // from Pro2 to Pro3 changes the league text but keeps the purple row.
    const ::CellColor color = m_leaderboardData->GetColorByRank(*rank);
    if (color != _cellColor) {
        _cellColor = color;
        SetCellColor(color);
    }
}
