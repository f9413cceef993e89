/*
 * Logs in with the identity's token and, when the services know no such account, makes the
 * player's account again or creates a new one. _activeLoginAttempt holds the latest run: Login
 * shares it while it is unfinished, and the creating paths wait for it to end before starting
 * their own. RunLogin does the actual call, then stores the result through FinishLoginProcess.
 */
#include "game/startup/login/LoginService.h"

#include "core/Log.h"
#include "core/text/Guid.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/startup/EventGauge.h"
#include "game/startup/login/HostedLogin.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {

LoginService::Outcome LoginService::LoginOrCreate(bool forceCreateUser) {
    if (!forceCreateUser) {
        const auto existing = co_await TryLoginExistingUser();
        // Other failures, such as a lost connection, are returned as they are. They do not prove
        // that the account is missing, so nothing is created after them.
        if (!existing->FailedBecauseAccountIsNotFound()) co_return existing;
    }
    const auto created = co_await (forceCreateUser ? CreateNewUser() : RecreateOrCreateUser());
    created->LogErrorDetails(true);
    co_return created;
}

LoginService::Outcome LoginService::TryLoginExistingUser() {
    // The device's id is stored before the login is tried, so it stays in the identity even if the
    // login fails.
    if (!_playerIdentity->HasIdentity()) _playerIdentity->SetToken(ApplicationInfo::DeviceUniqueIdentifier());
    return Login(false, _playerIdentity->GetToken());
}

LoginService::Outcome LoginService::CreateNewUser() {
    // Sharing the result of a running login would store a token that no account has.
    while (!_activeLoginAttempt.IsDone())
        co_await _activeLoginAttempt;
    // There is no suspension between the end of the wait and Login, so Login finds no running
    // attempt and uses this token.
    const std::string token = Guid::NewGuid().ToString();
    const auto result = co_await Login(true, token);
    if (result->IsSuccess) _playerIdentity->SetToken(token);
    co_return result;
}

LoginService::Outcome LoginService::RecreateOrCreateUser() {
    const std::string player = PlayerWithSave();
    if (player.empty() || !_playerIdentity->HasIdentity()) co_return co_await CreateNewUser();
    // A loop rather than a single wait, because another waiter may have started a new login before
    // this one resumes.
    while (!_activeLoginAttempt.IsDone())
        co_await _activeLoginAttempt;
    Log::Info("The services do not know player {}; making the account again.", player);
    // Calls RunLogin directly, as Login cannot pass on a player id, but still stores the task so
    // that other callers can share it. The identity's token is reused and needs no saving
    // afterwards.
    _activeLoginAttempt = RunLogin(true, _playerIdentity->GetToken(), player);
    co_return co_await _activeLoginAttempt;
}

LoginService::Outcome LoginService::Login(bool createAccount, std::string loginToken) {
    if (_activeLoginAttempt.IsDone()) _activeLoginAttempt = RunLogin(createAccount, std::move(loginToken));
    return _activeLoginAttempt;
}

// The strings are taken by value because the coroutine still needs them after its caller's own
// have gone.
LoginService::Outcome LoginService::RunLogin(bool createAccount, std::string loginToken, std::string recreatedPlayer) {
    Log::Info("Login started");
    // IsLoggedIn returns false from here until the new result is stored.
    _lastLoginResult = nullptr;
    ++_totalLoginAttempts;
    EventGauge(createAccount ? "pfd.login.created" : "pfd.login.existing").Record();

    const auto result = co_await (
        recreatedPlayer.empty() ? HostedLogin::WithToken(createAccount, loginToken, HostedLogin::RequestParams())
                                : HostedLogin::Recreate(loginToken, recreatedPlayer, HostedLogin::RequestParams()));
    if (result->IsSuccess) Log::Info("Login successful -- {}", result->Result.PlayerId);
    FinishLoginProcess(result);
    EventGauge("pfd.login.completed")
        .Record({MakeLabel("result", result->IsSuccess ? "success" : "failed"),
                 result->IsSuccess ? nullptr : MakeLabel("reason", result->ErrorCode)});
    co_return result;
}

} // namespace pitfold
