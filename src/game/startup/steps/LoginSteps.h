#pragma once

#include "game/startup/pipeline/IInitStep.h"

// On both login roads a player who has never logged in is held on the offline prompt until a login succeeds, while a
// returning one goes on offline. An account that is marked for deletion is never played: it restarts the application.

namespace pitfold {

class AuthProviderLoginService;
class ConnectivityManager;
class FirstLogin;
class ILoginService;
class ISaveGame;
class LoginAnalytics;
class LoginService;
class LoginTelemetry;
class PlayerDeletionService;
struct LoginAttemptResult;

/// The login with the identity's own token.
class IdentityBasedLoginInitStep final : public IInitStep {
public:
    IdentityBasedLoginInitStep(const std::shared_ptr<ILoginService>& loginService, Ref<FirstLogin> firstLogin,
                               std::shared_ptr<PlayerDeletionService> playerDeletionService);

    Task<> ExecuteAsync() override;

private:
    Task<bool> TryLogin();
    /// `keepPlayer` makes the account of the player whose save is here again, rather than a new one.
    Task<bool> TryCreateAccount(bool keepPlayer);

    std::shared_ptr<LoginService> _loginService;
    Ref<FirstLogin> _firstLogin;
    std::shared_ptr<PlayerDeletionService> _playerDeletionService;
};

/// The login through the auth providers, which afterwards links those that the account does not know yet.
class LoginFlowInitStep final : public IInitStep {
public:
    LoginFlowInitStep(Ref<AuthProviderLoginService> loginService, Ref<FirstLogin> firstLogin,
                      std::shared_ptr<PlayerDeletionService> playerDeletionService,
                      Ref<ConnectivityManager> connectivityManager, std::shared_ptr<LoginAnalytics> loginAnalytics,
                      std::shared_ptr<LoginTelemetry> loginTelemetry);

    Task<> ExecuteAsync() override;

private:
    Task<std::shared_ptr<LoginAttemptResult>> RunPass();
    Task<bool> CheckConnectivity();
    void ReportCompletion(const LoginAttemptResult& result);

    Ref<AuthProviderLoginService> _loginService;
    Ref<FirstLogin> _firstLogin;
    std::shared_ptr<PlayerDeletionService> _playerDeletionService;
    Ref<ConnectivityManager> _connectivityManager;
    std::shared_ptr<LoginAnalytics> _loginAnalytics;
    std::shared_ptr<LoginTelemetry> _loginTelemetry;
    int _attempts = 0;
};

/// A reload's login, after an offline start.
class RetryLoginStep final : public IInitStep {
public:
    RetryLoginStep(std::shared_ptr<ILoginService> loginService, std::shared_ptr<ISaveGame> saveGame)
        : _loginService(std::move(loginService)), _saveGame(std::move(saveGame)) {}

    Task<> ExecuteAsync() override;

private:
    void SaveOfflineData();

    std::shared_ptr<ILoginService> _loginService;
    std::shared_ptr<ISaveGame> _saveGame;
};

} // namespace pitfold
