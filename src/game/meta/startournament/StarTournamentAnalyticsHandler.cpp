#include "game/meta/startournament/StarTournamentAnalyticsHandler.h"

#include "game/meta/shared/LiveOpsHelpers.h"
#include "game/meta/startournament/StarTournamentManager.h"
#include "game/meta/startournament/StarTournamentServices.h"
#include "game/meta/startournament/StarTournamentState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"

namespace pitfold::StarTournamentAnalyticsHandler {
namespace {

constexpr const char* UnknownId = "StarTournament_unknown_attempt_1";
/// The id of the tournament whose start was reported.
constexpr const char* StartReported = "start_reported";

DateTime Now() {
    return StarTournamentServices::Clock()->UtcNow();
}

/// Reports go out only while a window of the schedule is open.
bool IsInWindow() {
    const auto manager = StarTournamentServices::Manager();
    return manager && manager->GetEventIndex(Now()) >= 0;
}

const StarTournamentState& State() {
    return PfdSaveGame::Get<StarTournamentState>();
}

template <class Record>
void FillEventKeys(Record& record) {
    record.EventName = EventName;
    record.EventID = GetEventId();
    record.IsAutoStart = GetIsAutoStart();
}

std::vector<int> Scores(const SocialEventPlayers& ranking) {
    std::vector<int> scores;
    for (const auto& participant : ranking)
        scores.push_back(participant ? participant->Score : 0);
    return scores;
}

} // namespace

std::string GetEventId() {
    const auto manager = StarTournamentServices::Manager();
    if (!manager || !StarTournamentServices::Backend()) {
        Log::Error("[StarTournamentAnalytics] Cannot generate event ID: manager instances are null");
        return UnknownId;
    }
    std::optional<DateTime> start;
    if (State().StarTournamentStartDate != DateTime())
        start = State().StarTournamentStartDate;
    else if (manager->IsInTimeInterval(Now()))
        start = manager->GetEventStartTime(Now());
    if (!start) {
        Log::Warning("[StarTournamentAnalytics] Event start time is null, using fallback event ID");
        return UnknownId;
    }
    return fmt::format("{}_{}_attempt_1", EventName, start->ToString("yy-MM-dd"));
}

bool GetIsAutoStart() {
    const auto state = PfdSaveGame::TryGet<StarTournamentState>();
    if (!state) return false;
    const Json& value = state->AnalyticsDict["is_auto_start"];
    return value.IsBool() && value.AsBool();
}

int StarTournamentProgressAnalyticsData::LevelsCompleted() const {
    return PfdSaveGame::Get<PlayerState>().Level() + 1;
}

void SendEventInvitationAnalytics() {
    if (!IsInWindow()) return;
    EventInvitationAnalyticsData record;
    FillEventKeys(record);
    record.Invitation = EventInvitationAnalyticsData::AnalyticsInvitationType::Home;
    record.AcceptedEventParticipation = State().HasJoinedTournament;
    record.Track();
}

void SendEventStartAnalytics() {
    if (!IsInWindow()) return;
    // A tournament is joined from its invitation or from its board, whichever shows first: its start goes once, under
    // the id that its progress and its end go under.
    StarTournamentState& state = PfdSaveGame::Get<StarTournamentState>();
    const std::string id = GetEventId();
    if (state.AnalyticsDict[StartReported].StringOr() == id) return;
    state.AnalyticsDict.Set(StartReported, id);
    PfdSaveGame::SetDirty<StarTournamentState>();
    const auto manager = StarTournamentServices::Manager();
    EventStartAnalyticsData record;
    FillEventKeys(record);
    record.Difficulty = State().LastTournamentDifficultyTiers;
    record.EventCount = State().NumberOfStarTournamentJoined;
    record.HoursGap =
        HoursGapHelper::GetHoursSinceLastEventEndTime(manager ? manager->GetPreviousEventEndTime(Now()) : std::nullopt);
    record.Track();
}

void SendEventProgressAnalytics(int playerRank, const std::shared_ptr<SocialEventPlayersData>& player,
                                const SocialEventPlayers& rankingInfos, int starsWon) {
    if (!IsInWindow()) return;
    if (!player || rankingInfos.empty())
        return Log::Error("[StarTournamentAnalytics] Cannot send progress analytics: invalid parameters");
    // Stars count for a player who has not yet seen the invitation: the tournament has started for them all the same.
    SendEventStartAnalytics();
    StarTournamentProgressAnalyticsData record;
    FillEventKeys(record);
    record.LeaderboardPlace = playerRank;
    record.PointsEarned = starsWon;
    record.PlayersScore = player->Score;
    record.BotsScore = BotAnalyticsHelper::GetBotsPoints(playerRank - 1, Scores(rankingInfos));
    record.Difficulty = State().LastTournamentDifficultyTiers;
    record.EventCount = State().NumberOfStarTournamentJoined;
    record.Track();
}

std::optional<Json> EventEndRecord(int playerRank, const std::shared_ptr<SocialEventPlayersData>& player,
                                   const SocialEventPlayers& rankingInfos,
                                   const std::vector<RewardSettings>& rewardsToGrant, bool rewardsClaimed) {
    if (!IsInWindow()) return std::nullopt;
    if (!player || rankingInfos.empty()) {
        Log::Error("[StarTournamentAnalytics] Cannot send end analytics: invalid parameters");
        return std::nullopt;
    }
    // The start goes before the end, if nothing has sent it yet.
    SendEventStartAnalytics();
    EventEndAnalyticsData record;
    FillEventKeys(record);
    record.EventCount = State().NumberOfStarTournamentJoined;
    record.LeaderboardPlace = playerRank;
    record.PlayersScore = player->Score;
    std::vector<int> bots;
    for (const int place : BotAnalyticsHelper::WantedRanks)
        if (place <= int(rankingInfos.size()))
            bots.push_back(place == playerRank ? 0 : rankingInfos[size_t(place - 1)]->Score);
    record.BotsScore = bots;
    const auto granted = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(rewardsToGrant);
    granted->Claimed = rewardsClaimed;
    record.RewardsGranted.push_back(granted);
    record.RewardsCollected = rewardsClaimed ? int(record.RewardsGranted.size()) : 0;
    record.Difficulty = State().LastTournamentDifficultyTiers;
    record.EndReason = EventEndAnalyticsData::EndReasonType::Expired;
    return record.Parameters();
}

void SendMenuClosedAnalytics(float timeSpentInSeconds) {
    if (!IsInWindow()) return;
    MenuClosedAnalyticsData record;
    record.MenuName = EventName;
    record.TimeSpent = timeSpentInSeconds;
    record.Track();
}

} // namespace pitfold::StarTournamentAnalyticsHandler
