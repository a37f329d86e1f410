#pragma once
// The authored content of the game: data assets read from content/data and the templates that
// build the scene. One GameContent lives for the whole run; the assets in it are the shared
// instances the scene's components point at.
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "content/CameraContent.h"
#include "content/EnvironmentContent.h"
#include "content/FeedbackContent.h"
#include "content/LeagueContent.h"
#include "content/UpgradeContent.h"
#include "content/ZoneContent.h"
#include "game/game_flow/ConstantDataHolders.h"
#include "game/game_flow/GameMode.h"
#include "game/game_flow/Level.h"
#include "game/game_flow/LevelList.h"
#include "game/game_flow/State.h"
#include "game/services/LockedTouchInputModule.h"
#include "platform/core/result.h"
#include "platform/core/template.h"

class StateMachine;

class GameContent {
public:
    GameContent();
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;

    // First, so it outlives the handlers the states keep subscribed to it.
    LockedTouchInputModule inputModule;

    // The state assets, one per row of the state table (GameContent.cpp) and in its order.
    std::vector<std::unique_ptr<State>> states;

    std::vector<std::unique_ptr<Level>> levels;
    LevelList levelList;
    GameMode gameMode;
    // The players' ball templates, which the game mode points at.
    ConstantDataHolders constantDataHolders;
    // Camera views, the coach schedule's zones and the training environments (which name views).
    CameraContent cameras;
    ZoneContent zones;
    EnvironmentContent environments;
    // The sound list, the sprite set and the audio player template.
    FeedbackContent feedback;
    // The teams, the built-in league and the opponents' looks.
    LeagueContent league;
    // The upgrade tracks' built-in lists, which the game manager points at.
    UpgradeConfigSo upgrades = BuiltInUpgradeConfig();

    // The game scene: game manager, state machine, input manager, start-up.
    cv::Template gameScene;

    // The state asset of that name (as level files and reports call it), or null.
    State* FindState(std::string_view name) const;
    // Points each of the machine's state slots at its asset, as the state table says.
    void WireStates(StateMachine& machine) const;
};

std::filesystem::path DefaultContentDir();

// Registers the templates and reads the data assets. A missing or malformed file, an unknown
// template or state name is a failure naming the file and the member.
cv::Result<std::unique_ptr<GameContent>> LoadGameContent(
    const std::filesystem::path& dataDir = DefaultContentDir());
