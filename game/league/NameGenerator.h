#pragma once
// Person names for the opponents of the leaderboard: every first name with every surname.
//
// Draws come from the engine's generator, so a seeded headless run names everyone the same way.
#include <array>
#include <string>
#include <string_view>
#include <vector>

class NameGenerator {
public:
    static constexpr std::string_view JUNIOR_SEPARATOR = " Jr. ";
    // One entry in JUNIOR_ODDS is a junior.
    static constexpr int JUNIOR_ODDS = 15;

    // Thirty first names ("Marcus" is there twice) and 28 surnames.
    static const std::array<std::string_view, 30> Names;
    static const std::array<std::string_view, 28> Surnames;

    // Every first name combined with every surname, first names in list order and for each the
    // surnames in list order (840 entries). The separator is drawn afresh for every entry each
    // time: " Jr. " for one draw in 15, else a space.
    [[nodiscard]] static std::vector<std::string> FullNameList();
    // A uniformly drawn entry of a freshly built list.
    [[nodiscard]] static std::string GetRandomName();
};
