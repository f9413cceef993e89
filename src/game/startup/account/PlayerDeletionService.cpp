/*
 * Removes a player in two separate parts: a request to the backend, and a wipe of the local data.
 * The wipe is prepared by marking a player id, and the init step carries it out when it next runs
 * and finds the mark. Mark and outcome are held in memory by one shared instance, so they last
 * across pipeline restarts but not across a restart of the app. `SetDependencies` has to come
 * before either part.
 */
#include "game/startup/account/PlayerDeletionService.h"

#include "core/Log.h"
#include "core/io/Files.h"
#include "core/text/Text.h"
#include "game/backend/BackendService.h"
#include "game/backend/login/ILoginService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/identity/PlayerFolderName.h"
#include "game/startup/account/AccountTransferService.h"
#include "game/startup/login/FirstLogin.h"
#include "game/startup/session/SessionService.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/FileSystem.h"

namespace pitfold {

const std::shared_ptr<PlayerDeletionService>& PlayerDeletionService::Instance() {
    static const auto instance = std::make_shared<PlayerDeletionService>();
    return instance;
}

// Replaces the services and leaves the mark and the outcome alone, so a player marked earlier is
// still deleted after new services are set.
void PlayerDeletionService::SetDependencies(std::shared_ptr<ILoginService> loginService,
                                            std::shared_ptr<AccountTransferService> accountTransferService,
                                            std::shared_ptr<IPlayerIdentity> playerIdentity,
                                            std::shared_ptr<FirstLogin> firstLogin,
                                            std::shared_ptr<BackendService> backendService,
                                            std::shared_ptr<SessionService> sessionService) {
    _loginService = std::move(loginService);
    _accountTransferService = std::move(accountTransferService);
    _playerIdentity = std::move(playerIdentity);
    _firstLogin = std::move(firstLogin);
    _backendService = std::move(backendService);
    _sessionService = std::move(sessionService);
}

void PlayerDeletionService::MarkPlayerForDeletion(std::string playerId) {
    Log::Info("[PlayerDeletionService] Player marked for deletion with player id: {}", playerId);
    _playerIdMarkedForDeletion = std::move(playerId);
}

// `playerId` is written in both cases; an empty one means that nobody is marked.
bool PlayerDeletionService::IsPlayerMarkedForDeletion(std::string& playerId) const {
    playerId = _playerIdMarkedForDeletion;
    return !playerId.empty();
}

// Expects a marked player, because the id names the snapshot folder to delete.
void PlayerDeletionService::PerformLocalPlayerDeletion() {
    Require(_loginService, "the login service")->Logout();
    PfdSaveGame::ResetAndDeleteAllFiles();
    // The snapshots of the last sync are a full copy of the states.
    Files::DeleteFolder(TargetDirectory::Persistent.ToPath("SyncSystem", PlayerFolderName(_playerIdMarkedForDeletion)));
    // The shared account has to go as well. With no active device id left there, `ShouldTransfer`
    // gives false, and the next start does not bring the deleted account back.
    _accountTransferService->ClearTransferData();
    _firstLogin->ResetFirstLoginCompleted();

    Log::Info("[PlayerDeletionService] Player data deleted for player id: {}", _playerIdMarkedForDeletion);
    Analytics::CustomEvent("player_deleted_local_data");
    // Cleared at the end because the folder name and the log line still need the id. The empty
    // mark keeps the init step from deleting again on its next run.
    _playerIdMarkedForDeletion.clear();
    _playerDeletionPerformed = true;
}

bool PlayerDeletionService::HasPlayerBeenDeleted() const {
    Log::Info("[PlayerDeletionService] Has player been deleted?: {}", Text::ToString(_playerDeletionPerformed));
    return _playerDeletionPerformed;
}

// Forgets the outcome too; until then `HasPlayerBeenDeleted` goes on giving true.
void PlayerDeletionService::Reset() {
    _playerIdMarkedForDeletion.clear();
    _playerDeletionPerformed = false;
}

void PlayerDeletionService::DeleteCurrentPlayerOnServer() {
    // The request carries the session's epoch, so it cannot be built without a session. It names
    // the player of the current identity, not the marked one.
    Require(_sessionService && _sessionService->HasSession(), "a backend session");
    _backendService->DeletePlayerAsync({.UserId = _playerIdentity->GetPlayerId(),
                                        .DeviceId = ApplicationInfo::DeviceUniqueIdentifier(),
                                        .SessionEpoch = _sessionService->SessionInitResult->SessionEpoch});
}

Task<> PlayerDeletionInitStep::ExecuteAsync() {
    std::string playerId;
    if (!_playerDeletionService->IsPlayerMarkedForDeletion(playerId)) return {};
    Log::Info("[PlayerDeletionInitStep]: Player is marked for deletion.");
    // Reported before the wipe, with the copy of the id that the check handed out.
    _initAnalytics.PlayerDeleted(playerId);
    _playerDeletionService->PerformLocalPlayerDeletion();
    return {};
}

} // namespace pitfold
