#pragma once
// An opponent's skin colour. Null (0) leaves the character's authored skin as it is; the name
// cannot be NULL itself, which the language keeps for its null pointer macro.
enum class SkinColor : int {
    Null = 0,
    White = 1,
    Black = 2,
};
