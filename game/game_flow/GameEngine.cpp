#include "game/game_flow/GameEngine.h"

#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/BraskGameManager.h"
#include "game/game_flow/CameraManager.h"
#include "game/game_flow/EnvironmentChanger.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/LevelManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/presentation/ConfettiUiController.h"
#include "game/presentation/HoveringTextCanvasController.h"
#include "game/presentation/SingletonDataAsset.h"
#include "game/presentation/SpriteSoBase.h"
#include "game/presentation/TypeText.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/ResourceAnimationController.h"
#include "game/services/AdManager.h"
#include "game/services/AdUtility.h"
#include "game/services/App.h"
#include "game/services/BannerController.h"
#include "game/services/BraskInputManager.h"
#include "game/services/DeviceHaptics.h"
#include "game/services/GameConstants.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/SoundManager.h"
#include "game/services/TapticBrask.h"
#include "game/shooting/Ball.h"
#include "game/shooting/InputManager.h"
#include "platform/input/pointer_input.h"
#include "platform/net/http.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/ad_network.h"
#include "platform/tween/tween_manager.h"

std::unique_ptr<cv::Engine> MakeGameEngine(const GameEngineOptions& options) {
    auto engine = std::make_unique<cv::Engine>(cv::EngineConfig{.seed = options.seed});
    if (options.pointer) {
        auto& pointer = engine->add_module<cv::PointerInput>(engine->clock());
        pointer.set_screen_size({cv::HEADLESS_SCREEN_WIDTH, cv::HEADLESS_SCREEN_HEIGHT});
    }
    if (options.tweens) engine->add_module<cv::TweenManager>();
    if (options.physics) engine->add_module<cv::PhysicsWorld>(*engine);
    if (options.audio) engine->add_module<cv::AudioDevice>(cv::AudioDeviceOptions{options.audio_mode});
    if (options.http) engine->add_module<cv::Http>();
    if (options.ad_network) engine->add_module<cv::sdk::AdNetworkModule>();
    return engine;
}

void ResetGameStatics() {
    // Components that register themselves as the one instance clear it when destroyed; a run that
    // ended early (or a test that placed them by hand) may leave one behind.
    CameraManager::Instance = nullptr;
    EnvironmentChanger::Instance = nullptr;
    GameManager::Instance = nullptr;
    LevelManager::Instance = nullptr;
    StateMachine::Instance = nullptr;
    ConfettiUiController::Instance = nullptr;
    HoveringTextCanvasController::Instance = nullptr;
    SpriteSoBase::Instance = nullptr;
    TypeText::Instance = nullptr;
    ResourceAnimationController::Instance = nullptr;
    AdUtility::Instance = nullptr;
    BannerController::Instance = nullptr;
    SoundManager::Instance = nullptr;
    InputManager::Module = nullptr;
    // Not here, as they hold nothing from one run to the next: Singleton<T>,
    // CanvasContainerResizerManager and PlayerExhaustData's stamina track keep weak references,
    // which read empty once their component is gone; UiMask's raycast buffer is cleared on each use.

    // Static events: a subscriber left over from the last run would hear this one.
    BraskGameManager::OnLevelStart.clear();
    BraskGameManager::OnLevelFail.clear();
    BraskGameManager::OnLevelComplete.clear();
    GameManager::OnLevelLoaded.clear();
    GameManager::OnStatsUpgraded.clear();
    GameManager::OnUpgraded.clear();
    StateMachine::OnStateChanged.clear();
    ShootZoneManager::ZoneChanged.clear();
    ShootZoneManager::ZoneTransformationCompleted.clear();
    CurrencyManager::MoneyUpdate.clear();
    Ball::PerfectBasket.clear();
    Ball::SuccessBasket.clear();
    Ball::FailBasket.clear();
    BraskInputManager::OnDown.clear();
    BraskInputManager::OnHold.clear();
    BraskInputManager::OnUp.clear();
    BraskInputManager::OnSwipe.clear();
    BraskInputManager::OnDoubleClick.clear();

    // Flags, counters and kept assets.
    BraskInputManager::GetInput = true;
    BraskInputManager::IsDown = false;
    App::IsCrashAnalyticsReady = false;
    GameConstants::IsChineseBuild = false;
    AdManager::ResetStatics();
    DeviceHaptics::Reset();
    TapticBrask::ResetStatics();
    RemoteConfigUtility::ResetInstance();
    DataAssetResources::Clear();
    DataAssetResources::ForgetKeptInstances();
}
