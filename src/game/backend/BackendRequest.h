#pragma once

#include "core/async/Cancellation.h"
#include "core/async/Task.h"
#include "platform/http/HttpMessage.h"
#include "sdk/metrics/MetricLabel.h"

namespace pitfold {

/// A request to the game's own backend, with the headers, time-outs and metrics that all of them share.
struct BackendRequest {
    /// For the request monitor.
    std::string Name;
    std::string Url;
    /// A GET sends none.
    Json Body;
    std::string Method = "POST";
    /// Empty for the host's default client.
    std::string HttpClientName;
    MetricLabels Labels;

    /// Gives a 2xx answer, or fails with `HttpRequestExecutionException`.
    static Task<HttpResponseMessage> Send(BackendRequest request, CancellationToken token = {});
};

} // namespace pitfold
