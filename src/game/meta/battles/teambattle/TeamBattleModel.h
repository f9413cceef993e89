#pragma once

#include "game/meta/battles/teambattle/TeamBattleConfig.h"
#include "game/meta/battles/teambattle/TeamBattleState.h"
#include "game/meta/template/online/OnlineFeatureModel.h"
#include "game/telemetry/liveops/MenuClosedAnalyticsData.h"

namespace pitfold {

/// Answers for the team battle's logic, screens and analytics: the player's place on their ladder of items, how full
/// its bar is, whether the device's count may be shown ahead of the backend's, and what is sent to the backend.
class TeamBattleModel : public OnlineFeatureModel {
public:
    TeamBattleModel(std::shared_ptr<TeamBattleConfig> config, std::shared_ptr<TeamBattleState> state);

    TeamBattleConfig& BattleConfig() const { return static_cast<TeamBattleConfig&>(*Config); }
    TeamBattleState& BattleState() const { return static_cast<TeamBattleState&>(*State); }
    const std::vector<MetaFeatureMilestone>& Milestones() const { return BattleConfig().SoloMilestones; }

    /// The first step that the battle's items have not reached; the last one, with `isLastMilestoneCompleted` set,
    /// once they have reached them all. Null without a record of that battle, or without steps.
    const MetaFeatureMilestone* GetCurrentMilestone(const std::string& eventId, bool& isLastMilestoneCompleted) const;
    const MetaFeatureMilestone* GetCurrentMilestone(bool& isLastMilestoneCompleted) const;
    bool IsActive(const MetaFeatureMilestone& milestone) const;
    bool IsInactive(const MetaFeatureMilestone& milestone) const;
    bool IsCompleted(const MetaFeatureMilestone& milestone) const;
    bool IsClaimed(const MetaFeatureMilestone& milestone) const;
    const MetaFeatureMilestone* GetLastViewedMilestone() const;
    const MetaFeatureMilestone* GetLastClaimedMilestone() const;
    bool HasCompletedAndViewedAllMilestones() const;
    /// The points inside the step being climbed; a full bar past the last one.
    int GetPointsProgress(int currentPoints) const;

    /// The device's count is ahead of the backend's until it has heard of it.
    bool ShouldUseClientPrediction() const;
    /// {"teamBattleCollectedItems": {battle: items}}, or null without a record of any battle.
    Json GetBackendScore() const;
    /// Each reward of the ladder's steps that the battle's count has reached, with its amount and whether it is
    /// claimed.
    GrantedRewardList GetGrantedSoloRewards(const TeamBattleDTO* battle) const;

    std::pair<float, float> GetNormalizedProgress(const IMetaFeatureViewModel& viewModel) const override;
    void CacheLastSeenValues(const IMetaFeatureViewModel& viewModel) override;
    int GetCollectedSpecialItems() const override { return BattleState().ItemsCollectedDuringLevel; }

protected:
    void OnResetState(bool fullReset) override;

private:
    int TotalPoints() const;
};

} // namespace pitfold
