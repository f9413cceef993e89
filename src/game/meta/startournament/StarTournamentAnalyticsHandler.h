#pragma once

#include "game/backend/hosted/social/SocialEventData.h"
#include "game/config/RewardsForward.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"

namespace pitfold {

/// The star tournament's live-ops reports: invitation, start, progress, end, and the closing of its board. Each is
/// sent only while a window of the schedule is open, except the board's opening and the end of a tournament whose
/// start went.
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
/// Keeps the start record with the mark that it is reported, writes both at once and sends the record only then; the
/// progress made meanwhile is kept behind it and follows it. Once for a tournament, and only while a window is open.
void SendEventStartAnalytics();
/// Takes over the marks of a save that an older version left: one that marked a tournament by its id alone, and one
/// that kept no mark, whose start of the running tournament is marked as reported where that version sent it.
void TakeTheMarksOfAnOlderSave();
void SendEventProgressAnalytics(int playerRank, const std::shared_ptr<SocialEventPlayersData>& player,
                                const SocialEventPlayers& rankingInfos, int starsWon);
/// The end record of the tournament as it stands, for the caller to keep with the mark of its end, which this sets:
/// once for each tournament whose start went, and for no other. `tookPart` sends a start not sent yet first, for a
/// player who played in it; `player` may be unknown, with its place 0, where the board was never read.
std::optional<Json> EventEndRecord(int playerRank, const std::shared_ptr<SocialEventPlayersData>& player,
                                   const SocialEventPlayers& rankingInfos,
                                   const std::vector<RewardSettings>& rewardsToGrant, bool rewardsClaimed,
                                   bool tookPart);
void SendMenuClosedAnalytics(float timeSpentInSeconds);

} // namespace StarTournamentAnalyticsHandler
} // namespace pitfold
