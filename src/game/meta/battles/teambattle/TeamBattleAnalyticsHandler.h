#pragma once

#include "game/meta/battles/teambattle/TeamBattleModel.h"
#include "game/meta/template/MetaFeatureAnalyticsHandler.h"

namespace pitfold {

/// The team battle's live-ops events, each with the facts of the battle under "Team_battle_info". The battle's end is
/// reported once its final standings are in, not when the window closes.
class TeamBattleAnalyticsHandler : public MetaFeatureAnalyticsHandler {
public:
    static constexpr const char* EventName = "Team battle";

    explicit TeamBattleAnalyticsHandler(std::shared_ptr<TeamBattleModel> model);

    std::string FeatureAnalyticsId() const override { return EventName; }
    /// The backend's id of the battle, once there is one.
    std::string EventId() const override;
    void OnFeatureOnboarded() override;
    void OnFeatureEnded(EndReasonType) override {}
    void OnLevelCompleted() override {}
    int GetDifficulty() const override;
    /// Of the team among the teams, from 1; 0 when it is not among them.
    int GetLeaderboardPlace() const override;
    /// The player's place inside the team, from 1.
    int GetPlayerScore() const override;
    /// The other teams' items, most first.
    std::vector<int> GetBotsScore() const override;
    Json GetProgressedCustomParameters(bool wonLastLevel, int pointsEarned) const override;
    void TrackInvited(InvitationParameters invitation) override;
    void TrackStarted() override;

    void OnTeamBattleProgress();
    /// The parameters of the end record, which lists each reward that the battle pays with its amount: the ladder's
    /// steps reached, and the places of the player and of the team, which are yet to be claimed. Null without a
    /// battle.
    Json EndRecord(const TeamBattleDTO* battle, const std::vector<RewardSettings>& placeRewards) const;

    /// The facts that every event carries.
    Json BattleInfo(const TeamBattleDTO& battle) const;

private:
    const TeamBattleDTO* Battle() const;
    int LeaderboardPlaceIn(const TeamBattleDTO& battle) const;
    int PlayerPlaceIn(const TeamBattleDTO& battle) const;
    std::vector<int> OtherTeamsIn(const TeamBattleDTO& battle) const;

    std::shared_ptr<TeamBattleModel> _model;
};

} // namespace pitfold
