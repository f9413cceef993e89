/*
 * Keeps HTTP clients by name, each with default headers and a limited life. CreateClient makes a
 * client on first use and replaces an expired one with a new one of the same options. Send fills
 * in the missing headers and passes the request to the custom handler or the network.
 */
#include "sdk/http/HttpClientFactory.h"

#include "core/time/Clock.h"
#include "sdk/logging/SdkLog.h"

namespace pitfold {

HttpClient::HttpClient(HttpClientOptions options)
    : _options(std::move(options)), _expiry(Clock::UtcNow() + _options.ExpireTime) {
    for (const auto& [name, value] : _options.Headers) {
        // Caught for each header, so one that is refused does not keep the others out.
        try {
            _defaultHeaders.Add(name, value);
        } catch (const std::invalid_argument& error) {
            // The value is left out, as it may be a key.
            SdkLog("Foundation.HttpClientFactory")->LogError("Unable to add default header " + name + ".", error);
        }
    }
}

Task<HttpResponseMessage> HttpClient::Send(HttpRequestMessage request, CancellationToken token) const {
    for (const auto& [name, value] : _defaultHeaders)
        if (!request.Headers.Find(name)) request.Headers.Add(name, value);
    request.ConnectionLifetime = _options.ExpireTime;
    if (_options.Handler) return _options.Handler(std::move(request), token);
    return HttpTransport::Send(std::move(request), token);
}

bool HttpClient::IsExpired() const {
    // A client made at 12:00 with the default 15 minutes is still good at 12:15 exactly, and
    // expired just after.
    return _expiry < Clock::UtcNow();
}

HttpClientFactory& HttpClientFactory::Instance() {
    static HttpClientFactory factory;
    return factory;
}

void HttpClientFactory::Configure(const std::string& name, HttpClientOptions options) {
    if (name.empty()) throw std::invalid_argument("name");
    // Replaces a client already kept under this name; whoever holds the old one can go on using
    // it.
    _clients[name] = std::make_shared<HttpClient>(std::move(options));
}

std::shared_ptr<HttpClient> HttpClientFactory::CreateClient(const std::string& name) {
    const auto known = _clients.find(name);
    if (known == _clients.end())
        Configure(name);
    else if (known->second->IsExpired())
        Configure(name, known->second->Options());
    return _clients.at(name);
}

} // namespace pitfold
