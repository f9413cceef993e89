#pragma once

#include <map>

#include "core/time/DateTime.h"
#include "platform/http/HttpTransport.h"

namespace pitfold {

struct HttpClientOptions {
    /// Empty for the network.
    HttpHandler Handler;
    /// How long the client, and any connection of its, is used.
    TimeSpan ExpireTime = TimeSpan(15 * TimeSpan::TicksPerMinute);
    /// Sent with every request that does not set them itself.
    OrderedMap<std::string, std::string> Headers;
};

class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options);

    Task<HttpResponseMessage> Send(HttpRequestMessage request, CancellationToken token) const;
    const HttpClientOptions& Options() const { return _options; }
    bool IsExpired() const;

private:
    HttpClientOptions _options;
    HttpHeaders _defaultHeaders;
    DateTime _expiry;
};

/// Keeps one client for each name, and renews it when it expires. An empty name throws. Main thread only.
class HttpClientFactory {
public:
    static HttpClientFactory& Instance();

    void Configure(const std::string& name, HttpClientOptions options = {});
    std::shared_ptr<HttpClient> CreateClient(const std::string& name);

private:
    std::map<std::string, std::shared_ptr<HttpClient>> _clients;
};

} // namespace pitfold
