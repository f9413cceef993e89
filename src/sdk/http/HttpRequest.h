#pragma once

#include "core/async/Cancellation.h"
#include "platform/http/Uri.h"
#include "sdk/http/HttpMetrics.h"
#include "sdk/http/HttpRequestExecutionException.h"

namespace pitfold {

/// A 2xx answer, with its JSON body read as a `T`.
template <class T = void>
struct HttpResponse {
    int StatusCode = 0;
    T Response{};
    std::string ContentString;
};

template <>
struct HttpResponse<void> {
    int StatusCode = 0;
};

/// All that a builder gathers.
struct HttpRequestSettings {
    std::string Method;
    pitfold::Uri Uri;
    HttpHeaders Headers;
    std::optional<std::string> JsonContent;
    int Retries = 0;
    std::string HttpClientName;
    TimeSpan Timeout = TimeSpan(100 * TimeSpan::TicksPerSecond);
    std::optional<TimeSpan> DnsTimeout;
    HttpRequestMetricsOptions MetricsOptions;
    HttpMetrics Metrics;
};

namespace detail {

using JsonBodyReader = std::function<void(const Json&)>;
/// Runs the attempts. With a reader, the body must be JSON, which the reader gets.
Task<HttpResponseMessage> ExecuteHttpRequest(std::shared_ptr<const HttpRequestSettings> settings,
                                             CancellationToken token, JsonBodyReader readBody = {});

template <class T>
Task<HttpResponse<T>> ExecuteForResponse(std::shared_ptr<const HttpRequestSettings> settings, CancellationToken token,
                                         std::type_identity<HttpResponse<T>>) {
    if constexpr (std::is_void_v<T>) {
        const HttpResponseMessage message = co_await ExecuteHttpRequest(settings, token);
        co_return HttpResponse<>{message.StatusCode};
    } else {
        auto body = std::make_shared<T>();
        HttpResponseMessage message =
            co_await ExecuteHttpRequest(settings, token, [body](const Json& json) { ReadJson(json, *body); });
        co_return HttpResponse<T>{message.StatusCode, std::move(*body), std::move(message.Content)};
    }
}

} // namespace detail

/// A built request. It may be executed again, and may be dropped while it runs. Main thread only.
template <class Response>
class HttpRequest {
public:
    explicit HttpRequest(std::shared_ptr<const HttpRequestSettings> settings) : _settings(std::move(settings)) {}

    /// Gives a 2xx answer, or fails with `HttpRequestExecutionException`; a cancellation counts as a time-out.
    Task<Response> ExecuteAsync(CancellationToken token = {}) const {
        if constexpr (std::same_as<Response, HttpResponseMessage>)
            return detail::ExecuteHttpRequest(_settings, token);
        else
            return detail::ExecuteForResponse(_settings, token, std::type_identity<Response>());
    }

private:
    std::shared_ptr<const HttpRequestSettings> _settings;
};

} // namespace pitfold
