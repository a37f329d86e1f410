/*
 * Applies a training environment to the scene, or copies the placements of the scene back into
 * one. Both ways use the user that StateMachine holds and the meter reached through that user, so
 * without a user neither is placed or read. Loading goes through court, user, meter and camera in
 * turn; a missing court, user or meter is skipped and the other steps still run.
 */
#include "game/game_flow/EnvironemtSets.h"

#include "game/game_flow/CameraManager.h"
#include "game/game_flow/CameraSection.h"
#include "game/game_flow/Court.h"
#include "game/game_flow/LevelManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/UserPlayer.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace {

UserPlayer* User() {
    return StateMachine::Instance ? StateMachine::Instance->UserPlayer : nullptr;
}

}  // namespace

void EnvironemtSets::LoadEnvironment() const {
    if (LevelManager::Instance && LevelManager::Instance->Court)
        LevelManager::Instance->Court->SetCourtMaterial(courtMaterial);
    if (UserPlayer* user = User()) {
        cv::Transform& t = user->transform();
        t.set_position(playerDataHolder.position);
        t.set_euler_angles(playerDataHolder.euler);
        t.set_local_scale(playerDataHolder.scale);
        // Placed after the user and at a world position, so moving the user cannot shift a meter
        // that hangs under it.
        if (ShootBarCanvasController* meter = user->ShootBarCanvasController()) {
            cv::Transform& m = meter->transform();
            m.set_position(shootBarDataHolder.position);
            m.set_euler_angles(shootBarDataHolder.euler);
            m.set_local_scale(shootBarDataHolder.scale);
        }
    }
    if (!CameraManager::Instance) {
        cv::log::error("An environment was loaded without a CameraManager in the scene; the camera stays.");
        return;
    }
    CameraManager::Instance->SetCamera(cameraSection);
}

// Reads the same world position, world rotation and local scale that LoadEnvironment writes, so
// loading afterwards restores this placement.
void EnvironemtSets::ReadEnvironment() {
    const UserPlayer* user = User();
    if (!user) return;
    playerDataHolder.position = user->transform().position();
    playerDataHolder.euler = user->transform().euler_angles();
    playerDataHolder.scale = user->transform().local_scale();
    if (const ShootBarCanvasController* meter = user->ShootBarCanvasController()) {
        shootBarDataHolder.position = meter->transform().position();
        shootBarDataHolder.euler = meter->transform().euler_angles();
        shootBarDataHolder.scale = meter->transform().local_scale();
    }
}
