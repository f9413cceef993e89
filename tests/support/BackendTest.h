#pragma once

#include "core/io/Files.h"
#include "game/backend/BackendService.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/NetworkConfiguration.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/login/LoginAttemptResult.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/startup/identity/PlatformPreferencesPlayerIdentity.h"
#include "game/startup/session/SessionService.h"
#include "game/util/ITime.h"
#include "platform/hosted/HostedClient.h"
#include "server/Database.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/IPlatformPreferences.h"
#include "sdk/logging/ILogger.h"
#include "support/RunningServices.h"
#include "support/SavedGameTest.h"

namespace pitfold {

/// A `SavedGameTest` whose player is logged in to running services, with a session, a connection and the manager.
class BackendTest : public SavedGameTest {
protected:
    BackendTest() {
        IPlayerIdentity::Default = std::make_shared<PlatformPreferencesPlayerIdentity>(IPlatformPreferences::Default());
        IPlayerIdentity::Default->SetToken("tester");
        PlayfabManager::InitializeInstance(Prefab<PlayfabManager>(PlayfabManager::TemplateKey).Instantiate());
        Prefab<>(ConnectivityManager::TemplateKey).Instantiate();
        RunUntil(ConnectivityManager::IsOnline);
        LogIn();
    }

    static PlayfabManager& Manager() { return *PlayfabManager::Instance(); }
    static std::string PlayerId() { return IPlayerIdentity::Default->GetPlayerId(); }

    /// As start-up does: a login, a new session and a new sync service.
    void LogIn() {
        const CompletionSource<HostedLoginResult> result;
        HostedClient::LoginWithAndroidDeviceId(
            {.Id = "tester",
             .CreateAccount = true,
             .InfoRequestParameters = {.GetPlayerProfile = true, .GetUserAccountInfo = true}},
            [result](const HostedLoginResult& answer) { result.SetResult(answer); }, {});
        login = std::make_shared<LoginAttemptResult>(Await(result.GetTask()));
        IPlayerIdentity::Default->SetPlayerId(login->Result.PlayerId);

        const auto opened =
            Await(backend->InitiateSessionWithStatusAsync({PlayerId(), ApplicationInfo::DeviceUniqueIdentifier()}));
        session = std::make_shared<SessionService>(backend, nullptr, nullptr);
        session->SetSessionInitResult({.IsSuccess = true, .SessionEpoch = opened.Response.value().SessionEpoch});
        sync = std::make_shared<StateSyncService>(backend, session);
    }

    /// Another device opens a session and sends `uploads` whole: whether the services took them. Then this one
    /// starts again.
    bool SendFromTablet(std::vector<UploadState> uploads) {
        SetPlayerStateRequest request;
        request.UserId = PlayerId();
        request.DeviceId = "tablet";
        request.SessionEpoch =
            Await(backend->InitiateSessionWithStatusAsync({PlayerId(), "tablet"})).Response->SessionEpoch;
        request.ClientStatesRevision = Player().ClientStateRevision;
        request.AdminStatesRevision = Player().AdminStateRevision;
        request.Uploads = std::move(uploads);
        const bool taken = Await(backend->SetPlayerStateAsync(request)).Response.has_value();
        LogIn();
        services.TakeRequests();
        return taken;
    }

    /// The player's main state as the services hold it, or null.
    Json StoredMain() {
        server::Database db(services.DataFolder());
        Json row;
        db.Transaction([&] { row = db.Row("SELECT document FROM states WHERE key = 'Main'"); });
        return Json::Parse(row["document"].StringOr("null"));
    }
    /// The coins that the older road's player data holds on the services, or -1.
    int StoredOlderRoadCoins() {
        server::Database db(services.DataFolder());
        Json row;
        db.Transaction([&] { row = db.Row("SELECT value FROM player_data WHERE key = 'Coins'"); });
        return row.IsObject() ? std::stoi(row["value"].StringOr("-1")) : -1;
    }

    /// Answers every request whose address ends so, and whose body holds `containing`, in the services' place.
    void Answer(std::string ending, int status, std::string content, std::string containing = {}) {
        services.Intercept = [=](const HttpRequestMessage& request) -> std::optional<HttpResponseMessage> {
            if (!request.Url.ends_with(ending) || request.Content.find(containing) == std::string::npos) return {};
            return HttpResponseMessage{.StatusCode = status, .Content = content};
        };
    }

    RunningServices services;
    std::shared_ptr<BackendService> backend = std::make_shared<BackendService>(
        NetworkConfiguration::Current(), ITime::Default, LoggerFactory::Create("Backend"));
    std::shared_ptr<LoginAttemptResult> login;
    std::shared_ptr<SessionService> session;
    std::shared_ptr<StateSyncService> sync;
};

} // namespace pitfold
