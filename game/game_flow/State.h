#pragma once
// A game state: a shared data asset with five hooks, one instance per kind for the whole run.
#include <string>

class StateMachine;

class State {
public:
    explicit State(std::string name) : _name(std::move(name)) {}
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual void OnStateEnter(StateMachine& /*machine*/) {}
    virtual void OnStateUpdate(StateMachine& /*machine*/) {}
    virtual void OnStateFixedUpdate(StateMachine& /*machine*/) {}
    virtual void OnStateLateUpdate(StateMachine& /*machine*/) {}
    virtual void OnStateExit(StateMachine& /*machine*/) {}

    // The asset's name, as reports and content files call it.
    const std::string& Name() const { return _name; }

private:
    std::string _name;
};
