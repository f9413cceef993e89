/*
 * Moves an account's token, player id and card between the shared preferences and the local
 * identity, and tracks how far that has got in `TransferStatus`. After an upload, a device without
 * the donor flag publishes its own card and fills in the identity keys that are still empty. A
 * transfer runs either silently or through the choice dialog; both ways end in `OverwritePrefs`,
 * which copies in one direction. The status then stays at the selected side until
 * `NotifyTransferCompletion` enters this device as the active one and closes the dialog.
 */
#include "game/startup/account/AccountTransferService.h"

#include "core/Log.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/PlayerState.h"
#include "game/startup/account/IAccountChoiceDialog.h"
#include "game/startup/identity/IdentityConstants.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/IPlatformPreferences.h"

namespace pitfold {

using namespace IdentityConstants;

AccountTransferService::AccountTransferService(std::shared_ptr<IPlatformPreferences> platformPreferences,
                                               std::shared_ptr<IPlayerIdentity> playerIdentity)
    : _platformPreferences(std::move(platformPreferences)), _playerIdentity(std::move(playerIdentity)) {
    Instance = this;
}

void AccountTransferService::RegisterCallbacks(StateSyncService& stateSyncService) {
    stateSyncService.OnSyncUploadFinished.Subscribe(this, &AccountTransferService::TryUpdateInfoInPreferences);
}

void AccountTransferService::TryUpdateInfoInPreferences() {
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    _playerIdentity->SetAccountInfo(PfdSaveGame::Get<AccountState>().DisplayName(), player.Level(), player.Coins());
    // The local card is refreshed on a donor too, but nothing is published from there, so the
    // shared values stay with the account that was given up.
    if (IsDonorDevice()) return;
    SetSharedPrefsIfNeeded();
    _platformPreferences->SetShared(AccountInfoKey, _playerIdentity->GetAccountInfo().ToJson());
}

void AccountTransferService::SetSharedPrefsIfNeeded() {
    // A value that is already there may belong to another device. Overwriting it here would lose
    // that device's token and id before `ExecuteTransfer` could adopt them.
    const auto setIfEmpty = [this](const char* key, const std::string& value) {
        if (SharedText(key).empty()) _platformPreferences->SetShared(key, value);
    };
    setIfEmpty(DeviceIdKey, ApplicationInfo::DeviceUniqueIdentifier());
    setIfEmpty(LoginTokenKey, _playerIdentity->GetToken());
    setIfEmpty(PlayerIdKey, _playerIdentity->GetPlayerId());
}

// With "A" in the shared preferences, device "B" gets true unless it is a donor. Device "A" itself
// gets true if it has no identity or just the default card, which lets it take its own account
// back from the shared values. `reason` is emptied on success, and the result is read from it.
bool AccountTransferService::ShouldTransfer(std::string& reason) const {
    const std::optional<std::string> activeDeviceId = _platformPreferences->GetShared(DeviceIdKey);
    if (IsDonorDevice())
        reason = "Current device is donor of another transfer";
    else if (!activeDeviceId || activeDeviceId->empty())
        reason = fmt::format("Active Device ID in shared preferences is {}.", activeDeviceId ? "empty" : "null");
    else if (activeDeviceId == ApplicationInfo::DeviceUniqueIdentifier() && _playerIdentity->HasIdentity() &&
             _playerIdentity->GetAccountInfo() != AccountInfo::Default)
        reason = "Current device is the same as in shared preferences and a local identity already exists.";
    else
        reason.clear();
    return reason.empty();
}

Task<> AccountTransferService::ExecuteTransfer() {
    TransferStatus = AccountTransferStatus::InProgress;
    const AccountInfo local = _playerIdentity->GetAccountInfo();
    const AccountInfo shared = AccountInfo::FromJson(SharedText(AccountInfoKey));
    // A default card means there is no local progress to weigh, and equal cards leave nothing to
    // choose, so both go the silent way. A local card at level 5 against a shared one at level 9
    // brings up the dialog.
    if (ShouldShowDialog(local, shared)) {
        Log::Info("[AccountTransferService]: Transferring with dialog.");
        return RecoverWithDialog(local, shared);
    }
    Log::Info("[AccountTransferService]: Transferring silently.");
    SilentlyRecover();
    return {};
}

bool AccountTransferService::ShouldShowDialog(const AccountInfo& local, const AccountInfo& shared) {
    return local != AccountInfo::Default && local != shared;
}

// The cards are taken by value because `ExecuteTransfer` returns the task at once and its locals
// are gone while the dialog is still open.
Task<> AccountTransferService::RecoverWithDialog(AccountInfo local, AccountInfo shared) {
    const bool selectRemote = co_await IAccountChoiceDialog::RestoreAccount()->ShowWithSelection(shared, local);
    // The save is deleted just for the remote choice. A local choice keeps it and publishes this
    // device's identity instead.
    if (selectRemote) PfdSaveGame::ResetAndDeleteAllFiles();
    OverwritePrefs(selectRemote);

    TransferStatus = selectRemote ? AccountTransferStatus::RemoteSelected : AccountTransferStatus::LocalSelected;
    const char* selected = selectRemote ? "remote" : "local";
    RecordStatus("conflict_recovery", selected);
    Analytics::CustomEvent("account_transfer_conflict", Json::Object({{"account_selected", selected}}));
}

void AccountTransferService::SilentlyRecover() {
    // Counts as a choice of the remote account, so that `IsTransferInProgress` holds and the
    // completing step does its part after a silent transfer as well.
    TransferStatus = AccountTransferStatus::RemoteSelected;
    OverwritePrefs(true);
    RecordStatus("silent_recovery", "remote");
    Analytics::CustomEvent("account_recovered", Json::Object({{"account_type", "remote"}}));
}

// Leaves `DeviceIdKey` alone in both directions: `NotifyTransferCompletion` still needs the old
// value to find out which device was active before.
void AccountTransferService::OverwritePrefs(bool selectRemote) {
    if (selectRemote) {
        const AccountInfo shared = AccountInfo::FromJson(SharedText(AccountInfoKey));
        _playerIdentity->SetToken(SharedText(LoginTokenKey));
        _playerIdentity->SetPlayerId(SharedText(PlayerIdKey));
        _playerIdentity->SetAccountInfo(shared.PlayerName, shared.Level, shared.Coins);
    } else {
        _platformPreferences->SetShared(LoginTokenKey, _playerIdentity->GetToken());
        _platformPreferences->SetShared(PlayerIdKey, _playerIdentity->GetPlayerId());
        _platformPreferences->SetShared(AccountInfoKey, _playerIdentity->GetAccountInfo().ToJson());
    }
}

bool AccountTransferService::IsTransferInProgress() const {
    // A made choice still counts as in progress, whichever side won, until the completion has been
    // noted.
    return TransferStatus != AccountTransferStatus::None && TransferStatus != AccountTransferStatus::Completed;
}

void AccountTransferService::NotifyTransferCompletion() {
    const std::string thisDevice = ApplicationInfo::DeviceUniqueIdentifier();
    // Has to be read before the next line replaces it. With "A" stored and this device being "B",
    // the active id becomes "B" and the last active one "A". A second call on "B" finds "B"
    // already there and keeps "A".
    const std::string previousDevice = SharedText(DeviceIdKey);
    _platformPreferences->SetShared(DeviceIdKey, thisDevice);
    if (previousDevice != thisDevice) _platformPreferences->SetShared(LastActiveDeviceIdKey, previousDevice);

    TransferStatus = AccountTransferStatus::Completed;
    if (const auto dialog = IAccountChoiceDialog::RestoreAccount()) dialog->Close();
}

bool AccountTransferService::IsDonorDevice() const {
    // The flag is kept in the local preferences, apart from the values that devices share. A
    // missing flag means no.
    return _platformPreferences->GetLocal(DonorDeviceKey) == "true";
}

bool AccountTransferService::IsLastActiveDevice() const {
    return SharedText(LastActiveDeviceIdKey) == ApplicationInfo::DeviceUniqueIdentifier();
}

void AccountTransferService::ResetLastActiveDeviceId() {
    _platformPreferences->SetShared(LastActiveDeviceIdKey, "");
}

bool AccountTransferService::IsSameAccount() const {
    return _playerIdentity->GetToken() == SharedText(LoginTokenKey);
}

void AccountTransferService::BecomeDonor() {
    // The flag comes first: from here on `ShouldTransfer` refuses and `TryUpdateInfoInPreferences`
    // stops before publishing, so the new identity does not replace the shared account.
    _platformPreferences->SetLocal(DonorDeviceKey, "true");
    _playerIdentity->CreateNewIdentity();
    if (IsLastActiveDevice()) ResetLastActiveDeviceId();
}

void AccountTransferService::ClearTransferData() {
    // Each key is deleted from both stores, since the donor flag is local and the others are
    // shared. With the flag gone, this device can take part in transfers again.
    for (const char* key :
         {AccountInfoKey, DeviceIdKey, DonorDeviceKey, LastActiveDeviceIdKey, LoginTokenKey, PlayerIdKey}) {
        _platformPreferences->DeleteShared(key);
        _platformPreferences->DeleteLocal(key);
    }
}

void AccountTransferService::RecordStatus(const char* status, const char* accountType) {
    _transferRecorder.Record(
        {MakeLabel("status", status), accountType ? MakeLabel("account.type", accountType) : nullptr});
}

std::string AccountTransferService::SharedText(const char* key) const {
    // A missing key and an empty value look the same here. `ShouldTransfer` reads the device id
    // directly because its reason tells the two apart.
    return _platformPreferences->GetShared(key).value_or("");
}

} // namespace pitfold
