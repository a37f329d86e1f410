/*
 * Keeps the user's team in the store, counts won matches and turns some of them into a transfer
 * offer. awake comes first: it loads the cash pairs and resolves the stored id to the team data in
 * _teamInfo, which the offer check and the look methods read. OnTeamDefeated advances the counter,
 * picks a team and a pair and hands them to the offer screen; the confirmed card comes back
 * through SetTeam, which stores the team, restyles the game, pays the bonus and reports the choice
 * with the same counter.
 */
#include "game/league/TeamSelectionManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "game/game_flow/Court.h"
#include "game/game_flow/LevelManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/LeaderboardCanvasController.h"
#include "game/league/OpponentTeamData.h"
#include "game/league/OpponentTeamManager.h"
#include "game/league/OpponentTeamsData.h"
#include "game/league/ScrollerController.h"
#include "game/league/TeamSelectionUiController.h"
#include "game/players/UserPlayer.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/ResourceAnimationController.h"
#include "game/services/OrvellEvents.h"
#include "game/services/PlayerAction.h"
#include "game/services/RemoteConfigUtility.h"
#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/core/renderer.h"
#include "platform/store/store.h"

namespace {

constexpr std::string_view BLANK = " \t\r\n";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(BLANK);
    if (first == std::string_view::npos) return {};
    // A non-blank character was found above, so the second search succeeds too. For " 20 " first
    // is 1 and the last is 2, which gives length 2.
    return text.substr(first, text.find_last_not_of(BLANK) - first + 1);
}

// The whole (trimmed) text as an int, or none.
std::optional<int> ReadInt(std::string_view text) {
    const std::string_view digits = Trim(text);
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "20x" or "2 0". A number too large for int arrives as an error code, and a leading minus is
    // accepted here.
    if (digits.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// The user's jersey: slot 0 of the character's materials (slot 1 is the skin, which stays).
void DressUser(const OpponentTeamData& team) {
    // With no state machine, user, mesh or jersey material the call ends quietly and changes
    // nothing.
    const UserPlayer* user = StateMachine::Instance ? StateMachine::Instance->UserPlayer : nullptr;
    cv::Renderer* mesh = user ? user->GetCharacterMesh() : nullptr;
    if (!mesh) return;
    std::shared_ptr<cv::Material> jersey = mesh->material(0);
    if (!jersey) return;
    // The figure's own copy, so no other renderer holding the authored jersey changes with it.
    jersey = jersey->clone();
    jersey->set_color("_BaseColor", team.primaryColor);
    mesh->set_material(0, std::move(jersey));
}

}  // namespace

// The order matters: OnTeamDefeated picks a pair by its position, so moving an entry changes which
// offer gets it.
const std::vector<TeamSelectionManager::CashPair>& TeamSelectionManager::BuiltInCashPairs() {
    static const std::vector<CashPair> pairs = {
        {1000, 1150}, {20, 50}, {40, 100}, {80, 200}, {160, 400}, {320, 800}, {640, 1600},
    };
    return pairs;
}

std::optional<std::vector<TeamSelectionManager::CashPair>> TeamSelectionManager::ParseCashPairs(
    std::string_view text) {
    std::vector<CashPair> pairs;
    std::size_t start = 0;
    // start may equal the size: "20,50;" leaves an empty last item at 6, which is skipped as
    // blank, and then start becomes 7 and the loop ends.
    while (start <= text.size()) {
        const std::size_t stop = std::min(text.find(';', start), text.size());
        const std::string_view item = text.substr(start, stop - start);
        start = stop + 1;
        if (Trim(item).empty()) continue;
        const std::size_t comma = item.find(',');
        const std::optional<int> stay =
            comma == std::string_view::npos ? std::nullopt : ReadInt(item.substr(0, comma));
        // Everything after the first comma must be one integer, so "20,50,9" fails on "50,9" and
        // the item is skipped.
        const std::optional<int> move =
            comma == std::string_view::npos ? std::nullopt : ReadInt(item.substr(comma + 1));
        if (!stay || !move) {
            cv::log::warn("TRANSFER_OFFER_CASH_PAIRS item \"{}\" is not two integers \"stay,move\": skipped",
                          item);
            continue;
        }
        // A bonus below 0 would take money from the player for accepting an offer.
        if (*stay < 0 || *move < 0) {
            cv::log::warn("TRANSFER_OFFER_CASH_PAIRS item \"{}\" has a bonus below 0: skipped", item);
            continue;
        }
        // Only the stay bonus is compared and the first one wins: "20,50;20,90" keeps 20,50.
        const bool repeated =
            std::any_of(pairs.begin(), pairs.end(), [&](const CashPair& p) { return p.stay == *stay; });
        if (repeated) {
            cv::log::warn("TRANSFER_OFFER_CASH_PAIRS item \"{}\" repeats the stay bonus {}: skipped", item,
                          *stay);
            continue;
        }
        pairs.push_back({*stay, *move});
    }
    if (pairs.empty()) return std::nullopt;
    return pairs;
}

void TeamSelectionManager::awake() {
    if (!Instance) Instance = this;
    InitializeCashPairs();
    const int defaultId = DefaultTeam ? DefaultTeam->teamId : DEFAULT_TEAM_ID;
    _teamInfo = GetSelectedTeam(cv::Store::current().get_int(SelectedTeamPrefKey, defaultId));
}

void TeamSelectionManager::on_destroy() {
    // Only the manager that holds Instance clears it, so destroying a later one leaves the first
    // in place.
    if (Instance == this) Instance = nullptr;
}

int TeamSelectionManager::GetTeamId() {
    return cv::Store::current().get_int(SelectedTeamPrefKey, DEFAULT_TEAM_ID);
}

// An id that the list does not know, or a list that is not set, falls back to DefaultTeam.
const OpponentTeamData* TeamSelectionManager::GetSelectedTeam(int selectedTeamId) const {
    if (TeamInfoList) {
        if (const OpponentTeamData* team = TeamInfoList->GetMyTeamData(selectedTeamId)) return team;
    }
    return DefaultTeam;
}

void TeamSelectionManager::InitializeCashPairs() {
    const std::string text =
        RemoteConfigUtility::GetInstance().GetRemoteWithKey(RemoteKey::TRANSFER_OFFER_CASH_PAIRS, "", true);
    cv::log::info("team offer cash pairs: {}", text);
    // A blank text keeps the current pairs without a warning; usable remote pairs replace the
    // whole list and are not merged into it.
    if (Trim(text).empty()) return;
    if (auto pairs = ParseCashPairs(text)) {
        _offerCashPairs = std::move(*pairs);
    } else {
        cv::log::warn("TRANSFER_OFFER_CASH_PAIRS holds no usable pair: keeping the built-in pairs");
    }
}

void TeamSelectionManager::OnTeamDefeated() {
    cv::Store& store = cv::Store::current();
    const int counted = store.get_int(TransferOfferCounterPrefKey, 0);
    // A hand-raised counter stays at the top instead of wrapping round.
    _offerIndex = counted < std::numeric_limits<int>::max() ? counted + 1 : counted;
    // Stored before any check below, so a win counts even when no offer follows.
    store.set_int(TransferOfferCounterPrefKey, _offerIndex);
    store.flush();

    const float range = RemoteConfigUtility::GetInstance().GetRemoteFloatWithKey(
        RemoteKey::TRANSFER_OFFER_RANGE, DEFAULT_OFFER_RANGE, true);
    // Every range-th win has no meaning for these; the counter still counts.
    if (!std::isfinite(range) || range <= 0.0f) {
        if (!_reportedBadRange) {
            _reportedBadRange = true;
            cv::log::error("TRANSFER_OFFER_RANGE is {}, not a number above 0: no transfer offer is shown",
                           range);
        }
        return;
    }
    // With range 10 the counters 10, 20 and 30 pass; with 2.5 it is 5, 10 and so on, as the
    // counter is whole.
    if (std::fmod(static_cast<float>(_offerIndex), range) != 0.0f) return;
    if (!_teamInfo || _offerCashPairs.empty()) return;

    const OpponentTeamManager* league = OpponentTeamManager::Instance();
    const OpponentTeamData* offered = league ? league->GetTeamOfferInfo(_teamInfo->teamId) : nullptr;
    // The win is already counted, so an offer dropped here is not made up: at range 10, a miss at
    // 10 waits until 20.
    if (!offered) return;
    const int pairs = static_cast<int>(_offerCashPairs.size());
    // With the seven built-in pairs, counter 10 gives index 3 (80 to stay, 200 to move) and
    // counter 20 gives index 6. Adding pairs before the second remainder keeps a negative stored
    // counter in range: -3 becomes 4. The list was checked above, so the divisor is not 0.
    const CashPair pair = _offerCashPairs[static_cast<std::size_t>((_offerIndex % pairs + pairs) % pairs)];
    if (TeamSelectionUiController* screen = TeamSelectionUiController::Instance())
        screen->Show(*_teamInfo, *offered, pair);
}

void TeamSelectionManager::SetTeam(const OpponentTeamData& selectedTeamInfo, int cash) {
    cv::Store& store = cv::Store::current();
    // The team and the bonus are one choice: saved together or not at all, and the bonus's
    // money line is written after the commit.
    PlayerAction together;
    // Only the address is kept, so the team data must outlive this manager's use of it. It is set
    // before ApplyTeamLook, which reads it.
    _teamInfo = &selectedTeamInfo;
    store.set_int(SelectedTeamPrefKey, selectedTeamInfo.teamId);
    store.flush();

    ApplyTeamLook();
    if (LeaderboardCanvasController* leaderboard = LeaderboardCanvasController::Instance())
        leaderboard->TeamChanged();
    if (ScrollerController* list = ScrollerController::Instance()) list->TeamChanged(selectedTeamInfo.teamId);

    if (CurrencyManager* money = CurrencyManager::Instance())
        money->UpdateMoneyAmount(cash, SourceType::transfer_offer, true);
    together.Commit();
    // The animation and the event come after the commit, so they follow the finished choice.
    if (ResourceAnimationController::Instance)
        ResourceAnimationController::Instance->PlayFromDefaultPoint(cash, true);
    SentEvent(selectedTeamInfo, cash);
}

void TeamSelectionManager::ApplyTeamLook() const {
    if (!_teamInfo) return;
    // A team without a court material leaves the court's surface as it is; the jersey is still
    // changed.
    if (LevelManager::Instance && LevelManager::Instance->Court && _teamInfo->courtMaterial)
        LevelManager::Instance->Court->SetCourtMaterial(_teamInfo->courtMaterial);
    DressUser(*_teamInfo);
}

void TeamSelectionManager::ApplyTeamJersey() const {
    if (_teamInfo) DressUser(*_teamInfo);
}

void TeamSelectionManager::SentEvent(const OpponentTeamData& selectedTeamInfo, int cash) const {
    OrvellEvents::SelectTeam(selectedTeamInfo.name, cash, _offerIndex);
}

void TeamSelectionManager::test(const OpponentTeamData& asd) {
    // Only the stored id changes; _teamInfo and the look stay until awake reads the store again.
    cv::Store::current().set_int(SelectedTeamPrefKey, asd.teamId);
}
