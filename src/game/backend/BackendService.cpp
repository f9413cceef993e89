/*
 * Offers the backend's login, account deletion, state sync and team battle endpoints as tasks.
 * Login and deletion go through `ExecuteSessionRequest`, the state calls through
 * `ExecuteStateRequest`; both post through `Post`, turn an `HttpRequestExecutionException` into a
 * log line and an answer the caller can inspect, and leave parsing to `BuildResponseObject`. The
 * team battle call does its own handling and returns the raw answer. Session and team battle
 * answers also correct the game's clock from a response header.
 */
#include "game/backend/BackendService.h"

#include "core/data/CountLimits.h"
#include "core/text/Text.h"

#include "game/backend/BackendRequest.h"
#include "game/backend/GzipRequestBodyHandler.h"
#include "game/backend/NetworkConfiguration.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/tunables/DVR.h"
#include "game/util/ITime.h"
#include "sdk/http/HttpClientFactory.h"
#include "sdk/http/HttpRequestExecutionException.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {
namespace {

constexpr int Unauthorized = 401;
/// The services hand back at most `CountLimits::MaxStatesBytes` of states, with a name and a hash for each. An answer
/// far beyond that holds no state that this game could take, and read whole it could take more memory than there is.
constexpr size_t MostStateChangesBytes = 2 * CountLimits::MaxStatesBytes;

// Copies the answer out of the exception, which does not outlive its catch block. Null means that
// no answer came with the failure.
std::shared_ptr<const HttpResponseMessage> ResponseOf(const HttpRequestExecutionException& failure) {
    return failure.HttpResponseMessage ? std::make_shared<HttpResponseMessage>(*failure.HttpResponseMessage) : nullptr;
}

/// The services refuse claims that the device's clock places outside their window. The device keeps its states, and
/// sends them again with the next exchange, which the services take once the clock is right: nothing is lost.
bool IsRefusedForTheClock(const HttpResponseMessage* response) {
    // The status alone is not enough, since a 409 may have other reasons: only one whose "Code" is
    // "ChainOutOfWindow" counts.
    if (!response || response->StatusCode != 409) return false;
    const std::optional<Json> body = Json::TryParse(response->Content);
    return body && body->IsObject() && (*body)["Code"] == "ChainOutOfWindow";
}

// Integer division gives the family: 404 becomes 4 and 503 becomes 5, while a 302 becomes 3 and
// falls to the unknown text.
const char* DescribeErrorStatus(int status) {
    const int family = status / 100;
    if (family == 4) return "API Bad Request occurred";
    return family == 5 ? "API error occurred" : "Unknown API error occurred";
}

} // namespace

BackendService::BackendService(const NetworkConfiguration& networkConfiguration, std::shared_ptr<ITime> time,
                               std::shared_ptr<ILogger> logger)
    : _networkConfiguration(networkConfiguration), _time(std::move(time)), _logger(std::move(logger)) {
    // A service constructed later takes the place of the earlier one here.
    Instance = this;
    // Registers the client that `SetPlayerStateAsync` names when compression is on, so it has to
    // be done before the first upload.
    HttpClientFactory::Instance().Configure(GzipHttpClientName, {.Handler = GzipRequestBodyHandler::SendAsync});
}

Task<BackendService::SessionAnswer> BackendService::InitiateSessionWithStatusAsync(LoginRequest request) {
    const std::string path = "/api/v1/auth/Login";
    const Outcome outcome = co_await ExecuteSessionRequest(path, ToJson(request));
    // The status is handed over beside the parsed login, so a caller can still tell a 403 from a
    // body that could not be read; both give an empty login.
    co_return SessionAnswer{BuildResponseObject<LoginResponse>(outcome.response.get(), path), outcome.status};
}

Task<std::optional<int>> BackendService::DeletePlayerAsync(DeleteAccountRequest request) {
    co_return (co_await ExecuteSessionRequest("/api/v1/auth/MarkAccountForDeletion", ToJson(request))).status;
}

Task<BackendService::Answer<GetStateChangesResponse>>
BackendService::GetStateChangesAsync(GetStateChangesRequest request) {
    // Not a coroutine itself: it passes on the inner task. That is sound because
    // `ExecuteStateRequest` takes the path and body by value and so does not depend on this
    // function's locals.
    return ExecuteStateRequest<GetStateChangesResponse>("/api/v1/state/GetStateChanges", ToJson(request),
                                                        HttpClientName, MostStateChangesBytes);
}

Task<BackendService::Answer<SetPlayerStateResponse>>
BackendService::SetPlayerStateAsync(SetPlayerStateRequest request) {
    // Read for each upload, so the tunable can switch compression on or off while the game runs.
    const char* client = DVR::StateSyncSetPlayerStateCompression().Value() ? GzipHttpClientName : "";
    return ExecuteStateRequest<SetPlayerStateResponse>("/api/v1/state/SetPlayerState", ToJson(request), client);
}

// Path and body are copied into the `BackendRequest`, so the task does not hold on to the
// references given here. `httpClientName` must not be null, as a string is built from it.
Task<HttpResponseMessage> BackendService::Post(const std::string& urlPath, const Json& body,
                                               const char* httpClientName) const {
    const std::string url = _networkConfiguration.BackendUrl(urlPath);
    _logger->LogTrace("POST " + url);
    return BackendRequest::Send({.Name = urlPath, .Url = url, .Body = body, .HttpClientName = httpClientName});
}

Task<std::shared_ptr<const HttpResponseMessage>> BackendService::GetTeamBattleDataAsync(std::string teamId,
                                                                                        std::string playerId,
                                                                                        std::string eventId,
                                                                                        CancellationToken token) {
    // The ids are encoded because they stand inside a URL: a "&" in a player id would otherwise
    // begin a new parameter.
    std::string path =
        fmt::format("/api/v1/team/{}/TeamBattleData?playerId={}", Text::UrlEncode(teamId), Text::UrlEncode(playerId));
    if (!eventId.empty()) path += "&eventId=" + Text::UrlEncode(eventId);
    const std::string url = _networkConfiguration.BackendUrl(path);
    // For the log lines only, hence without the query and with the team id as given.
    const std::string urlPath = fmt::format("/api/v1/team/{}/TeamBattleData", teamId);
    Log::Info("GET {}", url);
    // Warnings only: the feature reads the answer itself and fetches again when it must.
    try {
        // The name carries no team id, so the request monitor lists the requests of all teams
        // under one name.
        HttpResponseMessage response = co_await BackendRequest::Send(
            {.Name = "/api/v1/team/TeamBattleData", .Url = url, .Method = "GET", .HttpClientName = HttpClientName},
            token);
        // Must come before the answer is moved into the shared pointer, which would leave its
        // headers empty.
        TryProcessServerTimeResponseHeader(response);
        co_return std::make_shared<const HttpResponseMessage>(std::move(response));
    } catch (const TaskCancelled&) {
        _logger->LogWarning(urlPath + " request was cancelled");
        co_return nullptr;
    } catch (const HttpRequestExecutionException& failure) {
        // The layer below reports a cancelled request as one that ran out of time.
        if (token.IsCancelled()) {
            _logger->LogWarning(urlPath + " request was cancelled");
            co_return nullptr;
        }
        const bool isOther = failure.Cause == HttpRequestFailureCause::Other;
        _logger->LogWarning(urlPath + (isOther ? " other exception: " : " network issue: ") + failure.what());
        // Null thus stands for a cancelled request, a failure of cause `Other` or one without an
        // answer. A 404 is returned as it came, for the caller to read.
        if (isOther) co_return nullptr;
        const std::shared_ptr<const HttpResponseMessage> response = ResponseOf(failure);
        if (response)
            _logger->LogWarning(fmt::format("{} {} {} - {}", response->StatusCode, urlPath,
                                            DescribeErrorStatus(response->StatusCode), response->Content));
        co_return response;
    }
}

// Gives the parsed record and the raw answer together. The record is empty after every failure;
// the answer beside it shows whether the services replied at all, which decides if they may have
// taken the states.
template <class Record>
Task<BackendService::Answer<Record>> BackendService::ExecuteStateRequest(std::string urlPath, Json body,
                                                                         const char* httpClientName,
                                                                         size_t mostAnswerBytes) {
    std::shared_ptr<const HttpResponseMessage> response;
    try {
        response = std::make_shared<HttpResponseMessage>(co_await Post(urlPath, body, httpClientName));
    } catch (const HttpRequestExecutionException& failure) {
        // Set before the branches below, which tell a failure with an answer from one without.
        response = ResponseOf(failure);
        // The order matters, since the first match sets the severity. A 401 or a clock refusal is
        // a warning, and so is a lost connection or a time-out that brought no answer. What is
        // left, such as a 500, is an error.
        if (failure.Cause == HttpRequestFailureCause::Other)
            _logger->LogError(urlPath + " other exception: ", std::current_exception());
        else if (failure.StatusCode == Unauthorized)
            _logger->LogWarning(urlPath + " unauthorized: " + failure.what());
        else if (IsRefusedForTheClock(response.get()))
            _logger->LogWarning(urlPath + " refused for the device's clock: " + failure.what());
        else if (failure.Cause == HttpRequestFailureCause::ConnectionError && !response)
            // As offline: nothing is lost, and the next exchange sends again what this one did not.
            _logger->LogWarning(
                urlPath + " could not reach the services; the next sync sends the states again: " + failure.what());
        else if (failure.Cause == HttpRequestFailureCause::Timeout && !response)
            // Nothing is lost: the device keeps its states and its revisions, and the next exchange sends again what
            // this one did not. An upload that the services took and whose answer never came leaves the device one
            // revision behind its own upload, which the services take as the same device's next upload.
            _logger->LogWarning(urlPath + " timed out; the next sync sends the states again: " + failure.what());
        else
            _logger->LogError(urlPath + " network issue: ", std::current_exception());
    }
    // A failed answer goes through here too: it yields no record, but its status and body are
    // logged.
    co_return Answer<Record>{BuildResponseObject<Record>(response.get(), urlPath, mostAnswerBytes), response};
}

Task<BackendService::Outcome> BackendService::ExecuteSessionRequest(std::string urlPath, Json body) {
    try {
        const auto response = std::make_shared<HttpResponseMessage>(co_await Post(urlPath, body, HttpClientName));
        // Only a successful answer sets the clock, and it does so before the caller resumes, so a
        // login is followed up with the corrected time.
        TryProcessServerTimeResponseHeader(*response);
        co_return Outcome{response, response->StatusCode};
    } catch (const HttpRequestExecutionException& failure) {
        const bool isOther = failure.Cause == HttpRequestFailureCause::Other;
        _logger->LogError(urlPath + (isOther ? " other exception." : " network issue."), std::current_exception());
        // With the cause `Other` the outcome stays empty. Otherwise the failure's status is kept,
        // so `DeletePlayerAsync` returns 403 for a refused deletion.
        co_return isOther ? Outcome() : Outcome{ResponseOf(failure), failure.StatusCode};
    }
}

// Returns nothing unless the answer is a success, within the size limit and readable as a
// `Record`. Each of those failures is logged here.
template <class Record>
std::optional<Record> BackendService::BuildResponseObject(const HttpResponseMessage* response,
                                                          const std::string& urlPath, size_t mostBytes) const {
    // Silent, because the method that made the request has already logged why there is no answer.
    if (!response) return std::nullopt;
    if (!response->IsSuccessStatusCode()) {
        const std::string line = fmt::format("{} {} {} - {}", response->StatusCode, urlPath,
                                             DescribeErrorStatus(response->StatusCode), response->Content);
        // Keeps a clock refusal at the same severity that `ExecuteStateRequest` gave it.
        if (IsRefusedForTheClock(response))
            _logger->LogWarning(line);
        else
            _logger->LogError(line);
        return std::nullopt;
    }
    // Checked before parsing, which would build a whole tree from the text. The limit itself is
    // allowed: with 100, an answer of 100 bytes is parsed and one of 101 is not.
    if (response->Content.size() > mostBytes) {
        _logger->LogError(fmt::format("{} answered {} bytes, more than the {} that it may; the answer is not read.",
                                      urlPath, response->Content.size(), mostBytes));
        return std::nullopt;
    }
    try {
        return FromJson<std::optional<Record>>(Json::Parse(response->Content));
    } catch (const JsonError&) {
        _logger->LogError(urlPath + " API failed to deserialize response - " + response->Content + ".",
                          std::current_exception());
        return std::nullopt;
    }
}

// Does nothing unless the clock is a `PlayfabTime` and the header is present; with another `ITime`
// the header is ignored.
void BackendService::TryProcessServerTimeResponseHeader(const HttpResponseMessage& response) const {
    const auto clock = std::dynamic_pointer_cast<PlayfabTime>(_time);
    const std::optional<std::string> header = response.Headers.Find("X-Server-Time");
    if (!clock || !header) return;
    try {
        const std::optional<DateTime> serverTime = DateTime::TryParseUtc(*header);
        // Thrown to reach the handler below, so a malformed time is logged and the request it came
        // with still succeeds.
        if (!serverTime) throw std::invalid_argument("'" + *header + "' is not a time.");
        // The clock is set before the manager is told, so anything that reads the time in response
        // gets the new one.
        clock->UpdateBaseTime(*serverTime);
        if (IPlayfabManager::HasInstance()) IPlayfabManager::Instance()->OnServerTimeResponse();
    } catch (const std::exception&) {
        _logger->LogError("There was an error while parsing server time from response.", std::current_exception());
    }
}

} // namespace pitfold
