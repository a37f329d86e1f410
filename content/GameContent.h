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
#include "game/game_flow/TrainingIntroState.h"
#include "game/game_flow/TrainingState.h"
#include "game/services/LockedTouchInputModule.h"
#include "platform/core/result.h"
#include "platform/core/template.h"

struct StateWiring {
    State* TrainingState = nullptr;
    State* MatchState = nullptr;
    State* VersusState = nullptr;
    State* TrainingIntroState = nullptr;
    State* MatchIntroState = nullptr;
    State* MatchFinishState = nullptr;
};

class GameContent {
public:
    GameContent();
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;

    // First, so it outlives the handlers the states keep subscribed to it.
    LockedTouchInputModule inputModule;

    // The six state assets. The match states do nothing until the match flow joins the game.
    ::TrainingIntroState trainingIntroState;
    ::TrainingState trainingState;
    State matchState{"MatchState"};
    State versusState{"VersusState"};
    State matchIntroState{"MatchIntroState"};
    State matchFinishState{"MatchFinishState"};
    StateWiring wiring;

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

    State* FindState(std::string_view name);
};

std::filesystem::path DefaultContentDir();

// Registers the templates and reads the data assets. A missing or malformed file, an unknown
// template or state name is a failure naming the file and the member.
cv::Result<std::unique_ptr<GameContent>> LoadGameContent(
    const std::filesystem::path& dataDir = DefaultContentDir());
