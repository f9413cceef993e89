#pragma once

#include "game/config/HeldRewardList.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"

namespace pitfold {

class MetaFeatureModel;

/// How the player answered an invitation to a feature.
struct InvitationParameters {
    using Type = EventInvitationAnalyticsData::AnalyticsInvitationType;

    Type InvitationType = Type::Home;
    bool AcceptedEventParticipation = false;
};

/// Reports a feature's life as live-ops events. Every figure comes from a getter with a neutral answer, so that a
/// feature supplies only its name and what it knows.
class MetaFeatureAnalyticsHandler {
public:
    using EndReasonType = EventEndAnalyticsData::EndReasonType;

    explicit MetaFeatureAnalyticsHandler(std::shared_ptr<MetaFeatureModel> model) : Model(std::move(model)) {}
    virtual ~MetaFeatureAnalyticsHandler() = default;

    virtual std::string FeatureAnalyticsId() const = 0;
    /// The feature's name and the start of its window: "team_battle_04/01/2027_09:00:00".
    virtual std::string EventId() const;

    virtual void OnFeatureInvited(InvitationParameters invitation) { TrackInvited(invitation); }
    virtual void OnFeatureOnboarded() { TrackStarted(); }
    virtual void OnFeatureEnded(EndReasonType endReasonType) { TrackEnded(endReasonType); }
    virtual void OnLevelCompleted() {}
    virtual void OnLevelFailed() {}
    virtual void Dispose() {}
    /// For the main screen, open for `timeSpent` seconds.
    virtual void TrackMenuClosed(float timeSpent);

    virtual unsigned GetMilestoneReached() const { return 0; }
    virtual HeldRewardList GetGrantedRewards() const;
    virtual int GetAnalyticsStage() const { return 1; }
    virtual int GetDifficulty() const { return 1; }
    virtual int GetLeaderboardPlace() const { return 0; }
    virtual int GetPlayerScore() const { return 0; }
    virtual std::vector<int> GetBotsScore() const { return {}; }
    virtual float GetEventSoloProgression() const { return 0; }

    virtual void TrackInvited(InvitationParameters invitation);
    virtual void TrackStarted();
    virtual void TrackProgressed(bool wonLastLevel, int pointsEarned);
    /// Added to the progress event; a key that it already has is an error.
    virtual Json GetProgressedCustomParameters(bool wonLastLevel, int pointsEarned) const { return {}; }
    virtual void TrackEnded(EndReasonType endReasonType);

    const std::shared_ptr<MetaFeatureModel> Model;
};

} // namespace pitfold
