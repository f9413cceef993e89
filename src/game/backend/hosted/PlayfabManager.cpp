/*
 * Passes requests to the backend one at a time and turns their answers into values. `CallServer`
 * fails a request at once when the game is closing or nobody is logged in, and otherwise queues
 * it. `Enqueue` starts a call if none is under way, and from then on the end of each call has to
 * invoke `ExecuteNextServerCall`, or the queue stands still. Reads of player data go through
 * `Query`, which adds the parsing. Apart from the queue, a routine raises the timer callbacks
 * about once a second.
 */
#include "game/backend/hosted/PlayfabManager.h"

#include "engine/scene/Scenes.h"
#include "game/backend/BackendRequestFailureDetails.h"
#include "game/backend/RunningGame.h"
#include "game/backend/hosted/FunctionCallData.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabConfigsModule.h"
#include "game/backend/hosted/PlayfabDebugModule.h"
#include "game/backend/hosted/PlayfabErrorModule.h"
#include "game/backend/hosted/PlayfabInventoryModule.h"
#include "game/backend/hosted/PlayfabLeaderboardModule.h"
#include "game/backend/hosted/PlayfabLoadingModule.h"
#include "game/backend/hosted/PlayfabOfflineModule.h"
#include "game/backend/hosted/PlayfabRewardsModule.h"
#include "game/backend/hosted/PlayfabTeamEventModule.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/hosted/social/PlayfabSocialEventsModule.h"
#include "game/registry/FeatureRegistration.h"
#include "game/util/ITime.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {
namespace {

/// Calls a function whose answer `read` turns into a value. Exactly one of the two callbacks runs, unless the game
/// closes before the call goes: what waits on a read ends with the game.
template <class Value>
void Query(Owner owner, const char* function, Json args, const char* action, Value (*read)(const Json&),
           std::function<void(const Value&)> onValue, const Action& onFailure) {
    // Both lambdas capture by copy, because the answer may come long after `Query` has returned.
    const auto onSuccess = [=](const ExecuteFunctionResult& result) {
        std::optional<Value> value;
        // If `read` throws, `value` stays empty and the answer counts as a failure. `onValue` runs
        // outside this guard, so an exception of its own isn't mistaken for an unreadable answer.
        Log::Guarded([&] { value.emplace(read(result.FunctionResult)); }, action);
        if (value && onValue) onValue(*value);
        if (!value && onFailure) onFailure();
    };
    const auto onFailed = [=](const BackendRequestFailureDetails& failure) {
        if (failure.FailureCause == BackendRequestFailureCause::Closing) return;
        failure.Log("PlayfabModule", action);
        if (onFailure) onFailure();
    };
    PlayfabManager::CallServer(owner, function, std::move(args), onSuccess, onFailed);
}

Json ReadObject(const Json& answer) {
    // Throwing is how a reader makes `Query` take its failure path.
    if (!answer.IsObject()) throw JsonError(fmt::format("The answer is {}, not an object.", answer.KindName()));
    return answer;
}

int ReadVersion(const Json& answer) {
    const Json version = ReadObject(answer)["version"];
    // A null version counts as 0, while one of the wrong kind is left to `FromJson`.
    return version.IsNull() ? 0 : FromJson<int>(version);
}

} // namespace

REGISTER_TYPE(PlayfabManager);

PlayfabManager::PlayfabManager()
    : OfflineModule(std::make_unique<PlayfabOfflineModule>()),
      RewardsModule(std::make_unique<PlayfabRewardsModule>()),
      TeamEventModule(std::make_unique<PlayfabTeamEventModule>()) {}

// Defined here and not in the header, because the `unique_ptr` members need the complete module
// types to delete them.
PlayfabManager::~PlayfabManager() = default;

void PlayfabManager::Describe(Fields& fields) {
    fields("DebugMode", DebugMode);
    fields("DebugModule", DebugModule);
    fields("LoadingModule", LoadingModule);
    fields("CacheModule", CacheModule);
    fields("InventoryModule", InventoryModule);
    fields("LeaderboardModule", LeaderboardModule);
    fields("ConfigModule", ConfigModule);
    fields("ErrorModule", ErrorModule);
    fields("SocialEventsModule", SocialEventsModule);
    fields("TeamModule", TeamModule);
}

void PlayfabManager::OnCreate() {
    Scenes::Loaded.Subscribe(this, [this] { LoadingModule->OnSceneLoaded(); });
}

void PlayfabManager::OnQuit() {
    BeginClosing();
}

void PlayfabManager::BeginClosing() {
    // Set before any failure callback runs, so that a callback which calls the server again is
    // refused and not queued.
    IsQuitting = true;
    if (!_instance) return;
    // The call under way may have reached the services, and stays as it is; a cloud function behind it never will.
    std::vector<std::shared_ptr<ServerCallData>> unsent;
    // The comma expression collects the call and then yields true, which removes it. With a
    // function, a client operation and another function waiting, only the operation stays queued.
    // The call under way was popped when it started, so it isn't found here.
    std::erase_if(_instance->_serverCalls, [&unsent](const std::shared_ptr<FunctionCallData>& call) {
        if (auto function = std::dynamic_pointer_cast<ServerCallData>(call)) return unsent.push_back(function), true;
        return false;
    });
    // The callbacks run only after the queue has been sorted out, so whatever they do can't
    // disturb the walk over it.
    for (const std::shared_ptr<ServerCallData>& call : unsent)
        if (call->OnFailure && call->Requester.IsAlive())
            Log::Guarded([&] { call->OnFailure(BackendRequestFailureDetails::Closing); });
}

void PlayfabManager::Initialize() {
    if (std::exchange(_isInitialized, true)) return;
    StartRoutine(RunTimer());
    ErrorModule->Initialize();
    TeamModule->Initialize();
    // The hooks come last, when the clock runs and the error and team modules are initialized.
    for (const auto& started : FeatureHooks(&FeatureRegistration::HostedServicesStarted))
        started();
}

IPlayfabManager* IPlayfabManager::Instance() {
    return PlayfabManager::Instance().Get();
}

bool IPlayfabManager::HasInstance() {
    return bool(PlayfabManager::Instance());
}

DateTime IPlayfabManager::GetSecuredDateTime() {
    return ITime::Default->UtcNow();
}

DateTime IPlayfabManager::GetSecuredLocalDateTime() {
    return GetSecuredDateTime().ToLocalTime();
}

IPlayfabInventory* PlayfabManager::Inventory() const {
    return InventoryModule.Get();
}

IPlayfabLoading* PlayfabManager::Loading() const {
    return LoadingModule.Get();
}

Ref<IPlayfabSocialEvents> PlayfabManager::SocialEvents() const {
    return SocialEventsModule;
}

Ref<IPlayfabTeam> PlayfabManager::Team() const {
    return TeamModule;
}

SubscriptionId PlayfabManager::RegisterTimerCallback(Owner owner, std::function<void(DateTime)> callback) {
    if (!callback) return SubscriptionId::None;
    // The first call comes at once, so a countdown needn't wait for the next tick. It runs before
    // the subscription exists, so the callback can't know its id yet.
    Log::Guarded([&] { callback(GetSecuredDateTime()); });
    return _timerCallbacks.Subscribe(owner, std::move(callback));
}

void PlayfabManager::UnregisterTimerCallback(SubscriptionId id) {
    _timerCallbacks.Unsubscribe(id);
}

void PlayfabManager::UnregisterTimerCallback(Owner owner) {
    _timerCallbacks.Unsubscribe(owner);
}

// The wait begins after the callbacks have run, so ticks drift a little. Remaining time has to be
// worked out from the `DateTime` passed in, not by counting calls.
Routine PlayfabManager::RunTimer() {
    while (true) {
        const DateTime now = GetSecuredDateTime();
        _timerCallbacks.Raise(now);
        RunningGame::OnSecond(now);
        co_await WaitSeconds(1);
    }
}

bool IPlayfabManager::IsLoggedInPlayfab() {
    return HostedClient::IsClientLoggedIn();
}

void IPlayfabManager::CallServer(std::string functionName, Json args, FunctionSuccessCallback onSuccess,
                                FunctionFailureCallback onFailure) {
    CallServer(Forever, std::move(functionName), std::move(args), std::move(onSuccess), std::move(onFailure));
}

void IPlayfabManager::CallServer(Owner owner, std::string functionName, Json args, FunctionSuccessCallback onSuccess,
                                FunctionFailureCallback onFailure) {
    // Closing is tested before the login, so a caller learns that the game is ending even when
    // nobody is logged in. Both refusals call `onFailure` before this method returns.
    if (PlayfabManager::IsQuitting) {
        if (onFailure) onFailure(BackendRequestFailureDetails::Closing);
    } else if (IsLoggedInPlayfab()) {
        const auto call = std::make_shared<ServerCallData>(std::move(functionName), std::move(args),
                                                           std::move(onSuccess), std::move(onFailure));
        // Has to be set before `Enqueue`, which may execute the call immediately.
        call->Requester = owner;
        PlayfabManager::_instance->Enqueue(call);
    } else if (onFailure)
        onFailure(BackendRequestFailureDetails::NotLoggedIn);
}

void PlayfabManager::Enqueue(std::shared_ptr<FunctionCallData> call) {
    call->Index = _serverCallIndex++;
    _serverCalls.push_back(std::move(call));
    // A non-null `_currentCall` means that a call is under way, and its end will start this one.
    // If A and then B are queued on an idle queue, A starts here and B waits.
    if (!_currentCall) ExecuteNextServerCall();
}

void PlayfabManager::ExecuteNextServerCall() {
    if (!_instance) return;
    // Clearing `_currentCall` marks the queue as idle, which lets the next `Enqueue` start its
    // call directly.
    if (_instance->_serverCalls.empty()) return _instance->_currentCall.reset();

    // The local pointer keeps the call alive through `Execute`, even if it ends within it and a
    // nested `ExecuteNextServerCall` replaces `_currentCall`. For the same reason the call leaves
    // the queue first; otherwise the nested step would start it again.
    const std::shared_ptr<FunctionCallData> next = std::move(_instance->_serverCalls.front());
    _instance->_serverCalls.pop_front();
    _instance->_currentCall = next;
    next->Execute();
}

void PlayfabManager::GetServerStateVersion(Owner owner, std::function<void(int)> resultCallback, Action onCancel) {
    // `onCancel` runs for a failed call and for an unreadable answer alike, but not when the game
    // is closing.
    Query<int>(owner, "GetPlayerStateVersion", Json::Object(), "GetServerStateVersion", ReadVersion,
               std::move(resultCallback), onCancel);
}

// Takes no owner, so the call is made for `Forever` and its callbacks don't depend on the life of
// whoever asked.
void PlayfabManager::UpdateUserData(const PlayerDataMap& data, Action onSuccess, FunctionFailureCallback onFailure) {
    const auto ignoreResult = [onSuccess = std::move(onSuccess)](const ExecuteFunctionResult&) {
        if (onSuccess) onSuccess();
    };
    CallServer("UpdatePlayerData", Json::Object({{"data", ToJson(data)}}), ignoreResult, std::move(onFailure));
}

void PlayfabManager::GetUserJsonData(Owner owner, std::function<void(const Json&)> resultCallback, Action errorCallback,
                                     std::optional<std::vector<std::string>> keys) {
    // The gifts listed are those that this device's claim is handed, not one held for another of the player's devices.
    Json args = Json::Object(
        {{"GameVersion", ApplicationInfo::ApplicationVersion()}, {"device", ApplicationInfo::DeviceUniqueIdentifier()}});
    // Without `keys` the argument is left out altogether, whereas an empty list is still sent as
    // an empty list.
    if (keys) args.Set("keys", ToJson(*keys));
    Query<Json>(owner, "GetPlayerJsonData", std::move(args), "GetUserJsonData", ReadObject, std::move(resultCallback),
                errorCallback);
}

// The result is empty if the read failed. If the game closes before the call goes, neither
// callback runs and the task stays pending, so nothing that must happen at closing may wait on it.
Task<std::optional<Json>> PlayfabManager::GetUserDataAsync(std::vector<std::string> keys) {
    const CompletionSource<std::optional<Json>> data;
    GetUserJsonData(
        Forever, [data](const Json& answer) { data.SetResult(std::in_place, answer); },
        [data] { data.SetResult(std::nullopt); }, std::move(keys));
    return data.GetTask();
}

} // namespace pitfold
