/*
 * Drives libcurl's multi interface from a single thread. `Start` queues a transfer under the mutex
 * and wakes the thread, whose loop adopts new transfers, moves data, retires the ended ones and
 * then sleeps until there is activity. A transfer writes its outcome into the exchange, and its
 * destruction finishes the job, which is the signal that the outcome may be read. Apart from
 * `Wake`, the multi handle is used by the network thread alone until that thread has been joined.
 */
#include "platform/http/NetworkThread.h"

#include <curl/curl.h>

namespace pitfold {
namespace {

// 256 << 20 is 268,435,456 bytes. It is held against the unpacked body, since libcurl unpacks
// before it calls `ReceiveBody`.
constexpr size_t MaxResponseBytes = 256 << 20;
constexpr long MaxRedirects = 5;
constexpr int IdleWaitMilliseconds = 1000;

CURLM* CreateMulti() {
    // The static makes the global set-up run once per process, though `NetworkThread` may be
    // created again after a shutdown.
    static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = initialized == CURLE_OK ? curl_multi_init() : nullptr;
    if (!multi) throw HttpTransportError("The HTTP client could not be started.");
    return multi;
}

} // namespace

/// Finishes its job when it is destroyed, as a failure unless `End` said otherwise.
class NetworkThread::Transfer {
public:
    Transfer(CURLM* multi, std::shared_ptr<HttpExchange> exchange, BackgroundJob job)
        : _multi(multi), _exchange(std::move(exchange)), _job(job) {
        // Set in advance, so a transfer that is dropped without `End` reports a failure. Success
        // clears it.
        _exchange->Error.emplace("The request was aborted.");
    }

    ~Transfer() {
        // The order matters: the handle leaves the multi handle before it is freed, and the header
        // list goes after the handle that refers to it. The job is finished last, because the
        // waiting side may then read the exchange. A transfer that never began has null pointers
        // here, which both free functions accept.
        if (_easy) curl_multi_remove_handle(_multi, _easy);
        curl_easy_cleanup(_easy);
        curl_slist_free_all(_headers);
        _job.Finish();
    }

    void Begin() {
        _easy = curl_easy_init();
        // With a failure, `End` returns before it touches the handle, so a null one does no harm.
        if (!_easy) return End(CURLE_OUT_OF_MEMORY);
        SetConnectionOptions();
        SetMessage();
        curl_easy_setopt(_easy, CURLOPT_WRITEFUNCTION, ReceiveBody);
        curl_easy_setopt(_easy, CURLOPT_WRITEDATA, _exchange.get());
        // Leads from the handle back to this object in `RetireEndedTransfers`. The address holds
        // while `_running` grows, as the vector stores pointers.
        curl_easy_setopt(_easy, CURLOPT_PRIVATE, this);
        if (curl_multi_add_handle(_multi, _easy) != CURLM_OK) End(CURLE_FAILED_INIT);
    }

    void End(CURLcode result) {
        _hasEnded = true;
        if (result != CURLE_OK) {
            _exchange->Error.emplace(curl_easy_strerror(result), result == CURLE_OPERATION_TIMEDOUT);
            return;
        }
        long status = 0;
        curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
        _exchange->Response.StatusCode = int(status);
        _exchange->Error.reset();
        // The -1 asks for the last request in a redirect chain, so headers of the earlier
        // responses are left out.
        for (curl_header* header = nullptr; (header = curl_easy_nextheader(_easy, CURLH_HEADER, -1, header));) {
            try {
                // `Add` may refuse a header. An exception that left the network thread would end
                // the program, so it becomes the error of this exchange, whatever the status was.
                _exchange->Response.Headers.Add(header->name, header->value);
            } catch (const std::invalid_argument& error) {
                _exchange->Error.emplace(error.what());
            }
        }
    }

    bool IsOver() const { return _hasEnded || _exchange->IsAborted; }

private:
    void SetConnectionOptions() {
        const HttpRequestMessage& request = _exchange->Request;
        // Keeps libcurl from using signals for time-outs, which does not work well with several
        // threads.
        curl_easy_setopt(_easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(_easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(_easy, CURLOPT_ACCEPT_ENCODING, "deflate, gzip");
        // libcurl takes 0 as no limit at all, so a time-out below one millisecond is raised to 1.
        curl_easy_setopt(_easy, CURLOPT_TIMEOUT_MS, std::max(1L, long(request.Timeout.TotalMilliseconds())));
        // An abort must not wait for a slow name lookup.
        curl_easy_setopt(_easy, CURLOPT_QUICK_EXIT, 1L);
        if (request.ConnectionLifetime)
            curl_easy_setopt(_easy, CURLOPT_MAXLIFETIME_CONN, long(request.ConnectionLifetime->TotalSeconds()));
    }

    void SetMessage() {
        const HttpRequestMessage& request = _exchange->Request;
        curl_easy_setopt(_easy, CURLOPT_URL, request.Url.c_str());
        if (request.Method == "GET") {
            // Only GET follows redirects; with other methods the caller gets the 3xx response
            // itself.
            curl_easy_setopt(_easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(_easy, CURLOPT_MAXREDIRS, MaxRedirects);
            if (request.Url.starts_with("https:")) curl_easy_setopt(_easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        } else if (request.Method == "HEAD") {
            curl_easy_setopt(_easy, CURLOPT_NOBODY, 1L);
        } else {
            curl_easy_setopt(_easy, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
            // The explicit size lets the content hold zero bytes or be empty. libcurl does not
            // copy the data given below, so `Content` must stay unchanged until the transfer is
            // gone.
            curl_easy_setopt(_easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.Content.size()));
            curl_easy_setopt(_easy, CURLOPT_POSTFIELDS, request.Content.data());
        }
        // Without this a large body first waits a round trip for permission.
        _headers = curl_slist_append(_headers, "Expect:");
        // libcurl reads "X-Tag:" as an order to remove that header; "X-Tag;" sends it with an
        // empty value.
        for (const auto& [name, value] : request.Headers)
            _headers = curl_slist_append(_headers, (value.empty() ? name + ";" : name + ": " + value).c_str());
        curl_easy_setopt(_easy, CURLOPT_HTTPHEADER, _headers);
    }

    // libcurl passes an element size of 1, so `count` is in bytes. Returning anything but `count`
    // makes the transfer fail.
    static size_t ReceiveBody(char* data, size_t, size_t count, void* context) {
        HttpExchange& exchange = *static_cast<HttpExchange*>(context);
        std::string& body = exchange.Response.Content;
        if (body.size() + count > MaxResponseBytes) return CURL_WRITEFUNC_ERROR;
        body.append(data, count);
        if (exchange.Request.ReceivedBytes) *exchange.Request.ReceivedBytes = int64_t(body.size());
        return count;
    }

    CURLM* _multi;
    std::shared_ptr<HttpExchange> _exchange;
    BackgroundJob _job;
    CURL* _easy = nullptr;
    curl_slist* _headers = nullptr;
    bool _hasEnded = false;
};

// `_thread` is declared last in the class, so the members that `Run` uses exist before it starts.
NetworkThread::NetworkThread() : _multi(CreateMulti()), _thread([this] { Run(); }) {}

NetworkThread::~NetworkThread() {
    _isStopping = true;
    Wake();
    _thread.join();
    // Only after the join may this thread touch `_running`. Both lists must be emptied before the
    // multi handle goes, since the transfers remove themselves from it.
    _running.clear();
    _incoming.clear();
    curl_multi_cleanup(_multi);
}

void NetworkThread::Start(std::shared_ptr<HttpExchange> exchange, BackgroundJob job) {
    const std::lock_guard lock(_mutex);
    _incoming.push_back(std::make_unique<Transfer>(_multi, std::move(exchange), job));
    Wake();
}

void NetworkThread::Wake() const {
    // libcurl allows this call from another thread. A wake-up that comes before the poll is not
    // lost: the next poll returns at once.
    curl_multi_wakeup(_multi);
}

void NetworkThread::Run() {
    while (!_isStopping) {
        AdoptNewTransfers();
        int stillRunning = 0;
        curl_multi_perform(_multi, &stillRunning);
        RetireEndedTransfers();
        curl_multi_poll(_multi, nullptr, 0, IdleWaitMilliseconds, nullptr);
    }
}

void NetworkThread::AdoptNewTransfers() {
    const std::lock_guard lock(_mutex);
    for (std::unique_ptr<Transfer>& transfer : _incoming)
        _running.emplace_back(std::move(transfer))->Begin();
    _incoming.clear();
}

void NetworkThread::RetireEndedTransfers() {
    int remaining = 0;
    while (const CURLMsg* message = curl_multi_info_read(_multi, &remaining)) {
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (message->msg == CURLMSG_DONE) transfer->End(message->data.result);
    }
    // Waits until the messages are read, as they point to handles that this frees. It also drops
    // aborted transfers and those that failed in `Begin`, for which no message comes.
    std::erase_if(_running, [](const std::unique_ptr<Transfer>& transfer) { return transfer->IsOver(); });
}

} // namespace pitfold
