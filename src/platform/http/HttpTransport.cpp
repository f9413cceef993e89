/*
 * Sends one request and waits for its outcome without blocking the main thread. `Send` tells the
 * observer, checks the offline switch and passes the request to the test handler or, without one,
 * to the network thread. On that path the address is first routed, then a shared exchange carries
 * the request over and the outcome back. The variables here have no lock, so they must stay on the
 * main thread.
 */
#include "platform/http/HttpTransport.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>

#include "core/text/Text.h"
#include "engine/scene/FrameLoop.h"
#include "platform/http/NetworkThread.h"
#include "platform/http/Uri.h"

namespace pitfold::HttpTransport {
namespace {

std::string servicesRoute;
bool isOffline = false;
HttpHandler testHandler;
Observer observer;
std::unique_ptr<NetworkThread> networkThread;

const FrameHook shutdownHook(FramePhase::Shutdown, Shutdown);

void ThrowIfOffline() {
    if (isOffline) throw HttpTransportError("The network is unreachable.");
}

std::string Route(const std::string& url) {
    const std::optional<Uri> uri = Uri::TryParse(url);
    if (!uri) throw HttpTransportError("The address is malformed.");
    if (uri->Origin() != ServicesOrigin) return uri->ToString();
    if (servicesRoute.empty()) throw HttpTransportError("The services are not running.");
    return servicesRoute + uri->ToString().substr(uri->Origin().size());
}

bool AreServicesOnLoopback() {
    const std::optional<Uri> uri = Uri::TryParse(servicesRoute);
    // A route that does not parse, as before one is set, counts as loopback.
    return !uri || uri->Host == "localhost" || uri->Host == "[::1]" || uri->Host.starts_with("127.");
}

bool HasRunningInterface() {
    ifaddrs* interfaces = nullptr;
    // If the interfaces cannot be listed, a network is assumed, so that a request is at least
    // tried.
    if (getifaddrs(&interfaces) != 0) return true;
    bool isRunning = false;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next)
        isRunning |= (entry->ifa_flags & (IFF_RUNNING | IFF_LOOPBACK)) == IFF_RUNNING;
    freeifaddrs(interfaces);
    return isRunning;
}

Task<HttpResponseMessage> SendOverNetwork(HttpRequestMessage request, CancellationToken token) {
    // The coroutine, the abort callback and the transfer share the exchange, so it outlives
    // whichever of them ends first.
    auto exchange = std::make_shared<HttpExchange>(std::move(request));
    exchange->Request.Url = Route(exchange->Request.Url);
    if (!networkThread) networkThread = std::make_unique<NetworkThread>();

    const CompletionSource<> ended;
    networkThread->Start(exchange, BackgroundJob([ended] { ended.SetResult(); }));
    // The flag is set before the wake-up, so the thread sees it when it looks. `Shutdown` may have
    // removed the thread by then, hence the test.
    const SubscriptionId abort = token.Register(Forever, [exchange] {
        exchange->IsAborted = true;
        if (networkThread) networkThread->Wake();
    });
    co_await ended.GetTask();
    token.Unregister(abort);

    // This comes before the look at `Error`, because an aborted exchange still carries an error
    // and the caller should see a cancellation.
    token.ThrowIfCancelled();
    if (exchange->Error) throw *exchange->Error;
    co_return std::move(exchange->Response);
}

} // namespace

Task<HttpResponseMessage> Send(HttpRequestMessage request, CancellationToken token) {
    token.ThrowIfCancelled();
    if (observer.Sent) observer.Sent(request);
    ThrowIfOffline();
    std::optional<HttpRequestMessage> told;
    // The request is moved away below, so a copy is made, but only if someone wants to be told.
    if (observer.Answered) told = request;
    HttpResponseMessage response = co_await (testHandler ? testHandler(std::move(request), token)
                                                         : SendOverNetwork(std::move(request), token));
    // The observer is tested again because it may have been replaced during the wait.
    if (told && observer.Answered) observer.Answered(*told, response);
    co_return response;
}

Task<> ResolveHost(std::string host) {
    ThrowIfOffline();
    if (testHandler) co_return;
    if (host == Uri::Parse(ServicesOrigin).Host) {
        if (AreServicesOnLoopback()) co_return;
        host = Uri::Parse(servicesRoute).Host;
    }
    // `getaddrinfo` blocks, so it runs on a worker. It wants an IPv6 address without brackets:
    // "[::1]" becomes "::1".
    co_await RunOnWorker([name = Text::Trim(host, "[]")] {
        addrinfo* addresses = nullptr;
        const int status = getaddrinfo(name.c_str(), nullptr, nullptr, &addresses);
        if (status != 0) throw HttpTransportError(gai_strerror(status));
        freeaddrinfo(addresses);
    });
}

void RouteServicesTo(std::string origin) {
    // The path that `Route` appends brings its own slash.
    servicesRoute = Text::TrimEnd(origin, "/");
}
void SetOffline(bool offline) {
    isOffline = offline;
}
bool IsOffline() {
    return isOffline;
}
bool IsNetworkReachable() {
    return !isOffline && (AreServicesOnLoopback() || HasRunningInterface());
}
void SetHandler(HttpHandler handler) {
    testHandler = std::move(handler);
}
void SetObserver(Observer told) {
    observer = std::move(told);
}
void Shutdown() {
    networkThread.reset();
}

} // namespace pitfold::HttpTransport
