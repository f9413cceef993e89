#pragma once

#include "game/meta/battles/teambattle/TeamBattleAnalyticsHandler.h"
#include "game/meta/template/online/OnlineFeatureLogicService.h"
#include "sdk/analytics/AnalyticsEvent.h"

namespace pitfold {

/// Fetches the team's battle, keeps the player's right to take part up to date, turns the items of a won level into
/// the player's count and the steps of their ladder, and pays the places when a battle ends.
class TeamBattleLogicService : public OnlineFeatureLogicService {
public:
    TeamBattleLogicService(std::shared_ptr<TeamBattleModel> model,
                           std::shared_ptr<TeamBattleAnalyticsHandler> analyticsHandler);

    Task<bool> TryFetchDTOAsync() override;
    /// Sends each end record that the collector has not confirmed yet, under its own id: one that a crash kept from
    /// going, or whose confirmation it cut off. The logic sends them as it starts.
    void SendKeptEndRecords();
    /// Every step of the ladder that the new count passes pays once, in order.
    void AddCollectedItems(int amount);

protected:
    Task<std::shared_ptr<OnlineFeatureDataResponse>> FetchAsync(CancellationToken token) override;
    void TriggerProgression() override;
    void OnDTORefreshed(bool hasFetched, bool homeScreenFetch, MetaFeatureStatus status) override;
    void OnOnlineEventEnd() override;
    void OnOnlineEventEnded() override;
    void OnLevelStarted(bool triggeredProgression) override;
    void OnLevelCompleted(const LevelCompletedData& data) override;
    void OnLevelFailed(bool quit) override;
    void OnClaimPendingRewards() override;
    void OnOnboard() override;
    /// Only the answer that makes the team's battle says that the player is its first member, with their activity
    /// score then: each later answer of that battle takes both from the one before it, or after a start from the
    /// battle's record, which keeps the score.
    void KeepTheFirstMembersScore(TeamBattleDTO& battle, const TeamBattleDTO* before);

private:
    TeamBattleState& State() const { return _model->BattleState(); }
    /// What the places of the player in the team and of the team among the teams pay a contributor at the battle's
    /// end, noting both places in the battle's record.
    std::vector<RewardSettings> PlaceRewards(const TeamBattleDTO* battle);
    /// Writes the end with its record at once, and sends the record once the write has succeeded.
    Task<> SendTheEndRecordOnceWrittenAsync();
    void OnRecordDelivered(const EventId& id);

    std::shared_ptr<TeamBattleModel> _model;
    std::shared_ptr<TeamBattleAnalyticsHandler> _analytics;
};

} // namespace pitfold
