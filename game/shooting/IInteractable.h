#pragma once
// What a ball's Interactor asks of the objects it touches. An object takes part by carrying a
// component that implements one or more of the kinds that extend this (enter, stay, exit); the
// Interactor uses the first component of each kind on the object.
//
// The kinds derive virtually, so one component may implement several and still hold one flag.
class IInteractable {
public:
    virtual ~IInteractable() = default;

    // A disabled interactable is passed over. Nothing in the game disables one today.
    [[nodiscard]] bool IsDisabled() const { return _isDisabled; }
    void SetDisabled(bool disabled) { _isDisabled = disabled; }

private:
    bool _isDisabled = false;
};
