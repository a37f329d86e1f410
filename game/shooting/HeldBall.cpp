#include "game/shooting/HeldBall.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "game/shooting/ShootBarCanvasController.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

glm::vec3 HeldBall::PlaceAt(float charge) const {
    const float t = std::clamp(charge, 0.0f, 1.0f);
    // Out-quad: the lift starts briskly and settles under the hand.
    return glm::mix(Low, High, 1.0f - (1.0f - t) * (1.0f - t));
}

void HeldBall::awake() {
    if (Look) Look->set_active(false);
}

void HeldBall::late_update() {
    if (!Look || !Meter) return;
    // Up only while charging: ShowBar sets the meter fully opaque, a release starts its fade.
    const bool charging = Meter->CanvasAlpha() >= 1.0f;
    if (Look->active_self() != charging) Look->set_active(charging);
    if (charging) Look->transform().set_local_position(PlaceAt(Meter->FillAmount()));
}
