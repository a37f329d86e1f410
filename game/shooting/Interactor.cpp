/*
 * Contacts reach the interactables by two routes. Enter and exit calls are made inside the physics
 * callback itself, while stay calls are made later, from a list that the callbacks fill and
 * fixed_update walks. The interactables get the state machine and the ball on this object, and
 * without either one no call is made. Called code may destroy objects or change the list, so
 * lifetimes are checked again after such calls.
 */
#include "game/shooting/Interactor.h"

#include <algorithm>

#include "game/game_flow/StateMachine.h"
#include "game/shooting/Ball.h"
#include "game/shooting/IInteractableEnter.h"
#include "game/shooting/IInteractableExit.h"
#include "game/shooting/IInteractableStay.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

namespace {

// The cast goes through the dynamic type because the interface itself has no lifetime; an
// interactable that is no component gets a default Lifetime.
cv::Lifetime LifeOf(const IInteractable* interactable) {
    const auto* component = dynamic_cast<const cv::Component*>(interactable);
    return component ? component->lifetime() : cv::Lifetime{};
}

}  // namespace

void Interactor::awake() {
    _stateMachine = StateMachine::Instance;
    _ball = get_component<Ball>();
    _interactableStayList.reserve(4);
}

// May return null, when no machine exists at the moment, so callers test the result before each
// use.
StateMachine* Interactor::Machine() {
    if (_stateMachine != StateMachine::Instance) _stateMachine = StateMachine::Instance;
    return _stateMachine;
}

void Interactor::on_trigger_enter(cv::Collider& other) {
    Enter(other.object());
}

void Interactor::on_collision_enter(const cv::Collision& collision) {
    Enter(collision.object());
}

void Interactor::Enter(cv::SceneObject& other) {
    StateMachine* machine = Machine();
    if (!machine || !_ball) return;
    if (auto* enter = other.get_component<IInteractableEnter>()) {
        // A disabled enter interactable also keeps the object's stay interactable off the list,
        // since the return skips the registration below.
        if (enter->IsDisabled()) return;
        enter->InteractBegin(*machine, *_ball);
    }
    // The call above may have destroyed the object.
    if (other.destroyed()) return;
    if (auto* stay = other.get_component<IInteractableStay>())
        _interactableStayList.push_back({stay, LifeOf(stay)});
}

void Interactor::on_trigger_exit(cv::Collider& other) {
    cv::SceneObject& object = other.object();
    // The entry goes before the machine and ball are checked, so the stay calls end even when no
    // exit call can be made. One exit removes one entry.
    if (auto* stay = object.get_component<IInteractableStay>()) {
        const auto it = std::find_if(_interactableStayList.begin(), _interactableStayList.end(),
                                     [stay](const StayEntry& e) { return e.interactable == stay; });
        if (it != _interactableStayList.end()) _interactableStayList.erase(it);
    }
    StateMachine* machine = Machine();
    if (!machine || !_ball) return;
    if (auto* exit = object.get_component<IInteractableExit>()) {
        if (!exit->IsDisabled()) exit->InteractExit(*machine, *_ball);
    }
}

void Interactor::fixed_update() {
    if (_interactableStayList.empty()) return;
    // Interactables destroyed while touched are forgotten; they report no exit.
    std::erase_if(_interactableStayList, [](const StayEntry& e) { return e.life.expired(); });
    StateMachine* machine = Machine();
    if (!machine || !_ball) return;
    // By index: a stay call may enter or leave other objects.
    for (std::size_t i = 0; i < _interactableStayList.size(); ++i) {
        // A copy, not a reference: a stay call that enters another object may grow the vector and
        // move its elements.
        const StayEntry entry = _interactableStayList[i];
        // Checked again here because an earlier stay call of this same pass may have destroyed the
        // component.
        if (entry.life.expired()) continue;
        if (entry.interactable->IsDisabled()) break;
        entry.interactable->InteractStay(*machine, *_ball);
    }
}
