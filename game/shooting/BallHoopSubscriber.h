#pragma once
// Registers the ball with the hoop's net, so that the net collides with it, from the moment it
// passes the hoop point until its flight ends (or this component is disabled). The net collides
// only with the balls registered with it.
#include "platform/core/component.h"
#include "platform/core/lifetime.h"
#include "platform/physics/cloth_sphere_collider_pair.h"

namespace cv {
class Cloth;
class SphereCollider;
}  // namespace cv

class BallHoopSubscriber : public cv::Component {
public:
    // Appends (ball's sphere, none) to the net of StateMachine::Instance->Basket.
    void SubscribeToHoop();
    // Removes the pair once from the net it was added to; nothing if no net was taken.
    void DeSubscribeToHoop();

    [[nodiscard]] const cv::ClothSphereColliderPair& Pair() const { return _clothSphereColliderPair; }

protected:
    void awake() override;
    void on_disable() override { DeSubscribeToHoop(); }

private:
    cv::WeakRef<cv::Cloth> _hoopCloth;
    cv::ClothSphereColliderPair _clothSphereColliderPair;
    cv::SphereCollider* _ballCollider = nullptr;
};
