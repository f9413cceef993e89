#pragma once

#include <algorithm>
#include <map>
#include <vector>

namespace pitfold {

/// A current state, and a table of the moves allowed from each. The table is the caller's, and must outlive the
/// machine.
template <class TState>
class StateMachine {
public:
    using Transitions = std::map<TState, std::vector<TState>>;

    StateMachine(TState initialState, const Transitions& allowedTransitions)
        : _currentState(initialState), _allowedTransitions(&allowedTransitions) {}
    StateMachine(TState initialState, const Transitions&& allowedTransitions) = delete;

    TState CurrentState() const { return _currentState; }
    /// Whatever the table says.
    void SetState(TState state) { _currentState = state; }

    bool CanTransitionTo(TState newState) const {
        const auto allowed = _allowedTransitions->find(_currentState);
        return allowed != _allowedTransitions->end() && std::ranges::count(allowed->second, newState) > 0;
    }

    bool TransitionTo(TState newState) {
        if (!CanTransitionTo(newState)) return false;
        _currentState = newState;
        return true;
    }

private:
    TState _currentState;
    const Transitions* _allowedTransitions;
};

} // namespace pitfold
