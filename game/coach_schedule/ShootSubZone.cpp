/*
 * Moves the scene to a sub-zone's stored placements, or captures the placements from the scene.
 * Loading tweens the camera and sets the user, meter and opponent at once; capturing reads the
 * same transforms back in the same spaces, so a captured sub-zone loads as it stood. The progress
 * methods compare a basket count from the store with the target for the stored zone loop. Scene
 * objects that are absent are skipped.
 */
#include "game/coach_schedule/ShootSubZone.h"

#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/UserPlayer.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/store/store.h"
#include "platform/tween/tweens.h"

namespace {

// World position and rotation, local scale.
void PlaceAt(cv::Transform& t, const DataHolder& holder) {
    t.set_position(holder.position);
    t.set_euler_angles(holder.euler);
    t.set_local_scale(holder.scale);
}

// Null before a state machine exists, as well as when it has no user; both callers test for it.
UserPlayer* User() {
    return StateMachine::Instance ? StateMachine::Instance->UserPlayer : nullptr;
}

void Read(DataHolder& holder, const cv::Transform& t) {
    holder.position = t.position();
    holder.euler = t.euler_angles();
    holder.scale = t.local_scale();
}

}  // namespace

// An asset that goes away takes its camera move with it.
ShootSubZone::~ShootSubZone() {
    _cameraTransitionSeq.kill();
}

void ShootSubZone::LoadSubZoneDatas(bool loadOpponent) {
    const StateMachine* machine = StateMachine::Instance;
    // A null VersusState must not count as a match, or a machine with no current state would skip
    // the load.
    if (machine && machine->VersusState && machine->CurrentState() == machine->VersusState) return;

    if (loadOpponent && machine && machine->OpponentPlayer)
        PlaceAt(machine->OpponentPlayer->transform(), m_opponentPlayerDataHolder);

    // Stops a move still under way, so that an earlier load can't go on pulling the camera towards
    // its own sub-zone.
    _cameraTransitionSeq.kill();
    if (cv::Camera* camera = cv::Camera::main()) {
        cv::Transform& t = camera->transform();
        _cameraTransitionSeq = cv::tween::sequence();
        // The turn is joined to the move, so both run over the same half second and completion is
        // raised once, after both. Without a main camera no sequence is built, and this method
        // raises no completion.
        _cameraTransitionSeq.append(cv::tween::move_local(t, m_camDataHolder.position, CAMERA_MOVE_DURATION))
            .join(cv::tween::rotate_quaternion(t, cv::quat_from_euler(m_camDataHolder.euler),
                                               CAMERA_MOVE_DURATION))
            .on_complete([] { ShootZoneManager::OnZoneTransformationCompleted(); });
    } else {
        cv::log::error("Sub-zone '{}': there is no main camera to move.", m_name);
    }

    if (UserPlayer* user = User()) {
        PlaceAt(user->transform(), m_playerDataHolder);
        if (ShootBarCanvasController* meter = user->ShootBarCanvasController())
            PlaceAt(meter->transform(), m_shootBarDataHolder);
    }
}

int ShootSubZone::GetShootCountToPassNextSubZone() const {
    if (m_shootCountsToPass.empty()) return 0;
    // With targets 5, 8, 12, loop 1 gives 8, loop 7 gives 12 and a negative loop gives 5. An empty
    // list gives 0, which a stored count of 0 already meets.
    const int loop = cv::Store::current().get_int(ShootZoneManager::ZONE_LOOP_INDEX_PREF, 0);
    // Loops beyond the authored ones keep the last target.
    if (loop < 0) return m_shootCountsToPass.front();
    const auto i = static_cast<std::size_t>(loop);
    return i < m_shootCountsToPass.size() ? m_shootCountsToPass[i] : m_shootCountsToPass.back();
}

bool ShootSubZone::IsSubZoneFinish() const {
    return GetCurrentSubZoneShootCount() >= GetShootCountToPassNextSubZone();
}

int ShootSubZone::GetCurrentSubZoneShootCount() {
    // One key serves all sub-zones: the count doesn't record which sub-zone it was earned in.
    return cv::Store::current().get_int(SUB_ZONE_SHOOT_COUNT_PREF, 0);
}

void ShootSubZone::ReadSubZoneDataHolders() {
    if (const cv::Camera* camera = cv::Camera::main()) {
        // Position is local but rotation is world, matching how the load reads them. Scale is left
        // alone because the load never applies a camera scale.
        m_camDataHolder.position = camera->transform().local_position();
        m_camDataHolder.euler = camera->transform().euler_angles();
    }
    if (const UserPlayer* user = User()) {
        Read(m_playerDataHolder, user->transform());
        if (const ShootBarCanvasController* meter = user->ShootBarCanvasController())
            Read(m_shootBarDataHolder, meter->transform());
    }
    if (const StateMachine* machine = StateMachine::Instance; machine && machine->OpponentPlayer)
        Read(m_opponentPlayerDataHolder, machine->OpponentPlayer->transform());
}
