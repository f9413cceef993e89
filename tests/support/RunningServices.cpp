/*
 * Puts a handler in front of the game's HTTP that records each request, then fails it, answers it
 * from the test's own function, or sends it on to an in-process server and may hold or replace the
 * answer. The handler is static and finds the test's settings through `_current`, so one
 * RunningServices is in use at a time. A second class runs the server as a child process.
 */
#include "support/RunningServices.h"

#include <csignal>

#include "core/Environment.h"
#include "core/async/Wait.h"
#include "core/io/Gzip.h"
#include "game/backend/NetworkConfiguration.h"
#include "platform/hosted/HostedClient.h"

namespace pitfold {

RunningServices::RunningServices()
    : _server(std::make_unique<server::LocalServer>(server::LocalServer::Options{DataFolder(), ServedFolder()})) {
    _current = this;
    HostedClient::TitleId = NetworkConfiguration::Current().PlayfabTitle;
    HttpTransport::RouteServicesTo(_server->Origin());
    HttpTransport::SetHandler(Forward);
}

RunningServices::~RunningServices() {
    // Forward uses `_current` without a check when a request comes in, so the handler goes before
    // `_current` does.
    HttpTransport::SetHandler({});
    HttpTransport::Shutdown();
    _current = nullptr;
}

std::vector<HttpRequestMessage> RunningServices::TakeRequests(std::string_view ending) {
    std::erase_if(_requests, [&](const HttpRequestMessage& request) { return !request.Url.ends_with(ending); });
    return std::exchange(_requests, {});
}

Json RunningServices::BodyOf(const HttpRequestMessage& request) {
    return Json::Parse(Gzip::HasHeader(request.Content) ? Gzip::Decompress(request.Content) : request.Content);
}

Task<HttpResponseMessage> RunningServices::Forward(HttpRequestMessage request, CancellationToken token) {
    _current->_requests.push_back(request);
    if (_current->IsSilent) {
        co_await WaitRealSeconds(request.Timeout.TotalSeconds(), token);
        throw HttpTransportError("Timed out.", true);
    }
    if (_current->AnswerAfterSeconds > 0) co_await WaitRealSeconds(_current->AnswerAfterSeconds, token);
    if (const auto canned = _current->Intercept ? _current->Intercept(request) : std::nullopt) {
        co_await NextFrame();
        co_return *canned;
    }
    const bool held = !_current->HoldAnswersTo.empty() && request.Url.ends_with(_current->HoldAnswersTo);
    const std::optional<HttpRequestMessage> sent = _current->AfterDone ? std::optional(request) : std::nullopt;
    // With Forward still set, Send would come straight back here. It is set again before the
    // answer is awaited, so that other requests still pass through it.
    HttpTransport::SetHandler({});
    const Task<HttpResponseMessage> exchange = HttpTransport::Send(std::move(request), token);
    HttpTransport::SetHandler(Forward);

    _current->MostInFlight = std::max(_current->MostInFlight, ++_current->_inFlight);
    // The deleter runs though the pointer is null, so the count falls when the coroutine ends, by
    // an answer or an exception. A held answer counts as open until then.
    const std::shared_ptr<void> countDown(nullptr, [](void*) {
        if (_current) --_current->_inFlight;
    });
    HttpResponseMessage answer = co_await exchange;
    if (held && _current && _current->HoldUntil) {
        while (_current && _current->HoldUntil && !_current->HoldUntil())
            co_await NextFrame();
    } else if (held && _current) {
        co_await WaitRealSeconds(_current->HoldSeconds, token);
    }
    if (_current && _current->AfterDone && sent) co_return _current->AfterDone(*sent, std::move(answer));
    co_return answer;
}

ServerProcess::ServerProcess(const std::filesystem::path& dataFolder, const std::string& clock) {
    // The shell prints its own process id and `exec` keeps that id for the server, so Kill reaches
    // the server itself. Port 0 lets the system choose a free one, which is read back from the
    // server's first line.
    const std::string command =
        fmt::format("echo $$; exec '{}' --data-dir '{}' --listen 127.0.0.1:0 --clock '{}'",
                    (Environment::ProgramFolder() / "pitfold-server").string(), dataFolder.string(), clock);
    _output = popen(command.c_str(), "r");
    char origin[64] = {};
    if (!_output || std::fscanf(_output, "%d Listening on %63s", &_process, origin) != 2)
        throw std::runtime_error("pitfold-server could not be started.");
    _origin = origin;
}

void ServerProcess::Kill() {
    if (!_output) return;
    kill(_process, SIGKILL);
    // pclose waits for the killed process to end. The null left in `_output` makes a second Kill,
    // such as the destructor's, do nothing.
    pclose(std::exchange(_output, nullptr));
}

} // namespace pitfold
