/*
 * Logs the player in at start-up by one of two roads, and tries again after an offline start.
 * FirstLogin decides what a failure means: before the first success the player is prompted and the
 * login repeated, afterwards the step gives up and start-up goes on. PlayerDeletionService decides
 * whether a new account is forced, and it is reset only once such an account has been made.
 * InitPipelineRestartRequestException is the way out when the account is marked for deletion or a
 * retry ends with another player, so the general handlers must not swallow it.
 */
#include "game/startup/steps/LoginSteps.h"

#include "core/Log.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/login/LoginSystemLogger.h"
#include "game/save/ISaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/startup/account/PlayerDeletionService.h"
#include "game/startup/login/FirstLogin.h"
#include "game/startup/login/LoginAnalytics.h"
#include "game/startup/login/LoginService.h"
#include "game/startup/login/LoginTelemetry.h"
#include "game/startup/login/providers/AuthProviderLoginService.h"
#include "game/startup/pipeline/Retry.h"
#include "sdk/foundation/INetworkInformation.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {
namespace {

constexpr int AttemptsOfReturningPlayer = 3;
constexpr double ConnectivityTimeoutSeconds = 3;

// Does nothing for an ordinary account. Otherwise the mark is set before the throw, since nothing
// after the throw would run and the next start has to know of the deletion.
void RestartIfMarkedForDeletion(const LoginAttemptResult& result, PlayerDeletionService& deletion,
                                const std::string& stepName) {
    if (!result.IsAccountMarkedForDeletion()) return;
    deletion.MarkPlayerForDeletion(result.Result.PlayerId);
    throw InitPipelineRestartRequestException(stepName + ": Account is marked for deletion.");
}

} // namespace

// The cast gives null if the service is of another type. The constructor accepts that, and
// ExecuteAsync requires the service before its first use.
IdentityBasedLoginInitStep::IdentityBasedLoginInitStep(const std::shared_ptr<ILoginService>& loginService,
                                                       Ref<FirstLogin> firstLogin,
                                                       std::shared_ptr<PlayerDeletionService> playerDeletionService)
    : _loginService(std::dynamic_pointer_cast<LoginService>(loginService)),
      _firstLogin(firstLogin),
      _playerDeletionService(std::move(playerDeletionService)) {}

Task<> IdentityBasedLoginInitStep::ExecuteAsync() {
    Require(_loginService, "the identity-based login service")->ResetLoginAttempts();
    // Only failures of a returning player are counted. Such a player gets tries with attempts at
    // 0, 1 and 2, and then the step ends normally without a login. For a new player the count
    // stays 0, so the loop runs until a login succeeds or a restart is requested.
    for (int attempts = 0; attempts < AttemptsOfReturningPlayer;) {
        co_await Retry::Pause(attempts);
        // The error is kept for the prompt further down, because co_await is not allowed inside a
        // catch handler. It stays null when TryLogin merely returned false.
        std::exception_ptr failure;
        try {
            if (co_await TryLogin()) co_return;
        } catch (const InitPipelineRestartRequestException&) {
            // A restart request has to leave the step; it is neither logged nor counted as a
            // failed attempt.
            throw;
        } catch (const std::exception& error) {
            Log::Exception(error);
            failure = std::current_exception();
        }
        if (_firstLogin->IsFirstLoginCompleted())
            ++attempts;
        else
            co_await Retry::AskPlayer(failure);
    }
}

Task<bool> IdentityBasedLoginInitStep::TryLogin() {
    // After a deletion the old account is not tried at all, and the new one does not keep the
    // player.
    if (_playerDeletionService->HasPlayerBeenDeleted()) co_return co_await TryCreateAccount(false);

    const auto result = co_await _loginService->TryLoginExistingUser();
    result->LogErrorDetails(false);
    // An account that is not found is made again for the same player. Other failures return false,
    // which leaves the next try to ExecuteAsync.
    if (result->FailedBecauseAccountIsNotFound()) co_return co_await TryCreateAccount(true);
    if (!result->IsSuccess) co_return false;

    _firstLogin->SetFirstLoginCompleted();
    EventGauge("pfd.identity.login.existing").Record();
    RestartIfMarkedForDeletion(*result, *_playerDeletionService, "IdentityBasedLoginStep");
    co_return true;
}

Task<bool> IdentityBasedLoginInitStep::TryCreateAccount(bool keepPlayer) {
    const auto created = co_await (keepPlayer ? _loginService->RecreateOrCreateUser() : _loginService->CreateNewUser());
    created->LogErrorDetails(true);
    if (!created->IsSuccess) co_return false;

    _firstLogin->SetFirstLoginCompleted();
    // The deletion state is cleared only after a success, so a failed creation leaves it set and
    // the next try again asks for a new account.
    _playerDeletionService->Reset();
    EventGauge("pfd.identity.login.created").Record();
    co_return true;
}

LoginFlowInitStep::LoginFlowInitStep(Ref<AuthProviderLoginService> loginService, Ref<FirstLogin> firstLogin,
                                     std::shared_ptr<PlayerDeletionService> playerDeletionService,
                                     Ref<ConnectivityManager> connectivityManager,
                                     std::shared_ptr<LoginAnalytics> loginAnalytics,
                                     std::shared_ptr<LoginTelemetry> loginTelemetry)
    : _loginService(loginService),
      _firstLogin(firstLogin),
      _playerDeletionService(std::move(playerDeletionService)),
      _connectivityManager(connectivityManager),
      _loginAnalytics(std::move(loginAnalytics)),
      _loginTelemetry(std::move(loginTelemetry)) {}

Task<> LoginFlowInitStep::ExecuteAsync() {
    LoginSystemLogger::SetNewTraceId();
    std::shared_ptr<LoginAttemptResult> result;
    try {
        // A returning player leaves after one pass, whatever its result. A new player stays until
        // a pass succeeds. Offline at first, for example, the first pass gives NoConnectivityError
        // and the second begins with the prompt.
        do
            result = co_await RunPass();
        while (!result->IsSuccess && !_firstLogin->IsFirstLoginCompleted());
    } catch (const InitPipelineRestartRequestException&) {
        ReportCompletion({ErrorTypes::InitRestartRequested, ""});
        throw;
    } catch (const std::exception&) {
        // Other errors end the step without passing them on, so start-up continues; the analytics
        // still get a completion.
        ReportCompletion({ErrorTypes::UnexpectedException, ""});
        LoginSystemLogger::LogError("Exception during login flow: " + DescribeException(std::current_exception()));
        co_return;
    }
    // Linking needs a login, which a returning player who went on offline may lack. It is awaited
    // before the completion is reported.
    if (_loginService->IsLoggedIn()) co_await _loginService->SoftLinkProviders();
    ReportCompletion(*result);
    LoginSystemLogger::ClearTraceId();
}

Task<std::shared_ptr<LoginAttemptResult>> LoginFlowInitStep::RunPass() {
    const bool isFirstSession = !_firstLogin->IsFirstLoginCompleted();
    // The count is sent before it is raised, so the first pass reports 0 and the second 1, while
    // the completion after one pass reports 1.
    _loginAnalytics->LoginFlowStarted(!isFirstSession, _attempts);
    if (_attempts > 0) {
        co_await Retry::AskPlayer();
        // The last ping may be seconds old, and the player has just said that the connection is back.
        _connectivityManager->StopConnectionCheck();
        _connectivityManager->StartConnectionCheck();
    }
    ++_attempts;

    if (!co_await CheckConnectivity()) {
        _loginTelemetry->RecordUserOfflineBeforeLogin(isFirstSession);
        co_return std::make_shared<LoginAttemptResult>(ErrorTypes::NoConnectivityError, "No internet connection.");
    }
    // Read once before the login, so that the same answer decides both the forced creation and the
    // reset after it.
    const bool forceCreateNewUser = _playerDeletionService->HasPlayerBeenDeleted();
    const auto result = co_await _loginService->LoginOrCreate(isFirstSession, forceCreateNewUser);
    if (result->IsSuccess) {
        // The check comes before the first login is recorded, so an account marked for deletion
        // does not turn a new player into a returning one.
        RestartIfMarkedForDeletion(*result, *_playerDeletionService, "LoginFlowInitStep");
        _firstLogin->SetFirstLoginCompleted();
        if (forceCreateNewUser) _playerDeletionService->Reset();
    }
    co_return result;
}

Task<bool> LoginFlowInitStep::CheckConnectivity() {
    if (!INetworkInformation::Default()->IsNetworkReachable()) co_return false;
    // The wait ends as soon as the manager is connected or has finished testing. After three
    // seconds without either, the state at that moment is the answer.
    const auto isKnown = [this] {
        return _connectivityManager->IsConnected() || !_connectivityManager->IsTestingConnectivity;
    };
    if (!co_await WaitUntil(isKnown, ConnectivityTimeoutSeconds))
        LoginSystemLogger::LogWarning("Network not reachable before login.");
    co_return _connectivityManager->IsConnected();
}

void LoginFlowInitStep::ReportCompletion(const LoginAttemptResult& result) {
    _loginAnalytics->LoginFlowCompleted(result.IsSuccess, _firstLogin->IsFirstLoginCompleted(), result.ErrorCode,
                                        result.Result.NewlyCreated, _attempts);
}

Task<> RetryLoginStep::ExecuteAsync() {
    // The save that is open belongs to the player of the offline start.
    const std::string savedPlayer = Require(IPlayerIdentity::Default, "the player's identity")->GetPlayerId();
    try {
        SaveOfflineData();
        LoginSystemLogger::SetNewTraceId();
        const auto identityBased = std::dynamic_pointer_cast<LoginService>(_loginService);
        // The identity-based service is asked only for the existing user, while other services may
        // also create one. The result is not kept: IsLoggedIn and the player's id below tell the
        // outcome.
        co_await (identityBased ? identityBased->TryLoginExistingUser() : _loginService->LoginOrCreate(false));
        LoginSystemLogger::ClearTraceId();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    // A platform account can lead to another player. Synchronising this save with that account would overwrite one of
    // the two, so the start-up opens the right folder and lets the player choose.
    const std::string loggedInPlayer = IPlayerIdentity::Default->GetPlayerId();
    // An empty earlier id means that there was no player to compare with, so it does not cause a
    // restart.
    if (_loginService->IsLoggedIn() && !savedPlayer.empty() && loggedInPlayer != savedPlayer)
        throw InitPipelineRestartRequestException("RetryLoginStep: The login led to another player.");
}

void RetryLoginStep::SaveOfflineData() {
    using enum GameRecordType;
    const auto player = Require(Require(_saveGame, "the save")->Get<PlayerState>(), "the player's state");
    // One time is taken for all four records, so that they agree on when the offline progress was
    // recorded.
    const DateTime now = IPlayfabManager::GetSecuredDateTime();
    for (const GameRecordType record : {UpdateLives, UpdateCoins, UpdateInventory, UpdateScore})
        player->AddToRecordData(record, now);
    _saveGame->SetDirty<PlayerState>();
}

} // namespace pitfold
