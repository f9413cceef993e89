#include "game/config/RewardsForward.h"
#pragma once


namespace pitfold {

/// One step of a feature's milestone ladder, as the progression bar, the milestone bar and the rewards tooltip read it.
class IProgressionBarMilestone {
public:
    virtual ~IProgressionBarMilestone() = default;

    /// Counted from the previous milestone; above 0.
    virtual int PointsRequired() const = 0;
    /// The first one is what the bar shows.
    virtual const std::vector<RewardSettings>& Rewards() const = 0;
};

using ProgressionBarMilestone = std::shared_ptr<const IProgressionBarMilestone>;

/// A feature's progress along its ladder, and what the player has already seen of it.
class IProgressionBarViewModel {
public:
    virtual ~IProgressionBarViewModel() = default;

    /// Points towards the last viewed milestone that the player has seen animated.
    virtual int LastViewedProgress() const = 0;
    /// Points towards the current milestone now.
    virtual int CurrentProgress() const = 0;
    virtual ProgressionBarMilestone LastViewedMilestone() const = 0;
    virtual bool HasCompletedAndViewedAllMilestones() const = 0;
    /// From 0, in the feature's milestone list.
    virtual int CurrentMilestoneIndex() const = 0;
    /// The current milestone.
    virtual bool IsActive(const IProgressionBarMilestone& milestone) const = 0;
    /// Beyond the current one.
    virtual bool IsInactive(const IProgressionBarMilestone& milestone) const = 0;
    virtual bool IsClaimed(const IProgressionBarMilestone& milestone) const = 0;
    /// Reached.
    virtual bool IsCompleted(const IProgressionBarMilestone& milestone) const = 0;
};

} // namespace pitfold
