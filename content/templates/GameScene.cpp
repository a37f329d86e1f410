#include "content/GameContent.h"
#include "content/templates/Ads.h"
#include "content/templates/CameraRig.h"
#include "content/templates/Environments.h"
#include "content/templates/FeedbackCanvases.h"
#include "content/templates/League.h"
#include "content/templates/ShootZones.h"
#include "content/templates/Templates.h"
#include "content/templates/UpgradeCanvas.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/services/App.h"
#include "game/shooting/InputManager.h"
#include "platform/core/scene.h"
#include "platform/ui/event_system.h"

namespace templates {

cv::Template GameScene(GameContent& content) {
    return {"GameScene", [&content](cv::SceneObject& root) {
                cv::Scene& scene = root.scene();

                scene.create_object("EventSystem", &root).add_component<cv::ui::EventSystem>();

                // Start-up first, so it hears the level events of the very first frame.
                scene.create_object("App", &root).add_component<App>();

                // The coach schedule before anything that listens to its zone changes, so that the
                // new zone's targets are set when they hear of it.
                AddShootZoneManager(root, content.zones);

                // Money, sound and the feedback screens, awake before the first level spawns.
                AddFeedback(root, content.feedback);

                // Ads after the start-up services (App initialises the crash and analytics service
                // they report to) and before any level can ask for one.
                AddAds(root);

                // The league before the game manager: the level it spawns takes the current opponent.
                AddOpponentTeamManager(root, content.league);

                auto& input = scene.create_object("InputManager", &root).add_component<InputManager>();
                input.module = &content.inputModule;

                // Before the state machine, which takes it when it wakes. Waking, it spawns the training
                // level; that level's court sets the first state once everything has started.
                auto& manager = scene.create_object("GameManager", &root).add_component<GameManager>();
                manager.levelList = &content.levelList;
                manager.levelManager = cv::templates().find(kLevelRoot);
                manager.gameMode = &content.gameMode;
                manager.inputManager = &input;
                manager.UpgradeConfigSo = &content.upgrades;

                // After the game manager: the tracks take their lists from it when they wake.
                AddUpgradeCanvas(root);

                // The camera before the state machine, which takes its controller when it wakes.
                const auto& environments = content.environments.holder.UserAndCamTransformSets;
                AddCameraRig(root, environments.empty() ? nullptr : environments.front().cameraSection);
                AddEnvironmentChanger(root, content.environments);

                auto& machine = scene.create_object("StateMachine", &root).add_component<StateMachine>();
                content.WireStates(machine);
            }};
}

}  // namespace templates
