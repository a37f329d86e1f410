/*
 * Blends a private clone of the player's skin towards its flushed tone as exhaustion climbs from
 * the red threshold to the capacity. awake links the exhaustion data and makes the clone; the
 * threshold checks then switch a flag, and SetMaterialRedness does nothing while that flag is
 * clear.
 */
#include "game/players/PlayerRednessController.h"

#include <algorithm>

#include "game/players/Player.h"
#include "game/players/PlayerExhaustController.h"
#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/core/renderer.h"
#include "platform/core/scene_object.h"

void PlayerRednessController::awake() {
    _player = get_component<Player>();
    if (const auto* exhaust = get_component<PlayerExhaustController>())
        _playerExhaustData = &exhaust->ExhaustData();
    InitMesh();
}

void PlayerRednessController::InitMesh() {
    _currentCharacterMesh = _player ? _player->GetCharacterMesh() : nullptr;
    const std::shared_ptr<cv::Material> skin =
        _currentCharacterMesh ? _currentCharacterMesh->material(SKIN_SLOT) : nullptr;
    if (!skin) {
        cv::log::error("'{}' has no character mesh with a skin in material slot {}: it will not redden",
                       object().name(), SKIN_SLOT);
        // Without a copy SetMaterialRedness and ResetSkin return early, and a copy made from an
        // earlier mesh cannot end up on this one.
        _copySkinMat.reset();
        return;
    }
    _copySkinMat = skin->clone();
    // Each blend starts from this kept tone, not from the copy's present colour, so repeated calls
    // do not deepen the flush.
    _startSkinTone = _copySkinMat->get_color(BaseColor);
}

void PlayerRednessController::MakePlayerRedIfThresholdPassed() {
    if (!_playerExhaustData || _isStartBeingRed) return;
    if (_playerExhaustData->CurrentExhaustionTime >= _playerExhaustData->BeingRedStartTime())
        _isStartBeingRed = true;
}

void PlayerRednessController::StopBeingRedAfterRest() {
    if (!_playerExhaustData || !_isStartBeingRed) return;
    if (_playerExhaustData->CurrentExhaustionTime <= _playerExhaustData->BeingRedStartTime())
        _isStartBeingRed = false;
}

void PlayerRednessController::SetMaterialRedness() {
    if (!_isStartBeingRed || !_playerExhaustData || !_copySkinMat || !_currentCharacterMesh) return;
    const float threshold = _playerExhaustData->BeingRedStartTime();
    const float span = _playerExhaustData->MaxExhaustionTime - threshold;
    // With a capacity of 10 and a threshold of 7.5 the span is 2.5, so 8.75 seconds give t = 0.5.
    // A threshold at the capacity would divide by zero and counts as fully flushed instead.
    const float t = span > 0.0f ? (_playerExhaustData->CurrentExhaustionTime - threshold) / span : 1.0f;
    _copySkinMat->set_color(BaseColor,
                            glm::mix(_startSkinTone, FlushedTone(_startSkinTone), std::clamp(t, 0.0f, 1.0f)));
    // Putting the same copy back each frame allocates nothing once it is in the slot.
    if (_currentCharacterMesh->material(SKIN_SLOT) != _copySkinMat)
        _currentCharacterMesh->set_material(SKIN_SLOT, _copySkinMat);
}

void PlayerRednessController::ResetSkin() {
    if (_copySkinMat) _copySkinMat->set_color(BaseColor, _startSkinTone);
}
