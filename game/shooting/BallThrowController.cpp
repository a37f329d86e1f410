/*
 * Moves the ball along its scripted path in a fixed-step routine. Throw stores the end points and
 * the current zone's index, cancels a running flight and starts MoveBall, which evaluates the
 * curves at each step, writes the position and then passes t to the Ball. Since t is a division by
 * the duration, Throw replaces an unusable duration before the routine starts.
 */
#include "game/shooting/BallThrowController.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/shooting/Ball.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace {

// Extrapolates outside 0 to 1, so a curve may overshoot: a = 2, b = 4, t = 1.5 gives 5.
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void BallThrowController::awake() {
    _ball = get_component<Ball>();
}

// Keeps the manager by weak reference and looks it up again only when that no longer resolves.
ShootZoneManager* BallThrowController::Zones() {
    if (ShootZoneManager* live = _zones.get()) return live;
    ShootZoneManager* found = ShootZoneManager::Instance();
    _zones = found ? found->weak_ref<ShootZoneManager>() : cv::WeakRef<ShootZoneManager>{};
    return found;
}

// Reads the weak reference directly, without a new lookup. A manager that is gone, index -1, an
// index past the list or a null zone gives 0, which leaves only the straight line between the two
// heights.
float BallThrowController::GetCurvedY(float t) {
    const ShootZoneManager* zones = _zones.get();
    if (!zones || _throwZoneIndex < 0) return 0.0f;
    const auto index = static_cast<std::size_t>(_throwZoneIndex);
    if (index >= zones->m_shootZones.size()) return 0.0f;
    const ShootZone* zone = zones->m_shootZones[index];
    return zone ? zone->BallYCurve().evaluate(t) : 0.0f;
}

void BallThrowController::Throw(glm::vec3 startPos, glm::vec3 targetPos) {
    _startPos = startPos;
    _targetPos = targetPos;
    // NaN <= 0 is false, so the sign test alone would let NaN through.
    if (!std::isfinite(m_ballMovementDuration) || m_ballMovementDuration <= 0.0f) {
        cv::log::error(
            "BallThrowController on '{}': flight duration {} is not a positive number of seconds; using 1.",
            object().name(), m_ballMovementDuration);
        m_ballMovementDuration = 1.0f;
    }
    // Looked up once per throw, so a scene without a schedule reports it once, not every step.
    // The arc stays the thrown zone's: a basket that completes the zone must not reshape the
    // rest of the flight and lift the ball back out through the hoop point.
    const ShootZoneManager* zones = Zones();
    _throwZoneIndex = zones ? zones->GetCurrentShootZoneIndex() : -1;
    // A routine left running would write the same transform as the new one.
    StopThrowing();
    _moveBallNumerator = start_routine(MoveBall());
}

void BallThrowController::StopThrowing() {
    if (_moveBallNumerator.valid()) stop_routine(_moveBallNumerator);
    _moveBallNumerator = {};
}

bool BallThrowController::IsThrowing() const {
    return _moveBallNumerator.valid() && cv::Engine::exists() &&
           cv::Engine::current().routines().running(_moveBallNumerator);
}

cv::Routine BallThrowController::MoveBall() {
    float timer = 0.0f;
    while (true) {
        co_await _waitForFixedStep;
        // The timer advances only at the end of a pass, so the first step is at t = 0; with a
        // duration of 2 s and a step of 0.02 s the next ones are 0.01 and 0.02.
        const float t = timer / m_ballMovementDuration;
        cv::Transform& tr = transform();
        glm::vec3 p;
        // Only the straight part is clamped: from height 2 to 3 it stays at 3 when t = 1.5, while
        // the zone's curve is still evaluated at 1.5.
        p.y = GetCurvedY(t) + LerpUnclamped(_startPos.y, _targetPos.y, std::clamp(t, 0.0f, 1.0f));
        p.x = LerpUnclamped(_startPos.x, _targetPos.x, m_xCurve.evaluate(t));
        p.z = LerpUnclamped(_startPos.z, _targetPos.z, m_zCurve.evaluate(t));
        tr.set_position(p);
        InvokeBallEvents(t);
        timer += cv::Time::fixed_delta_time();
    }
}

void BallThrowController::InvokeBallEvents(float t) {
    if (!_ball) return;
    _ball->OnThrowUpdate(t);
    if (t >= 1.0f && !_isThrowingComplete) {
        _isThrowingComplete = true;
        _ball->OnThrowComplete();
    }
}
