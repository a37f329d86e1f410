#pragma once
// One playable scene: where the players and the court go, further pieces, and the state its court
// starts in.
#include <string>
#include <vector>

#include "game/game_flow/DataHolder.h"

class State;

class Level {
public:
    std::string name;
    PlayerDataHolder userDataHolder;
    PlayerDataHolder opponentDataHolder;
    DataHolder courtDataHolder;
    std::vector<DataHolder> readableDataHolders;
    State* IntroState = nullptr;

    // Authoring aid: destroys the current level root at once, if there is one.
    void DestroyLevelManager();
};
