/*
 * Defines the records for a live event's invitation, start, progress and end. Callers fill in the
 * public fields and call `Track` from the base class, which asks the record for its event name and
 * its dictionary. The shared fields sit in a common base, whose helper writes the leading keys for
 * each record.
 */
#pragma once

#include "core/data/Enum.h"
#include "game/telemetry/liveops/MenuClosedAnalyticsData.h"

namespace pitfold {

/// What every report about a live event starts with.
struct EventAnalyticsData : BaseLiveOpsAnalytics {
    std::string EventName;
    std::string EventID;
    bool IsAutoStart = false;
    // Not among the keys that `WithEventKeys` writes: each record adds it itself, and a new kind
    // of record has to do the same. It starts at 1, unlike the counts, which start at 0.
    int Stage = 1;

protected:
    /// The four leading keys, and then `others`.
    Json WithEventKeys(std::initializer_list<JsonMember> others) const;
};

struct EventInvitationAnalyticsData : EventAnalyticsData {
    enum class AnalyticsInvitationType { Home, EolBanner, StartLevel };

    static std::string InvitationTypeToString(AnalyticsInvitationType type);

    std::string AnalyticEventName() const override { return "LiveOps_Event_Invitation"; }
    Json ToDictionary() const override;

    AnalyticsInvitationType Invitation = AnalyticsInvitationType::Home;
    bool AcceptedEventParticipation = false;
};

struct EventStartAnalyticsData : EventAnalyticsData {
    std::string AnalyticEventName() const override { return "LiveOps_Event_Started"; }
    Json ToDictionary() const override;

    std::string TeamID;
    int Difficulty = 0;
    int EventCount = 0;
    // Optional, so that a gap that was never set stays distinct from one of zero hours.
    std::optional<float> HoursGap;
};

struct EventProgressAnalyticsData : EventAnalyticsData {
    std::string AnalyticEventName() const override { return "LiveOps_Event_Progress"; }
    Json ToDictionary() const override;

    int LeaderboardPlace = 0;
    int PointsEarned = 0;
    int PlayersScore = 0;
    // Optional, so that scores never supplied stay distinct from an empty list.
    std::optional<std::vector<int>> BotsScore;
    std::string TeamID;
    int Difficulty = 0;
    int EventCount = 0;
};

struct EventEndAnalyticsData : EventAnalyticsData {
    enum class EndReasonType { Expired, Completed, Failed };

    std::string AnalyticEventName() const override { return "LiveOps_Event_Ended"; }
    Json ToDictionary() const override;

    int EventCount = 0;
    int LeaderboardPlace = 0;
    int PlayersScore = 0;
    std::optional<std::vector<int>> BotsScore;
    float EventSoloProgression = 0;
    int TeamItemsCollected = 0;
    int Difficulty = 0;
    std::string TeamID;
    GrantedRewardList RewardsGranted;
    int RewardsCollected = 0;
    // A record whose reason is never set reports "expired".
    EndReasonType EndReason = EndReasonType::Expired;
};
// `ToDictionary` gets the reason's text through `EnumName`, so a new enumerator belongs in this
// list too.
ENUM_NAMES(EventEndAnalyticsData::EndReasonType, Expired, Completed, Failed)

} // namespace pitfold
