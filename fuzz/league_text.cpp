// The league text of the remote TEAM_DATA value: any bytes either read as a league or give an
// error value; a league that reads writes back to a text that reads to the same league, and
// finding the next opponent in it never faults.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/league/OpponentTeams.h"
#include "platform/json/record.h"
#include "platform/store/store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<cv::Store> store = [] {
        auto s = cv::Store::open_in_memory();
        cv::Store::set_current(s.get());
        return s;
    }();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto league = cv::json::parse_record<OpponentTeams>(text);
    if (!league) return 0;

    const std::string written = cv::json::write_record(*league);
    auto again = cv::json::parse_record<OpponentTeams>(written);
    if (!again) std::abort();
    if (cv::json::write_record(*again) != written) std::abort();
    if (again->OpponentCount() != league->OpponentCount()) std::abort();

    for (const OpponentTeam& team : league->opponentTeams()) {
        bool found = false;
        static_cast<void>(team.GetNextOpponent(found));
    }
    if (league->Length() > 0) static_cast<void>(league->GetLastTeam().GetLastOpponent());
    return 0;
}
