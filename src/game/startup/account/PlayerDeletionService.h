#pragma once

#include "game/startup/pipeline/IInitStep.h"
#include "game/startup/pipeline/InitAnalytics.h"

namespace pitfold {

class AccountTransferService;
class BackendService;
class FirstLogin;
class ILoginService;
class IPlayerIdentity;
class SessionService;

/// Deletes a player from the device, across a restart: whoever learns of the deletion marks the player and asks for
/// the restart, the new pipeline wipes the data, and its login step then creates a fresh account.
class PlayerDeletionService {
public:
    /// Created on first use, and never replaced.
    static const std::shared_ptr<PlayerDeletionService>& Instance();

    void SetDependencies(std::shared_ptr<ILoginService> loginService,
                         std::shared_ptr<AccountTransferService> accountTransferService,
                         std::shared_ptr<IPlayerIdentity> playerIdentity, std::shared_ptr<FirstLogin> firstLogin,
                         std::shared_ptr<BackendService> backendService,
                         std::shared_ptr<SessionService> sessionService);

    void MarkPlayerForDeletion(std::string playerId);
    bool IsPlayerMarkedForDeletion(std::string& playerId) const;
    void PerformLocalPlayerDeletion();
    /// From the wipe until `Reset`, which is for when the new account exists.
    bool HasPlayerBeenDeleted() const;
    void Reset();
    /// Needs a backend session. Nobody waits for the answer: the next login shows it.
    void DeleteCurrentPlayerOnServer();

private:
    std::shared_ptr<ILoginService> _loginService;
    std::shared_ptr<AccountTransferService> _accountTransferService;
    std::shared_ptr<IPlayerIdentity> _playerIdentity;
    std::shared_ptr<FirstLogin> _firstLogin;
    std::shared_ptr<BackendService> _backendService;
    std::shared_ptr<SessionService> _sessionService;
    std::string _playerIdMarkedForDeletion;
    bool _playerDeletionPerformed = false;
};

/// Wipes the player who was marked before the restart, if there is one.
class PlayerDeletionInitStep final : public IInitStep {
public:
    PlayerDeletionInitStep(std::shared_ptr<PlayerDeletionService> playerDeletionService,
                           std::shared_ptr<IAnalyticsService> analyticsService)
        : _playerDeletionService(std::move(playerDeletionService)), _initAnalytics(std::move(analyticsService)) {}

    Task<> ExecuteAsync() override;

private:
    std::shared_ptr<PlayerDeletionService> _playerDeletionService;
    InitAnalytics _initAnalytics;
};

} // namespace pitfold
