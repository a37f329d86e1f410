/*
 * Restarts or stops a list of particle systems together, skipping null entries, and keeps one
 * controller reachable through Instance.
 */
#include "game/presentation/ConfettiUiController.h"

#include "platform/core/log.h"
#include "platform/core/particle_system.h"
#include "platform/core/scene.h"

void ConfettiUiController::awake() {
    if (Instance && Instance != this) {
        cv::log::error("Multiple confetti controllers found. Make sure you have no duplicates.");
        scene().destroy(*this);
        return;
    }
    Instance = this;
}

void ConfettiUiController::on_destroy() {
    // A duplicate turned away in awake is destroyed too and must not clear the pointer to the
    // controller in use.
    if (Instance == this) Instance = nullptr;
}

void ConfettiUiController::Play() {
    for (cv::ParticleSystem* system : Confetti) {
        if (!system) continue;
        // Clearing and rewinding make a burst that is still running start over.
        system->stop(true, cv::ParticleSystem::StopBehavior::StopEmittingAndClear);
        system->set_time(0.0f);
        system->play();
    }
}

void ConfettiUiController::Stop() {
    for (cv::ParticleSystem* system : Confetti) {
        if (system) system->stop();
    }
}
