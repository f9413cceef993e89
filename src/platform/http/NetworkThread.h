#pragma once

#include <mutex>
#include <thread>

#include "core/async/Workers.h"
#include "platform/http/HttpMessage.h"

namespace pitfold {

/// One request on its way. The network thread fills in the outcome, and then finishes the job.
struct HttpExchange {
    HttpRequestMessage Request;
    std::atomic<bool> IsAborted = false;
    HttpResponseMessage Response;
    std::optional<HttpTransportError> Error;
};

/// Runs every exchange side by side on one thread, over one pool of connections. Ending it fails those still open.
class NetworkThread {
public:
    NetworkThread();
    ~NetworkThread();

    void Start(std::shared_ptr<HttpExchange> exchange, BackgroundJob job);
    /// Makes the thread notice an abort.
    void Wake() const;

private:
    class Transfer;

    void Run();
    void AdoptNewTransfers();
    void RetireEndedTransfers();

    void* _multi;
    std::mutex _mutex;
    std::vector<std::unique_ptr<Transfer>> _incoming;
    std::vector<std::unique_ptr<Transfer>> _running;
    std::atomic<bool> _isStopping = false;
    std::thread _thread;
};

} // namespace pitfold
