/*
 * Runs the player's side of a team battle, from fetching it to paying rewards and reporting its
 * end. A fetch refreshes the cached battle and whether the player can contribute; completed levels
 * add their items to the battle's record and queue the milestones reached. When the event ends,
 * place rewards are queued and an end record is stored under a fresh id, then sent once the save
 * is written and cleared when delivery is reported. All of this shares the TeamBattleState behind
 * State(), so changes there are marked dirty where they are made.
 */
#include "game/meta/battles/teambattle/TeamBattleLogicService.h"

#include "core/text/Guid.h"
#include "game/backend/BackendService.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/Rewards.h"
#include "game/meta/battles/teambattle/TeamBattleServices.h"
#include "game/save/ISaveGame.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "game/telemetry/liveops/KeptEndRecords.h"
#include "platform/http/HttpMessage.h"
#include "sdk/analytics/AnalyticsEventTracker.h"

namespace pitfold {
namespace {

std::string TeamId() {
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    return team ? team->TeamID : std::string();
}

} // namespace

TeamBattleLogicService::TeamBattleLogicService(std::shared_ptr<TeamBattleModel> model,
                                               std::shared_ptr<TeamBattleAnalyticsHandler> analyticsHandler)
    : OnlineFeatureLogicService(model, analyticsHandler),
      _model(std::move(model)),
      _analytics(std::move(analyticsHandler)) {
    // Subscribed before sending, so that a delivery reported while the kept records go out already
    // finds its handler.
    AnalyticsEventTracker::EventDelivered.Subscribe(this, &TeamBattleLogicService::OnRecordDelivered);
    SendKeptEndRecords();
}

// Null means no backend or no answer at all. An answer with an error status still goes through
// Read, which keeps the status for the caller.
Task<std::shared_ptr<OnlineFeatureDataResponse>> TeamBattleLogicService::FetchAsync(CancellationToken token) {
    const Ref<BackendService> backend = TeamBattleServices::GameBackend();
    if (!backend) co_return nullptr;
    const std::string player =
        TeamBattleServices::Identity() ? TeamBattleServices::Identity()->GetPlayerId() : std::string();
    const std::shared_ptr<const HttpResponseMessage> answer =
        co_await backend->GetTeamBattleDataAsync(TeamId(), player, State().CurrentEventId, token);
    if (!answer) co_return nullptr;
    co_return TeamBattleDataResponse::Read(answer->StatusCode, answer->Content,
                                           fmt::format("/api/v1/team/{}/TeamBattleData", TeamId()));
}

Task<bool> TeamBattleLogicService::TryFetchDTOAsync() {
    // Held before the base fetch, which may replace the cached battle; the old one may carry the
    // first-member mark that the new answer lacks.
    const std::shared_ptr<TeamBattleDTO> before = State().CachedBattle();
    const bool fetched = co_await OnlineFeatureLogicService::TryFetchDTOAsync();
    if (fetched) {
        const std::shared_ptr<TeamBattleDTO> battle = State().CachedBattle();
        if (battle) KeepTheFirstMembersScore(*battle, before.get());
        const TeamBattleDTO::Player* me = battle ? battle->GetLocalPlayer() : nullptr;
        // A battle that does not list the player counts as no permission. A failed fetch leaves
        // the earlier value alone.
        State().CanMyPlayerContribute = me && me->CanContribute;
        State().SetAsDirty();
    }
    co_return fetched;
}

// Just the 201 answer marks the first member, so the mark and score must be carried to later
// answers. They come from the previous battle of the same event or else from the saved record. If
// the 201 gave 40 and the next answer is a 200, the new battle gets 40 again.
void TeamBattleLogicService::KeepTheFirstMembersScore(TeamBattleDTO& battle, const TeamBattleDTO* before) {
    const std::shared_ptr<TeamBattleEventData> record =
        battle.EventId == State().CurrentEventId ? State().CurrentBattle() : State().BattleData(battle.EventId);
    if (!battle.IsFirstMember) {
        if (before && before->EventId == battle.EventId && before->IsFirstMember) {
            battle.IsFirstMember = true;
            battle.SeedPlayerActivityScore = before->SeedPlayerActivityScore;
        } else if (record && record->SeedPlayerActivityScore) {
            battle.IsFirstMember = true;
            battle.SeedPlayerActivityScore = *record->SeedPlayerActivityScore;
        }
    }
    // An empty stored score differs from any number, so the first score is written even when it is
    // 0. Without a record nothing is stored yet, and OnOnboard tries again.
    if (record && battle.IsFirstMember && record->SeedPlayerActivityScore != battle.SeedPlayerActivityScore) {
        record->SeedPlayerActivityScore = battle.SeedPlayerActivityScore;
        State().SetAsDirty();
    }
}

void TeamBattleLogicService::OnOnboard() {
    OnlineFeatureLogicService::OnOnboard();
    // The battle's record is made here, after the answer that made the battle: it keeps that answer's score.
    if (const std::shared_ptr<TeamBattleDTO> battle = State().CachedBattle()) KeepTheFirstMembersScore(*battle, nullptr);
}

void TeamBattleLogicService::OnDTORefreshed(bool, bool homeScreenFetch, MetaFeatureStatus status) {
    // Refreshes made away from the home screen report no progress.
    if (status == MetaFeatureStatus::Ongoing && State().CachedDTO && homeScreenFetch)
        _analytics->OnTeamBattleProgress();
}

void TeamBattleLogicService::OnLevelStarted(bool) {
    State().ItemsCollectedDuringLevel = 0;
}

void TeamBattleLogicService::OnLevelFailed(bool) {
    // What a lost or quit level held is lost with it.
    State().ItemsCollectedDuringLevel = 0;
}

// Both early returns skip the base handling, so a level without items, or a player who cannot
// contribute, goes no further.
void TeamBattleLogicService::OnLevelCompleted(const LevelCompletedData& data) {
    const std::string name = EnumName(Model->Config->FeatureId);
    if (State().ItemsCollectedDuringLevel == 0)
        return Log::Info("{}: OnLevelCompleted No items collected during level", name);
    if (!State().CanMyPlayerContribute) return Log::Info("{}: OnLevelCompleted Player cannot contribute", name);
    OnlineFeatureLogicService::OnLevelCompleted(data);
}

void TeamBattleLogicService::TriggerProgression() {
    AddCollectedItems(State().ItemsCollectedDuringLevel);
    PushInstantPlayerStateChange();
}

void TeamBattleLogicService::AddCollectedItems(int amount) {
    const std::shared_ptr<TeamBattleEventData> battle = State().CurrentBattle();
    if (!battle) return;
    const int before = battle->CollectedItems.Current();
    Log::Info("TeamBattle: adding items {}, change from {} to {}", amount, before, before + amount);
    battle->CollectedItems.SetCurrent(before + amount);
    // PointsRequired is the step's own cost, so the threshold is the running sum. Steps of 10, 20
    // and 30 are reached at 10, 30 and 60: going from 5 to 35 queues the first two and stops at
    // 60.
    int sum = 0;
    for (const MetaFeatureMilestone& milestone : _model->Milestones()) {
        sum += milestone.PointsRequired;
        if (before + amount < sum) break;
        // Steps at or below the old count were queued earlier. Starting at exactly 10 does not
        // queue the step at 10 again, and one large gain can queue several steps.
        if (before < sum)
            State().PendingRewards.insert(State().PendingRewards.end(), milestone.Rewards.begin(),
                                          milestone.Rewards.end());
    }
    State().SetAsDirty();
}

void TeamBattleLogicService::OnOnlineEventEnd() {
    const std::shared_ptr<TeamBattleDTO> battle = State().CachedBattle();
    // The places are known before the end record goes, so that it lists them with the steps reached.
    const std::vector<RewardSettings> places = PlaceRewards(battle.get());
    State().PendingRewards.insert(State().PendingRewards.end(), places.begin(), places.end());
    const Json record = _analytics->EndRecord(battle.get(), places);
    const std::shared_ptr<TeamBattleEventData> kept = State().CurrentBattle();
    // The place rewards are already queued here, so a missing end record costs the player nothing.
    if (record.IsNull() || !kept) return;
    // The id ties a later delivery report to this record, and a filled id is also what marks a
    // record as still waiting.
    kept->EndRecordId = Guid::NewGuid().ToString();
    kept->EndRecord = record.Dump();
}

void TeamBattleLogicService::OnOnlineEventEnded() {
    SendTheEndRecordOnceWrittenAsync();
}

Task<> TeamBattleLogicService::SendTheEndRecordOnceWrittenAsync() {
    // Sending waits until the save has been written with the record and its id. If the write
    // reports false nothing is sent from here, but the record stays in the state.
    if (co_await KeptEndRecords::WriteNowAsync(TeamBattleServices::Save(), typeid(TeamBattleState), "Team battle end"))
        SendKeptEndRecords();
}

void TeamBattleLogicService::SendKeptEndRecords() {
    EndRecordsKeptIn<TeamBattleState>::SendKept(TeamBattleServices::Save());
    for (const auto& [eventId, data] : State().EventsData) {
        const auto battle = std::dynamic_pointer_cast<TeamBattleEventData>(data);
        if (!battle || battle->EndRecordId.empty()) continue;
        switch (KeptEndRecords::Send(battle->EndRecordId, battle->EndRecord)) {
        // The handler loops over the same EventsData, which works inside this loop because it
        // clears strings and neither adds nor removes entries.
        case KeptEndRecords::Sending::Delivered: OnRecordDelivered(battle->EndRecordId); break;
        case KeptEndRecords::Sending::Unreadable:
            Log::Info("TeamBattle: the end record kept for {} cannot be read, and is dropped", eventId);
            battle->EndRecordId.clear();
            battle->EndRecord.clear();
            State().SetAsDirty();
            break;
        case KeptEndRecords::Sending::Sent:
        case KeptEndRecords::Sending::OnItsWay: break;
        }
    }
}

// Records with nothing waiting have an empty EndRecordId, so an empty id must match none of them.
// The check is made at each step because the id passed in may be the very string that is cleared
// here.
void TeamBattleLogicService::OnRecordDelivered(const EventId& id) {
    for (const auto& [eventId, data] : State().EventsData)
        if (const auto battle = std::dynamic_pointer_cast<TeamBattleEventData>(data);
            battle && !id.empty() && battle->EndRecordId == id) {
            battle->EndRecordId.clear();
            battle->EndRecord.clear();
            State().SetAsDirty();
        }
}

// Works from the backend's counts, not the device's: a player it lists with 0 items gets neither
// player nor team rewards. The rewards are returned for the caller to queue, while the final
// places are written to the record here.
std::vector<RewardSettings> TeamBattleLogicService::PlaceRewards(const TeamBattleDTO* battle) {
    std::vector<RewardSettings> paid;
    const TeamBattleDTO::Player* me = battle ? battle->GetLocalPlayer() : nullptr;
    if (!me) {
        Log::Info("TeamBattle: EventEnd rewards not granted because local player is null");
        return paid;
    }
    if (!me->CanContribute) {
        Log::Info("TeamBattle: EventEnd rewards not granted because local player cannot contribute");
        return paid;
    }
    if (me->TeamBattleCollectedItems < 1) {
        Log::Info("TeamBattle: EventEnd rewards not granted because local player didn't collect any items");
        return paid;
    }

    const std::shared_ptr<TeamBattleEventData> record = State().CurrentBattle();
    const auto pay = [&](const LeaderboardConfig& table, int place) {
        if (const std::vector<RewardSettings>* rewards = table.GetRewardsForRank(place))
            paid.insert(paid.end(), rewards->begin(), rewards->end());
    };
    // The rank has a value here, since GetLocalPlayer found me through the same lookup. Places
    // count from 0, so the best player asks the table for rank 0.
    const int playerPlace = *battle->GetLocalPlayerRank();
    pay(_model->BattleConfig().PlayerLeaderboardConfig, playerPlace);
    if (record) record->LastKnownLeaderboardPlayerRank = playerPlace;
    Log::Info("TeamBattle: EventEnd granted player rewards for rank {}", playerPlace);

    const std::optional<int> teamPlace = battle->GetTeamRank(TeamId());
    // A team missing from the battle ends the payment here, and the player's own place rewards are
    // still returned.
    if (!teamPlace) return paid;
    pay(_model->BattleConfig().TeamLeaderboardConfig, *teamPlace);
    if (record) record->LastKnownLeaderboardTeamRank = *teamPlace;
    Log::Info("TeamBattle: EventEnd granted team rewards for rank {}", *teamPlace);
    return paid;
}

void TeamBattleLogicService::OnClaimPendingRewards() {
    OnlineFeatureLogicService::OnClaimPendingRewards();
    if (State().CurrentEventId.empty()) return;
    // Looked up after the base has handled the claim; -1 records that no milestone has been
    // claimed.
    const MetaFeatureMilestone* claimed = _model->GetLastClaimedMilestone();
    State().CurrentBattle()->LastClaimedMilestone = claimed ? claimed->Step : -1;
}

} // namespace pitfold
