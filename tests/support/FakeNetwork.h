/*
 * Takes over the HTTP handler for as long as it lives, records each request, and answers from its
 * public fields, which a test may change between requests. A request is recorded before it is
 * answered, so `Take` also gives those refused while `IsDown` is set.
 */
#pragma once

#include "core/async/Wait.h"
#include "core/time/Time.h"
#include "platform/http/HttpTransport.h"

namespace pitfold {

/// Answers every HTTP request in place of the network, and records it.
class FakeNetwork {
public:
    struct Request : HttpRequestMessage {
        Json Body() const { return Json::Parse(Content); }
        double SentAt = 0;
    };

    FakeNetwork() {
        HttpTransport::SetHandler([this](HttpRequestMessage request, CancellationToken token) {
            _requests.push_back({request, Time::Real()});
            return Answer(token);
        });
    }
    ~FakeNetwork() { HttpTransport::SetHandler({}); }

    /// Those whose address ends so, since the last call. All others are forgotten too.
    std::vector<Request> Take(std::string_view ending = {}) {
        // An empty ending matches every address, so `Take()` gives them all.
        std::erase_if(_requests, [&](const Request& request) { return !request.Url.ends_with(ending); });
        return std::exchange(_requests, {});
    }

    int Status = 200;
    std::string ContentType = "application/json";
    std::string Body = "{}";
    double DelaySeconds = 0;
    bool IsDown = false;
    int MostInFlight = 0;

private:
    Task<HttpResponseMessage> Answer(CancellationToken token) {
        if (IsDown) throw HttpTransportError("Connection refused.");
        // Counted before the wait, so requests that overlap during `DelaySeconds` raise the peak.
        MostInFlight = std::max(MostInFlight, ++_inFlight);
        if (DelaySeconds > 0) co_await WaitRealSeconds(DelaySeconds, token);
        --_inFlight;
        // Read after the delay: a status or body changed meanwhile applies to requests still
        // waiting.
        HttpResponseMessage response{.StatusCode = Status, .Content = Body};
        response.Headers.Add("Content-Type", ContentType);
        co_return response;
    }

    std::vector<Request> _requests;
    int _inFlight = 0;
};

} // namespace pitfold
