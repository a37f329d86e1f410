#pragma once
// On every ball: turns its contacts into calls on the interactables it touches. A trigger entry or
// a collision asks the other object for its enter interactable and calls it; a trigger exit calls
// its exit interactable; the stay interactables touched are called every physics step until the
// ball leaves them. Objects without interactables are ignored.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/lifetime.h"

class Ball;
class IInteractableStay;
class StateMachine;
namespace cv {
class Collider;
struct Collision;
}  // namespace cv

class Interactor : public cv::Component {
public:
    // The stay interactables being touched, in the order they were entered.
    [[nodiscard]] std::size_t StayCount() const { return _interactableStayList.size(); }

protected:
    void awake() override;
    void fixed_update() override;
    void on_trigger_enter(cv::Collider& other) override;
    void on_trigger_exit(cv::Collider& other) override;
    void on_collision_enter(const cv::Collision& collision) override;

private:
    struct StayEntry {
        IInteractableStay* interactable = nullptr;
        cv::Lifetime life;  // of the component behind it
    };

    void Enter(cv::SceneObject& other);
    // The machine taken when created, or the scene's current one if that is gone.
    StateMachine* Machine();

    std::vector<StayEntry> _interactableStayList;
    StateMachine* _stateMachine = nullptr;
    Ball* _ball = nullptr;
};
