#pragma once

#include <cstdio>

#include "platform/http/HttpTransport.h"
#include "server/LocalServer.h"
#include "server/Operator.h"
#include "support/EngineTest.h"

namespace pitfold {

/// The local services on a folder of their own, with the game's requests routed to them and recorded.
class RunningServices {
public:
    RunningServices();
    ~RunningServices();

    server::LocalServer& Server() { return *_server; }
    server::Operator Operate() const { return server::Operator(DataFolder()); }
    std::filesystem::path DataFolder() const { return _folder.Path() / "data"; }
    std::filesystem::path ServedFolder() const { return _folder.Path() / "served"; }

    /// The requests whose address ends so, since the last call. All others are forgotten too.
    std::vector<HttpRequestMessage> TakeRequests(std::string_view ending = {});
    /// A request's JSON, unpacked if need be.
    static Json BodyOf(const HttpRequestMessage& request);

    /// When it gives an answer, the request goes no further. It may also throw `HttpTransportError`.
    std::function<std::optional<HttpResponseMessage>(const HttpRequestMessage&)> Intercept;
    /// When set, what the game hears in place of the services' answer to a request, once they have done what it
    /// asked. It may throw `HttpTransportError`, as a connection lost or a request timed out after it reached them.
    std::function<HttpResponseMessage(const HttpRequestMessage& request, HttpResponseMessage answer)> AfterDone;
    /// Every answer comes this much later, in the game's real time.
    double AnswerAfterSeconds = 0;
    /// The answers to the requests whose address ends so are held `HoldSeconds` once the services have done what
    /// they asked, in the game's real time: a request that times out meanwhile has had its effect all the same.
    std::string HoldAnswersTo;
    double HoldSeconds = 0;
    /// When set, such an answer is held from frame to frame until this says so, in place of `HoldSeconds`.
    std::function<bool()> HoldUntil;
    /// Connections are taken and never answered: each request fails once its own time-out has passed, as it would
    /// over the network.
    bool IsSilent = false;
    /// The most requests that were ever open at once.
    int MostInFlight = 0;

private:
    static Task<HttpResponseMessage> Forward(HttpRequestMessage request, CancellationToken token);

    static inline RunningServices* _current = nullptr;
    TempFolder _folder;
    std::unique_ptr<server::LocalServer> _server;
    std::vector<HttpRequestMessage> _requests;
    int _inFlight = 0;
};

/// A `pitfold-server` process on a free port, for several games to share and for tests to kill.
class ServerProcess {
public:
    /// Where its clock starts unless a test says otherwise. The games that play against it go by its clock from its
    /// first answer on, whatever their own, so it is fixed for a run to see the same calendar (which events are open,
    /// which ladder runs) on any host's date: a Wednesday evening, hours from the daily resets of 07:00 and 08:00 UTC,
    /// and from them again after the two days that a device spends away offline in the journeys.
    static constexpr const char* DefaultClock = "2026-12-30T19:00:00Z";

    explicit ServerProcess(const std::filesystem::path& dataFolder, const std::string& clock = DefaultClock);
    ~ServerProcess() { Kill(); }
    ServerProcess(const ServerProcess&) = delete;

    const std::string& Origin() const { return _origin; }
    int ProcessId() const { return _process; }
    void Kill();

private:
    std::FILE* _output = nullptr;
    int _process = 0;
    std::string _origin;
};

} // namespace pitfold
