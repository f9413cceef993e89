/*
 * Runs the login flow over a list of auth providers. LoginOrCreate initialises them, tries each in
 * list order until one logs in, and creates an account when the answer is that none exists or when
 * creation is forced. Logins and creations alike pass through LoginOrCreateAccountAsync, which
 * takes the lock, retries connection failures and stores the result. SoftLinkProviders relies on
 * that stored result, so it has to come after a login.
 */
#include "game/startup/login/providers/AuthProviderLoginService.h"

#include "core/text/Text.h"
#include "game/backend/login/LoginSystemLogger.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/startup/login/HostedLogin.h"
#include "game/startup/login/LoginAnalytics.h"
#include "game/startup/login/LoginTelemetry.h"
#include "game/startup/login/LoginToken.h"
#include "game/startup/pipeline/Retry.h"

namespace pitfold {
namespace {

using Result = std::shared_ptr<LoginAttemptResult>;

/// Sums up providers that all failed. Any failure but "no such account" may hide an account that does exist.
Result ProcessResults(const std::vector<Result>& failures) {
    // Has to come first: all_of is true for an empty list, and back() on one is undefined.
    if (failures.empty())
        return std::make_shared<LoginAttemptResult>(ErrorTypes::NoAvailableAuthProviders,
                                                    "No available auth providers found to login.");
    // Two "no such account" answers return the last of them, which lets LoginOrCreate go on to
    // create. One such answer and one connection failure give the mixed error instead. A lone
    // connection failure becomes the mixed error too, so its own code is found only in what was
    // reported for that provider.
    if (std::ranges::all_of(failures, &LoginAttemptResult::FailedBecauseAccountIsNotFound)) return failures.back();
    return std::make_shared<LoginAttemptResult>(ErrorTypes::MixedLoginErrors,
                                                "Mixed login failures across auth providers.");
}

} // namespace

// The first provider in the list that can create accounts is used for creation, and later ones are
// ignored. It is the same object as in the list, so InitAuthProviders covers it as well. The
// request parameters are built once here and reused for each call.
AuthProviderLoginService::AuthProviderLoginService(std::shared_ptr<IPlayerIdentity> playerIdentity,
                                                   std::shared_ptr<LoginToken> loginToken, Providers authProviders,
                                                   std::shared_ptr<LoginAnalytics> loginAnalytics,
                                                   std::shared_ptr<LoginTelemetry> loginTelemetry, int maxLoginAttempts)
    : LoginServiceBase(std::move(playerIdentity)),
      _loginToken(std::move(loginToken)),
      _authProviders(std::move(authProviders)),
      _loginAnalytics(std::move(loginAnalytics)),
      _loginTelemetry(std::move(loginTelemetry)),
      _maxLoginAttempts(maxLoginAttempts),
      _requestParams(HostedLogin::RequestParams()) {
    for (const auto& provider : _authProviders)
        if (!_createAccountProvider)
            _createAccountProvider = std::dynamic_pointer_cast<ICreateAccountAuthProvider>(provider);
    if (!_createAccountProvider)
        LoginSystemLogger::LogError("AuthProviderLoginService requires an ICreateAccountAuthProvider to be present in "
                                    "the auth providers list.");
    Instance = this;
}

Task<Result> AuthProviderLoginService::LoginOrCreate(bool isFirstSession, bool forceCreateAccount) {
    co_await InitAuthProviders();
    // The count covers one flow. If two providers take 2 and 1 calls and the creation takes 1, it
    // ends at 4.
    ResetLoginAttempts();

    Result result;
    if (!forceCreateAccount) {
        result = co_await TryToLoginExistingUserAsync(isFirstSession);
        _loginTelemetry->RecordUserLoggedIn(*result, false);
    }
    // When creation is forced, result is still null here, so the flag must be tested before result
    // is used.
    if (forceCreateAccount || result->FailedBecauseAccountIsNotFound()) {
        result = co_await (forceCreateAccount ? CreateAccountAsync() : RecreateOrCreateAccountAsync());
        _loginTelemetry->RecordUserLoggedIn(*result, true);
    }
    if (result->IsSuccess) _loginToken->SaveLoginToken(*result);
    // No provider is named, as the result may sum up several.
    result->LogErrorDetails(false, _totalLoginAttempts, nullptr);
    _loginTelemetry->RecordLoginFlowCompleted(*result);
    co_return result;
}

Task<> AuthProviderLoginService::InitAuthProviders() {
    std::vector<Task<>> tasks;
    for (const auto& provider : _authProviders)
        tasks.push_back(provider->InitAsync());
    return WhenAll(std::move(tasks));
}

Task<Result> AuthProviderLoginService::TryToLoginExistingUserAsync(bool isFirstSession) {
    std::vector<Result> failures;
    for (const auto& provider : _authProviders) {
        // A skipped provider is not counted as a failure. If one is signed out and the other knows
        // no account, the flow still goes on to create one.
        if (!co_await AuthenthicateInProvider(isFirstSession, provider)) continue;
        // Capturing by reference works because this coroutine stays suspended, with its locals
        // alive, until the call has finished.
        const Result result =
            co_await LoginOrCreateAccountAsync(provider, [&] { return provider->LoginAsync(_requestParams); }, false);
        _loginAnalytics->AuthProviderLoginResult(provider->Name(), result->IsSuccess, result->ErrorCode);
        result->LogErrorDetails(false, _totalLoginAttempts, nullptr);
        _loginTelemetry->RecordAuthProviderLoginCompleted(*result, *provider);
        if (result->IsSuccess) co_return result;
        failures.push_back(result);
    }
    // The summary is only returned. _lastLoginResult keeps the result of the last provider that
    // was called.
    co_return ProcessResults(failures);
}

Task<bool> AuthProviderLoginService::AuthenthicateInProvider(bool isFirstSession,
                                                             std::shared_ptr<IAuthProvider> provider) {
    _loginAnalytics->AuthProviderLoginAttempt(provider->Name(), provider->IsAvailable(), provider->IsAuthenticated(),
                                              isFirstSession);
    if (!provider->IsAvailable()) co_return false;
    // Outside the first session a signed-out provider is skipped without bothering the player.
    if (isFirstSession && !provider->IsAuthenticated()) co_await provider->ManualAuthenticationAsync();
    // Asked again, since the sign-in above may have changed the answer or may have been declined.
    if (provider->IsAuthenticated()) co_return true;

    LoginSystemLogger::LogWarning(
        Text::Format("Auth provider {0} is not authenticated. Skipping login attempt. isFirstSession: {1}",
                     provider->Name(), isFirstSession));
    _loginTelemetry->RecordProviderNotAuthenticated(*provider, isFirstSession);
    co_return false;
}

// This is no coroutine, so the exception leaves the call itself rather than the returned task.
Task<Result> AuthProviderLoginService::CreateAccountAsync() {
    if (!_createAccountProvider)
        throw std::logic_error("The provided ICreateAccount implementation must also implement IAuthProvider.");
    return LoginOrCreateAccountAsync(
        _createAccountProvider, [this] { return _createAccountProvider->CreateAccountAsync(_requestParams); }, true);
}

Task<Result> AuthProviderLoginService::RecreateOrCreateAccountAsync() {
    const std::string player = PlayerWithSave();
    if (player.empty() || !_createAccountProvider) return CreateAccountAsync();
    LoginSystemLogger::LogWarning("The services do not know player " + player + "; making the account again.");
    // The player id is captured by value because this function returns before the retries are
    // over.
    return LoginOrCreateAccountAsync(
        _createAccountProvider,
        [this, player] { return _createAccountProvider->RecreateAccountAsync(_requestParams, player); }, true);
}

// The provider and the function are taken by value, so they live in the coroutine for as long as
// it retries.
Task<Result> AuthProviderLoginService::LoginOrCreateAccountAsync(std::shared_ptr<IAuthProvider> provider,
                                                                 std::function<Outcome()> loginOrCreate,
                                                                 bool isCreatingUser) {
    // Held until the coroutine ends, pauses included, so a second login or creation waits for all
    // the retries of the first.
    const AsyncLock::Held held = co_await _activeLoginSemaphore.Acquire();
    int attempts = 0;
    Result result;
    do {
        // Pause is given the number of calls made so far, which is 0 before the first.
        co_await Retry::Pause(attempts);
        result = co_await loginOrCreate();
        result->LogErrorDetails(isCreatingUser, ++attempts, provider.get());
    } while (result->FailedBecauseConnectionIssues() && attempts < _maxLoginAttempts);

    _totalLoginAttempts += attempts;
    FinishLoginProcess(result);
    co_return result;
}

Task<> AuthProviderLoginService::SoftLinkProviders() {
    // Read once before the loop, so links made in this pass do not change what later providers are
    // compared with.
    const HostedAccountInfo accountInfo = Require(_lastLoginResult, "the last login's result")->Credentials();
    for (const auto& provider : _authProviders) {
        // The three answers are kept so that the reported event and the decision below rest on the
        // same values.
        const bool isAvailable = provider->IsAvailable();
        const bool isAuthenticated = provider->IsAuthenticated();
        const bool isAlreadyLinked = provider->IsAlreadyLinked(accountInfo);
        _loginAnalytics->AuthProviderSoftLinkAttempt(provider->Name(), isAvailable, isAuthenticated, isAlreadyLinked);
        if (!isAvailable || !isAuthenticated || isAlreadyLinked) continue;

        const LinkAttemptResult link = co_await provider->LinkAsync();
        // A failed link is only reported; the remaining providers still get their turn.
        _loginAnalytics->AuthProviderSoftLinkResult(provider->Name(), link.IsSuccess, link.ErrorCode);
    }
}

void AuthProviderLoginService::Logout() {
    // With the id cleared, PlayerWithSave returns nothing, so a later creation makes a new account
    // instead of bringing this player's back.
    _playerIdentity->SetPlayerId("");
    _loginToken->Delete();
    LoginServiceBase::Logout();
}

} // namespace pitfold
