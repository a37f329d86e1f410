#pragma once
// The ordered levels: entry 0 is training, entry 1 the match.
#include <vector>

class Level;

class LevelList {
public:
    std::vector<Level*> levels;

    const std::vector<Level*>& Levels() const { return levels; }
    // Entry i, or null with an error line when i is outside the list (an authoring fault).
    Level* Item(int i) const;
};
