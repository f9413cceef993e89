#pragma once

#include "platform/http/HttpTransport.h"

namespace pitfold {

/// An HTTP client's handler that compresses request bodies on their way to the network.
struct GzipRequestBodyHandler {
    static Task<HttpResponseMessage> SendAsync(HttpRequestMessage request, CancellationToken cancellationToken);
};

} // namespace pitfold
