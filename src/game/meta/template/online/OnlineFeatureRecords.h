#pragma once

#include "core/data/Fields.h"
#include "core/time/DateTime.h"

namespace pitfold {

/// How far the end of one online event has gone for the player.
enum class OnlineEventStatus { Ongoing, FinalRewardsGranted, FinalRewardsClaimed };
ENUM_NAMES(OnlineEventStatus, Ongoing, FinalRewardsGranted, FinalRewardsClaimed)

/// The player's progress in one event. A feature derives from it, registers the type, and makes it in its state's
/// `CreateEventData`.
class OnlineFeatureEventData : public Described {
public:
    void Describe(Fields& fields) override;

    OnlineEventStatus EventStatus = OnlineEventStatus::Ongoing;
    /// The player onboarded into the event, which counts it among the events played: once, however often it is
    /// joined again, as one set aside on a clock set back is. Joining a team in its event is no onboarding.
    bool Onboarded = false;
};

/// An event as the backend describes it. A feature derives from it with what its event carries.
class OnlineFeatureDTO : public Described {
public:
    void Describe(Fields& fields) override;

    /// On the game's clock.
    bool HasEventExpired() const;

    std::string EventId;
    DateTime CreatedAt;
    DateTime ExpiresAt;
    // Set by the client: when it came, and for which team.
    DateTime CacheTimestamp;
    std::string MyTeamId;
};

/// What a fetch of the event gives back.
struct OnlineFeatureDataResponse {
    std::string Error;
    std::string Reason;
    /// For a conflict, the event that the team cannot join.
    std::string EventId;
    /// Of the HTTP answer; none when there was no answer.
    std::optional<int> StatusCode;
    std::shared_ptr<OnlineFeatureDTO> DTO;
};

} // namespace pitfold
