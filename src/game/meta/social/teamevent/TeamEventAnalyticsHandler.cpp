/*
 * Builds the team event's analytics records from the event data, the manager and the saved state.
 * Invitation, progress and menu records are tracked from here, while the start and end records are
 * returned as JSON for the caller to keep. The progress and end records share one ranking, sorted
 * by points, from which the player's place, score and the others' points are taken. They are
 * dropped for a player who has no team name or does not appear in that ranking.
 */
#include "game/meta/social/teamevent/TeamEventAnalyticsHandler.h"

#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/meta/shared/LiveOpsHelpers.h"
#include "game/meta/social/teamevent/TeamEventManager.h"
#include "game/meta/social/teamevent/TeamEventServices.h"
#include "game/meta/social/teamevent/TeamEventState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "game/telemetry/liveops/MenuClosedAnalyticsData.h"
#include "game/util/ITime.h"

namespace pitfold::TeamEventAnalyticsHandler {
namespace {

constexpr const char* CheckpointProductId = "TeamGardeningCheckpoint";

// Empty when no team state is saved. TeamName below works the same way, and its empty result is
// what stops the progress and end records.
std::string TeamId() {
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    return team ? team->TeamID : std::string();
}

std::string TeamName() {
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    return team ? team->TeamName : std::string();
}

int Difficulty(const TeamEventData& eventData) {
    // An event that carries no difficulty is reported as difficulty 1.
    return eventData.Difficulty.value_or(1);
}

/// The player's place from 1, or nothing when the player brought no point.
std::optional<int> PlayerRank(const std::vector<std::pair<std::string, int>>& ranking) {
    const std::string me = TeamEventServices::Identity() ? TeamEventServices::Identity()->GetPlayerId() : std::string();
    // A linear search by id in the sorted ranking; without an identity service the id searched for
    // is empty.
    const auto found = std::ranges::find(ranking, me, &std::pair<std::string, int>::first);
    if (found == ranking.end()) return std::nullopt;
    // The offset counts from 0 and the place from 1, so the third entry gives 2 + 1 = 3.
    return int(found - ranking.begin()) + 1;
}

// Keeps the ranking's order, so that the player's place minus one is also the index of the
// player's points here.
std::vector<int> Points(const std::vector<std::pair<std::string, int>>& ranking) {
    std::vector<int> points;
    for (const auto& [id, score] : ranking)
        points.push_back(score);
    return points;
}

} // namespace

std::vector<std::pair<std::string, int>> Ranking(const TeamEventData& eventData) {
    std::vector<std::pair<std::string, int>> ranking(eventData.ActiveContributionsMap.begin(),
                                                     eventData.ActiveContributionsMap.end());
    // Sorts by points alone. Stability leaves members with equal points in the order of the
    // contributions map.
    std::ranges::stable_sort(ranking, std::greater(), &std::pair<std::string, int>::second);
    return ranking;
}

std::string EventIdOf(const TeamEventData& event) {
    return fmt::format("{}_{}_attempt_1", EventName,
                       DateTime(event.StartTimestamp, DateTimeKind::Utc).ToString("yy-MM-dd"));
}

// Loaded event data decides the id first. Without it, the id is put together from the start time
// in the saved state, provided that it is above 0, and the last resort is a fixed id with a
// warning in the log.
std::string GetEventId() {
    const std::shared_ptr<TeamEventManager> manager = TeamEventServices::Manager();
    if (manager && manager->CurrentTeamEventData()) return EventIdOf(*manager->CurrentTeamEventData());
    if (const auto state = PfdSaveGame::TryGet<TeamEventState>(); state && state->CurrentTeamEventStartTimestamp > 0)
        return fmt::format("{}_{}_attempt_{}", EventName,
                           DateTime(state->CurrentTeamEventStartTimestamp, DateTimeKind::Utc).ToString("yy-MM-dd"),
                           state->NumberOfTeamEventJoined);
    Log::Warning("[TeamGardening] Cannot generate event ID: manager instances or event data are null");
    return "TeamGardening_unknown_attempt_1";
}

void SendEventInvitationAnalytics(bool hasAccepted, bool isAutoStart) {
    EventInvitationAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId();
    data.AcceptedEventParticipation = hasAccepted;
    data.IsAutoStart = isAutoStart;
    data.Invitation = EventInvitationAnalyticsData::AnalyticsInvitationType::Home;
    data.Track();
}

Json EventStartRecord() {
    // The caller has to have counted the join in the state already, as EventCount is read from it
    // as it stands.
    const TeamEventState& state = PfdSaveGame::Get<TeamEventState>();
    EventStartAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId();
    data.TeamID = TeamId();
    data.EventCount = state.NumberOfTeamEventJoined;
    // Hours since the player's last event ended, with fractions: 90 minutes gives 1.5. With no
    // earlier end on record the field keeps its default.
    if (state.LastEventEndedTime)
        data.HoursGap = float((TeamEventServices::Clock()->UtcNow() - *state.LastEventEndedTime).TotalHours());
    return data.Parameters();
}

void SendEventProgressAnalytics(const TeamEventData& eventData) {
    if (TeamName().empty()) return;
    const auto ranking = Ranking(eventData);
    const std::optional<int> rank = PlayerRank(ranking);
    // A player with no entry among the contributions has no place to report, so nothing is sent.
    if (!rank) return;
    const TeamEventState& state = PfdSaveGame::Get<TeamEventState>();
    EventProgressAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId();
    // The place comes from the contributions passed in, without the points of this level.
    data.LeaderboardPlace = *rank;
    data.PointsEarned = state.ItemsCollectedDuringLevel;
    // The ranking does not yet hold this level's points, so they are added here: 12 collected on
    // top of 40 gives PointsEarned 12 and PlayersScore 52.
    data.PlayersScore = state.ItemsCollectedDuringLevel + ranking[size_t(*rank - 1)].second;
    data.BotsScore =
        ranking.empty() ? std::vector<int>() : BotAnalyticsHelper::GetBotsPoints(*rank - 1, Points(ranking));
    data.EventCount = state.NumberOfTeamEventJoined;
    data.TeamID = TeamId();
    data.Difficulty = Difficulty(eventData);
    // While the event's start waits for a write that holds it, the progress is kept behind it and goes after it once a
    // write holds both: sent now, it would reach the collector ahead of the start.
    if (!EndRecordsKeptIn<TeamEventState>::KeepBehindTheHeld(TeamEventServices::Save(), data.Parameters(),
                                                            data.AnalyticEventName(), "Team event progress"))
        data.Track();
}

std::optional<Json> EventEndRecord(const TeamEventData& eventData) {
    const std::shared_ptr<TeamEventManager> manager = TeamEventServices::Manager();
    // The manager is needed further down for the claimed checkpoints and the individual rewards,
    // so the record is given up early without one.
    if (TeamName().empty() || !manager) return std::nullopt;
    const auto ranking = Ranking(eventData);
    const std::optional<int> rank = PlayerRank(ranking);
    if (!rank) return std::nullopt;
    const TeamEventState& state = PfdSaveGame::Get<TeamEventState>();
    EventEndAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId();
    data.EventCount = state.NumberOfTeamEventJoined;
    data.LeaderboardPlace = *rank;
    // Taken as it stands in the ranking; unlike the progress record, nothing collected in a level
    // is added.
    data.PlayersScore = ranking[size_t(*rank - 1)].second;
    data.BotsScore = BotAnalyticsHelper::GetBotsPoints(*rank - 1, Points(ranking));
    data.RewardsCollected = state.NumberOfRewardsCollected;
    data.TeamItemsCollected = eventData.GetTotalScore();
    data.EndReason = EventEndAnalyticsData::EndReasonType::Expired;
    data.Difficulty = Difficulty(eventData);
    data.TeamID = TeamId();
    // Each checkpoint reached says whether it has been paid, as the screen's closing record does.
    if (const auto& variation = manager->CurrentDifficultyVariation)
        for (size_t i = 0; i < variation->variationData.size(); ++i) {
            const VariationData& step = variation->variationData[i];
            // Reaching the checkpoint exactly counts. With a team total of 200, steps at 100 and
            // 200 are listed and one at 300 is not; a reached step without rewards is left out
            // too.
            if (eventData.GetTotalScore() < step.Checkpoint || step.rewards.empty()) continue;
            auto granted = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(step.rewards);
            // The claim flags are kept by the step's position in the variation, so the index must
            // not be shifted by the steps skipped above.
            granted->Claimed = manager->GetRewardClaimedState(int(i));
            data.RewardsGranted.push_back(std::move(granted));
        }
    // The chest of the player's place among the contributors is the event's to pay as well.
    if (!manager->IndividualRewards.empty()) {
        auto granted = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(manager->IndividualRewards);
        granted->Claimed = state.IndividualRewardsClaimed;
        data.RewardsGranted.push_back(std::move(granted));
    }
    return data.Parameters();
}

void SendMenuClosedAnalytics(float timeSpentInSeconds) {
    const std::shared_ptr<TeamEventManager> manager = TeamEventServices::Manager();
    // Without a manager no record is sent. With a manager but no event or variation, the record
    // still goes out, with the menu name and the time spent.
    if (!manager) return;
    MenuClosedAnalyticsData data;
    data.MenuName = EventName;
    data.TimeSpent = timeSpentInSeconds;
    const auto& event = manager->CurrentTeamEventData();
    const auto& variation = manager->CurrentDifficultyVariation;
    if (event && variation) {
        const int total = event->GetTotalScore();
        // Stays true only as long as no earlier step has been missed.
        bool reaching = true;
        for (size_t i = 0; i < variation->variationData.size(); ++i) {
            const VariationData& step = variation->variationData[i];
            const bool reached = total >= step.Checkpoint;
            // The milestone count stops at the first gap, while the granted rewards do not. For
            // checkpoints 100, 300 and 200 with a total of 250, MilestoneReached goes up by 1, yet
            // steps 1 and 3 can both be listed as granted.
            reaching = reaching && reached;
            if (reaching) ++data.MilestoneReached;
            // The milestone is counted before this line, so a reached step with no rewards still
            // counts as a milestone.
            if (!reached || step.rewards.empty()) continue;
            auto granted = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(step.rewards);
            // Steps are numbered from 1 in the record, whereas the claim lookup below uses the
            // index from 0.
            granted->Step = unsigned(i + 1);
            granted->ProductID = CheckpointProductId;
            granted->Claimed = manager->GetRewardClaimedState(int(i));
            data.GrantedRewards.push_back(std::move(granted));
        }
    }
    // Counts entries of the granted list, one for each step, and not the single rewards inside
    // them.
    data.ClaimedRewards =
        int(std::ranges::count_if(data.GrantedRewards, [](const auto& entry) { return entry->Claimed; }));
    data.Track();
}

} // namespace pitfold::TeamEventAnalyticsHandler
