// What follows a login: every road through this file ends in the online preload or in the offline start.

#include "core/text/Text.h"
#include "game/backend/BackendTelemetry.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/MaskSecrets.h"
#include "game/backend/hosted/PlayerDataRecords.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabInventoryModule.h"
#include "game/backend/hosted/PlayfabLeaderboardModule.h"
#include "game/backend/hosted/PlayfabLoadingModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabOfflineModule.h"
#include "game/backend/hosted/PlayfabRewardsModule.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/hosted/states/PlayFabChatState.h"
#include "game/backend/login/LoginAttemptResult.h"
#include "game/config/JObjectExtensions.h"
#include "game/registry/IFeatureManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/ApplicationState.h"
#include "game/save/states/DebugState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "platform/hosted/HostedModels.h"

namespace pitfold {
namespace {

using Phase = PlayfabLoadingPhase;

constexpr const char* SendFailed = "Inventory send failed";

/// The loading has no time-out, so a step that throws must not keep the next from running.
void RunStep(const char* name, const Action& step) {
    Log::Guarded(step, name);
}

// Does nothing when there is no ConnectivityManager instance. Both the successful login and the
// offline start call it.
void StartConnectionCheck() {
    if (const Ref<ConnectivityManager> monitor = ConnectivityManager::Instance()) monitor->StartConnectionCheck();
}

/// The meta features wait for this, even if it is empty.
void HandToMetaFeatures(const PlayerDataMap& restored) {
    RunStep("Restoring the meta features", [&] { IFeatureManager::RestoreBackendData(restored); });
}

// Reads and clears the flag in one exchange, so one request turns one login into a new player's.
// The state is marked dirty only when the flag was set, so that the cleared value is saved.
bool TakeDebugDelete() {
    const auto debug = PfdSaveGame::TryGet<DebugState>();
    if (!debug || !std::exchange(debug->DebugDelete, false)) return false;
    PfdSaveGame::SetDirty<DebugState>();
    return true;
}

// A missing or unreadable version counts as 0: "12" gives 12, "abc" logs an error and gives 0. A
// device at version 0 or above then keeps its own data in RestoreIfServerIsNewer.
int ReadServerStateVersion(const PlayerDataMap& data) {
    if (!data.contains("StateVersion")) return 0;
    const std::optional<int> version = Text::ParseInt(data.at("StateVersion"));
    if (!version) Log::Error("Invalid server state version - " + data.at("StateVersion"));
    return version.value_or(0);
}

void RestoreDisplayName(const PlayerDataMap& data) {
    if (!data.contains("name"))
        return Log::Error("DisplayName not found in player data object by key 'name' or player data is null.");
    AccountState& account = PfdSaveGame::Get<AccountState>();
    // A blank name from the server never replaces the player's, and an equal one does not mark the
    // state dirty.
    if (Text::IsBlank(data.at("name")) || data.at("name") == account.DisplayName()) return;
    account.SetDisplayName(data.at("name"));
    PfdSaveGame::SetDirty<AccountState>();
}

/// Revision 0 is a save that has never met the backend, which this one now has.
/// A state whose file was lost waits for the services' copy, which the newer sync road takes before anything goes up.
/// The older road has no such exchange: what it brings back of the player's data it has brought back by now, at its
/// login, and no other copy comes. Its login ends the waits, or they would hold the features' claims for good.
void EndTheWaitsForCopies() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    if (!player || !player->AwaitingServicesCopy) return;
    Log::Info("The older road brings no services' copy of a lost state; the device's own stands.");
    player->AwaitingServicesCopy.reset();
    PfdSaveGame::SetDirty<PlayerState>();
}

// Raises a revision of 0 to 1 and touches no other: a save at 7 stays at 7.
void MarkAsSynchronized() {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    if (player.ClientStateRevision != 0) return;
    player.ClientStateRevision = 1;
    PfdSaveGame::SetDirty<PlayerState>();
}

// "ForceChatDisabled" has three outcomes. True bans and turns the chat off; false lifts the ban
// and turns it on; a missing or unreadable value counts as not banned but leaves IsChatEnabled as
// it was.
void LoadChatBan(const PlayerDataMap& data) {
    const std::optional<bool> banned =
        data.contains("ForceChatDisabled") ? Text::ParseBool(data.at("ForceChatDisabled")) : std::nullopt;
    PlayFabChatState& chat = PfdSaveGame::Get<PlayFabChatState>();
    if (banned) chat.IsChatEnabled = !*banned;
    chat.IsBanned = banned.value_or(false);
    PfdSaveGame::SetDirty<PlayFabChatState>();
}

} // namespace

// The login and the state sync must both have succeeded. A null attempt or an empty sync result
// counts as a failure and starts the game offline.
void PlayfabManager::TriggerLoginEvents(std::shared_ptr<LoginAttemptResult> loginAttempt,
                                        std::optional<StatesSyncResult> syncResult) {
    // The pointer handed on shares ownership of the whole attempt while pointing at its Result, so
    // the attempt lives as long as a later callback still holds the login.
    if (loginAttempt && loginAttempt->IsSuccess && syncResult && syncResult->IsSuccess)
        return OnLoginSuccess(std::shared_ptr<HostedLoginResult>(loginAttempt, &loginAttempt->Result));
    BackendTelemetry::TrackStartStep("PlayfabLogin", false);
    StartOfflineAfterFailedLogin();
}

void PlayfabManager::OnLoginSuccess(std::shared_ptr<HostedLoginResult> login) {
    BackendTelemetry::TrackStartStep("PlayfabLogin", true);
    Log::Info("Login Success");
    // The dump carries the whole login result, session ticket included, so it passes through
    // MaskSecrets first.
    if (DebugMode) Log::Info("<color=#FFFF00>Login completed:</color> " + MaskSecrets(ToJson(*login)).Dump());
    StartConnectionCheck();

    CacheModule->ClientSessionToken = login->SessionTicket;
    CacheModule->LoadSavedCache();
    // Must come before the branch below: a debug delete sends an existing account down the new
    // player's road, where the inventory is reset and no player data is fetched.
    if (TakeDebugDelete()) login->NewlyCreated = true;
    PlayerDataRecords::Record(GameRecordType::UpdateGameVersion);

    if (login->NewlyCreated)
        LoadNewPlayer(std::move(login));
    else
        LoadExistingPlayer(std::move(login));
}

// Nothing is fetched for a new player: the reset inventory goes up, and Preloads gets an empty
// value in place of player data.
void PlayfabManager::LoadNewPlayer(std::shared_ptr<HostedLoginResult> login) {
    RunStep("Naming the new player",
            [&] { CacheModule->UpdateDisplayName(PfdSaveGame::Get<AccountState>().DisplayName()); });
    InventoryModule->Reset();
    InventoryModule->SendCurrentInventoryChanges(this, [this, login](bool success) {
        // Completed whether or not the send succeeded, since an open phase would hold the loading.
        // Login waits for the send here, while LoadExistingPlayer completes it at once.
        for (Phase phase : {Phase::Login, Phase::SendSavedRecordData, Phase::Inventory})
            LoadingModule->SetLoadingPhaseComplete(phase);
        if (!success) {
            BackendTelemetry::TrackStartStep("AfterPlayfabLogin_NewPlayer", false, SendFailed);
            return StartOfflineAfterFailedLogin();
        }
        // Without a profile, Preloads skips LoadLocalProfile, so what came with the login does not
        // replace the new player's local profile.
        if (login->InfoResultPayload) login->InfoResultPayload->PlayerProfile.reset();
        Preloads(*login, {});
        BackendTelemetry::TrackStartStep("AfterPlayfabLogin_NewPlayer", true);
    });
}

// Pending records go up before the player's data is fetched, so the fetch is made only once the
// backend has taken them. A failed send starts offline without fetching.
void PlayfabManager::LoadExistingPlayer(std::shared_ptr<HostedLoginResult> login) {
    LoadingModule->SetLoadingPhaseComplete(Phase::Login);
    const bool hasPendingRecords = PfdSaveGame::Get<PlayerState>().RecordData.HasData();
    const char* step = hasPendingRecords ? "AfterPlayfabLogin_LoadExistingPlayerUpdateInventory"
                                         : "AfterPlayfabLogin_LoadExistingPlayer";
    // Holds the login by shared pointer, because it may run long after this method has returned.
    // With nothing pending it is called directly with true, so both cases end in the same steps.
    const auto onSent = [this, login, step](bool success) {
        LoadingModule->SetLoadingPhaseComplete(Phase::SendSavedRecordData);
        if (!success) {
            StartOfflineAfterFailedLogin();
            return BackendTelemetry::TrackStartStep(step, false, SendFailed);
        }
        BackendTelemetry::TrackStartStep(step, true);
        FetchPlayerData(login);
    };

    if (hasPendingRecords)
        InventoryModule->SendCurrentInventoryChanges(this, onSent, true);
    else
        onSent(true);
}

void PlayfabManager::FetchPlayerData(std::shared_ptr<HostedLoginResult> login) {
    GetUserJsonData(
        this, [this, login](const Json& data) { Preloads(*login, data); }, [this] { StartOfflineAfterFailedLogin(); });
}

// The player's data is restored first, because the meta features are handed what came of it. That
// map stays empty when the state sync has replaced this exchange, when no data came, or when the
// device is not behind the server.
void PlayfabManager::Preloads(const HostedLoginResult& login, const Json& playerData) {
    const bool hasData = playerData.IsObject();
    const PlayerDataMap data = JObjectExtensions::ToStringDictionary(playerData);

    PlayerDataMap restored;
    if (!PlayerDataRecords::IsReplacedByStateSync()) {
        if (hasData) RunStep("Restoring the player's data", [&] { restored = RestoreIfServerIsNewer(data); });
        RunStep("Marking the save", MarkAsSynchronized);
        RunStep("Ending the waits for the services' copies", EndTheWaitsForCopies);
    }
    // Outside the branch above, since the features wait for this call on either sync road.
    HandToMetaFeatures(restored);
    LoadingModule->SetLoadingPhaseComplete(Phase::Inventory);

    if (login.InfoResultPayload && login.InfoResultPayload->PlayerProfile)
        RunStep("Loading the profile",
                [&] { CacheModule->LoadLocalProfile(login.PlayerId, *login.InfoResultPayload->PlayerProfile); });
    // These read the fetched data whatever the version comparison decided, so a device that kept
    // its own state still gets its statistics, chat ban and pending rewards.
    if (hasData) {
        RunStep("Loading the statistics", [&] { CacheModule->LoadServerStatistics(data); });
        RunStep("Loading the chat ban", [&] { LoadChatBan(data); });
        RunStep("Loading the pending rewards", [&] { RewardsModule->PreloadData(data); });
    }
    RunStep("Preloading the pending team lives", [&] { TeamModule->PreloadPendingLives(); });
    LoadingModule->SetLoadingPhaseComplete(Phase::Timers);

    Log::Info("Preloads are starting");
    // Runs before IsLoggedInAndLoaded is set, so a callback that calls SoftPreloads on a first
    // login would find it returning at once.
    if (_loginCallback) RunStep("The login callback", Action(_loginCallback));
    IsLoggedInAndLoaded = true;
    BackendTelemetry::TrackStartStep("Preloads", true);
}

// Only a strictly newer server version replaces local data. With the device at 5, a server at 5
// gives an empty map and changes nothing; a server at 6 restores, moves the device to 6 and
// returns the whole data for the meta features.
PlayerDataMap PlayfabManager::RestoreIfServerIsNewer(const PlayerDataMap& playerData) {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    const int serverVersion = ReadServerStateVersion(playerData);
    if (player.StateVersion >= serverVersion) return {};

    // Each part is guarded on its own, so one that throws does not keep the others from being
    // restored.
    RunStep("Restoring the inventory", [&] { InventoryModule->PreloadData(playerData); });
    RunStep("Restoring the profile", [&] { CacheModule->LoadUserData(playerData); });
    RunStep("Restoring the features' data", [&] { PlayerDataRecords::RestoreFeatures(playerData); });
    RestoreDisplayName(playerData);
    player.StateVersion = serverVersion;
    PfdSaveGame::SetDirty<PlayerState>();
    return playerData;
}

// The common end of a failed login or sync, a failed inventory send and a failed data fetch.
void PlayfabManager::StartOfflineAfterFailedLogin() {
    Log::Info("Login failed, starting offline.");
    // Keeps SoftPreloads from asking for the team and the leaderboards during an offline start.
    IsLoggedInAndLoaded = false;
    HandToMetaFeatures({});
    RunStep("Loading the local data", [&] { OfflineModule->LoadFromLocalData(*this); });
    RunStep("Recording the launch", [&] { RecordLaunchTimeAndIncreaseDaysPlayedCounter(); });
    StartConnectionCheck();
    // Ends the loading as a whole, since this road does not complete phases such as Timers one by
    // one. It comes after the local data, which the game needs once loading is over.
    LoadingModule->OnLoadingHasComplete();
    BackendTelemetry::TrackStartStep("OfflineLoading", true);
}

void PlayfabManager::SoftPreloads() {
    if (!IsLoggedInAndLoaded) return;
    RunStep("Preloading the team", [&] { TeamModule->Preload(); });
    RunStep("Preloading the leaderboards", [&] { LeaderboardModule->Preload(); });
}

void PlayfabManager::OnServerTimeResponse() {
    RecordLaunchTimeAndIncreaseDaysPlayedCounter();
}

// Counts one launch per manager, at the server time's response or at the offline start, whichever
// comes first; later calls return at once.
void PlayfabManager::RecordLaunchTimeAndIncreaseDaysPlayedCounter() {
    if (_isApplicationStartServerTimeSet) return;
    ApplicationState& application = PfdSaveGame::Get<ApplicationState>();
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    _isApplicationStartServerTimeSet = true;

    // The old launch time moves to LastLaunchTime as the new one takes its place, and the day
    // check must follow. Launched on Monday and now on Tuesday, the fields hold Tuesday and
    // Monday; if the check reports a new day, a count of 4 becomes 5.
    application.LastLaunchTime = std::exchange(application.LaunchTime, GetSecuredDateTime());
    if (application.HasLaunchDayChangedSinceLastLaunch()) player.SetDaysPlayedCount(player.DaysPlayedCount() + 1);
    PfdSaveGame::SetDirty<ApplicationState>();
    PfdSaveGame::SetDirty<PlayerState>();
    Log::Info("Game launched at {}. Last launch was at {}. This is Day {}.", application.LaunchTime.ToString(),
              application.LastLaunchTime.ToString(), player.DaysPlayedCount());
}

} // namespace pitfold
