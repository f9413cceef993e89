/*
 * Pings one address in a repeating routine and turns each result into a connected flag, which
 * listeners hear of when it changes. The loop in `TestConnection` runs `WaitingConnectivityTest`,
 * which stores the result through `SetIsConnected` and then answers the callbacks that
 * `PseudoinstantConnectivityTest` has queued. `_loop` holds the repeating routine, and
 * `_pingInFlight` decides whether a new request joins the current ping or restarts the loop.
 * `CheckOnce` pings apart from all this and leaves the state alone.
 */
#include "game/backend/ConnectivityManager.h"

#include "core/Environment.h"
#include "core/text/Text.h"
#include "engine/scene/Scenes.h"
#include "platform/http/HttpTransport.h"

namespace pitfold {
namespace {

constexpr double PingTimeoutSeconds = 20;
constexpr int FirstErrorStatus = 400;

/// What went wrong, or nothing.
Task<std::optional<std::string>> Ping(std::string url) {
    try {
        const HttpResponseMessage response =
            co_await HttpTransport::Send({.Url = std::move(url), .Timeout = TimeSpan::FromSeconds(PingTimeoutSeconds)});
        // A status below 400 counts as reachable, so 302 passes and 404 does not.
        if (response.StatusCode >= FirstErrorStatus) co_return response.ToString();
        co_return std::nullopt;
    } catch (const std::exception& failure) {
        co_return failure.what();
    }
}

std::string ReachabilityName() {
    return HttpTransport::IsNetworkReachable() ? "Reachable" : "NotReachable";
}

} // namespace

REGISTER_TYPE(ConnectivityManager);

IConnectivityManager* IConnectivityManager::Instance() {
    return ConnectivityManager::Instance().Get();
}

bool IConnectivityManager::IsOnline() {
    const Ref<ConnectivityManager> manager = ConnectivityManager::Instance();
    return manager && manager->IsConnected();
}

void ConnectivityManager::Describe(Fields& fields) {
    fields("printDebugMessages", printDebugMessages);
    fields("StartOnAwake", StartOnAwake);
    fields("pingUrl", pingUrl);
    fields("pingInterval", pingInterval);
}

void ConnectivityManager::OnCreate() {
    // A second copy destroys its own node before it starts any loop, and the first stays in
    // charge.
    if (_instance) return GetNode()->Destroy();
    _instance = this;
    Scenes::KeepAcrossLoads(GetNode());
    if (StartOnAwake) StartConnectionCheck();
}

void ConnectivityManager::SetIsConnectedDebugToggle(bool value) {
    // Outside the editor this is true whatever `value` is.
    _isConnectedDebugToggle = value || !Environment::Current().IsEditor();
}

void ConnectivityManager::StartConnectionCheck() {
    if (IsTestingConnectivity) return;
    if (_loop) return PrintDebugMessage("Connection check already started!", MessageType::Warning);
    // Set first: with no network the ping is over before the routine's first wait.
    IsTestingConnectivity = true;
    _loop = StartRoutine(TestConnection());
}

void ConnectivityManager::StopConnectionCheck() {
    if (!_loop) return PrintDebugMessage("No active Connection check!", MessageType::Warning);
    // The flags are cleared here because a stopped ping never reaches the end of
    // `WaitingConnectivityTest`, which would otherwise do it.
    std::exchange(_loop, {}).Stop();
    IsTestingConnectivity = false;
    _pingInFlight = false;
}

SubscriptionId ConnectivityManager::AddConnectivityListener(Owner owner, Callback listener) {
    return OnConnectivityChange.Subscribe(owner, std::move(listener));
}

void ConnectivityManager::RemoveConnectivityListener(Owner owner) {
    OnConnectivityChange.Unsubscribe(owner);
}

bool ConnectivityManager::PseudoinstantConnectivityTest(Callback callback) {
    if (!HttpTransport::IsNetworkReachable())
        return ReportOffline("Connection Error::Plane mode", MessageType::Warning, callback);
    if (!_pingInFlight && pingUrl.empty())
        return ReportOffline("Ping URL in Connectivity Manager (Inspector) is missing", MessageType::Error, callback);

    // Read before the restart, as a ping can end inside `StartRoutine` and change the flag.
    const bool lastKnown = _isConnected;
    if (callback) _pendingCallbacks.push_back(std::move(callback));
    if (!_pingInFlight) {
        // With no ping under way the loop is waiting out its interval or not running at all. A
        // fresh one pings at once, and goes on pinging afterwards.
        _loop.Stop();
        _loop = StartRoutine(TestConnection());
    }
    return lastKnown;
}

void ConnectivityManager::CheckFirstConnexionWithCallback(std::function<void(bool)> callback) {
    StartRoutine(CheckOnce(std::move(callback)));
}

void ConnectivityManager::ToggleConnectivity(bool isConnected, const std::string&) {
    if (isConnected == _isConnected) return;
    SetIsConnected(isConnected, ReachabilityName());
    Log::Info("<color=#FF0000>ToggleConnectivity</color> {} {}", Text::ToString(!isConnected),
              Text::ToString(isConnected));
}

void ConnectivityManager::PrintDebugMessage(std::string_view msg, MessageType msgType) const {
    // In the order of `MessageType`, whose value is the index; `at` throws for one beyond the
    // list.
    constexpr std::array Severities = {LogSeverity::Info, LogSeverity::Warning, LogSeverity::Error};
    if (printDebugMessages) Log::Write(Severities.at(size_t(msgType)), fmt::format("ConnectivityManager:: {}", msg));
}

Routine ConnectivityManager::TestConnection() {
    while (true) {
        co_await WaitingConnectivityTest();
        // The interval counts from the end of a ping: at 5 seconds, a ping that takes 2 puts 7
        // between two starts.
        co_await WaitSeconds(pingInterval);
    }
}

Routine ConnectivityManager::WaitingConnectivityTest() {
    _pingInFlight = true;
    const std::optional<std::string> error = co_await Ping(pingUrl);
    const bool connected = !error && _isConnectedDebugToggle;
    const std::string message = error ? "Connection Error: " + *error : "Connection: " + Text::ToString(connected);
    // Listeners hear of a change before the queued callbacks do. With the debug toggle off, a ping
    // that succeeds still gives false, with an empty reason.
    SetIsConnected(connected, error.value_or(""));
    PrintDebugMessage(message, error ? MessageType::Warning : MessageType::Verbose);

    IsTestingConnectivity = false;
    // The list is emptied first, so a callback that asks for another test queues for the next
    // ping. `_pingInFlight` must stay true until the calls are over, or such a request would stop
    // the very routine that is running it.
    for (const Callback& callback : std::exchange(_pendingCallbacks, {}))
        Log::Guarded([&] { callback(connected, message); });
    _pingInFlight = false;
}

Routine ConnectivityManager::CheckOnce(std::function<void(bool)> callback) {
    // Only the ping counts here; the debug toggle plays no part.
    const std::optional<std::string> error = co_await Ping(pingUrl);
    PrintDebugMessage("First connection check : " + error.value_or("Success"), MessageType::Verbose);
    if (callback) callback(!error);
}

bool ConnectivityManager::ReportOffline(const std::string& message, MessageType type, const Callback& callback) {
    SetIsConnected(false, ReachabilityName());
    PrintDebugMessage(message, type);
    if (callback) callback(false, message);
    return false;
}

void ConnectivityManager::SetIsConnected(bool connected, const std::string& reason) {
    // `_firstSet` lets the first result through even when it is false, the value the flag starts
    // with. After that a repeated value raises nothing.
    if (_firstSet && connected == _isConnected) return;
    _isConnected = connected;
    _firstSet = true;
    OnConnectivityChange.Raise(connected, reason);
    PrintDebugMessage("Is Connected:: " + Text::ToString(connected), MessageType::Verbose);
}

} // namespace pitfold
