#pragma once
// One opponent of the league. Its id is unique across the league: it keys the defeat mark in the
// store ("Defeated_OpponentId_" + id) and the opponent's generated name.
#include <string>

#include "game/league/OpponentStats.h"
#include "platform/json/forward.h"

struct Opponent {
    int id = 0;
    OpponentStats stats;

    // The defeat mark, read from the store each time.
    [[nodiscard]] bool defeated() const;
    // Marks this opponent defeated for good.
    void SetDefeated() const;
    // "Defeated_OpponentId_17" for the opponent with id 17.
    [[nodiscard]] std::string DefeatedKey() const;

    void read(cv::json::Reader& r);
    void write(cv::json::Writer& w) const;
    bool operator==(const Opponent&) const = default;
};
