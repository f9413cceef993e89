#pragma once

#include "game/config/HeldReward.h"
#include "game/meta/seasonpass/model/PassEnums.h"

namespace pitfold {

/// One reward of one milestone on one path, and where it stands. The allowed moves are Locked to Default, Default to
/// Granted and Granted to Claimed.
class BasePassReward {
public:
    BasePassReward() = default;
    BasePassReward(std::optional<HeldReward> reward, RewardState currentState)
        : Reward(std::move(reward)), CurrentState(currentState) {}

    void Describe(Fields& fields);

    bool IsLocked() const { return CurrentState == RewardState::Locked; }
    bool IsDefault() const { return CurrentState == RewardState::Default; }
    bool IsGranted() const { return CurrentState == RewardState::Granted; }
    bool IsClaimed() const { return CurrentState == RewardState::Claimed; }

    /// Only along an allowed move; tells whether it moved.
    bool ChangeState(RewardState newState);
    /// Any state, for repairs and rebuilds.
    void SetState(RewardState state) { CurrentState = state; }

    /// Absent when the configuration gave none: granting or claiming it hands out nothing.
    std::optional<HeldReward> Reward;
    RewardState CurrentState = RewardState::Default;
};

} // namespace pitfold
