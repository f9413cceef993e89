/*
 * Builds and sends the telemetry records of a feature's life, from the invitation to the end, and
 * one for a closed menu. Each Track method fills a fresh record from the model and the virtual
 * getters, then sends it, so a derived handler changes the figures by overriding getters. The
 * model is read here and not changed. The base hooks for a finished level do nothing, so a feature
 * that wants progress events calls `TrackProgressed` itself.
 */
#include "game/meta/template/MetaFeatureAnalyticsHandler.h"

#include "core/text/NumberFormat.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/meta/template/MetaFeatureServices.h"
#include "game/util/ITime.h"
#include "game/util/StringExtensions.h"

namespace pitfold {
namespace {

/// One entry that sums what the feature granted, and how many of those entries count as claimed.
std::pair<GrantedRewardList, int> GrantedEntry(const HeldRewardList& rewards, bool pending) {
    // Without rewards there is no entry and the claimed count is 0, so the record does not report
    // a claim.
    if (rewards.Empty()) return {};
    auto granted = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(*rewards);
    granted->Claimed = !pending;
    // The count is of entries, not of rewards: ten rewards with nothing pending still give 1.
    return {{granted}, pending ? 0 : 1};
}

} // namespace

HeldRewardList MetaFeatureAnalyticsHandler::GetGrantedRewards() const {
    return {};
}

std::string MetaFeatureAnalyticsHandler::EventId() const {
    return fmt::format("{}_{}", StringExtensions::ToSnakeCase(EnumName(Model->Config->FeatureId)),
                       Model->StartDate.ToString("dd/MM/yyyy_hh:mm:ss"));
}

void MetaFeatureAnalyticsHandler::TrackInvited(InvitationParameters invitation) {
    EventInvitationAnalyticsData data;
    data.EventName = FeatureAnalyticsId();
    data.EventID = EventId();
    data.Invitation = invitation.InvitationType;
    data.Stage = GetAnalyticsStage();
    data.AcceptedEventParticipation = invitation.AcceptedEventParticipation;
    data.Track();
}

void MetaFeatureAnalyticsHandler::TrackStarted() {
    EventStartAnalyticsData data;
    data.EventName = FeatureAnalyticsId();
    data.EventID = EventId();
    data.Difficulty = GetDifficulty();
    data.Stage = GetAnalyticsStage();
    data.EventCount = Model->State->TotalEventsPlayed;
    // The gap keeps its default until an earlier event has ended. It is in hours with two
    // decimals: 90 minutes give 1.5.
    if (const auto ended = Model->State->LastEventEndedTime)
        data.HoursGap = float(NumberFormat::Round((MetaFeatureServices::Clock()->UtcNow() - *ended).TotalHours(), 2));
    data.Track();
}

void MetaFeatureAnalyticsHandler::TrackProgressed(bool wonLastLevel, int pointsEarned) {
    EventProgressAnalyticsData data;
    data.EventName = FeatureAnalyticsId();
    data.EventID = EventId();
    data.LeaderboardPlace = GetLeaderboardPlace();
    data.PointsEarned = pointsEarned;
    data.PlayersScore = GetPlayerScore();
    data.BotsScore = GetBotsScore();
    data.Stage = GetAnalyticsStage();
    data.Difficulty = GetDifficulty();
    data.EventCount = Model->State->TotalEventsPlayed;
    const Json custom = GetProgressedCustomParameters(wonLastLevel, pointsEarned);
    for (const auto& [key, value] : custom.Members()) {
        // The throw comes before `Track`, so a clash means that no progress event is sent at all.
        if (data.CustomParameters.Contains(key))
            throw std::invalid_argument(fmt::format("The progress event already has \"{}\"", key));
        data.CustomParameters.Set(key, value);
    }
    data.Track();
}

void MetaFeatureAnalyticsHandler::TrackEnded(EndReasonType endReasonType) {
    EventEndAnalyticsData data;
    data.EventName = FeatureAnalyticsId();
    data.EventID = EventId();
    data.EventCount = Model->State->TotalEventsPlayed;
    data.LeaderboardPlace = GetLeaderboardPlace();
    data.PlayersScore = GetPlayerScore();
    data.BotsScore = GetBotsScore();
    data.EventSoloProgression = GetEventSoloProgression();
    data.Difficulty = GetDifficulty();
    data.Stage = GetAnalyticsStage();
    data.EndReason = endReasonType;
    // The base grants nothing, so a feature must override `GetGrantedRewards` for either figure to
    // be filled.
    std::tie(data.RewardsGranted, data.RewardsCollected) =
        GrantedEntry(GetGrantedRewards(), Model->HasPendingRewards());
    data.Track();
}

void MetaFeatureAnalyticsHandler::TrackMenuClosed(float timeSpent) {
    MenuClosedAnalyticsData data;
    data.MenuName = FeatureAnalyticsId();
    // Fractions of a second are dropped, not rounded: 12.9 is sent as 12.
    data.TimeSpent = std::trunc(timeSpent);
    data.MilestoneReached = GetMilestoneReached();
    std::tie(data.GrantedRewards, data.ClaimedRewards) = GrantedEntry(GetGrantedRewards(), Model->HasPendingRewards());
    data.Track();
}

} // namespace pitfold
