#pragma once

#include "core/async/Task.h"

namespace pitfold {

class AccountTransferService;
class BackendService;
class FirstLogin;
class IPlatformPreferences;
class SessionService;
class SessionTelemetry;
class StateSyncService;

/// The services that every kind of application object builds and owns. Ownership is shared, so one that is still
/// busy when its application is replaced finishes its work.
struct ApplicationServices {
    /// After the identity and the login service exist.
    void CreateAccountServices(std::shared_ptr<IPlatformPreferences> platformPreferences);
    void CreateStateSync();

    std::shared_ptr<AccountTransferService> AccountTransfer;
    std::shared_ptr<pitfold::FirstLogin> FirstLogin;
    std::shared_ptr<BackendService> Backend;
    std::shared_ptr<pitfold::SessionTelemetry> SessionTelemetry;
    std::shared_ptr<SessionService> Session;
    std::shared_ptr<StateSyncService> StateSync;
};

/// Makes the scene "Init" the only one, unless it is active already, and its progress view the loading view.
Task<> InitBootLoadingView();

} // namespace pitfold
