#pragma once
// HeldBall: the ball the user's player holds while a shot charges. It is a look only (no body,
// no collider): it shows while the shoot meter is up and rises from chest height to just under
// the hand, where the thrown ball starts, as the charge grows; when the meter wraps, it drops
// back with it. The release fades the meter out and so hides it, and the thrown ball takes over.
#include <glm/vec3.hpp>

#include "platform/core/component.h"

class ShootBarCanvasController;
namespace cv {
class SceneObject;
}

class HeldBall : public cv::Component {
public:
    // Scene values: the meter it follows and the ball's look, placed in the player's frame
    // (metres) from Low at no charge to High at a full one.
    ShootBarCanvasController* Meter = nullptr;
    cv::SceneObject* Look = nullptr;
    glm::vec3 Low{0.0f};
    glm::vec3 High{0.0f};

    // Where the look stands at that charge (0 to 1), in the player's frame.
    [[nodiscard]] glm::vec3 PlaceAt(float charge) const;

protected:
    void awake() override;
    // After the frame's tweens, so that a release's fade has begun when it is read.
    void late_update() override;
};
