/*
 * Builds the analytics records of the team battle from two sources read afresh at each call: the
 * battle cached in the model's state and the player's team in the save. Without a cached battle
 * the getters here fall back to zero or an empty list. TrackStarted marks the battle's record as
 * reported and keeps the start until it is saved, and OnTeamBattleProgress queues behind a start
 * still held, so the order of the two survives. EndRecord sends nothing itself: it hands the
 * finished parameters to its caller.
 */
#include "game/meta/battles/teambattle/TeamBattleAnalyticsHandler.h"
#include "game/meta/battles/teambattle/TeamBattleServices.h"

#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/HeldRewardList.h"
#include "game/config/RewardType.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {
namespace {

/// Every battle begins a week after the one before.
constexpr float HoursBetweenBattles = 168;

// The raw pointer keeps nothing alive, so use it within the call and don't store it. Null when the
// save has no team state.
const PlayFabTeamState* Team() {
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    return team ? team.get() : nullptr;
}

std::string TeamId() {
    const PlayFabTeamState* team = Team();
    return team ? team->TeamID : std::string();
}

} // namespace

TeamBattleAnalyticsHandler::TeamBattleAnalyticsHandler(std::shared_ptr<TeamBattleModel> model)
    : MetaFeatureAnalyticsHandler(model), _model(std::move(model)) {}

// Owned by the state, which may replace its cached battle: fetch it again in each method rather
// than hold on to it. Null while no battle is cached.
const TeamBattleDTO* TeamBattleAnalyticsHandler::Battle() const {
    return _model->BattleState().CachedBattle().get();
}

// The template's id stands in both when there is no battle and when the battle came without an id.
std::string TeamBattleAnalyticsHandler::EventId() const {
    const TeamBattleDTO* battle = Battle();
    return battle && !battle->EventId.empty() ? battle->EventId : MetaFeatureAnalyticsHandler::EventId();
}

// The seed rank goes out as it is, without the shift by one that the places get.
int TeamBattleAnalyticsHandler::GetDifficulty() const {
    const TeamBattleDTO* battle = Battle();
    return battle ? battle->SeedTeamRank : 0;
}

// GetTeamRank counts from 0, so rank 0 is reported as 1 and rank 4 as 5. The shift leaves 0 free
// to mean that there is no rank.
int TeamBattleAnalyticsHandler::LeaderboardPlaceIn(const TeamBattleDTO& battle) const {
    const std::optional<int> rank = battle.GetTeamRank(TeamId());
    return rank ? *rank + 1 : 0;
}

// The same shift from a rank counted from 0, here for the player among the team's own members.
int TeamBattleAnalyticsHandler::PlayerPlaceIn(const TeamBattleDTO& battle) const {
    const std::optional<int> rank = battle.GetLocalPlayerRank();
    return rank ? *rank + 1 : 0;
}

// The player's team is told apart by id, not by score, so a rival with equal items stays in the
// list. With items of 30, 50 and 40, the 40 being ours, the result is 50, 30.
std::vector<int> TeamBattleAnalyticsHandler::OtherTeamsIn(const TeamBattleDTO& battle) const {
    const std::string mine = TeamId();
    std::vector<int> scores;
    for (const TeamBattleDTO::Team& team : battle.Teams)
        if (team.TeamId != mine) scores.push_back(team.TeamBattleCollectedItems);
    std::ranges::stable_sort(scores, std::greater());
    return scores;
}

int TeamBattleAnalyticsHandler::GetLeaderboardPlace() const {
    const TeamBattleDTO* battle = Battle();
    return battle ? LeaderboardPlaceIn(*battle) : 0;
}

// What goes out as the score is a place, not a number of items; the items travel as PointsEarned
// in OnTeamBattleProgress.
int TeamBattleAnalyticsHandler::GetPlayerScore() const {
    const TeamBattleDTO* battle = Battle();
    return battle ? PlayerPlaceIn(*battle) : 0;
}

std::vector<int> TeamBattleAnalyticsHandler::GetBotsScore() const {
    const TeamBattleDTO* battle = Battle();
    return battle ? OtherTeamsIn(*battle) : std::vector<int>();
}

// The team may be missing from the battle, and so may the player. Each is looked up once and
// checked at each use, so that the keys stay the same in every event and only their values drop to
// 0. The previous scores come from the battle's seed and need neither.
Json TeamBattleAnalyticsHandler::BattleInfo(const TeamBattleDTO& battle) const {
    const PlayFabTeamState* team = Team();
    const std::string teamId = team ? team->TeamID : std::string();
    const TeamBattleDTO::Team* mine = battle.FindTeam(teamId);
    const TeamBattleDTO::Player* me = battle.GetLocalPlayer();
    return Json::Object({
        {"s_Team_name", team ? team->TeamName : std::string()},
        {"s_team_ID", teamId},
        {"i_members_in_the_team", mine ? mine->MembersCount : 0},
        {"i_active_members_in_the_team", 0},
        {"dt_team_battle_computation", ToJson(battle.CreatedAt)},
        {"i_pas", me ? me->ActivityScore : 0},
        {"i_tas", mine ? mine->ActivityScore : 0},
        {"i_previous_pas", battle.SeedPlayerActivityScore},
        {"i_previous_tas", battle.SeedTeamActivityScore},
        {"i_team_score", mine ? mine->TeamBattleCollectedItems : 0},
    });
}

// The facts are those of the battle as a whole, so neither the level's outcome nor its points
// change them.
Json TeamBattleAnalyticsHandler::GetProgressedCustomParameters(bool, int) const {
    const TeamBattleDTO* battle = Battle();
    return battle ? Json::Object({{"Team_battle_info", BattleInfo(*battle)}}) : Json::Object();
}

void TeamBattleAnalyticsHandler::TrackInvited(InvitationParameters invitation) {
    const TeamBattleDTO* battle = Battle();
    const TeamBattleState& state = _model->BattleState();
    EventInvitationAnalyticsData data;
    data.EventName = EventName;
    // An invitation can go out before there is a battle; the id of the rejected event then names
    // it.
    data.EventID = battle ? battle->EventId : state.CachedRejectedEventId;
    data.Invitation = EventInvitationAnalyticsData::AnalyticsInvitationType::Home;
    data.Stage = GetAnalyticsStage();
    data.IsAutoStart = true;
    data.AcceptedEventParticipation = battle != nullptr;
    // Eligible means that no rejected event id is stored, whether or not a battle is cached.
    data.CustomParameters.Set("b_is_eligeable", state.CachedRejectedEventId.empty());
    if (battle) data.CustomParameters.Set("Team_battle_info", BattleInfo(*battle));
    (void)invitation;
    data.Track();
}

// A start needs both a battle and a team to name, so onboarding without either reports nothing.
void TeamBattleAnalyticsHandler::OnFeatureOnboarded() {
    if (Battle() && !TeamId().empty()) TrackStarted();
}

void TeamBattleAnalyticsHandler::TrackStarted() {
    const TeamBattleDTO* battle = Battle();
    if (!battle) return;
    // A battle set aside on a clock set back keeps its record, and is joined again once its window comes: it starts
    // once however often it is joined. The battle onboarded has its record made here if the onboarding did not.
    TeamBattleState& state = _model->BattleState();
    const std::shared_ptr<TeamBattleEventData> record =
        battle->EventId == state.CurrentEventId ? state.CurrentBattle() : state.BattleData(battle->EventId);
    // A battle other than the current one may have no record. Its start is then tracked directly
    // at the end of this method, as there is nothing to hold the mark.
    if (record) {
        if (record->StartReported) return;
        record->StartReported = true;
        // The mark counts only once it is written, so the state must be flagged for the next save.
        state.SetAsDirty();
    }
    EventStartAnalyticsData data;
    data.EventName = EventName;
    data.EventID = battle->EventId;
    data.IsAutoStart = true;
    data.TeamID = TeamId();
    data.Difficulty = GetDifficulty();
    data.Stage = GetAnalyticsStage();
    data.EventCount = _model->State->TotalEventsPlayed;
    data.HoursGap = HoursBetweenBattles;
    // A copy made for this event, so that the first-member flag goes out with the start alone.
    Json info = BattleInfo(*battle);
    info.Set("b_first_member_activated", battle->IsFirstMember);
    data.CustomParameters.Set("Team_battle_info", std::move(info));
    // The record is kept with its mark and goes once a write holds both, and again at each start until the collector
    // has it: sent ahead of the write, a kill would lose the mark and the next onboarding would start it again.
    if (!record ||
        !EndRecordsKeptIn<TeamBattleState>::KeepStartAndSend(TeamBattleServices::Save(), data.Parameters(),
                                                             "Team battle start"))
        data.Track();
}

void TeamBattleAnalyticsHandler::OnTeamBattleProgress() {
    const TeamBattleDTO* battle = Battle();
    // Checked before anything is built, as the places and the other teams' scores below need a
    // battle and a team to compare.
    if (!battle || TeamId().empty()) return;
    const TeamBattleDTO::Player* me = battle->GetLocalPlayer();
    EventProgressAnalyticsData data;
    data.EventName = EventName;
    data.EventID = battle->EventId;
    data.EventCount = _model->State->TotalEventsPlayed;
    data.Stage = GetAnalyticsStage();
    data.IsAutoStart = true;
    data.LeaderboardPlace = LeaderboardPlaceIn(*battle);
    // The player's own items, not the team's; the team's total is inside the battle info.
    data.PointsEarned = me ? me->TeamBattleCollectedItems : 0;
    data.PlayersScore = PlayerPlaceIn(*battle);
    data.BotsScore = OtherTeamsIn(*battle);
    data.TeamID = TeamId();
    data.Difficulty = GetDifficulty();
    data.CustomParameters.Set("Team_battle_info", BattleInfo(*battle));
    // Behind a start that waits for its write, as the start must come first.
    using Kept = EndRecordsKeptIn<TeamBattleState>;
    // The second call is reached only when a start is held back. If none is held, or the progress
    // can't be kept, it is tracked at once instead.
    if (!Kept::HoldsOneBack(TeamBattleServices::Save()) ||
        !Kept::KeepAndSendAfterTheHeld(TeamBattleServices::Save(), data.Parameters(), data.AnalyticEventName(),
                                       "Team battle progress"))
        data.Track();
}

// Works on the battle handed in, which need not be the cached one. A null battle gives a null
// Json, which the caller can tell from a record.
Json TeamBattleAnalyticsHandler::EndRecord(const TeamBattleDTO* battle,
                                           const std::vector<RewardSettings>& placeRewards) const {
    if (!battle) return Json();
    EventEndAnalyticsData data;
    data.EventName = EventName;
    data.EventID = battle->EventId;
    data.EventCount = _model->State->TotalEventsPlayed;
    data.Stage = GetAnalyticsStage();
    data.IsAutoStart = true;
    data.LeaderboardPlace = LeaderboardPlaceIn(*battle);
    data.PlayersScore = PlayerPlaceIn(*battle);
    data.BotsScore = OtherTeamsIn(*battle);
    data.TeamID = TeamId();
    // Not-a-number stands for no value, since 0 would read as a real progression.
    data.EventSoloProgression = std::numeric_limits<float>::quiet_NaN();
    // Taken from the battle passed in, because GetDifficulty reads the cached one.
    data.Difficulty = battle->SeedTeamRank;
    data.RewardsGranted = _model->GetGrantedSoloRewards(battle);
    // The places' rewards are appended after the ladder's, so one list holds all that the battle
    // pays.
    for (const RewardAmount& reward : RewardAmountsOf(placeRewards)) {
        auto entry = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(reward.Type, reward.Quantity);
        entry->ProductID = EnumName(reward.Type);
        data.RewardsGranted.push_back(std::move(entry));
    }
    // Counted after both kinds are in the list, by the Claimed flag alone: five entries of which
    // three are claimed give 3. Nothing above sets the flag on the places' entries.
    data.RewardsCollected = int(std::ranges::count_if(data.RewardsGranted, [](const auto& entry) { return entry->Claimed; }));
    data.EndReason = EndReasonType::Completed;
    data.CustomParameters.Set("Team_battle_info", BattleInfo(*battle));
    return data.Parameters();
}

} // namespace pitfold
