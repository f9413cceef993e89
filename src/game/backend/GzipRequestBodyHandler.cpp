/*
 * Replaces a request's body with its gzip form and names the encoding in a header before sending;
 * an empty body goes out unchanged and without the header.
 */
#include "game/backend/GzipRequestBodyHandler.h"

#include "core/io/Gzip.h"

namespace pitfold {

Task<HttpResponseMessage> GzipRequestBodyHandler::SendAsync(HttpRequestMessage request,
                                                            CancellationToken cancellationToken) {
    if (!request.Content.empty()) {
        request.Content = Gzip::Compress(request.Content);
        request.Headers.Add("Content-Encoding", "gzip");
    }
    return HttpTransport::Send(std::move(request), std::move(cancellationToken));
}

} // namespace pitfold
