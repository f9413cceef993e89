#pragma once

#include "game/backend/hosted/PlayfabTeamEventModule.h"

namespace pitfold {

/// The team event's live-ops records: the invitation, the start, a won level's progress, the end, and the screen's
/// closing. Every record is named "TeamGardening".
namespace TeamEventAnalyticsHandler {

inline constexpr const char* EventName = "TeamGardening";

void SendEventInvitationAnalytics(bool hasAccepted, bool isAutoStart);
/// The start record of the event that the player has just joined, for the caller to keep with the mark of the join.
Json EventStartRecord();
void SendEventProgressAnalytics(const TeamEventData& eventData);
/// The end record of the event as it stands, for the caller to keep with the mark of its end; nothing for a player
/// with no team or who brought no point.
std::optional<Json> EventEndRecord(const TeamEventData& eventData);
void SendMenuClosedAnalytics(float timeSpentInSeconds);
/// "TeamGardening_25-03-17_attempt_1" for an event that began on 17 March 2025.
std::string GetEventId();
/// The id of that event, as `GetEventId` gives it while the event is the current one.
std::string EventIdOf(const TeamEventData& event);

/// The members who brought points, most first; ties keep the backend's order.
std::vector<std::pair<std::string, int>> Ranking(const TeamEventData& eventData);

} // namespace TeamEventAnalyticsHandler

} // namespace pitfold
