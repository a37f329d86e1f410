#pragma once
// An opponent's hair colour.
enum class HairColor : int {
    Black = 1,
    Red = 2,
    White = 3,
    Brown = 4,
    Blonde = 5,
};
