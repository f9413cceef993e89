#pragma once

#include <deque>

#include "core/time/DateTime.h"
#include "engine/scene/Component.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/sync/StatesSyncResult.h"

namespace pitfold {

class FunctionCallData;
template <class Request, class Result>
class PlayfabCallData;
class PlayfabCacheModule;
class PlayfabConfigsModule;
class PlayfabDebugModule;
class PlayfabErrorModule;
class PlayfabInventoryModule;
class PlayfabLeaderboardModule;
class PlayfabLoadingModule;
class PlayfabOfflineModule;
class PlayfabRewardsModule;
class PlayfabSocialEventsModule;
class PlayfabTeamModule;
class PlayfabTeamEventModule;
struct HostedError;
struct HostedLoginResult;
struct LoginAttemptResult;

/// Owns all dealings with the backends but state sync: the modules, the queue that runs one cloud function at a time,
/// what follows a login, and a once-a-second clock for countdowns. It lasts as long as the process.
class PlayfabManager : public Component, public IPlayfabManager {
public:
    static inline const std::string TemplateKey = "prefabs/PlayfabManager";
    static inline bool IsQuitting = false;

    PlayfabManager();
    ~PlayfabManager() override;

    static Ref<PlayfabManager> Instance() { return _instance; }
    /// As the game begins to close: no call goes from now on, and each one still waiting in the queue fails at once
    /// as never sent, so that what its caller marked as going up is put back before the close's save.
    static void BeginClosing();
    static void InitializeInstance(Ref<PlayfabManager> manager) { _instance = manager; }
    /// Starts the clock; only the first call counts.
    void Initialize();

    SubscriptionId RegisterTimerCallback(Owner owner, std::function<void(DateTime)> callback) override;
    void UnregisterTimerCallback(SubscriptionId id) override;
    void UnregisterTimerCallback(Owner owner) override;
    PlayfabTeamEventModule* TeamEvents() const override { return TeamEventModule.get(); }
    PlayfabRewardsModule* Rewards() const override { return RewardsModule.get(); }
    IPlayfabInventory* Inventory() const override;
    IPlayfabLoading* Loading() const override;
    Ref<IPlayfabSocialEvents> SocialEvents() const override;
    Ref<IPlayfabTeam> Team() const override;

    /// Queues one of `HostedClient`'s own operations, behind the same calls.
    template <class Request, class Result>
    void CallPlayfabAPI(std::string name, typename PlayfabCallData<Request, Result>::Operation operation,
                        Request request, std::function<void(const Result&)> onSuccess,
                        std::function<void(const HostedError&)> onError) {
        Enqueue(std::make_shared<PlayfabCallData<Request, Result>>(name, operation, request, onSuccess, onError));
    }
    /// For whoever ends a call.
    static void ExecuteNextServerCall();

    /// These call back only while `owner` lives.
    void GetServerStateVersion(Owner owner, std::function<void(int)> resultCallback, Action onCancel);
    void UpdateUserData(const PlayerDataMap& data, Action onSuccess, FunctionFailureCallback onFailure);
    void GetUserJsonData(Owner owner, std::function<void(const Json&)> resultCallback, Action errorCallback,
                         std::optional<std::vector<std::string>> keys = {});
    Task<std::optional<Json>> GetUserDataAsync(std::vector<std::string> keys) override;

    /// Loads the player's data if both succeeded, and otherwise starts offline. Either way the loading ends.
    void TriggerLoginEvents(std::shared_ptr<LoginAttemptResult> loginAttempt,
                            std::optional<StatesSyncResult> syncResult);
    /// Runs at the end of every online preload.
    void SetLoginCallback(Action callback) { _loginCallback = std::move(callback); }
    void SoftPreloads();
    void OnServerTimeResponse() override;

    void Describe(Fields& fields) override;

    /// Logs every call and its result.
    bool DebugMode = true;
    bool IsLoggedInAndLoaded = false;

    Ref<PlayfabDebugModule> DebugModule;
    Ref<PlayfabLoadingModule> LoadingModule;
    Ref<PlayfabCacheModule> CacheModule;
    Ref<PlayfabInventoryModule> InventoryModule;
    Ref<PlayfabLeaderboardModule> LeaderboardModule;
    Ref<PlayfabConfigsModule> ConfigModule;
    std::unique_ptr<PlayfabOfflineModule> OfflineModule;
    Ref<PlayfabErrorModule> ErrorModule;
    Ref<PlayfabSocialEventsModule> SocialEventsModule;
    Ref<PlayfabTeamModule> TeamModule;
    std::unique_ptr<PlayfabRewardsModule> RewardsModule;
    std::unique_ptr<PlayfabTeamEventModule> TeamEventModule;

private:
    friend class IPlayfabManager;

    void OnCreate() override;
    void OnQuit() override;
    Routine RunTimer();
    void Enqueue(std::shared_ptr<FunctionCallData> call);

    void OnLoginSuccess(std::shared_ptr<HostedLoginResult> login);
    void LoadNewPlayer(std::shared_ptr<HostedLoginResult> login);
    void LoadExistingPlayer(std::shared_ptr<HostedLoginResult> login);
    void FetchPlayerData(std::shared_ptr<HostedLoginResult> login);
    /// `playerData` is null for a new player.
    void Preloads(const HostedLoginResult& login, const Json& playerData);
    PlayerDataMap RestoreIfServerIsNewer(const PlayerDataMap& playerData);
    void StartOfflineAfterFailedLogin();
    void RecordLaunchTimeAndIncreaseDaysPlayedCounter();

    static inline Ref<PlayfabManager> _instance;
    Action _loginCallback;
    Event<DateTime> _timerCallbacks;
    std::deque<std::shared_ptr<FunctionCallData>> _serverCalls;
    std::shared_ptr<FunctionCallData> _currentCall;
    int _serverCallIndex = 0;
    bool _isInitialized = false;
    bool _isApplicationStartServerTimeSet = false;
};

} // namespace pitfold
