#include "game/meta/seasonpass/model/BasePassReward.h"

#include "game/util/StateMachine.h"

namespace pitfold {
namespace {

using enum RewardState;

const StateMachine<RewardState>::Transitions AllowedTransitions = {
    {Locked, {Default}},
    {Default, {Granted}},
    {Granted, {Claimed}},
};

} // namespace

void BasePassReward::Describe(Fields& fields) {
    fields("Reward", Reward, Mark::OmitNull);
    fields("CurrentState", CurrentState);
}

bool BasePassReward::ChangeState(RewardState newState) {
    // The machine is made from the saved state at each move, so that a reward read from a file or a snapshot can
    // never disagree with it.
    StateMachine<RewardState> machine(CurrentState, AllowedTransitions);
    if (!machine.TransitionTo(newState)) return false;
    CurrentState = machine.CurrentState();
    return true;
}

} // namespace pitfold
