#pragma once
// The user's team and the transfer offers.
//
// The team decides the home court's surface, the user's jersey and the logo beside the user on
// the leaderboard; it is stored under "selected_team" (absent: DefaultTeam, and GetTeamId() reads
// 100). Every won match whose reward is taken counts under "offer_counter" (OnTeamDefeated); every
// TRANSFER_OFFER_RANGE-th one brings an offer: the current team and a random other one, each with
// a cash bonus from the cash pairs (the bonus to stay, the bonus to move), taken in turn by the
// counter. Confirming a card pays its bonus and makes its team the user's (SetTeam).
//
// Remote pairs (TRANSFER_OFFER_CASH_PAIRS): "stay,move;stay,move;...". Items that are not two
// integers are skipped with a warning, so is a stay bonus given twice; a text with no usable item
// keeps the built-in pairs.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"

struct OpponentTeamData;
class OpponentTeamsData;

class TeamSelectionManager : public cv::Component {
public:
    // The bonus for staying with the current team, and for moving to the offered one.
    struct CashPair {
        int stay = 0;
        int move = 0;
        bool operator==(const CashPair&) const = default;
    };

    // The first manager created claims it; later ones leave it alone.
    inline static TeamSelectionManager* Instance = nullptr;
    static constexpr std::string_view SelectedTeamPrefKey = "selected_team";
    static constexpr std::string_view TransferOfferCounterPrefKey = "offer_counter";
    // GetTeamId() before any team was confirmed.
    static constexpr int DEFAULT_TEAM_ID = 100;
    static constexpr float DEFAULT_OFFER_RANGE = 10.0f;

    // Scene values: the selectable teams and the team of a new user.
    const OpponentTeamsData* TeamInfoList = nullptr;
    const OpponentTeamData* DefaultTeam = nullptr;

    // The built-in pairs, in their order.
    static const std::vector<CashPair>& BuiltInCashPairs();
    // The usable pairs of a remote text, in text order (warnings for the rest); none when the text
    // is blank or holds no usable pair.
    [[nodiscard]] static std::optional<std::vector<CashPair>> ParseCashPairs(std::string_view text);

    // The user's team (null only without any team data).
    [[nodiscard]] const OpponentTeamData* TeamInfo() const { return _teamInfo; }
    // The stored "selected_team", or 100 when none is stored.
    [[nodiscard]] static int GetTeamId();
    [[nodiscard]] const std::vector<CashPair>& OfferCashPairs() const { return _offerCashPairs; }
    [[nodiscard]] int OfferIndex() const { return _offerIndex; }

    // The offer check of one won match: counts it and, every range-th time, shows an offer.
    void OnTeamDefeated();
    // Makes `selectedTeamInfo` the user's team (court, jersey, leaderboard) and pays `cash`.
    void SetTeam(const OpponentTeamData& selectedTeamInfo, int cash);
    // The selectable team with that id, or DefaultTeam.
    [[nodiscard]] const OpponentTeamData* GetSelectedTeam(int selectedTeamId) const;
    void InitializeCashPairs();
    // "select_team" with the team's name, the bonus and the offer counter.
    void SentEvent(const OpponentTeamData& selectedTeamInfo, int cash) const;
    // The team's look on the current level: its court surface and the user's jersey.
    void ApplyTeamLook() const;
    // The user's jersey alone, for a court that is not the user's home (the match level).
    void ApplyTeamJersey() const;
    // Authoring aid: stores the team's id as the user's team.
    static void test(const OpponentTeamData& asd);

protected:
    void awake() override;
    void on_destroy() override;

private:
    const OpponentTeamData* _teamInfo = nullptr;
    int _offerIndex = 0;
    std::vector<CashPair> _offerCashPairs = BuiltInCashPairs();
    bool _reportedBadRange = false;
};
