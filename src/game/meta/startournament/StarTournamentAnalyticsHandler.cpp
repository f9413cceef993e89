#include "game/meta/startournament/StarTournamentAnalyticsHandler.h"

#include "game/meta/shared/LiveOpsHelpers.h"
#include "game/meta/startournament/StarTournamentManager.h"
#include "game/meta/startournament/StarTournamentServices.h"
#include "game/meta/startournament/StarTournamentState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"
#include "game/util/ITime.h"

namespace pitfold::StarTournamentAnalyticsHandler {
namespace {

constexpr const char* UnknownId = "StarTournament_unknown_attempt_1";
/// The mark of the tournament whose start was reported.
constexpr const char* StartReported = "start_reported";
/// The mark of the tournament whose end record was kept.
constexpr const char* EndReported = "end_reported";
/// Written by the invitation as it closes, which an older version that kept no mark sent the start from.
constexpr const char* AutoStart = "is_auto_start";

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

/// What tells this tournament from every other: its id, and the moment it began. The id is the day that it began, and
/// windows that follow one another begin two tournaments on one day; their records share the id, and each has its own
/// mark. A tournament of an older save, begun before that moment was kept, is marked with none, which stays its own.
std::string Mark() {
    return fmt::format("{} begun {}", GetEventId(), State().TournamentBegunAt.ToIso());
}

bool IsMarked(const char* mark) {
    return State().AnalyticsDict[mark].StringOr() == Mark();
}

/// An earlier version marked a tournament by its id alone. A start mark of the running tournament's id is its own,
/// but where the end mark has that id too, a tournament of that day has ended, and this is the next one of the day:
/// both marks are the ended one's, and this one's start never went.
void TakeTheIdMarks(StarTournamentState& state) {
    const std::string started = state.AnalyticsDict[StartReported].StringOr();
    if (state.CurrentStarTournament == 0 || started.empty() || started.find(' ') != std::string::npos) return;
    const std::string id = GetEventId();
    if (started != id || state.AnalyticsDict[EndReported].StringOr() == id) return;
    state.AnalyticsDict.Set(StartReported, Mark());
    PfdSaveGame::SetDirty<StarTournamentState>();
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
    if (IsMarked(StartReported)) return;
    state.AnalyticsDict.Set(StartReported, Mark());
    const auto manager = StarTournamentServices::Manager();
    EventStartAnalyticsData record;
    FillEventKeys(record);
    record.Difficulty = State().LastTournamentDifficultyTiers;
    record.EventCount = State().NumberOfStarTournamentJoined;
    record.HoursGap =
        HoursGapHelper::GetHoursSinceLastEventEndTime(manager ? manager->GetPreviousEventEndTime(Now()) : std::nullopt);
    // The record reaches the disk with its mark in one write, and only then goes: a kill before the write leaves
    // neither, and the start goes at its next occasion; one after it leaves the record to go again under the same id.
    if (!EndRecordsKeptIn<StarTournamentState>::KeepStartAndSend(StarTournamentServices::Save(), record.Parameters(),
                                                                 "Star Tournament start")) {
        PfdSaveGame::SetDirty<StarTournamentState>();
        record.Track();
    }
}

void TakeTheMarksOfAnOlderSave() {
    const auto state = PfdSaveGame::TryGet<StarTournamentState>();
    if (!state) return;
    TakeTheIdMarks(*state);
    if (state->AnalyticsDict.Contains(StartReported)) return;
    // A version that kept no mark sent the start as the invitation closed, which leaves its answer behind. That answer
    // stays from one tournament to the next, so that it may be an earlier tournament's: a start pressed there, with
    // this one not joined, is, and this start never went. Otherwise the answer cannot be told apart from this
    // tournament's own, and the start is taken as reported.
    const Json& answer = state->AnalyticsDict[AutoStart];
    if (!answer.IsBool() || state->CurrentStarTournament == 0 || state->StarTournamentStartDate == DateTime()) return;
    if (!answer.AsBool() && !state->HasJoinedTournament) return;
    state->AnalyticsDict.Set(StartReported, Mark());
    PfdSaveGame::SetDirty<StarTournamentState>();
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
    // While the start waits for a write, the progress is kept behind it and goes after it once a write holds both:
    // sent now it would come first, and a write that fails or never answers would leave the start for a later launch.
    using Kept = EndRecordsKeptIn<StarTournamentState>;
    if (!Kept::HoldsOneBack(StarTournamentServices::Save()) ||
        !Kept::KeepAndSendAfterTheHeld(StarTournamentServices::Save(), record.Parameters(), record.AnalyticEventName(),
                                       "Star Tournament progress"))
        record.Track();
}

std::optional<Json> EventEndRecord(int playerRank, const std::shared_ptr<SocialEventPlayersData>& player,
                                   const SocialEventPlayers& rankingInfos,
                                   const std::vector<RewardSettings>& rewardsToGrant, bool rewardsClaimed,
                                   bool tookPart) {
    StarTournamentState& state = PfdSaveGame::Get<StarTournamentState>();
    if (IsMarked(EndReported)) return std::nullopt;
    // A player who took part has started the tournament, if nothing has sent its start yet; the start goes first.
    if (tookPart) SendEventStartAnalytics();
    // Every tournament whose start went ends once, in a window or not: only the start waits for one.
    if (!IsMarked(StartReported)) return std::nullopt;
    state.AnalyticsDict.Set(EndReported, Mark());
    EventEndAnalyticsData record;
    FillEventKeys(record);
    record.EventCount = State().NumberOfStarTournamentJoined;
    record.LeaderboardPlace = playerRank;
    record.PlayersScore = player ? player->Score : 0;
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
