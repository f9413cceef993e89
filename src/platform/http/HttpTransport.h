#pragma once

#include "core/async/Cancellation.h"
#include "platform/http/HttpMessage.h"

namespace pitfold {

/// How the game addresses its services, wherever they really run. It never changes, since caches are keyed by address.
inline constexpr const char* ServicesOrigin = "http://services.pitfold.local";

using HttpHandler = std::function<Task<HttpResponseMessage>(HttpRequestMessage, CancellationToken)>;

/// One HTTP exchange, with no retries. Most callers want `HttpRequestBuilder`. Main thread only.
namespace HttpTransport {

/// Gives the response whatever its status; fails with `HttpTransportError` when none comes.
Task<HttpResponseMessage> Send(HttpRequestMessage request, CancellationToken token = {});
/// Fails with `HttpTransportError` when the name has no address.
Task<> ResolveHost(std::string host);

/// For the host: sends what is addressed to `ServicesOrigin` to, say, "http://127.0.0.1:40123". Until then it fails.
void RouteServicesTo(std::string origin);
/// While offline every request fails at once, and no network counts as reachable.
void SetOffline(bool offline);
bool IsOffline();
/// Loopback counts, as long as the services run on it.
bool IsNetworkReachable();

/// For tests: answers every request in place of the network. An empty handler restores the network.
void SetHandler(HttpHandler handler);
/// For the driver: told of each request as it is sent, offline or not, and of the answer when one comes, before the
/// caller has it. Empty members stop that.
struct Observer {
    std::function<void(const HttpRequestMessage&)> Sent;
    std::function<void(const HttpRequestMessage&, const HttpResponseMessage&)> Answered;
};
void SetObserver(Observer observer);
/// Fails the open requests and ends the network thread, which the next request starts again.
void Shutdown();

} // namespace HttpTransport
} // namespace pitfold
