/*
 * Adds login and signature fields to a copy of a call's arguments, sends them by one of two routes
 * that a tunable picks, and reports the outcome to telemetry and to the call's callbacks. The
 * direct route is a coroutine over `BackendRequest`; the other gives `HostedClient` a pair of
 * callbacks. A `Flight` goes with the call on both routes, keeps it alive and times it. The code
 * that ends a call also asks `PlayfabManager` for the next one, and the callbacks run only while
 * the call's requester is alive.
 */
#include "game/backend/BackendFunctionInvoker.h"

#include "core/data/RequestSignature.h"
#include "game/backend/BackendDebuggerBridge.h"
#include "game/backend/BackendRequest.h"
#include "game/backend/BackendRequestFailureDetails.h"
#include "game/backend/BackendService.h"
#include "game/backend/MaskSecrets.h"
#include "game/backend/NetworkConfiguration.h"
#include "game/backend/hosted/FunctionCallData.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/ServerRequestTelemetry.h"
#include "game/config/tunables/DVR.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/AccountState.h"
#include "sdk/foundation/Stopwatch.h"
#include "sdk/http/HttpRequestExecutionException.h"
#include "sdk/logging/ILogger.h"

namespace pitfold::BackendFunctionInvoker {
namespace {

constexpr int RequestTimeoutStatus = 408;

using Cause = BackendRequestFailureCause;

/// A call on its way.
struct Flight {
    std::shared_ptr<const ServerCallData> call;
    // Starts when the `Flight` is made, which is just before sending, so the time a call spent
    // waiting its turn is not counted.
    Stopwatch stopwatch = Stopwatch::StartNew();

    int64_t Milliseconds() const { return int64_t(stopwatch.Elapsed().TotalMilliseconds()); }

    // `shownMilliseconds` is for the debug line only: the direct route passes its own stopwatch
    // time, the hosted route the execution time that the service reports. Telemetry takes the
    // stopwatch on both, so its figures stay comparable.
    void Succeed(const ExecuteFunctionResult& result, int64_t shownMilliseconds) const {
        if (PlayfabManager::Instance()->DebugMode)
            Log::Info("<color=#00FFFF>-> Result [{}] ({} ms):</color> {}", call->Name, shownMilliseconds,
                      MaskSecrets(result.FunctionResult).Dump());
        ServerRequestTelemetry::TrackAzureRequest(true, call->Name, call->Index, Milliseconds(), {});
        // Telemetry comes first and does not depend on the requester; a requester that is gone
        // merely loses its callback.
        if (call->OnSuccess && call->Requester.IsAlive()) Log::Guarded([&] { call->OnSuccess(result); });
    }

    void TrackFailure(const std::string& reason) const {
        ServerRequestTelemetry::TrackAzureRequest(false, call->Name, call->Index, Milliseconds(), reason);
    }

    void Fail(const BackendRequestFailureDetails& details) const {
        if (call->OnFailure && call->Requester.IsAlive()) Log::Guarded([&] { call->OnFailure(details); });
    }
};

// The status is tested before the cause, so an answer of 408 is a `RequestBodyTimeout` whatever
// cause the exception names. That still counts as connectivity, and is logged as a warning.
Cause CauseOf(const HttpRequestExecutionException& failure) {
    if (failure.StatusCode == RequestTimeoutStatus) return Cause::RequestBodyTimeout;
    if (failure.Cause == HttpRequestFailureCause::Timeout) return Cause::Timeout;
    return failure.Cause == HttpRequestFailureCause::ConnectionError ? Cause::ConnectionError : Cause::Other;
}

void HandlePostRequestSuccess(const Flight& flight, const HttpResponseMessage& response) {
    if (std::optional<Json> result = Json::TryParse(response.Content))
        return flight.Succeed({flight.call->FunctionName, std::move(*result)}, flight.Milliseconds());

    const std::string reason = "The answer is not JSON.";
    Log::Error("Exception while calling {}: {}", flight.call->Name, reason);
    flight.TrackFailure(reason);
    // Keeps the status with the cause `Other` and leaves `Refused` false: after a 200 whose body
    // is an HTML page, the services may well have done the work, so the caller must not treat it
    // as undone.
    flight.Fail(BackendRequestFailureDetails(response.StatusCode));
}

// Rethrows the stored exception to sort it by type. An `HttpRequestExecutionException` gives its
// cause and status; another standard exception keeps the initial `Other` with status 0.
void HandlePostRequestException(const Flight& flight, const std::exception_ptr& error) {
    BackendRequestFailureDetails details(Cause::Other, 0);
    try {
        std::rethrow_exception(error);
    } catch (const HttpRequestExecutionException& failure) {
        // This assignment replaces the whole object, `Refused` included, so `Refused` has to be
        // set after it.
        details = {CauseOf(failure), failure.StatusCode};
        details.Refused = failure.HttpResponseMessage &&
                          IsRefusal(failure.HttpResponseMessage->StatusCode, failure.HttpResponseMessage->Content);
    } catch (const std::exception&) {
        // The request was never made. Its caller must still hear of it, or a loading gate would wait for ever.
    }
    if (details.IsConnectivity())
        Log::Warning("Network unavailable while calling {}: {}", flight.call->Name, ExceptionMessage(error));
    else
        Log::Error("Exception while calling {}: {}", flight.call->Name, DescribeException(error));
    flight.TrackFailure(ExceptionMessage(error));
    flight.Fail(details);
}

// Both parameters are taken by value because the coroutine goes on after its caller has returned;
// a reference to the caller's locals would dangle once it suspends.
Task<> SendHttpPostRequestAndHandleTheResult(Flight flight, Json body) {
    const Task<HttpResponseMessage> request = BackendRequest::Send({
        .Name = flight.call->Name,
        .Url = NetworkConfiguration::Current().BackendUrl(EndpointURL),
        .Body = body,
        .HttpClientName = BackendService::HttpClientName,
        .Labels = {MakeLabel("function", flight.call->FunctionName)},
    });
    // The outcome is kept in these two variables and handled after the `try`, so an exception
    // thrown while handling a good answer is not mistaken for a failed request.
    std::optional<HttpResponseMessage> response;
    std::exception_ptr error;
    try {
        response = co_await request;
    } catch (const std::exception&) {
        error = std::current_exception();
    }

    // Once the application is quitting, the outcome is only logged: neither telemetry nor a
    // callback hears of it.
    Log::Guarded([&] {
        if (PlayfabManager::IsQuitting)
            Log::Warning("Called function while quitting {} {}", flight.call->Name, MaskSecrets(body).Dump());
        else if (response)
            HandlePostRequestSuccess(flight, *response);
        else
            HandlePostRequestException(flight, error);
    });
    // Reached after an answer, a failure and a quit alike, and after the callback, so whatever the
    // callback changed is in place before the next call starts.
    PlayfabManager::ExecuteNextServerCall();
}

void CallViaPlayFab(const Flight& flight, const Json& argsWithRouting) {
    // Filled before the lambdas below capture it by value. Their copies then share the one entry;
    // captured earlier, they would hold an empty holder and the completion would never show. The
    // direct route needs none of this, as `BackendRequest::Send` announces its own requests.
    DebugRequestHolder holder;
    BackendDebuggerBridge::RaiseRequestStarted(holder, flight.call->Name, "ExecuteFunction", argsWithRouting, "POST");

    const auto onResult = [flight, holder](const ExecuteFunctionResult& result) {
        BackendDebuggerBridge::RaiseRequestCompleted(holder, result.FunctionResult.Dump(), {}, flight.Milliseconds(),
                                                     true, {});
        if (!PlayfabManager::IsQuitting)
            Log::Guarded([&] { flight.Succeed(result, result.ExecutionTimeMilliseconds); });
        PlayfabManager::ExecuteNextServerCall();
    };
    const auto onError = [flight, holder](const HostedError& error) {
        BackendDebuggerBridge::RaiseRequestCompleted(holder, {}, error.HttpCode, flight.Milliseconds(), false,
                                                     error.ErrorMessage);
        if (PlayfabManager::IsQuitting) return;
        Log::Error("Azure function call failed: name: {} time:{} msg:{} code:{}", flight.call->Name,
                   flight.Milliseconds(), error.ErrorMessage, error.HttpCode);
        flight.TrackFailure(error.ErrorMessage);
        PlayfabManager::ExecuteNextServerCall();
        // Only the status is at hand here: a 5xx of the services is not told from one of something on the way.
        BackendRequestFailureDetails details(Cause::PlayFabError, error.ErrorMessage);
        // The constructor that takes a message leaves the status at 0, so it is filled in here.
        details.HttpStatusCode = error.HttpCode;
        // By status alone, a 404 counts as refused and a 503 does not.
        details.Refused = error.HttpCode >= 400 && error.HttpCode < 500;
        flight.Fail(details);
    };
    HostedClient::ExecuteFunction({HostedClient::Context().Entity, flight.call->AzureFunctionName, argsWithRouting},
                                  onResult, onError);
}

} // namespace

void CallBackendFunction(std::shared_ptr<const ServerCallData> call) {
    if (PlayfabManager::IsQuitting) {
        // Handed over as the game closes, it never goes: its caller hears so, and the next call is handed over.
        Log::Error("Called function while quitting {} {} {}", call->AzureFunctionName, call->FunctionName,
                   MaskSecrets(call->Args).Dump());
        if (call->OnFailure && call->Requester.IsAlive())
            Log::Guarded([&] { call->OnFailure(BackendRequestFailureDetails::Closing); });
        return PlayfabManager::ExecuteNextServerCall();
    }

    // Start-up may call before the login events have handed the ticket to the cache.
    const std::string& cachedTicket = PlayfabManager::Instance()->CacheModule->ClientSessionToken;
    // A copy, because the call is shared and const: the login fields and the signature belong to
    // this sending and not to the call.
    Json arguments = call->Args;
    arguments.Set("sessionTicket",
                  HostedClient::IsClientLoggedIn() ? HostedClient::Context().ClientSessionTicket : cachedTicket);
    // Without an identity the field is still present, only empty.
    arguments.Set("playfabId", IPlayerIdentity::Default ? IPlayerIdentity::Default->GetPlayerId() : "");
    arguments.Set("func", call->FunctionName);
    // Has to come last: the hash is computed over the arguments as they stand, with ticket, player
    // id and function name in them. A field set or changed after this line would not match the
    // signature.
    arguments.Set("tgtoken", GetHash(arguments));

    if (!DVR::UseDirectBackendCalls().Value()) return CallViaPlayFab({std::move(call)}, arguments);
    const auto account = PfdSaveGame::TryGet<AccountState>();
    // Nothing awaits the returned task; the outcome reaches the caller through the callbacks. A
    // missing account state only leaves the display name empty.
    SendHttpPostRequestAndHandleTheResult(
        {std::move(call)}, CreatePlayFabFunctionExecutionContextBody(account ? account->DisplayName() : "", arguments));
}

std::string GetHash(const Json& args) {
    return RequestSignature::Compute(args, NetworkConfiguration::Current().Md5Key);
}

// Wraps the signed arguments, unchanged, in the caller's profile and login. A "func" set by
// `CallBackendFunction` thus ends up at "FunctionArgument", "func". The tickets around it come
// from the current login context, not from the cached ticket.
Json CreatePlayFabFunctionExecutionContextBody(const std::string& displayName, const Json& arguments) {
    const HostedClient::AuthenticationContext& login = HostedClient::Context();
    return Json::Object({
        {"CallerEntityProfile", Json::Object({
                                    {"DisplayName", displayName},
                                    {"Entity", ToJson(login.Entity)},
                                    {"Lineage", Json::Object({{"MasterPlayerAccountId", login.PlayerId}})},
                                })},
        {"TitleAuthenticationContext", Json::Object({
                                           {"Id", HostedClient::TitleId},
                                           {"EntityToken", login.EntityToken},
                                           {"ClientSessionTicket", login.ClientSessionTicket},
                                       })},
        {"GeneratePlayStreamEvent", false},
        {"FunctionArgument", arguments},
    });
}

} // namespace pitfold::BackendFunctionInvoker
