#pragma once

#include "core/async/AsyncLock.h"
#include "game/backend/login/IAuthProvider.h"
#include "game/startup/login/LoginServiceBase.h"

namespace pitfold {

class LoginAnalytics;
class LoginTelemetry;
class LoginToken;

/// Tries each provider in turn, and creates an account only when every one that answered knows of none.
class AuthProviderLoginService final : public LoginServiceBase {
public:
    using Providers = std::vector<std::shared_ptr<IAuthProvider>>;

    /// The one that was made last.
    static inline Ref<AuthProviderLoginService> Instance;

    /// `maxLoginAttempts` is how often a call is made before a connection failure is accepted.
    AuthProviderLoginService(std::shared_ptr<IPlayerIdentity> playerIdentity, std::shared_ptr<LoginToken> loginToken,
                             Providers authProviders, std::shared_ptr<LoginAnalytics> loginAnalytics,
                             std::shared_ptr<LoginTelemetry> loginTelemetry, int maxLoginAttempts);

    const Providers& AuthProviders() const { return _authProviders; }

    Outcome LoginOrCreate(bool forceCreateAccount) override { return LoginOrCreate(false, forceCreateAccount); }
    /// Only in the first session may a provider ask the player to sign in.
    Outcome LoginOrCreate(bool isFirstSession, bool forceCreateAccount);
    /// After a login: links every signed-in provider that the account does not know yet.
    Task<> SoftLinkProviders();
    /// Also forgets the player's id and the login token.
    void Logout() override;

private:
    Task<> InitAuthProviders();
    Outcome TryToLoginExistingUserAsync(bool isFirstSession);
    Task<bool> AuthenthicateInProvider(bool isFirstSession, std::shared_ptr<IAuthProvider> provider);
    Outcome CreateAccountAsync();
    /// After every provider answered "no such account": makes the account of the player whose save is here again, or
    /// else a new one.
    Outcome RecreateOrCreateAccountAsync();
    Outcome LoginOrCreateAccountAsync(std::shared_ptr<IAuthProvider> provider, std::function<Outcome()> loginOrCreate,
                                      bool isCreatingUser);

    std::shared_ptr<LoginToken> _loginToken;
    Providers _authProviders;
    std::shared_ptr<ICreateAccountAuthProvider> _createAccountProvider;
    std::shared_ptr<LoginAnalytics> _loginAnalytics;
    std::shared_ptr<LoginTelemetry> _loginTelemetry;
    int _maxLoginAttempts;
    CombinedInfoRequest _requestParams;
    AsyncLock _activeLoginSemaphore;
};

} // namespace pitfold
