#pragma once

#include <vector>

#include "game/meta/shared/progression/IProgressionBarMilestone.h"

namespace pitfold {

/// A whole ladder on one scale, for shared progress: on this bar a milestone's `PointsRequired` is its place on the
/// scale, which ends at the last milestone's. `UIMilestoneBar` shows it.
class IMilestoneBarViewModel {
public:
    virtual ~IMilestoneBarViewModel() = default;

    virtual int LastViewedProgress() const = 0;
    virtual int CurrentProgress() const = 0;
    virtual std::vector<ProgressionBarMilestone> Milestones() const = 0;
    virtual bool IsClaimed(const IProgressionBarMilestone& milestone) const = 0;
    virtual bool IsClaimable(const IProgressionBarMilestone& milestone) const = 0;
    virtual bool IsUnclaimable(const IProgressionBarMilestone& milestone) const = 0;
    /// Only a player who helped may claim.
    virtual bool LocalPlayerContributed() const = 0;
};

} // namespace pitfold
