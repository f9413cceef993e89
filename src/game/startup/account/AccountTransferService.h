#pragma once

#include "core/async/Task.h"
#include "game/save/identity/AccountInfo.h"
#include "game/startup/EventGauge.h"

namespace pitfold {

class IPlatformPreferences;
class IPlayerIdentity;
class StateSyncService;

enum class AccountTransferStatus { None, InProgress, LocalSelected, RemoteSelected, Completed };

/// Carries an account from one device (the donor) to another without a sign-in, through the shared preferences: the
/// donor keeps its identity there, and a device that finds somebody else's adopts it.
class AccountTransferService final : public Service {
public:
    /// The one that was made last.
    static inline Ref<AccountTransferService> Instance;

    AccountTransferService(std::shared_ptr<IPlatformPreferences> platformPreferences,
                           std::shared_ptr<IPlayerIdentity> playerIdentity);

    /// Keeps the shared values current after every upload.
    void RegisterCallbacks(StateSyncService& stateSyncService);
    void TryUpdateInfoInPreferences();

    bool ShouldTransfer(std::string& reason) const;
    /// Adopts the shared account; if this device has a different one, the player chooses between the two.
    Task<> ExecuteTransfer();
    bool IsTransferInProgress() const;
    /// Makes this the active device in the shared values, and remembers which one was.
    void NotifyTransferCompletion();

    bool IsDonorDevice() const;
    bool IsLastActiveDevice() const;
    void ResetLastActiveDeviceId();
    /// Whether the shared account is the one of this device.
    bool IsSameAccount() const;
    /// Gives up the account: this device gets a new identity, and stays out of transfers from now on.
    void BecomeDonor();
    void ClearTransferData();
    /// For the metrics.
    void RecordStatus(const char* status, const char* accountType = nullptr);

    AccountTransferStatus TransferStatus = AccountTransferStatus::None;

private:
    static bool ShouldShowDialog(const AccountInfo& local, const AccountInfo& shared);
    Task<> RecoverWithDialog(AccountInfo local, AccountInfo shared);
    void SilentlyRecover();
    void OverwritePrefs(bool selectRemote);
    void SetSharedPrefsIfNeeded();
    std::string SharedText(const char* key) const;

    std::shared_ptr<IPlatformPreferences> _platformPreferences;
    std::shared_ptr<IPlayerIdentity> _playerIdentity;
    EventGauge _transferRecorder{"pfd.account.transfer"};
};

} // namespace pitfold
