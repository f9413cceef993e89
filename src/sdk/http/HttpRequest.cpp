/*
 * Carries out a built request: an optional host lookup, then attempts until an answer is accepted
 * or the retries run out, then checks of the status and the JSON body. Run drives these steps in
 * order and turns their failures into HttpRequestExecutionException. Each attempt takes a client
 * from the factory, races the exchange against a timer and records the time it took. The steps
 * share `_attemptsMade`, which sets the pause, marks the last attempt and is reported in failures.
 */
#include "sdk/http/HttpRequest.h"

#include "core/async/Wait.h"
#include "core/text/Text.h"
#include "sdk/foundation/Stopwatch.h"
#include "sdk/http/HttpClientFactory.h"
#include "sdk/logging/SdkLog.h"

namespace pitfold::detail {
namespace {

using Cause = HttpRequestFailureCause;

constexpr double FirstPauseSeconds = 2;
constexpr double PauseGrowthSeconds = 1.25;
constexpr int RequestTimeoutStatus = 408;
constexpr int FirstServerErrorStatus = 500;

void Trace(std::string_view message) {
    SdkLog("Foundation.HttpRequest")->LogTrace(message);
}

/// Ends quietly, so that a task which lost a race is not reported as an unseen failure.
Task<std::exception_ptr> ErrorOf(Task<> task) {
    try {
        co_await task;
        co_return nullptr;
    } catch (...) {
        co_return std::current_exception();
    }
}

/// Whether `task` ended before the time was up. Throws when the caller cancels first.
Task<bool> EndsWithin(Task<> task, TimeSpan limit, CancellationToken token) {
    // Linked to the caller's token, so that a cancellation also ends the wait, yet separate, so
    // that the timer can be stopped without cancelling anything of the caller's.
    const CancellationSource stopTimer = CancellationSource::Linked({token});
    co_await WhenAny({ErrorOf(task), WaitRealSeconds(limit.TotalSeconds(), stopTimer.Token())});
    stopTimer.Cancel();
    // A task that has ended wins over a cancellation that came at the same time. On false the task
    // is still running, and stopping it is left to the caller.
    if (!task.IsDone()) token.ThrowIfCancelled();
    co_return task.IsDone();
}

/// One run of a request, from the name lookup to the checked response.
class Execution {
public:
    // `_address` reads the member `_settings`, as the parameter has been moved from by then;
    // `_settings` must therefore stay declared before it.
    Execution(std::shared_ptr<const HttpRequestSettings> settings, CancellationToken token)
        : _settings(std::move(settings)), _token(token), _address(_settings->Uri.Host + _settings->Uri.Path) {}

    Task<HttpResponseMessage> Run(JsonBodyReader readBody) {
        try {
            if (_settings->DnsTimeout) co_await ResolveHost();
            HttpResponseMessage response = co_await RunAttempts();
            const std::optional<int64_t> declaredSize =
                Text::ParseInt64(response.Headers.Find("Content-Length").value_or(""));
            // Recorded before the status check, so that a 404 is measured too. Without a usable
            // Content-Length, the body's size counts if there is a reader, and 0 if not.
            _settings->Metrics.RecordResponseSize(declaredSize.value_or(readBody ? response.Content.size() : 0),
                                                  response.StatusCode);
            RequireSuccess(response);
            if (readBody) ReadJsonBody(response, readBody);
            co_return response;
        } catch (...) {
            ThrowAsRequestFailure();
        }
    }

private:
    Task<> ResolveHost() {
        const std::string& host = _settings->Uri.Host;
        Trace(fmt::format("DNS resolution for {} started. Timeout: {}", host, _settings->DnsTimeout->ToString()));
        const Task<> lookup = HttpTransport::ResolveHost(host);
        if (!co_await EndsWithin(lookup, *_settings->DnsTimeout, _token))
            throw Failure("DNS resolution timed out.", Cause::Timeout);
        // EndsWithin tells only that the lookup ended, not how.
        if (lookup.IsFailed())
            throw HttpRequestExecutionException("Failed to resolve DNS.", Cause::ConnectionError, 0, {},
                                                lookup.Error());
        Trace("DNS resolution for " + host + " finished.");
    }

    Task<HttpResponseMessage> RunAttempts() {
        // A negative number counts as none. With 2 retries, attempts 1 and 2 are not the last, and
        // attempt 3 is, as 3 > 2.
        const int retries = std::max(_settings->Retries, 0);
        while (true) {
            // A cancellation during an attempt is caught below like any other failure; this check
            // keeps it from leading to another attempt.
            _token.ThrowIfCancelled();
            // The wait grows with each attempt: 2 + 1.25 = 3.25 s before the second, 2 + 2.5 = 4.5
            // s before the third.
            if (_attemptsMade > 0)
                co_await WaitRealSeconds(FirstPauseSeconds + PauseGrowthSeconds * _attemptsMade, _token);
            const bool isLast = ++_attemptsMade > retries;
            // Widened first, since adding 1 to the largest int would overflow.
            Trace(fmt::format("HTTP request to {}. Attempt {} of {}", _address, _attemptsMade, int64_t(retries) + 1));
            try {
                HttpResponseMessage response = co_await Attempt();
                Trace(fmt::format("HTTP response from {}: {}", _address, HttpStatusName(response.StatusCode)));
                // A 404 is returned at once, as asking again is kept for 5xx. A 503 on the last
                // attempt is returned as well, and RequireSuccess then refuses it.
                if (isLast || response.StatusCode < FirstServerErrorStatus) co_return response;
            } catch (...) {
                Trace(fmt::format("HTTP request to {} failed. {}", _address,
                                  ExceptionTypeName(std::current_exception())));
                if (isLast) throw;
            }
        }
    }

    Task<HttpResponseMessage> Attempt() {
        const std::shared_ptr<IStopwatch> stopwatch = ForegroundOnlyStopwatchSource::StartNew();
        const auto recordTime = [&](std::shared_ptr<IMetricLabel> outcome) {
            _settings->Metrics.RecordResponseTime(stopwatch->Elapsed().TotalSeconds(), std::move(outcome));
        };
        // Declared outside the try block, so that the handler can still reach it.
        const CancellationSource abort;
        try {
            const std::string& name = _settings->HttpClientName;
            // Asked for at every attempt, so a client that expired during the pauses is renewed.
            const auto client = HttpClientFactory::Instance().CreateClient(name.empty() ? _settings->Uri.Host : name);
            const Task<HttpResponseMessage> exchange = client->Send(MakeMessage(), abort.Token());
            if (!co_await EndsWithin(exchange, _settings->Timeout, _token))
                throw HttpTransportError("Timed out.", true);
            HttpResponseMessage response = exchange.Result();
            recordTime(MakeLabel("status_code", response.StatusCode));
            co_return response;
        } catch (...) {
            // After a time-out or the caller's cancellation the exchange is still under way; this
            // asks it to stop.
            abort.Cancel();
            recordTime(MakeLabel("exception", ExceptionTypeName(std::current_exception())));
            throw;
        }
    }

    HttpRequestMessage MakeMessage() const {
        HttpRequestMessage message{.Method = _settings->Method,
                                   .Url = _settings->Uri.ToString(),
                                   .Headers = _settings->Headers,
                                   .Timeout = _settings->Timeout};
        if (_settings->JsonContent) {
            message.Content = *_settings->JsonContent;
            if (!message.Headers.Find("Content-Type")) message.Headers.Add("Content-Type", "application/json");
            // Runs once for each attempt, so a body sent three times is recorded three times.
            _settings->Metrics.RecordRequestSize(message.Content.size());
        }
        return message;
    }

    void RequireSuccess(const HttpResponseMessage& response) const {
        if (response.IsSuccessStatusCode()) return;
        const int status = response.StatusCode;
        // A 408 counts as a time-out, which makes IsNetworkFailure true, but it still carries the
        // response and is not retried.
        throw HttpRequestExecutionException(
            fmt::format("Response finished with status code other than 2xx. Status code: {} ({})", status,
                        HttpStatusName(status)),
            status == RequestTimeoutStatus ? Cause::Timeout : Cause::NonSuccessStatusCode, _attemptsMade, response);
    }

    void ReadJsonBody(const HttpResponseMessage& response, const JsonBodyReader& readBody) const {
        const std::string contentType = Text::Join(";", response.Headers.FindAll("Content-Type"));
        if (!Text::ContainsIgnoreCase(contentType, "json"))
            throw Failure("Could not find a suitable deserializer for content type '" + contentType + "'",
                          Cause::UnsupportedResponsePayload);
        // A blank body is accepted without calling the reader, so the caller's `T` keeps its
        // default value.
        if (!Text::IsBlank(response.Content)) readBody(Json::Parse(response.Content));
    }

    HttpRequestExecutionException Failure(const std::string& detail, Cause cause) const {
        // Within a handler, the exception being handled becomes the inner one; elsewhere there is
        // none and the inner one is null.
        return {detail, cause, _attemptsMade, {}, std::current_exception()};
    }

    // Call this only from a handler: a bare `throw` with no exception in flight ends the program.
    [[noreturn]] void ThrowAsRequestFailure() const {
        constexpr const char* timedOut = "Client side timeout.";
        try {
            throw;
        } catch (const HttpRequestExecutionException&) {
            // Must come before the std::exception handler, which would otherwise wrap it again
            // with the cause Other and lose its response.
            throw;
        } catch (const HttpTransportError& error) {
            throw error.TimedOut ? Failure(timedOut, Cause::Timeout) : Failure(error.what(), Cause::ConnectionError);
        } catch (const TaskCancelled&) {
            throw Failure(timedOut, Cause::Timeout);
        } catch (const JsonError& error) {
            throw Failure(fmt::format("Payload deserialization error: {}.", error.what()),
                          Cause::UnsupportedResponsePayload);
        } catch (const std::exception& error) {
            throw Failure(fmt::format("Unexpected error: {} {}", TypeName(typeid(error)), error.what()), Cause::Other);
        }
    }

    std::shared_ptr<const HttpRequestSettings> _settings;
    CancellationToken _token;
    /// For the log: without the query, which may hold a token.
    std::string _address;
    int _attemptsMade = 0;
};

} // namespace

Task<HttpResponseMessage> ExecuteHttpRequest(std::shared_ptr<const HttpRequestSettings> settings,
                                             CancellationToken token, JsonBodyReader readBody) {
    // Lives in the coroutine's frame and shares the settings, so the request object may go while
    // this runs.
    Execution execution(std::move(settings), token);
    co_return co_await execution.Run(std::move(readBody));
}

} // namespace pitfold::detail
