/*
 * Runs the player's team on the device: it calls the server's team functions, writes the answers
 * into memory and the saved PlayFabTeamState, and then updates the page, the chat and the
 * features. Team requests go through Call, which logs failures and exceptions. SetTeamData keeps
 * TeamId in memory and the saved TeamID in step, while CleanTeamCache drops just the memory side.
 * Gifts take two paths: lives given are paid in coins by PayGivenLives, and lives received enter
 * PendingTeamHelp through DownloadLifeGift and leave it through AcceptLife.
 */
#include "game/backend/hosted/PlayfabTeamModule.h"

#include "core/time/Clock.h"
#include "game/backend/BackendRequestFailureDetails.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/RunningGame.h"
#include "game/backend/hosted/FunctionCallData.h"
#include "game/backend/hosted/ITeamPage.h"
#include "game/backend/hosted/PlayerDataRecords.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabChatModule.h"
#include "game/backend/hosted/PlayfabErrorModule.h"
#include "game/backend/hosted/PlayfabInventoryModule.h"
#include "game/backend/hosted/PlayfabLeaderboardModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/states/PlayFabState.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/RewardType.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/registry/IFeatureManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/SegmentationState.h"
#include "game/util/ITime.h"
#include "sdk/Nimbra.h"

namespace pitfold {
namespace {

constexpr const char* Module = "PlayfabTeamModule";
constexpr int CurrentTeamRetries = 5;
constexpr int PendingLivesPreloadSeconds = 5;
constexpr int PromotedRole = 2;
constexpr int DemotedRole = 1;

PlayFabTeamState& TeamState() {
    return PfdSaveGame::Get<PlayFabTeamState>();
}

PlayfabManager& Manager() {
    return *PlayfabManager::Instance();
}

// Null while there is no team page, so each use tests it; an answer can arrive when the page is
// gone.
ITeamPage* Page() {
    return RunningGame::TeamPage();
}

ITeamLivesBank* Bank() {
    return RunningGame::TeamLivesBank();
}

Ref<PlayfabChatModule> Chat() {
    return PlayfabChatModule::Instance();
}

void EndPageLoading() {
    if (ITeamPage* const page = Page()) page->SetLoading(false);
}

std::string PlayerId() {
    return Manager().CacheModule->PlayerId();
}

void SetTeamAttribute(int value) {
    Nimbra::Analytics().SetUserAttribute(PlayfabTeamModule::TeamExperimentCustomUserAttribute, value);
}

/// Also after a failure, so that the page ends its loading.
void ShowSearchList() {
    if (ITeamPage* const page = Page()) page->UpdateSearchTeamList();
}

void SendPendingChanges() {
    Manager().InventoryModule->SendCurrentInventoryChanges();
}

/// How many of the lives that the services count as given are still to be paid, and counts them as paid. `justGiven`
/// says that the count includes a gift of this run, which a state that never counted before still owes.
int UnpaidGivenLives(int givenLives, bool justGiven) {
    PlayFabTeamState& state = TeamState();
    // A negative PaidGivenLives means that nothing was counted yet. Older gifts then pass as paid:
    // with a count of 7 it starts at 7 and nothing is owed, or at 6 if one was just given, which
    // leaves 1 to pay.
    if (state.PaidGivenLives < 0) state.PaidGivenLives = givenLives - (justGiven ? 1 : 0);
    // A count below the paid one owes nothing, and the paid one does not go back: paid 7 and count
    // 5 give 0 and stay at 7, and a later count of 9 owes 2.
    const int unpaid = std::max(0, givenLives - state.PaidGivenLives);
    state.PaidGivenLives = std::max(state.PaidGivenLives, givenLives);
    PfdSaveGame::SetDirty<PlayFabTeamState>();
    return unpaid;
}

void RecordSegmentationChange() {
    PlayerDataRecords::Record(GameRecordType::UpdateSegmentationState);
    PfdSaveGame::SetDirty<SegmentationState>();
    PfdSaveGame::SetDirty<PlayerState>();
}

/// Calls a team function: the answer goes to `onAnswer`, where whatever it throws is logged and ends the operation;
/// a failure is logged under the module and action given, then `onFailure` runs.
void Call(Owner owner, const char* function, Json args, std::function<void(const Json&)> onAnswer,
          std::string module, std::string action, Action onFailure = {}) {
    // The action is copied into both callbacks, because a move into the first would leave the
    // second's log without it. An answer whose handler throws does not reach onFailure, so
    // handlers with somebody waiting catch their parse errors themselves.
    const auto onSuccess = [onAnswer = std::move(onAnswer), action](const ExecuteFunctionResult& result) {
        Log::Guarded([&] { onAnswer(result.FunctionResult); }, action);
    };
    const auto failed = [module = std::move(module), action, onFailure = std::move(onFailure)](
                            const BackendRequestFailureDetails& failure) {
        failure.Log(module, action);
        if (onFailure) onFailure();
    };
    PlayfabManager::CallServer(owner, function, std::move(args), onSuccess, failed);
}

/// A team record of an answer; null for "no team".
std::optional<GroupDBEntry> ReadTeam(const Json& answer) {
    if (answer.IsNull()) return std::nullopt;
    return FromJson<GroupDBEntry>(answer);
}

std::vector<std::pair<std::string, GroupRole>> RolesOf(const GroupDBEntry& team) {
    std::vector<std::pair<std::string, GroupRole>> members;
    for (const MemberDto& member : team.members)
        members.emplace_back(member.Id, member.Role);
    return members;
}

std::vector<std::string> IdsOf(const GroupDBEntry& team) {
    std::vector<std::string> ids;
    for (const MemberDto& member : team.members)
        ids.push_back(member.Id);
    return ids;
}

void CacheTeamEntry(const GroupDBEntry& team) {
    TeamState().CachedTeamEntries[team.groupId] = PlayFabTeamEntryExtensions::ToPlayFabTeamEntry(team);
}

} // namespace

REGISTER_TYPE(PlayfabTeamModule);

void PlayfabTeamModule::Initialize() {
    Manager().RegisterTimerCallback(this, [this](DateTime) { RefreshTimers(); });
}

void PlayfabTeamModule::RefreshTimers() {
    ITeamPage* const page = Page();
    if (!page) return;
    page->RefreshRequestLifeButtonState(false, true);
    page->RefreshNotification();
}

// The threshold is compared with one more than Level(): with an appearance level of 20, it passes
// from a Level() of 19 on.
bool PlayfabTeamModule::CanPreload() const {
    return PfdSaveGame::Get<PlayerState>().Level() + 1 >= ABTestManager::Instance->TeamsLevelAppearance();
}

bool PlayfabTeamModule::AreTeamsAvailable() const {
    return ConnectivityManager::IsOnline() && CanPreload();
}

// Loads the player's team once. Below the level both flags are reset and onComplete runs at once,
// so that a later call can start afresh when the level is reached. Once preloaded, a call just
// completes.
void PlayfabTeamModule::Preload(Action onComplete) {
    if (!CanPreload()) {
        IsPreloading = IsPreloaded = false;
        if (onComplete) onComplete();
        return;
    }
    if (IsPreloaded) {
        if (onComplete) onComplete();
        return;
    }
    if (!ConnectivityManager::IsOnline() || IsPreloading) return;

    // Set before the requests, so that a second call meanwhile does not start them again; the
    // callback of GetCurrentTeam clears it.
    IsPreloading = true;
    SettleGivenLives();
    GetCurrentTeam(this, [this, onComplete] {
        IsPreloading = false;
        IsPreloaded = true;
        // Capturing by reference holds because it is used just inside this callback. The waiting
        // caller is completed before the attribute is set.
        const auto done = [&](int attribute) {
            if (onComplete) onComplete();
            SetTeamAttribute(attribute);
        };
        if (!TeamId) return done(0);
        const GroupDBEntry* team = GetPreloadedPlayerTeam();
        if (!team) {
            Log::Error("[PlayFabTeamModule]: Team info not found for groupId: " + TeamState().TeamID);
            return done(0);
        }
        SetTeamAttribute(GetTeamExperimentStatus());
        TeamMemberInfos[team->groupId] = IdsOf(*team);
        if (!team->members.empty()) FetchProfiles(RolesOf(*team), onComplete);
        if (onComplete) onComplete();
    });
}

// Asks for the player's team and completes after an answer or once the retries are used up. A
// failed call is repeated without a delay of its own: started at 0, the repeats carry 1 to 5,
// which makes six calls, and then onComplete runs. An answer that cannot be read is not retried.
void PlayfabTeamModule::GetCurrentTeam(Owner owner, Action onComplete, int retryCount) {
    onComplete = Owned(owner, std::move(onComplete));
    const auto onFailure = [this, onComplete, retryCount] {
        if (retryCount < CurrentTeamRetries)
            GetCurrentTeam(Forever, onComplete, retryCount + 1);
        else if (onComplete)
            onComplete();
    };
    Call(this, "GetCurrentPlayerGroup", Json::Object(),
         [this, onComplete](const Json& answer) { OnCurrentTeam(answer, onComplete); }, Module,
         "get current team (GetCurrentPlayerGroup)", onFailure);
}

// Tells three cases apart: an unreadable answer keeps the team as it was, an answer without a team
// is handled as a departure, and a named team becomes the current one. onComplete runs in each.
void PlayfabTeamModule::OnCurrentTeam(const Json& answer, const Action& onComplete) {
    std::optional<GroupDBEntry> team;
    try {
        team = ReadTeam(answer);
        if (team && !Text::IsBlank(team->groupId)) {
            const std::string player = PlayerId();
            const auto own = std::ranges::find(team->members, player, &MemberDto::Id);
            // Thrown before anything is stored, so a record without the player counts as
            // unreadable and does not replace the known team.
            if (own == team->members.end()) throw JsonError("The player is not among the team's members.");
            TeamRole = own->Role;
        }
    } catch (const std::exception& error) {
        Log::Error(std::string("Error deserializing group data: ") + error.what());
        if (onComplete) onComplete();
        return;
    }
    if (!team || Text::IsBlank(team->groupId)) {
        Log::Info("OnGetCurrentPlayerGroup: No team found in response");
        ProcessTeamLeave(false);
    } else {
        SetTeamData(team->groupId, team->groupName, team->logoId, SetTeamDataMode::SetCurrent);
        TeamInfos[team->groupId] = *team;
        CacheTeamEntry(*team);
        PfdSaveGame::SetDirty<PlayFabTeamState>();
    }
    if (onComplete) onComplete();
}

void PlayfabTeamModule::RefreshTeamEntry(Action onComplete) {
    const std::string teamId = TeamState().TeamID;
    if (teamId.empty()) {
        if (onComplete) onComplete();
        return;
    }
    const auto onAnswer = [this, teamId, onComplete](const Json& answer) {
        try {
            const GroupDBEntry team = FromJson<GroupDBEntry>(answer);
            // A team left or changed meanwhile keeps what the change wrote.
            if (team.groupId == teamId && TeamState().TeamID == teamId) {
                TeamInfos[teamId] = team;
                CacheTeamEntry(team);
                PfdSaveGame::SetDirty<PlayFabTeamState>();
            }
        } catch (const std::exception& error) {
            Log::Error(std::string("Error deserializing group data: ") + error.what());
        }
        if (onComplete) onComplete();
    };
    Call(this, "GetGroupWithId", Json::Object({{"id", teamId}}), onAnswer, Module,
         "refresh team entry (GetGroupWithId) " + teamId, onComplete);
}

// Writes the team's identity to TeamId and the saved state together; an empty groupId clears both.
// The features are told last, so that they meet the new values.
void PlayfabTeamModule::SetTeamData(const std::string& groupId, const std::string& displayName,
                                    const std::string& logoId, SetTeamDataMode mode) {
    PlayFabTeamState& state = TeamState();
    if (!groupId.empty()) {
        TeamId = groupId;
        state.TeamID = groupId;
        state.TeamName = displayName;
        state.TeamEmblemId = logoId;
    } else {
        TeamId.reset();
        state.TeamID.clear();
        state.TeamName.clear();
        state.TeamEmblemId.clear();
    }
    PlayerDataRecords::Record(GameRecordType::UpdateCustomData);
    PfdSaveGame::SetDirty<PlayFabTeamState>();
    PfdSaveGame::SetDirty<PlayerState>();
    if (IFeatureManager* features = IFeatureManager::Current()) features->OnPlayerSetTeamData(mode);
}

void PlayfabTeamModule::RefundTeamPrice(int paidCoins) {
    if (paidCoins > 0) IGameResourcesManager::Instance->GrantRewards(RewardType::Coin, paidCoins, "create_team");
}

// No coins are taken here: paidCoins is what the caller says was paid. It is given back on an
// unreadable answer, an error in the answer, an answer without a groupId and a failed call, and a
// new way to fail would need the refund as well.
void PlayfabTeamModule::CreateTeam(std::string teamName, std::string description, std::string logoId, bool isClosed,
                                   int requiredLevel, int paidCoins) {
    Json args = Json::Object({
        {"name", teamName},
        {"description", description},
        {"logoId", logoId},
        {"level", requiredLevel},
        {"isClosed", isClosed},
        {"country", PfdSaveGame::Get<AccountState>().Country},
        {"handleError", true},
    });
    const auto onAnswer = [this, paidCoins](const Json& answer) {
        GroupDBEntry team;
        try {
            team = FromJson<GroupDBEntry>(answer);
        } catch (const std::exception& error) {
            Log::Error(std::string("Error deserializing group data: ") + error.what());
            return RefundTeamPrice(paidCoins);
        }
        // A refusal can come inside a readable answer, in team.error, so parsing alone does not
        // prove success.
        if (team.error || team.groupId.empty()) {
            RefundTeamPrice(paidCoins);
            if (!team.error) return Log::Error("Error deserializing group data: the answer names no team");
            if (team.error->Error == HostedErrorCode::NameNotAvailable)
                Manager().ErrorModule->Show(*team.error, LocalizedStringsDatabase::TeamNameDuplicateError.Get());
            else
                Manager().ErrorModule->Show(*team.error);
            return;
        }
        // The creator is the team's admin, so the role needs no further request, unlike after
        // JoinTeam.
        TeamRole = GroupRole::Admin;
        SetTeamData(team.groupId, team.groupName, team.logoId, SetTeamDataMode::JoinTeam);
        TeamInfos[team.groupId] = team;
        TeamMemberInfos[team.groupId] = IdsOf(team);
        CacheTeamEntry(team);
        if (const Ref<PlayfabChatModule> chat = Chat()) chat->Connect(false);
        if (ITeamPage* const page = Page()) page->Show(false);
        PlayerDataRecords::Record(GameRecordType::UpdateScore);
        PfdSaveGame::SetDirty<PlayerState>();
        SendPendingChanges();
        // Raised last, when the role, the records and the saved state already hold the new team.
        PlayerJoinedTeam.Raise();
    };
    Call(this, "CreateGroup", std::move(args), onAnswer, Module, "create team (CreateGroup)",
         [this, paidCoins] { RefundTeamPrice(paidCoins); });
}

// The edit is written into the known record and shown before the server answers; the record in the
// answer then replaces it and the editor is closed. An id that is not in TeamInfos is just sent.
void PlayfabTeamModule::UpdateTeam(std::string id, std::string logoId, std::string description, bool isClosed,
                                   int requiredLevel) {
    if (const auto known = TeamInfos.find(id); known != TeamInfos.end()) {
        known->second.logoId = logoId;
        known->second.groupDescription = description;
        known->second.isClosed = isClosed;
        known->second.requiredLevel = requiredLevel;
        if (ITeamPage* const page = Page()) page->UpdateTeamInfos(known->second);
    }
    Json args = Json::Object({
        {"groupId", id},
        {"logoId", logoId},
        {"description", description},
        {"level", requiredLevel},
        {"isClosed", isClosed},
    });
    const auto onAnswer = [this](const Json& answer) {
        GroupDBEntry team;
        try {
            team = FromJson<GroupDBEntry>(answer);
        } catch (const std::exception& error) {
            Log::Error(std::string("Error deserializing group data: ") + error.what());
            return;
        }
        TeamInfos[team.groupId] = team;
        if (ITeamPage* const page = Page()) {
            page->UpdateTeamInfos(team);
            page->CloseEditTeam();
        }
    };
    Call(this, "UpdateGroup", std::move(args), onAnswer, Module, "update team (UpdateGroup)");
}

// Joining runs in two steps: JoinGroup makes the player a member, then GetCurrentTeam loads the
// record with the player's role, and the event, page, chat and onSuccess follow. onCancel runs for
// a failed call, an unreadable answer or a result other than 0.
void PlayfabTeamModule::JoinTeam(Owner owner, std::string teamId, Action onSuccess, Action onCancel) {
    onSuccess = Owned(owner, std::move(onSuccess));
    onCancel = Owned(owner, std::move(onCancel));
    const auto onAnswer = [this, teamId, onSuccess, onCancel](const Json& answer) {
        std::optional<JoinTeamResult> result;
        Log::Guarded([&] { result = FromJson<JoinTeamResult>(answer); }, "join team (JoinGroup)");
        if (!result || result->result != 0) {
            SetTeamAttribute(0);
            if (onCancel) onCancel();
            return;
        }
        // The name and emblem come from the record that a search or an earlier load left in
        // TeamInfos, because the answer is read just for its result. The team therefore has to be
        // known before it is joined.
        const GroupDBEntry team = TeamInfos[teamId];
        SetTeamData(teamId, team.groupName, team.logoId, SetTeamDataMode::JoinTeam);
        PlayerDataRecords::Record(GameRecordType::UpdateScore);
        CacheTeamEntry(TeamInfos[teamId]);
        PfdSaveGame::SetDirty<PlayFabState>();
        SendPendingChanges();
        Manager().LeaderboardModule->LoadLeaderboardData(Forever, PlayfabLeaderboardModule::TeamLeaderboard);
        GetCurrentTeam(this, [this, onSuccess] {
            PlayerJoinedTeam.Raise();
            SetTeamAttribute(GetTeamExperimentStatus());
            if (ITeamPage* const page = Page()) page->Show(false);
            if (const Ref<PlayfabChatModule> chat = Chat()) chat->Connect(false);
            if (onSuccess) onSuccess();
        });
    };
    Call(this, "JoinGroup", Json::Object({{"groupId", teamId}}), onAnswer, Module, "join team (JoinGroup)", onCancel);
}

void PlayfabTeamModule::LeaveTeam(Owner owner, Action onSuccess, Action onCancel) {
    onSuccess = Owned(owner, std::move(onSuccess));
    onCancel = Owned(owner, std::move(onCancel));
    const std::string left = TeamState().TeamID;
    const auto onAnswer = [this, left, onSuccess](const Json&) {
        if (onSuccess) onSuccess();
        if (const auto known = TeamInfos.find(left); known != TeamInfos.end()) --known->second.memberCount;
        ProcessTeamLeave(true);
    };
    Call(this, "LeaveGroup", Json::Object(), onAnswer, Module, "leave team (LeaveGroup)", onCancel);
}

// Shared by a departure the player asked for and by an answer of GetCurrentPlayerGroup without a
// team. updateUI is false for the second, which leaves the chat log, the badge and the page
// untouched.
void PlayfabTeamModule::ProcessTeamLeave(bool updateUI) {
    // Read before SetTeamData clears both. Either is enough, since TeamId is empty after
    // CleanTeamCache while the saved TeamID remains. PlayerLeftTeam is thus not raised each time a
    // player without a team is looked up.
    const bool hadTeam = TeamId.has_value() || !TeamState().TeamID.empty();
    SetTeamData({}, {}, {}, SetTeamDataMode::LeaveTeam);
    TeamRole = GroupRole::None;
    if (const Ref<PlayfabChatModule> chat = Chat()) chat->Disconnect();
    if (hadTeam) PlayerLeftTeam.Raise();
    SetTeamAttribute(0);
    if (!updateUI) return;
    if (const Ref<PlayfabChatModule> chat = Chat()) chat->ClearChat();
    RunningGame::ClearChatBadge();
    if (ITeamPage* const page = Page()) page->Show(false);
}

void PlayfabTeamModule::KickMember(std::string id) {
    if (ITeamPage* const page = Page()) page->SetLoading(true);
    const std::string team = TeamState().TeamID;
    const auto onAnswer = [this, team](const Json&) {
        EndPageLoading();
        if (const auto known = TeamInfos.find(team); known != TeamInfos.end()) --known->second.memberCount;
        if (ITeamPage* const page = Page()) page->ShowTeam(TeamState().TeamID);
    };
    // A refusal must not leave the page loading for ever.
    Call(this, "KickFromGroup", Json::Object({{"memberId", id}}), onAnswer, Module, "kick member (KickFromGroup)",
         EndPageLoading);
}

void PlayfabTeamModule::PromoteMember(std::string id) {
    ChangeRole(std::move(id), PromotedRole, "promote member (ChangeGroupRole)");
}

void PlayfabTeamModule::DemoteMember(std::string id) {
    ChangeRole(std::move(id), DemotedRole, "demote member (ChangeGroupRole)");
}

// Promotion and demotion differ just in the number and the log text. The loading state set here is
// ended by the answer and by the failure alike.
void PlayfabTeamModule::ChangeRole(std::string id, int newRole, const char* action) {
    if (ITeamPage* const page = Page()) page->SetLoading(true);
    const auto onAnswer = [](const Json&) {
        EndPageLoading();
        if (ITeamPage* const page = Page()) page->ShowTeam(TeamState().TeamID);
    };
    Call(this, "ChangeGroupRole", Json::Object({{"memberId", id}, {"newRole", newRole}}), onAnswer, "TeamModule",
         action, EndPageLoading);
}

void PlayfabTeamModule::ListRandomTeams() {
    Call(this, "ListRandomGroups", Json::Object({{"country", PfdSaveGame::Get<AccountState>().Country}}),
         [this](const Json& answer) { FillSearchList(answer); }, Module, "list random teams (ListRandomGroups)",
         ShowSearchList);
}

void PlayfabTeamModule::ListAvailableTeams(std::string search) {
    Call(this, "SearchGroups", Json::Object({{"search", search}}),
         [this](const Json& answer) { FillSearchList(answer); }, Module, "search teams (SearchGroups)",
         ShowSearchList);
}

// Parses into a local list first. An unreadable answer therefore leaves an empty result, whereas a
// failed call goes to ShowSearchList and keeps the former SearchTeams. The records go into
// TeamInfos too, where JoinTeam finds the name and emblem of the chosen team.
void PlayfabTeamModule::FillSearchList(const Json& answer) {
    std::vector<GroupDBEntry> teams;
    // An answer that cannot be read, like a failed call, still ends the page's wait.
    Log::Guarded([&] { teams = FromJson<std::vector<GroupDBEntry>>(answer); }, "list teams");
    SearchTeams.clear();
    for (const GroupDBEntry& team : teams) {
        SearchTeams.push_back(team.groupId);
        TeamInfos[team.groupId] = team;
    }
    ShowSearchList();
}

// Loads a team's members in two stages: GetGroupWithId gives ids and roles, then FetchProfiles
// loads the profiles behind them. onComplete waits for the profiles, or runs early on an
// unreadable answer, a failed call or a team without members.
void PlayfabTeamModule::LoadTeamMemberList(Owner owner, std::string groupId, Action onComplete) {
    onComplete = Owned(owner, std::move(onComplete));
    const auto onAnswer = [this, groupId, onComplete](const Json& answer) {
        GroupDBEntry team;
        try {
            team = FromJson<GroupDBEntry>(answer);
        } catch (const std::exception& error) {
            Log::Error(std::string("Error deserializing group data: ") + error.what());
            if (onComplete) onComplete();
            return;
        }
        if (ITeamPage* const page = Page()) page->UpdateTeamInfos(team);
        TeamMemberInfos[groupId] = IdsOf(team);
        if (team.members.empty()) {
            if (onComplete) onComplete();
            return;
        }
        FetchProfiles(RolesOf(team), onComplete);
    };
    Call(this, "GetGroupWithId", Json::Object({{"id", groupId}}), onAnswer, "TeamModule",
         "load team member list (GetGroupWithId) " + groupId, onComplete);
}

// Splits the members into batches of at most ProfileBatchSize; OnProfileBatch completes after the
// last answer. An empty list sends no batch, so onComplete would not run, and the callers test for
// it first.
void PlayfabTeamModule::FetchProfiles(std::vector<std::pair<std::string, GroupRole>> members, Action onComplete) {
    _batchProfilesReceivedCount = 0;
    // Rounds up, and is set before the first request because the answers are counted against it:
    // with a batch size of 10, 23 members give (23 + 9) / 10 = 3 batches, of 10, 10 and 3.
    _batchRequestCount = int((members.size() + ProfileBatchSize - 1) / ProfileBatchSize);
    for (size_t start = 0; start < members.size(); start += ProfileBatchSize) {
        std::vector<std::string> batch;
        for (size_t index = start; index < std::min(members.size(), start + ProfileBatchSize); ++index)
            batch.push_back(members[index].first);
        // A batch that fails counts as answered, or whoever waits for the members would wait for ever.
        const Action answered = [this, members, onComplete] { OnProfileBatch(members, onComplete); };
        Manager().CacheModule->GetDatabaseProfiles(this, batch, answered, answered, true);
    }
}

// Runs after each batch but goes over the whole member list, so profiles of batches still under
// way can be missing and are skipped with a warning. The pass after a later batch marks them.
void PlayfabTeamModule::OnProfileBatch(const std::vector<std::pair<std::string, GroupRole>>& members,
                                       const Action& onComplete) {
    PlayfabCacheModule& cache = *Manager().CacheModule;
    for (const auto& [id, role] : members) {
        std::shared_ptr<PlayerProfileData> profile;
        if (!cache.TryGetProfileData(id, profile) || !profile) {
            Log::Warning("Player " + id + " has no cached profile.");
            continue;
        }
        // The roles come from the team record, and both flags are written each time, so that a
        // former admin or co-leader loses the mark.
        profile->IsGroupAdmin = role == GroupRole::Admin;
        profile->IsGroupCoLead = role == GroupRole::CoLeader;
        cache.SetProfileData(id, profile);
    }
    // The increment stands first, so that a batch is counted even without an onComplete.
    if (++_batchProfilesReceivedCount >= _batchRequestCount && onComplete) onComplete();
}

void PlayfabTeamModule::SendLifeRequest() {
    if (const Ref<PlayfabChatModule> chat = Chat()) chat->SendRequest(nullptr);
    RefreshTimers();
    RecordSegmentationChange();
}

// One gift at a time: while one is under way, a second call ends at once with onNotGiven. The flag
// is cleared by the answer and by the failure.
void PlayfabTeamModule::GiftLife(Owner owner, std::string messageUniqId, std::string authorId,
                                 std::string customPlayerId, Action onNotGiven) {
    onNotGiven = Owned(owner, std::move(onNotGiven));
    if (_giftLifeRequestRunning) {
        if (onNotGiven) onNotGiven();
        return;
    }
    _giftLifeRequestRunning = true;
    const auto onAnswer = [this, messageUniqId, customPlayerId](const Json& answer) {
        // Cleared before OnGiftSent, whose exceptions end in Call's log, so that an error there
        // does not block later gifts.
        _giftLifeRequestRunning = false;
        OnGiftSent(answer, messageUniqId, customPlayerId);
    };
    const auto onFailure = [this, onNotGiven] {
        _giftLifeRequestRunning = false;
        if (onNotGiven) onNotGiven();
    };
    Call(this, "SendLivesGift", Json::Object({{"receiverId", authorId}, {"persistentGifts", true}}), onAnswer, Module,
         "gift life (SendLivesGift)", onFailure);
}

void PlayfabTeamModule::OnGiftSent(const Json& answer, const std::string& messageUniqId,
                                   const std::string& customPlayerId) {
    Log::Info("[TeamModule]: GiftLife response {}", answer.Dump());
    if (const Ref<PlayfabChatModule> chat = Chat()) {
        if (customPlayerId.empty())
            chat->GiveGift(messageUniqId);
        else
            chat->GiveGift(messageUniqId, customPlayerId);
    }
    // Older services do not count the lives given: the gift is paid by itself.
    const int givenLives = answer["givenLives"].IntOr(-1);
    // A count of 12 with 11 paid pays 1; with 10 paid it pays 2, so a gift that an earlier run
    // left unpaid is settled along with this one. Without a count, exactly 1 is paid.
    PayGivenLives(givenLives < 0 ? 1 : UnpaidGivenLives(givenLives, true));
}

// Pays for lives that the server counted as given but that are not yet marked as paid here, such
// as after a crash between the gift and its payment. An answer without givenLives pays nothing.
void PlayfabTeamModule::SettleGivenLives() {
    Call(
        this, "CountGivenLives", Json::Object(),
        [this](const Json& answer) {
            const int givenLives = answer["givenLives"].IntOr(-1);
            if (givenLives < 0) return;
            // No gift was made just now, so a state that never counted takes the whole count as
            // paid instead of paying old gifts again.
            const int unpaid = UnpaidGivenLives(givenLives, false);
            if (unpaid > 0) Log::Info("[PlayFabTeamModule]: Paying {} lives given before the last crash", unpaid);
            PayGivenLives(unpaid);
        },
        Module, "count given lives (CountGivenLives)");
}

// Callers can pass 0, which must not mark states or send anything. Otherwise the coins are the
// count times the reward: 2 lives at 10 coins each grant 20. The total and weekly counts grow by
// lives, not by coins.
void PlayfabTeamModule::PayGivenLives(int count) {
    if (count <= 0) return;
    IGameResourcesManager::Instance->GrantRewards(RewardType::Coin, count * ABTestManager::Instance->TeamHelpReward(),
                                                  "coins");
    PlayFabTeamState& state = TeamState();
    state.SendHelpCountTotal += count;
    state.SendHelpCountWeekly += count;
    PlayerDataRecords::Record(GameRecordType::UpdateTeamSentHelp);
    PfdSaveGame::SetDirty<PlayFabState>();
    PfdSaveGame::SetDirty<PlayFabTeamState>();
    if (ITeamPage* const page = Page()) page->RefreshNotification();
    RecordSegmentationChange();
    SendPendingChanges();
}

void PlayfabTeamModule::ShowPendingLives() {
    ITeamLivesBank* const bank = Bank();
    if (!bank) return;
    bank->Open();
    if (!AreTeamsAvailable()) return;
    bank->SetLoading(true);
    // The callback holds the bare bank pointer, so Guard ties it to the bank's lifetime in case
    // the bank goes before the answer. DownloadLifeGift completes after a failure too, which ends
    // the loading state.
    DownloadLifeGift(Guard(bank->Lifetime(), [bank] {
        bank->SetLoading(false);
        bank->RefreshList();
    }));
}

void PlayfabTeamModule::ClosePendingLives() {
    if (ITeamLivesBank* const bank = Bank()) bank->Hide();
}

// Sends the number of lives claimed so far and takes the answer just when that number has not
// changed. Of two downloads asked at 12, the first brings 3 gifts and raises the total to 15; the
// second then finds 15 instead of 12 and drops its copy.
void PlayfabTeamModule::DownloadLifeGift(Action onComplete) {
    const int sent = TeamState().TotalClaimedLives;
    const auto onAnswer = [this, sent, onComplete](const Json& answer) {
        std::vector<std::string> ids;
        try {
            ids = FromJson<std::vector<std::string>>(answer);
        } catch (const std::exception& error) {
            Log::Error("Error parsing pending lives - {}", error.what());
        }
        // Two downloads that were asked together get the same gifts: only the first answer counts.
        if (TeamState().TotalClaimedLives != sent)
            Log::Info("[PlayFabTeamModule]: gifts already claimed since they were asked for");
        else if (!ids.empty())
            ClaimPendingLives(std::move(ids));
        if (onComplete) onComplete();
    };
    Call(this, "ClaimPendingLives", Json::Object({{"totalClaimedLives", sent}}), onAnswer, Module,
         "download life gift (ClaimPendingLives)", onComplete);
}

void PlayfabTeamModule::ClaimPendingLives(std::vector<std::string> ids) {
    ClaimAsync(std::move(ids));
}

// The caller does not wait for the task, so exceptions are caught and logged here. The refresh and
// the tracking come after the save, and a save that throws skips them.
Task<> PlayfabTeamModule::ClaimAsync(std::vector<std::string> ids) {
    try {
        PlayFabTeamState& state = TeamState();
        state.PendingTeamHelp.insert(state.PendingTeamHelp.end(), ids.begin(), ids.end());
        state.ClampTeamHelp(MaxPendingLives);
        // Counts the full number of ids, even if the clamp cut the bank, because this total is
        // what the next download sends and compares.
        state.TotalClaimedLives += int(ids.size());
        state.AddReceivedHelpCount(int(ids.size()));
        PlayerDataRecords::Record(GameRecordType::UpdatePendingTeamHelp);
        PfdSaveGame::SetDirty<PlayerState>();
        PfdSaveGame::SetDirty<PlayFabTeamState>();
        // With every other state that waits to be saved: another claim may have paid into the player's state.
        co_await PfdSaveGame::Instance->SaveDirtyStatesNowAsync("Claim Pending Lives");
        if (ITeamLivesBank* const bank = Bank()) bank->RefreshNotification();
        IGameResourcesManager::Instance->TrackSourceResource(RewardType::FreeLife, int(ids.size()), "freelives");
    } catch (const std::exception& error) {
        Log::Exception(error, "Claim Pending Lives");
    }
}

void PlayfabTeamModule::AcceptLife(std::string id, bool saveStates) {
    AcceptAsync(std::move(id), saveStates);
}

// Turns a gift from the bank into a life. With saveStates false the states are just marked dirty,
// and writing them is left to a later save.
Task<> PlayfabTeamModule::AcceptAsync(std::string id, bool saveStates) {
    try {
        IGameResourcesManager::Instance->GrantRewards(RewardType::Life, 1, "freelives");
        std::vector<std::string>& pending = TeamState().PendingTeamHelp;
        // Removes one entry at most, so that of two gifts with the same id one remains.
        if (const auto found = std::ranges::find(pending, id); found != pending.end()) pending.erase(found);
        PlayerDataRecords::Record(GameRecordType::UpdatePendingTeamHelp);
        PfdSaveGame::SetDirty<PlayerState>();
        PfdSaveGame::SetDirty<PlayFabTeamState>();
        if (saveStates) {
            // The life and the gift it takes from the bank reach the disk together, or the gift could be taken twice;
            // and with every other state that waits to be saved, since another claim may have paid into the player's.
            co_await PfdSaveGame::Instance->SaveDirtyStatesNowAsync("Accept Gifted Life");
        }
        SendPendingChanges();
        if (ITeamLivesBank* const bank = Bank()) {
            bank->RefreshNotification();
            bank->RefreshList();
        }
        RunningGame::ShowLives(PfdSaveGame::Get<PlayerState>().Lives());
        IGameResourcesManager::Instance->TrackSinkResource(RewardType::FreeLife, 1, "freelives");
    } catch (const std::exception& error) {
        Log::Exception(error, "Accept Gifted Life");
    }
}

// Trims an overfull bank even when teams are not available, then asks for new gifts unless the
// last request was too recent.
void PlayfabTeamModule::PreloadPendingLives() {
    PlayFabTeamState& state = TeamState();
    if (state.PendingTeamHelp.size() > size_t(MaxPendingLives)) {
        state.ClampTeamHelp(MaxPendingLives);
        PfdSaveGame::SetDirty<PlayFabTeamState>();
    }
    if (!AreTeamsAvailable()) return;
    // Rounded to the nearest second: 1,499 ms give 1 and 1,500 ms give 2.
    const int now = int((Clock::UtcNow().ToUnixMilliseconds() + 500) / 1000);
    // After a download at second 100, a call at 104 returns here and one at 105 goes on.
    if (int64_t(now) - state.LastPendingLivesPreloadTimestamp < PendingLivesPreloadSeconds) return;
    Log::Info("[PlayFabTeamModule]: LOADING GIFTS");
    DownloadLifeGift({});
    // Written when the gifts are asked for and not when they arrive, so a failed download also
    // counts for the wait.
    state.LastPendingLivesPreloadTimestamp = now;
}

void PlayfabTeamModule::OpenTeams() {
    if (ITeamPage* const page = Page()) page->Show(false);
}

void PlayfabTeamModule::CloseTeams() {
    if (ITeamPage* const page = Page()) page->Hide();
}

// Forgets the team in memory, but the saved PlayFabTeamState keeps its TeamID.
// GetPreloadedPlayerTeam then finds nothing until the record is loaded again, although a team is
// still saved.
void PlayfabTeamModule::CleanTeamCache() {
    TeamInfos.clear();
    TeamMemberInfos.clear();
    TeamId.reset();
    TeamRole = GroupRole::None;
}

// Looks up by the saved TeamID, not by TeamId. The pointer leads into TeamInfos, so use it at once
// and do not keep it past CleanTeamCache.
const GroupDBEntry* PlayfabTeamModule::GetPreloadedPlayerTeam() const {
    const auto found = TeamInfos.find(TeamState().TeamID);
    return found == TeamInfos.end() ? nullptr : &found->second;
}

// Asks HasInstance first, because Manager() dereferences the instance. The three keys are present
// even without a team, with null values.
Json IPlayfabTeam::GetTeamAnalytics() {
    const GroupDBEntry* team = PlayfabManager::HasInstance() && Manager().TeamModule
                                   ? Manager().TeamModule->GetPreloadedPlayerTeam()
                                   : nullptr;
    return Json::Object({
        {"team_name", team ? Json(team->groupName) : Json()},
        {"team_id", team ? Json(team->groupId) : Json()},
        {"members_in_team", team ? Json(team->memberCount) : Json()},
    });
}

// Read from the saved CachedTeamEntries and not from TeamInfos, so it does not need a loaded
// record. No team and a team without a cached entry both give 0.
int PlayfabTeamModule::GetTeamExperimentStatus() {
    const PlayFabTeamState& state = TeamState();
    if (state.TeamID.empty()) return 0;
    const auto found = state.CachedTeamEntries.find(state.TeamID);
    return found == state.CachedTeamEntries.end() ? 0 : found->second.ExperimentStatus;
}

} // namespace pitfold
