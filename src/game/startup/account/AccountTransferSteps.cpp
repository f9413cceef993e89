/*
 * Splits an account transfer into start-up steps that hand over through the service's status and
 * through `ActiveDeviceId` in the player state. On the receiver, one step adopts the shared
 * account, and a later one writes this device's id into the save and uploads until the backend has
 * accepted it. On other starts, the backend's active id is copied into the save, and the last step
 * compares that id with this device to find out whether the account has left. It reads just the
 * save, so it sees a fresh id if the copying step ran before it. A donor is reset, and the
 * pipeline is restarted by an exception.
 */
#include "game/startup/account/AccountTransferSteps.h"

#include "core/Log.h"
#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/login/ILoginService.h"
#include "game/backend/login/LoginAttemptResult.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/startup/account/AccountTransferCompletedPrompt.h"
#include "game/startup/account/AccountTransferService.h"
#include "game/startup/pipeline/Retry.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {
namespace {

constexpr const char* ActiveDeviceIdKey = "ActiveDeviceId";

// Not a coroutine, so `why` can view a temporary string: it is logged before the call returns.
Task<> Skip(std::string_view why) {
    Log::Info(why);
    return {};
}

} // namespace

Task<> AccountTransferInitStep::ExecuteAsync() {
    std::string reason;
    if (!_accountTransferService->ShouldTransfer(reason))
        return Skip("[AccountTransferStep]: Account transfer won't execute. Reason: " + reason);
    // Keeps a device from taking back the account it has just handed over. After a move from "A"
    // to "B" the shared active id is "B", so `ShouldTransfer` gives true on "A", and the last
    // active id "A" is what stops it here. Without an identity there is no account to protect, so
    // the mark is cleared and the transfer goes ahead.
    if (_accountTransferService->IsLastActiveDevice()) {
        if (_playerIdentity->HasIdentity())
            return Skip("[AccountTransferStep]: Transfer won't execute, current device is the last active, so might be "
                        "the donor.");
        _accountTransferService->ResetLastActiveDeviceId();
    }
    Log::Info("[AccountTransfer]: Executing transfer.");
    _accountTransferService->RecordStatus("start_transfer");
    return _accountTransferService->ExecuteTransfer();
}

Task<> CompleteAccountTransferInitStep::ExecuteAsync() {
    // Also passes after the player kept the local account: this device becomes the active one
    // either way.
    if (!_accountTransferService->IsTransferInProgress())
        co_return Log::Info("[CompleteAccountTransfer]: No transfer in progress, skipping...");

    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    const std::string thisDevice = ApplicationInfo::DeviceUniqueIdentifier();
    Log::Info("[CompleteAccountTransfer]: Updating active device ID in player state...");
    Log::Info("[CompleteAccountTransfer]: Current device ID '{}' - New device ID '{}'", player.ActiveDeviceId,
              thisDevice);
    // Set before the upload, which is what carries the new id to the backend.
    player.ActiveDeviceId = thisDevice;
    PfdSaveGame::SetDirty<PlayerState>();
    co_await SendInventoryChangesUntilSuccess();

    Log::Info("[CompleteAccountTransfer]: Inventory update completed, proceeding with shared prefs...");
    // Comes after the upload has succeeded. Until then the shared preferences still name the
    // previous device and the status stays in progress.
    _accountTransferService->NotifyTransferCompletion();
    Log::Info("[AccountTransfer]: Transfer completed.");
    _accountTransferService->RecordStatus("transfer_complete");
}

Task<> CompleteAccountTransferInitStep::SendInventoryChangesUntilSuccess() {
    // There is no limit on the attempts. The count starts at 1 and grows after a failure, so the
    // first pause gets 1 and the second gets 2.
    for (int attempts = 1; !co_await TryUpload(); ++attempts) {
        co_await Retry::AskPlayer();
        co_await Retry::Pause(attempts);
    }
}

Task<bool> CompleteAccountTransferInitStep::TryUpload() {
    // With the new sync the states are synchronized; otherwise just the change of the active
    // device is sent, and its callback is turned into a result that can be awaited.
    if (_stateSyncService->IsNewStateSyncEnabled()) {
        const StatesSyncResult result = co_await _stateSyncService->SynchronizeStatesInTurnAsync(
            StateConflictResolutionPolicy::Ignore, false, true);
        co_return result.IsSuccess;
    }
    // The callback captures a copy of the source, so it does not refer to this coroutine's local.
    // Completing the copy completes the task awaited below.
    const CompletionSource<bool> sent;
    IPlayfabManager& backend = *Require(IPlayfabManager::Instance(), "the backend");
    Require(backend.Inventory(), "the backend's inventory")
        ->SendCustomInventoryChanges([sent](bool success) { sent.SetResult(success); },
                                     {GameRecordType::UpdateActiveDeviceId});
    co_return co_await sent.GetTask();
}

Task<> GetActiveDeviceIdInitStep::ExecuteAsync() {
    if (_accountTransferService->TransferStatus == AccountTransferStatus::Completed)
        co_return Log::Info("[GetActiveDeviceId]: Transfer completed on this device, skipping step...");
    // During a transfer the id in the save is this device's own, and the backend may not have it
    // yet.
    if (_accountTransferService->IsTransferInProgress() || !_loginService->IsLoggedIn()) co_return;
    if (_loginService->LastLoginResult()->Result.NewlyCreated) co_return;

    const auto player = Require(Require(_saveGame, "the save")->Get<PlayerState>(), "the player's state");
    // The backend still has the older value while the change is waiting to be sent. If the save
    // says "B" and the backend "A", copying "A" would make device "B" look like the donor.
    if (player->RecordData.Contains(GameRecordType::UpdateActiveDeviceId))
        co_return Log::Info("[GetActiveDeviceId]: Active device ID update is pending, skipping step...");

    const std::optional<Json> data =
        co_await Require(IPlayfabManager::Instance(), "the backend")->GetUserDataAsync({ActiveDeviceIdKey});
    const std::string activeDeviceId = data ? (*data)[ActiveDeviceIdKey].ToText() : "";
    // No answer or an empty value keeps the id that is in the save.
    if (activeDeviceId.empty()) co_return;
    Log::Info("[GetActiveDeviceId]: Found active device ID, setting value to {}", activeDeviceId);
    player->ActiveDeviceId = activeDeviceId;
    _saveGame->SetDirty<PlayerState>();
}

Task<> CheckAccountTransferredInitStep::ExecuteAsync() {
    if (!_loginService->IsLoggedIn()) return Skip("[CheckAccountTransferred]: User not logged in, skipping step...");
    const std::string& activeDeviceId = PfdSaveGame::Get<PlayerState>().ActiveDeviceId;
    if (activeDeviceId.empty())
        return Skip("[CheckAccountTransferred]: No active device ID in PlayerState, skipping...");
    // The token check spares a device that has moved on to another account. It also keeps a donor,
    // whose flag stays set after the reset, from being reset again once its token differs from the
    // shared one.
    if (IsDonor(activeDeviceId) && _accountTransferService->IsSameAccount()) return NotifyCompletionAndReload();
    return Skip("[CheckAccountTransferred]: Current device isn't the donor device, skipping transfer completion...");
}

bool CheckAccountTransferredInitStep::IsDonor(const std::string& activeDeviceId) const {
    // The flag decides alone; the ids are compared if it is not set. With "B" active, device "A"
    // is the donor and "B" is not.
    if (_accountTransferService->IsDonorDevice()) {
        Log::Info("[CheckAccountTransferred]: Donor device flag is set on this device.");
        return true;
    }
    const std::string thisDevice = ApplicationInfo::DeviceUniqueIdentifier();
    Log::Info("[CheckAccountTransferred]: Evaluating device ID '{}' with current '{}'", activeDeviceId, thisDevice);
    return activeDeviceId != thisDevice;
}

Task<> CheckAccountTransferredInitStep::NotifyCompletionAndReload() {
    Log::Info("[CheckAccountTransferred]: Donor device detected, notifying the user...");
    // Nothing is deleted before the player has pressed continue. If the dialog cannot open, the
    // exception leaves the account and the save as they were.
    co_await AccountTransferCompletedPrompt::Open();

    _loginService->Logout();
    PfdSaveGame::ResetAndDeleteAllFiles();
    _accountTransferService->BecomeDonor();
    _accountTransferService->RecordStatus("donor_reset");
    Analytics::CustomEvent("return_to_transferred_account");
    Log::Info("[AccountTransfer]: Donor device reset completed.");
    Log::Info("[CheckAccountTransferred]: New identity created, and save files deleted. Restarting the pipeline...");
    // Thrown on success too: the steps that follow must not go on with the login and the states
    // that were just removed.
    throw InitPipelineRestartRequestException("Account Transfer: New identity generated in donor device.");
}

} // namespace pitfold
