/*
 * Builds a request to the backend from a `BackendRequest` and the current tunables, identity and
 * login, runs it, and tells the debugger bridge of its start and end. `Build` reads those settings
 * anew for each request, so a changed tunable or a new login takes effect with the next one. A
 * failure is reported to the bridge and then passed on to the caller unchanged.
 */
#include "game/backend/BackendRequest.h"

#include "game/backend/BackendDebuggerBridge.h"
#include "game/backend/BackendTelemetry.h"
#include "game/config/tunables/DVR.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "platform/hosted/HostedClient.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/Stopwatch.h"
#include "sdk/http/HttpRequestBuilder.h"

namespace pitfold {
namespace {

/// What the remote values hold by default. One of no time at all would fail every request at once, and a player could
/// then not even log in.
constexpr int DefaultTimeoutSeconds = 20;
constexpr int DefaultDnsTimeoutSeconds = 5;

/// More would keep a failing request, and whatever waits for it, going all but for ever: each retry waits longer.
constexpr int MaxRetries = 5;

// Replaces zero and negative values: a remote 0 with a fallback of 20 gives 20 seconds, while a
// remote 3 stays 3.
TimeSpan PositiveSecondsOr(int seconds, int fallback) {
    return TimeSpan::FromSeconds(seconds > 0 ? seconds : fallback);
}

HttpRequest<HttpResponseMessage> Build(const BackendRequest& request) {
    MetricLabels labels = request.Labels;
    labels.push_back(BackendTelemetry::CountryLabel());

    // Any method other than "GET" is sent as a POST, with the body as its payload.
    const bool isGet = request.Method == "GET";
    auto builder = isGet ? HttpRequestBuilder::GetRaw(request.Url) : HttpRequestBuilder::PostRaw(request.Url);
    if (!isGet) builder.SetJsonPayload(request.Body.Dump());
    builder.UseHttpClient(request.HttpClientName)
        .AddHeader("client-version", ApplicationInfo::ApplicationVersion())
        .SetSingleRequestTimeout(PositiveSecondsOr(DVR::BackendRequestsTimeout(), DefaultTimeoutSeconds))
        .SetDnsResolutionTimeout(PositiveSecondsOr(DVR::BackendRequestsDnsTimeout(), DefaultDnsTimeoutSeconds))
        .SetRetries(std::min(DVR::BackendRequestRetriesAmount().Value(), MaxRetries))
        .SetMetricsOptions({.CustomLabels = std::move(labels)});

    // With no identity, or one whose id is still empty, the header is left out rather than sent
    // blank.
    const std::string playerId = IPlayerIdentity::Default ? IPlayerIdentity::Default->GetPlayerId() : "";
    if (!playerId.empty()) builder.AddHeader("player-id", playerId);
    // The id alone proves nothing: every leaderboard shows it.
    if (HostedClient::IsClientLoggedIn())
        builder.AddHeader("Authorization", "Bearer " + HostedClient::Context().ClientSessionTicket);
    return builder.Build();
}

} // namespace

Task<HttpResponseMessage> BackendRequest::Send(BackendRequest request, CancellationToken token) {
    const HttpRequest<HttpResponseMessage> built = Build(request);
    // Started once the request is built, so the reported duration covers its execution, retries
    // included.
    const Stopwatch stopwatch = Stopwatch::StartNew();
    DebugRequestHolder holder;
    // An empty error text is what marks success here. Without an answer, body and status are both
    // absent, so a tool can tell that from an answer with an empty body.
    const auto report = [&](const HttpResponseMessage* response, const std::string& error) {
        BackendDebuggerBridge::RaiseRequestCompleted(holder, response ? std::optional(response->Content) : std::nullopt,
                                                     response ? std::optional(response->StatusCode) : std::nullopt,
                                                     int64_t(stopwatch.Elapsed().TotalMilliseconds()), error.empty(),
                                                     error);
    };

    BackendDebuggerBridge::RaiseRequestStarted(holder, request.Name, request.Url, request.Body, request.Method);
    try {
        HttpResponseMessage response = co_await built.ExecuteAsync(token);
        report(&response, {});
        co_return response;
    } catch (const HttpRequestExecutionException& failure) {
        // The exception may carry the answer: a 503 then shows with its status and body, a lost
        // connection with the error text alone.
        report(failure.HttpResponseMessage ? &*failure.HttpResponseMessage : nullptr, failure.what());
        throw;
    }
}

} // namespace pitfold
