#pragma once

#include "game/startup/pipeline/IInitStep.h"

// The steps of an account transfer. The shipped pipeline runs none of them; each checks its own preconditions, so they
// can be placed in one as they are.

namespace pitfold {

class AccountTransferService;
class ILoginService;
class IPlayerIdentity;
class ISaveGame;
class StateSyncService;

/// On the receiver, before the login: adopts the account in the shared preferences.
class AccountTransferInitStep final : public IInitStep {
public:
    AccountTransferInitStep(std::shared_ptr<AccountTransferService> accountTransferService,
                            std::shared_ptr<IPlayerIdentity> playerIdentity)
        : _accountTransferService(std::move(accountTransferService)), _playerIdentity(std::move(playerIdentity)) {}

    std::string Name() const override { return "Account Transfer"; }
    Task<> ExecuteAsync() override;

private:
    std::shared_ptr<AccountTransferService> _accountTransferService;
    std::shared_ptr<IPlayerIdentity> _playerIdentity;
};

/// On the receiver, after the sync: makes this the account's active device, and insists until the backend knows.
class CompleteAccountTransferInitStep final : public IInitStep {
public:
    CompleteAccountTransferInitStep(std::shared_ptr<AccountTransferService> accountTransferService,
                                    std::shared_ptr<StateSyncService> stateSyncService)
        : _accountTransferService(std::move(accountTransferService)), _stateSyncService(std::move(stateSyncService)) {}

    std::string Name() const override { return "Complete Account Transfer"; }
    Task<> ExecuteAsync() override;

private:
    Task<> SendInventoryChangesUntilSuccess();
    Task<bool> TryUpload();

    std::shared_ptr<AccountTransferService> _accountTransferService;
    std::shared_ptr<StateSyncService> _stateSyncService;
};

/// Copies the account's active device from the hosted player data into the save.
class GetActiveDeviceIdInitStep final : public IInitStep {
public:
    GetActiveDeviceIdInitStep(std::shared_ptr<ILoginService> loginService, std::shared_ptr<ISaveGame> saveGame,
                              std::shared_ptr<AccountTransferService> accountTransferService)
        : _loginService(std::move(loginService)),
          _saveGame(std::move(saveGame)),
          _accountTransferService(std::move(accountTransferService)) {}

    std::string Name() const override { return "Get Active Device ID"; }
    Task<> ExecuteAsync() override;

private:
    std::shared_ptr<ILoginService> _loginService;
    std::shared_ptr<ISaveGame> _saveGame;
    std::shared_ptr<AccountTransferService> _accountTransferService;
};

/// On the donor: once another device has become the active one, tells the player and starts over as a new one.
class CheckAccountTransferredInitStep final : public IInitStep {
public:
    CheckAccountTransferredInitStep(std::shared_ptr<ILoginService> loginService,
                                    std::shared_ptr<AccountTransferService> accountTransferService)
        : _loginService(std::move(loginService)), _accountTransferService(std::move(accountTransferService)) {}

    std::string Name() const override { return "Account Transferred"; }
    Task<> ExecuteAsync() override;

private:
    bool IsDonor(const std::string& activeDeviceId) const;
    Task<> NotifyCompletionAndReload();

    std::shared_ptr<ILoginService> _loginService;
    std::shared_ptr<AccountTransferService> _accountTransferService;
};

} // namespace pitfold
