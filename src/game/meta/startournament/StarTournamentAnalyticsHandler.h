#pragma once

#include "game/backend/hosted/social/SocialEventData.h"
#include "game/config/RewardsForward.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"

namespace pitfold {

/// The star tournament's live-ops reports: invitation, start, progress, end, and the closing of its board. Each is
/// sent only while a window of the schedule is open, except the board's opening.
namespace StarTournamentAnalyticsHandler {

inline constexpr const char* EventName = "StarTournament";

/// "StarTournament_25-03-14_attempt_1", from the day that the tournament started.
std::string GetEventId();
bool GetIsAutoStart();

/// The player's level, counted as the next one to play.
struct StarTournamentProgressAnalyticsData : EventProgressAnalyticsData {
    int LevelsCompleted() const override;
};

void SendEventInvitationAnalytics();
void SendEventStartAnalytics();
void SendEventProgressAnalytics(int playerRank, const std::shared_ptr<SocialEventPlayersData>& player,
                                const SocialEventPlayers& rankingInfos, int starsWon);
/// The end record of the tournament as it stands, for the caller to keep with the mark of its end; nothing outside
/// the schedule's windows or without the player's place.
std::optional<Json> EventEndRecord(int playerRank, const std::shared_ptr<SocialEventPlayersData>& player,
                                   const SocialEventPlayers& rankingInfos,
                                   const std::vector<RewardSettings>& rewardsToGrant, bool rewardsClaimed);
void SendMenuClosedAnalytics(float timeSpentInSeconds);

} // namespace StarTournamentAnalyticsHandler
} // namespace pitfold
