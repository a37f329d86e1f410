#include "game/shooting/BallHoopSubscriber.h"

#include "game/game_flow/StateMachine.h"
#include "game/shooting/Basket.h"
#include "platform/core/scene_object.h"
#include "platform/physics/cloth.h"
#include "platform/physics/sphere_collider.h"

void BallHoopSubscriber::awake() {
    _ballCollider = get_component<cv::SphereCollider>();
}

void BallHoopSubscriber::SubscribeToHoop() {
    const StateMachine* machine = StateMachine::Instance;
    cv::Cloth* net = machine && machine->Basket ? machine->Basket->Net() : nullptr;
    if (!net) return;
    _hoopCloth = net->weak_ref<cv::Cloth>();
    _clothSphereColliderPair = {_ballCollider, nullptr};
    net->add_sphere_collider_pair(_clothSphereColliderPair);
}

void BallHoopSubscriber::DeSubscribeToHoop() {
    cv::Cloth* net = _hoopCloth.get();
    if (!net) return;
    // Once, as a list removal does: a ball that passed the hoop point twice stays listed once more.
    net->remove_sphere_collider_pair(_clothSphereColliderPair);
}
