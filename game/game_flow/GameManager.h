#pragma once
// The game root: which level is current, the spawned level root, the level number, and the
// game-wide notifications. Lives for the whole run.
#include <string>

#include "game/game_flow/BraskGameManager.h"
#include "game/services/SaturatingAdd.h"
#include "platform/core/event.h"
#include "platform/core/lifetime.h"

class GameMode;
class InputManager;
class Level;
class LevelList;
class UpgradeConfigSo;
namespace cv {
struct Template;
class SceneObject;
}  // namespace cv

class GameManager : public BraskGameManager {
public:
    inline static GameManager* Instance = nullptr;
    inline static cv::Event<> OnLevelLoaded;
    // Raised by Upgraded() just before OnUpgraded, for the user's stat setter only: everything
    // that reads the stats after a purchase listens to OnUpgraded and sees them already updated.
    inline static cv::Event<> OnStatsUpgraded;
    inline static cv::Event<> OnUpgraded;

    // Authored references, set by the game scene's builder.
    LevelList* levelList = nullptr;
    const cv::Template* levelManager = nullptr;
    GameMode* gameMode = nullptr;
    InputManager* inputManager = nullptr;
    // The upgrade tracks' lists; may be null in small fixtures.
    ::UpgradeConfigSo* UpgradeConfigSo = nullptr;
    bool TestBanners = false;
    bool IsGamePaused = false;

    GameMode* GetGameMode() const { return gameMode; }
    InputManager* GetInputManager() const { return inputManager; }

    int GetLevel() override { return SaturatingAdd(GetLevelIndex(), 1); }
    int GetLevelIndex() override { return GetSavedLevel(); }
    std::string GetLevelString() override { return std::to_string(GetLevel()); }
    void PreviousLevel() override;
    void RestartLevel() override { InitializeGameMode(true); }
    void SkipLevel() override { InitializeGameMode(true); }
    void JumpToLevel(int targetLevel) override;

    void InitializeGameMode(bool isTraining);
    void SpawnLevel();
    void DestroyCurrentScene();
    void SetCurrentLevel(bool isTraining);
    void SetCurrentLevel(Level* level) { _currentLevel = level; }
    Level* GetCurrentLevel() const { return _currentLevel; }
    cv::SceneObject* GetCurrentScene() const { return _currentScene.get(); }

    void LevelLoaded() { OnLevelLoaded.raise(); }
    void LevelStarted() { LevelStart(); }
    void LevelCompleted();
    void LevelFailed() { LevelFail(); }

    // For the user interface only; the game's own code never pauses itself.
    void PauseGame(bool pause) { IsGamePaused = pause; }
    static void Upgraded() {
        OnStatsUpgraded.raise();
        OnUpgraded.raise();
    }

protected:
    void awake() override;
    void on_destroy() override;

private:
    cv::WeakRef<cv::SceneObject> _currentScene;
    Level* _currentLevel = nullptr;
};
