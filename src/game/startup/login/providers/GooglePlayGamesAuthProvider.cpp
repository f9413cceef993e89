/*
 * Signs the player in through GamesSignIn and trades that sign-in for a server code, which is sent
 * to the hosted service to log in or to link. An empty code stops either path before anything is
 * sent. The class keeps no state of its own: the sign-in state and the player id are read from
 * GamesSignIn at each call.
 */
#include "game/startup/login/providers/GooglePlayGamesAuthProvider.h"

#include "game/backend/login/LoginSystemLogger.h"
#include "game/startup/login/HostedLogin.h"
#include "platform/signin/GamesSignIn.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {

// Activation comes before authentication. Only an internal error is logged, and no outcome is
// returned, so callers learn the state from IsAuthenticated().
Task<> GooglePlayGamesAuthProvider::InitAsync() {
    GamesSignIn::Activate(ApplicationInfo::IsDevelopmentBuild());
    if (co_await GamesSignIn::Authenticate() == SignInStatus::InternalError)
        LoginSystemLogger::LogError("[GooglePlayGamesAuthProvider] Authentication failed due to an internal error.");
}

HostedLogin::Outcome GooglePlayGamesAuthProvider::LoginAsync(CombinedInfoRequest requestParams) {
    const std::string code = co_await GetServerAuthenticationCode();
    if (code.empty())
        co_return std::make_shared<LoginAttemptResult>(ErrorTypes::ErrorRequestingAuthenticationCode,
                                                       "Failed to get server authentication code.");
    const PlayGamesLoginRequest request{.ServerAuthCode = code, .InfoRequestParameters = requestParams};
    co_return co_await HostedLogin::Send(HostedClient::LoginWithPlayGames, request);
}

Task<LinkAttemptResult> GooglePlayGamesAuthProvider::LinkAsync() {
    // Authenticates again before asking for a code. InitAsync() does not report whether it worked;
    // a failure shows up below as an empty code.
    co_await InitAsync();
    const std::string code = co_await GetServerAuthenticationCode();
    if (code.empty())
        co_return {ErrorTypes::ErrorRequestingAuthenticationCode,
                   "Failed to fetch Google Play server authentication code."};

    const CompletionSource<LinkAttemptResult> linked;
    HostedClient::LinkPlayGamesAccount(
        {.ServerAuthCode = code}, [linked](const HostedLinkResult&) { linked.SetResult(LinkAttemptResult()); },
        [linked](const HostedError& error) {
            // The error is logged as well as returned, so a caller that ignores the result still
            // leaves a trace.
            LoginSystemLogger::LogError(fmt::format("GooglePlayGames linking failed. Error: {} - {}",
                                                    EnumName(error.Error), error.GenerateErrorReport()));
            linked.SetResult(LinkAttemptResult(error));
        });
    co_return co_await linked.GetTask();
}

bool GooglePlayGamesAuthProvider::IsAlreadyLinked(const HostedAccountInfo& accountInfo) const {
    // Without the empty test, an account with no link would match a player id that is itself
    // empty.
    const std::string& linkedId = accountInfo.GooglePlayGamesPlayerId;
    return !linkedId.empty() && linkedId == GamesSignIn::PlayerId();
}

Task<std::string> GooglePlayGamesAuthProvider::GetServerAuthenticationCode() {
    return GamesSignIn::RequestServerSideAccess();
}

bool GooglePlayGamesAuthProvider::IsAuthenticated() const {
    return GamesSignIn::IsAuthenticated();
}

// Any status but Success gives false, yet only InternalError is logged; a player who does not
// complete the sign-in is no error.
Task<bool> GooglePlayGamesAuthProvider::ManualAuthenticationAsync() {
    const SignInStatus status = co_await GamesSignIn::ManuallyAuthenticate();
    if (status == SignInStatus::InternalError)
        LoginSystemLogger::LogError(
            "[GooglePlayGamesAuthProvider] Manual Authentication failed due to an internal error.");
    co_return status == SignInStatus::Success;
}

} // namespace pitfold
