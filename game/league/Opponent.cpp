#include "game/league/Opponent.h"

#include "game/league/OpponentTeamManager.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "platform/store/store.h"

bool Opponent::defeated() const {
    return cv::Store::current().get_int(DefeatedKey(), 0) != 0;
}

void Opponent::SetDefeated() const {
    cv::Store::current().set_int(DefeatedKey(), 1);
}

std::string Opponent::DefeatedKey() const {
    return std::string(OpponentTeamManager::DefeatedPrefKey) + std::to_string(id);
}

void Opponent::read(cv::json::Reader& r) {
    r.member("id", id);
    r.member("stats", stats);
}

void Opponent::write(cv::json::Writer& w) const {
    w.member("id", id);
    w.member("stats", stats);
}
