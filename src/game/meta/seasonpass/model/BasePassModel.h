#pragma once

#include <map>

#include "game/config/Rewards.h"
#include "game/meta/seasonpass/model/BasePassReward.h"

namespace pitfold {

/// A path of rewards that can be earned while it is active. Once active, it stays so.
template <class TPathType>
class BasePassPath {
public:
    BasePassPath() = default;
    BasePassPath(TPathType pathType, bool isActive) : PathType(pathType), IsActive(isActive) {}

    void Describe(Fields& fields);
    void Activate() { IsActive = true; }

    TPathType PathType{};
    bool IsActive = false;
};

/// A numbered step of a pass, with its points and one reward per path. It moves Inactive, Active, Completed.
template <class TPathType>
class BasePassMilestone {
public:
    using Rewards = std::map<TPathType, std::shared_ptr<BasePassReward>>;

    BasePassMilestone() = default;
    BasePassMilestone(uint32_t number, int pointsRequired, Rewards rewardPerPath)
        : Number(number), PointsRequired(pointsRequired), RewardPerPath(std::move(rewardPerPath)) {}
    virtual ~BasePassMilestone() = default;

    void Describe(Fields& fields);

    bool IsInactive() const { return CurrentState == MilestoneState::Inactive; }
    bool IsActive() const { return CurrentState == MilestoneState::Active; }
    bool IsCompleted() const { return CurrentState == MilestoneState::Completed; }

    /// Any state, for a milestone rebuilt from saved or backend data.
    void SetState(MilestoneState state) { CurrentState = state; }
    /// Only along an allowed move.
    bool ChangeState(MilestoneState newState);

    std::vector<std::shared_ptr<BasePassReward>> GetClaimedRewards() const;
    /// The Granted ones.
    std::vector<std::shared_ptr<BasePassReward>> GetUnclaimedRewards() const;
    /// Null for a path that the milestone does not hold.
    std::shared_ptr<BasePassReward> GetRewardForPath(TPathType pathType) const;

    uint32_t Number = 0;
    int PointsRequired = 0;
    Rewards RewardPerPath;
    MilestoneState CurrentState = MilestoneState::Inactive;
};

/// The elementary moves of a pass: points, milestones, paths and rewards. What happens when is left to the strategies
/// that the logic service runs over it.
template <class TPath, class TPathType, class TMilestone>
class BasePassModel : public Described {
public:
    using MilestoneList = std::vector<std::shared_ptr<TMilestone>>;
    using PathMap = std::map<TPathType, std::shared_ptr<TPath>>;

    virtual int Points() const = 0;
    virtual void SetPoints(int points) = 0;
    virtual PathMap& Paths() = 0;
    virtual const PathMap& Paths() const = 0;
    virtual MilestoneList& Milestones() = 0;
    virtual const MilestoneList& Milestones() const = 0;
    virtual std::shared_ptr<TMilestone> CurrentMilestone() const = 0;
    virtual void SetCurrentMilestone(std::shared_ptr<TMilestone> milestone) = 0;

    void ResetPoints() { SetPoints(0); }
    void AddPoints(int points) { SetPoints(Points() + points); }
    void ActivateMilestone(const std::shared_ptr<TMilestone>& milestone);
    void CompleteMilestone(const std::shared_ptr<TMilestone>& milestone);
    bool IsLastMilestone(const std::shared_ptr<TMilestone>& milestone) const;
    /// The first Inactive milestone in list order; nothing after the last number.
    std::shared_ptr<TMilestone> GetNextMilestone(const std::shared_ptr<TMilestone>& currentMilestone) const;
    MilestoneList GetCompletedMilestones() const;
    /// The Granted rewards of the completed milestones, milestone by milestone.
    std::vector<std::shared_ptr<BasePassReward>> GetAllUnclaimedRewards() const;
    void CompletePass();
    void ActivatePath(TPathType pathType);

    RewardProcessResult GrantReward(const std::shared_ptr<BasePassReward>& reward);
    void UnlockPathRewards(TPathType pathType);
    void GrantCompleteMilestoneRewards(TPathType pathType);
    /// A claim that succeeds is reported with the milestone and the path.
    void ClaimPathReward(const std::shared_ptr<TMilestone>& milestone, TPathType pathType);
    /// Claims every Granted reward of the completed milestones, and reports them merged by type.
    void ClaimAllUnclaimedRewards();
    /// Claims them as `ClaimAllUnclaimedRewards` does, but reports nothing: the rewards, merged by type, are for the
    /// caller to pay.
    std::vector<RewardSettings> TakeAllUnclaimedRewards();

    bool IsPassComplete = false;

protected:
    /// Whether no reward of the pass may be claimed for now, whatever its state says.
    virtual bool AreClaimsHeld() const { return false; }
    virtual void OnSuccessfulRewardClaim(const RewardSettings& reward) = 0;
    virtual void OnSuccessfulRewardClaim(const std::shared_ptr<TMilestone>& milestone, TPathType pathType) = 0;

private:
    RewardProcessResult UnlockReward(const std::shared_ptr<BasePassReward>& reward);
    RewardProcessResult ClaimReward(const std::shared_ptr<BasePassReward>& reward);
    RewardProcessResult MoveReward(const std::shared_ptr<BasePassReward>& reward, RewardState state);
};

} // namespace pitfold
