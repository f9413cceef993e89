/*
 * Settles a login that led to another PlayFab account than the last one. The last account's player
 * state is read from its own folder and shown beside the backend's summary of the current account,
 * and the player picks one. The remote choice touches no files; the local one copies the save
 * files from the old id's folder into the current one's, loads them and takes over the revision
 * that the backend knows. The summary comes from the session's result, so a session has to be set
 * up before a conflict can be settled. Errors are logged and do not stop the start-up.
 */
#include "game/startup/account/DetectAccountChangedStep.h"

#include "core/async/Wait.h"
#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "game/backend/login/ILoginService.h"
#include "game/backend/login/LoginAttemptResult.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/MultiFileHandler.h"
#include "game/save/identity/AccountInfo.h"
#include "game/save/states/PlayerState.h"
#include "game/startup/account/AccountChangeService.h"
#include "game/startup/account/IAccountChoiceDialog.h"
#include "game/startup/session/SessionService.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {
namespace {

/// From that player's folder, without touching the store that is in use.
Task<std::shared_ptr<PlayerState>> ReadState(std::string playerId) {
    // A separate handler for this folder leaves the loaded states as they are. If the folder holds
    // no player state the result is null, which the caller takes as a choice of the remote
    // account.
    const auto handler =
        PfdSaveGame::CreateMultiFileHandler(PfdSaveGame::PlayerFolder(playerId), PfdSaveGame::CreateSerializer());
    co_return (co_await handler->ReadAsync<PlayerState>()).Find<PlayerState>();
}

} // namespace

DetectAccountChangedStep::DetectAccountChangedStep(std::shared_ptr<AccountChangeService> accountChangeService,
                                                   std::shared_ptr<ILoginService> loginService,
                                                   std::shared_ptr<IFileSystem> fileSystem,
                                                   std::shared_ptr<ISaveGame> saveGame,
                                                   std::shared_ptr<SessionService> sessionService)
    : _accountChangeService(std::move(accountChangeService)),
      _loginService(std::move(loginService)),
      _fileSystem(std::move(fileSystem)),
      _saveGame(std::move(saveGame)),
      _sessionService(std::move(sessionService)),
      _logger(LoggerFactory::Create<DetectAccountChangedStep>()) {}

Task<> DetectAccountChangedStep::ExecuteAsync() {
    if (!_loginService->IsLoggedIn()) return {};
    const std::string currentId = _loginService->LastLoginResult()->Result.PlayerId;
    if (!_accountChangeService->HasPlayFabAccountChanged(currentId)) return {};

    const std::string& lastId = _accountChangeService->GetLastUsedId();
    _logger->LogInfo(fmt::format("PlayFab account has changed from '{}' to '{}'.", lastId, currentId));
    _accountChangeService->NotifyAccountChangeInSession();
    // Both ids are passed by value, because the coroutine can outlive `currentId` and must not
    // depend on the service keeping `lastId` unchanged.
    return HandleConflict(currentId, lastId);
}

Task<> DetectAccountChangedStep::HandleConflict(std::string currentId, std::string lastId) {
    try {
        const bool chooseRemote = co_await GetUserResolutionWithConflictDialog(lastId);
        if (chooseRemote) {
            _logger->LogInfo("User chose remote account, no action needed.");
        } else {
            _logger->LogInfo(
                fmt::format("User chose local account, moving save files of {} to {}.", lastId, currentId));
            // `LastUsedDevice` is evaluated before the call, so an account summary without a
            // device fails before a file has been copied.
            co_await ResolveLocal(currentId, lastId, LastUsedDevice());
        }
        // Reached once the choice has been carried out. After an exception the conflict stays
        // unmarked.
        _accountChangeService->MarkResolution(chooseRemote);
    } catch (const std::exception& error) {
        _logger->LogError("There was an error while resolving account change conflict.", error);
    }
    // Stands after the catch so that the spinner, which shows from the choice on, also goes away
    // when resolving has failed. The dialog may be absent if its template is not loaded.
    if (const auto dialog = IAccountChoiceDialog::StateConflict()) dialog->Close();
}

Task<bool> DetectAccountChangedStep::GetUserResolutionWithConflictDialog(std::string lastId) {
    const std::shared_ptr<PlayerState> local = co_await ReadState(lastId);
    // Without a local state there is nothing to offer, so the player is not asked.
    if (!local) {
        _logger->LogWarning(
            fmt::format("PlayerState of local account '{}' is missing, proceeding with remote account.", lastId));
        co_return true;
    }
    const UserMetaState& meta = MetaState();
    // The local card takes its progress from the save and its date from this device's entry; the
    // remote card takes both from the summary, with the date of the device used last.
    const AccountInfo localCard{"", local->Level(), local->Coins(), LastUseOfThisDevice(meta, *_logger)};
    const AccountInfo remoteCard{meta.Name, meta.Level, meta.Coins, LastUsedDevice().LastUsed};
    // The remote card goes first. Both have the same type, so swapped arguments would compile and
    // turn the player's choice round.
    co_return co_await IAccountChoiceDialog::StateConflict()->ShowWithSelection(remoteCard, localCard);
}

Task<> DetectAccountChangedStep::ResolveLocal(std::string currentId, std::string lastId,
                                              UserMetaState::DeviceInfo lastDevice) {
    Require(_saveGame, "the save");
    // A write that is still under way would land on top of the copies.
    co_await WaitUntil([this] { return !_saveGame->IsSaving(); });
    // The copy has to come before the load, which fills the memory from the files. The other way
    // round, the progress of the account just logged in would stay loaded.
    CopyFiles(PfdSaveGame::PlayerFolder(lastId), PfdSaveGame::PlayerFolder(currentId));
    _saveGame->Clear(false);
    co_await PfdSaveGame::LoadAllStatesAsync();
    // The copied state brings the revision of the old account. If it says 12 and the backend lists
    // 40 for the device used last, 40 is saved. This has to follow the load, which would replace
    // the value again.
    PfdSaveGame::Get<PlayerState>().ClientStateRevision = lastDevice.LastStateClientRevision;
    co_await _saveGame->SaveSingleStateAsync<PlayerState>("Account Change");
}

void DetectAccountChangedStep::CopyFiles(const std::filesystem::path& sourceFolder,
                                         const std::filesystem::path& destinationFolder) {
    // A missing folder, a failed listing and an empty one all end the copying without an
    // exception, and `ResolveLocal` goes on with its next step.
    if (!Files::FolderExists(sourceFolder)) return;
    std::vector<std::string> files;
    try {
        files = _fileSystem->EnumerateFiles(sourceFolder, {.Pattern = "*.save"});
    } catch (const std::exception& error) {
        return _logger->LogError("Error accessing source save files with GetFiles.", error);
    }
    if (files.empty()) return;
    _logger->LogInfo(fmt::format("Migrating {} save files from source folder '{}' to destination '{}'", files.size(),
                                 sourceFolder.string(), destinationFolder.string()));
    for (const Files::Path file : files)
        CopyFile(file, destinationFolder / file.filename());
}

// Copies the text and leaves the source in place, so the old account's folder keeps its files. An
// error is logged for this file, and the loop goes on with the next.
void DetectAccountChangedStep::CopyFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    _logger->LogInfo(fmt::format("Moving file from '{}' to '{}'", source.string(), target.string()));
    try {
        _fileSystem->WriteTextFile(target, _fileSystem->ReadTextFile(source), true);
    } catch (const std::exception& error) {
        _logger->LogError(
            fmt::format("Error moving file: {}. {} {}", source.string(), TypeName(typeid(error)), error.what()));
    }
}

const UserMetaState& DetectAccountChangedStep::MetaState() const {
    return Require(_sessionService->SessionInitResult, "the session's result")->MetaState;
}

// Returns a copy, so `ResolveLocal` can use it across its waits without relying on the session's
// result staying in place.
UserMetaState::DeviceInfo DetectAccountChangedStep::LastUsedDevice() const {
    return *Require(MetaState().GetLastUsedDevice(), "a device in the account's summary");
}

DateTime LastUseOfThisDevice(const UserMetaState& metaState, ILogger& logger) {
    // Looks the entry up by the `DeviceId` member; the first match gives the date.
    const auto device = std::ranges::find(metaState.Devices, ApplicationInfo::DeviceUniqueIdentifier(),
                                          &UserMetaState::DeviceInfo::DeviceId);
    if (device != metaState.Devices.end()) return device->LastUsed;
    logger.LogError("Current device ID is missing in UserMetaState!");
    return Clock::UtcNow();
}

} // namespace pitfold
