/*
 * Builds the account, backend and session services in the order in which they depend on one
 * another, and puts up the loading view at boot. An application object calls the two create
 * methods in turn: the state sync takes the backend and the session that the account services
 * leave behind.
 */
#include "game/startup/ApplicationServices.h"

#include "core/Log.h"
#include "game/backend/BackendService.h"
#include "game/backend/NetworkConfiguration.h"
#include "game/backend/login/ILoginService.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/startup/account/AccountTransferService.h"
#include "game/startup/account/PlayerDeletionService.h"
#include "game/startup/login/FirstLogin.h"
#include "game/startup/session/SessionService.h"
#include "game/startup/session/SessionTelemetry.h"
#include "game/ui/loading/InitLoadingView.h"
#include "game/util/ITime.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {

void ApplicationServices::CreateAccountServices(std::shared_ptr<IPlatformPreferences> platformPreferences) {
    AccountTransfer =
        std::make_shared<AccountTransferService>(std::move(platformPreferences), IPlayerIdentity::Default);
    FirstLogin = std::make_shared<pitfold::FirstLogin>(IFileSystem::Default());
    Backend = std::make_shared<BackendService>(NetworkConfiguration::Current(), ITime::Default,
                                               LoggerFactory::Create<BackendService>());
    SessionTelemetry = std::make_shared<pitfold::SessionTelemetry>();
    // The backend and the telemetry are filled in above because the session is built from them.
    Session = std::make_shared<SessionService>(Backend, PlayerDeletionService::Instance(), SessionTelemetry);
    // The deletion service and the session need each other. The session got the bare singleton one
    // line earlier, and this call closes the circle now that the session exists.
    PlayerDeletionService::Instance()->SetDependencies(ILoginService::Default, AccountTransfer,
                                                       IPlayerIdentity::Default, FirstLogin, Backend, Session);
}

void ApplicationServices::CreateStateSync() {
    StateSync = std::make_shared<StateSyncService>(Backend, Session);
}

Task<> InitBootLoadingView() {
    ILoadingView::Current = co_await InitLoadingView::Boot();
}

} // namespace pitfold
