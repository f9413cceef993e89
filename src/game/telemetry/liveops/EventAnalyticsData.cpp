/*
 * Turns the live-event records into the parameters that are sent for them. Each `ToDictionary`
 * passes its own keys to `WithEventKeys`, which puts the shared event keys in front, and the base
 * class then adds the custom parameters and sends the result. Nothing is cached, so the completed
 * level count is the one at the time of the call.
 */
#include "game/telemetry/liveops/EventAnalyticsData.h"

#include "core/text/Text.h"

namespace pitfold {

Json EventAnalyticsData::WithEventKeys(std::initializer_list<JsonMember> others) const {
    Json parameters = Json::Object({
        {"event_name", TextOrNull(EventName)},
        {"event_id", TextOrNull(EventID)},
        {"is_auto_start", IsAutoStart},
        {"levels_completed", LevelsCompleted()},
    });
    // These are set after the shared keys, so one that repeats a shared name replaces its value.
    for (const auto& [name, value] : others)
        parameters.Set(name, value);
    return parameters;
}

std::string EventInvitationAnalyticsData::InvitationTypeToString(AnalyticsInvitationType type) {
    switch (type) {
    case AnalyticsInvitationType::Home: return "home";
    case AnalyticsInvitationType::EolBanner: return "eol_banner";
    case AnalyticsInvitationType::StartLevel: return "start_level";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. The
    // exception passes through `ToDictionary` and `Track`, so no event is sent for that record.
    throw std::out_of_range("type");
}

Json EventInvitationAnalyticsData::ToDictionary() const {
    return WithEventKeys({
        {"invitation_type", InvitationTypeToString(Invitation)},
        {"stage", Stage},
        {"accept_event_participation", AcceptedEventParticipation},
    });
}

Json EventStartAnalyticsData::ToDictionary() const {
    return WithEventKeys({
        {"team_id", TextOrNull(TeamID)},
        {"difficulty", Difficulty},
        {"stage", Stage},
        {"event_count", EventCount},
        {"hours_gap", HoursGap},
    });
}

Json EventProgressAnalyticsData::ToDictionary() const {
    return WithEventKeys({
        {"leaderboard_place", LeaderboardPlace},
        {"points_earned", PointsEarned},
        {"players_score", PlayersScore},
        {"bots_score", ToJson(BotsScore)},
        {"team_id", TextOrNull(TeamID)},
        {"stage", Stage},
        {"difficulty", Difficulty},
        {"event_count", EventCount},
    });
}

Json EventEndAnalyticsData::ToDictionary() const {
    // The end reason goes out as its enumerator's name in lower case, so `Completed` is sent as
    // "completed"; renaming an enumerator changes the reported value.
    return WithEventKeys({
        {"event_count", EventCount},
        {"leaderboard_place", LeaderboardPlace},
        {"players_score", PlayersScore},
        {"bots_score", ToJson(BotsScore)},
        {"event_solo_progression", EventSoloProgression},
        {"rewards_collected", RewardsCollected},
        {"team_items_collected", TeamItemsCollected},
        {"difficulty", Difficulty},
        {"stage", Stage},
        {"team_id", TextOrNull(TeamID)},
        {"rewards_granted", ToDictionaries(RewardsGranted)},
        {"end_reason", Text::ToLower(EnumName(EndReason))},
    });
}

} // namespace pitfold
