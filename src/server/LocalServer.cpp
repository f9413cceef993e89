#include "server/LocalServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>

#include <charconv>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <httplib.h>

#include "core/Environment.h"
#include "core/io/Files.h"
#include "server/Accounts.h"
#include "server/Chat.h"
#include "server/CloudFunctions.h"
#include "server/HostedApi.h"
#include "server/RemoteConfig.h"
#include "server/Sessions.h"
#include "server/Sinks.h"
#include "server/States.h"
#include "server/Store.h"
#include "server/TeamBattles.h"

namespace pitfold::server {
namespace {

using Endpoint = std::function<Json(Call&)>;
/// Refuses a request before its transaction, and so before it holds up any other.
using Screen = void (*)(const Call&);
using SteadyClock = std::chrono::steady_clock;

/// The longest that a worker waits without looking whether the server is stopping.
constexpr auto StopCheckInterval = std::chrono::milliseconds(100);
/// After the answer, whatever the client still sends is dropped for up to this long. Closing a socket with unread bytes
/// resets the connection, and the client might lose the answer.
constexpr auto LingerTime = std::chrono::seconds(1);
constexpr std::string_view HeadersEnd = "\r\n\r\n";

/// With every worker busy, a connection that has been this long without its request gives way to a new one: by then it
/// is slow rather than merely new.
constexpr auto SlowRequestTime = std::chrono::milliseconds(250);

/// For the request log.
thread_local SteadyClock::time_point requestStart;
/// The connection that this worker serves.
thread_local socket_t servedSocket = INVALID_SOCKET;

/// The connections that the workers hold, and what each is doing, so that the slowest can give way to a new one.
class ConnectionTable {
public:
    enum class Phase { Reading, Serving, Closing };

    void Add(socket_t socket) {
        const std::scoped_lock lock(_mutex);
        _entries[socket] = {Phase::Reading, SteadyClock::now()};
    }

    /// Before the socket is closed, so that `EndSlowest` never touches a socket that has been reused.
    void Remove(socket_t socket) {
        const std::scoped_lock lock(_mutex);
        _entries.erase(socket);
    }

    void Enter(socket_t socket, Phase phase) {
        const std::scoped_lock lock(_mutex);
        if (const auto entry = _entries.find(socket); entry != _entries.end()) entry->second.phase = phase;
    }

    /// Ends the connection that has waited longest for its request, once that is slow. When none is slow yet, gives the
    /// time at which one will be. A connection whose answer has gone is left to end by itself: its lingering keeps the
    /// client from losing the answer, and it ends within a second.
    std::optional<SteadyClock::time_point> EndSlowest() {
        const std::scoped_lock lock(_mutex);
        const SteadyClock::time_point now = SteadyClock::now();
        std::optional<SteadyClock::time_point> slowAt;
        auto chosen = _entries.end();
        for (auto entry = _entries.begin(); entry != _entries.end(); ++entry) {
            const Entry& connection = entry->second;
            if (connection.ended || connection.phase != Phase::Reading) continue;
            if (now - connection.since < SlowRequestTime)
                slowAt = std::min(slowAt.value_or(SteadyClock::time_point::max()), connection.since + SlowRequestTime);
            else if (chosen == _entries.end() || connection.since < chosen->second.since)
                chosen = entry;
        }
        if (chosen == _entries.end()) return slowAt;
        // The worker then finds the connection closed at once and lets it go.
        ::shutdown(chosen->first, SHUT_RDWR);
        chosen->second.ended = true;
        return std::nullopt;
    }

private:
    struct Entry {
        Phase phase = Phase::Reading;
        SteadyClock::time_point since;
        bool ended = false;
    };

    std::mutex _mutex;
    std::unordered_map<socket_t, Entry> _entries;
};

/// A connection held to the services' limits: the request line and headers may take so many bytes, and the request
/// must have arrived, and its answer have left, each within the deadline, however slowly its bytes come.
class Connection final : public httplib::Stream {
public:
    Connection(socket_t socket, const ServiceLimits& limits, const std::atomic<bool>& stopping)
        : _socket(socket), _limits(limits), _stopping(stopping), _readDeadline(SteadyClock::now() + limits.Deadline) {}

    bool is_readable() const override { return _next < _end || Wait(POLLIN, _readDeadline); }
    bool is_writable() const override { return Wait(POLLOUT, WriteDeadline()); }

    ssize_t read(char* data, size_t size) override {
        if (_next == _end) {
            if (!Wait(POLLIN, _readDeadline)) return -1;
            const ssize_t received = Retried([&] { return recv(_socket, _buffer, sizeof _buffer, 0); });
            if (received <= 0) return received;
            _next = 0;
            _end = size_t(received);
        }
        size_t count = std::min(size, _end - _next);
        if (_headerBytes <= _limits.HeaderBytes && !_headersRead) count = TakeHeaderBytes(count);
        if (_headerBytes > _limits.HeaderBytes) return -1;
        std::memcpy(data, _buffer + _next, count);
        _next += count;
        return ssize_t(count);
    }

    ssize_t write(const char* data, size_t size) override {
        if (!Wait(POLLOUT, WriteDeadline())) return -1;
        return Retried([&] { return send(_socket, data, size, MSG_NOSIGNAL); });
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Describe(getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Describe(getsockname, ip, port); }
    socket_t socket() const override { return _socket; }

    /// Ends the connection once the answer has gone.
    void Linger() {
        shutdown(_socket, SHUT_WR);
        const SteadyClock::time_point until = SteadyClock::now() + LingerTime;
        char ignored[4096];
        while (Wait(POLLIN, until) && recv(_socket, ignored, sizeof ignored, 0) > 0) {
        }
    }

private:
    template <class Io>
    static ssize_t Retried(Io&& io) {
        ssize_t result = 0;
        do {
            result = io();
        } while (result < 0 && errno == EINTR);
        return result;
    }

    /// How many of the next `count` bytes belong to the headers, up to and with the blank line that ends them.
    size_t TakeHeaderBytes(size_t count) {
        size_t taken = 0;
        while (taken < count && !_headersRead) {
            const char byte = _buffer[_next + taken++];
            _matched = byte == HeadersEnd[_matched] ? _matched + 1 : byte == HeadersEnd[0] ? 1 : 0;
            _headersRead = _matched == HeadersEnd.size();
        }
        _headerBytes += taken;
        return taken;
    }

    SteadyClock::time_point WriteDeadline() const {
        if (!_writeDeadline) _writeDeadline = SteadyClock::now() + _limits.Deadline;
        return *_writeDeadline;
    }

    bool Wait(short events, SteadyClock::time_point deadline) const {
        while (!_stopping) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
            if (left.count() <= 0) return false;
            pollfd entry{.fd = _socket, .events = events, .revents = 0};
            const int ready = poll(&entry, 1, int(std::min(left, StopCheckInterval).count()));
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return false;
        }
        return false;
    }

    void Describe(int (*find)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (find(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
        char text[INET6_ADDRSTRLEN] = {};
        if (address.ss_family == AF_INET) {
            const auto& inet = reinterpret_cast<const sockaddr_in&>(address);
            inet_ntop(AF_INET, &inet.sin_addr, text, sizeof text);
            port = ntohs(inet.sin_port);
        } else if (address.ss_family == AF_INET6) {
            const auto& inet = reinterpret_cast<const sockaddr_in6&>(address);
            inet_ntop(AF_INET6, &inet.sin6_addr, text, sizeof text);
            port = ntohs(inet.sin6_port);
        }
        ip = text;
    }

    socket_t _socket;
    const ServiceLimits& _limits;
    const std::atomic<bool>& _stopping;
    SteadyClock::time_point _readDeadline;
    mutable std::optional<SteadyClock::time_point> _writeDeadline;
    char _buffer[4096];
    size_t _next = 0;
    size_t _end = 0;
    size_t _headerBytes = 0;
    size_t _matched = 0;
    bool _headersRead = false;
};

/// The HTTP library's server, with one request to a connection, each on a `Connection`.
class HttpServer final : public httplib::Server {
public:
    explicit HttpServer(const ServiceLimits& limits) : _limits(limits) {}

    void Stop() {
        _stopping = true;
        stop();
    }

    /// From here on the connection of this worker is being answered, and does not give way to others.
    void EnterServing() { _connections.Enter(servedSocket, ConnectionTable::Phase::Serving); }

    ConnectionTable& Connections() { return _connections; }
    const std::atomic<bool>& Stopping() const { return _stopping; }

    /// The library's queue of connections not yet taken holds five: a burst of connections would have the next ones
    /// retry a second later.
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

private:
    bool process_and_close_socket(socket_t socket) override {
        bool served = false;
        servedSocket = socket;
        _connections.Add(socket);
        {
            Connection connection(socket, _limits, _stopping);
            if (connection.is_readable()) {
                requestStart = SteadyClock::now();
                bool closed = false;
                served = process_request(connection, true, closed, nullptr);
            }
            _connections.Enter(socket, ConnectionTable::Phase::Closing);
            connection.Linger();
        }
        _connections.Remove(socket);
        servedSocket = INVALID_SOCKET;
        close(socket);
        return served;
    }

    const ServiceLimits& _limits;
    std::atomic<bool> _stopping = false;
    ConnectionTable _connections;
};

/// Runs each connection on a thread of its own, up to so many threads. Threads start only when all others are busy, so
/// an idle server has few. A connection is taken only once a worker is free for it, and while none is, the slowest
/// connection gives way: further ones wait in the listening socket's queue, where a crowd of silent connections
/// cannot keep a client waiting for a worker until their deadline. A request that waits for news steps aside while it
/// waits, up to so many at once, and its thread then takes no worker's place.
class WorkerPool final : public httplib::TaskQueue {
public:
    WorkerPool(size_t most, size_t mostWaiting, ConnectionTable& connections, const std::atomic<bool>& stopping)
        : _most(std::max<size_t>(most, 1)),
          _mostWaiting(mostWaiting),
          _connections(connections),
          _serverStopping(stopping) {}

    /// Held by a request for as long as it waits for news. Past the most that may wait aside, it holds its worker.
    class Aside {
    public:
        explicit Aside(WorkerPool* pool) : _pool(pool && pool->StepAside() ? pool : nullptr) {}
        ~Aside() {
            if (_pool) _pool->StepBack();
        }
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;

    private:
        WorkerPool* _pool;
    };

    void enqueue(std::function<void()> job) override {
        std::unique_lock lock(_mutex);
        while (!HasRoom() && !_serverStopping) {
            const std::optional<SteadyClock::time_point> slowAt = _connections.EndSlowest();
            _freed.wait_until(lock, std::min(SteadyClock::now() + StopCheckInterval,
                                             slowAt.value_or(SteadyClock::time_point::max())));
        }
        _jobs.push_back(std::move(job));
        if (_idle < _jobs.size() && _threads.size() < _most + _aside) _threads.emplace_back([this] { Work(); });
        _changed.notify_one();
    }

    void shutdown() override {
        {
            const std::scoped_lock lock(_mutex);
            _stopping = true;
        }
        _changed.notify_all();
        for (std::thread& thread : _threads)
            thread.join();
    }

private:
    /// Jobs that are queued take the idle workers first.
    bool HasRoom() const { return _threads.size() < _most + _aside || _idle > _jobs.size(); }

    bool StepAside() {
        {
            const std::scoped_lock lock(_mutex);
            if (_aside >= _mostWaiting) return false;
            ++_aside;
        }
        _freed.notify_all();
        return true;
    }

    void StepBack() {
        const std::scoped_lock lock(_mutex);
        --_aside;
    }

    void Work() {
        std::unique_lock lock(_mutex);
        while (true) {
            ++_idle;
            _freed.notify_all();
            _changed.wait(lock, [&] { return _stopping || !_jobs.empty(); });
            --_idle;
            if (_jobs.empty()) return;
            std::function<void()> job = std::move(_jobs.front());
            _jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const size_t _most;
    const size_t _mostWaiting;
    ConnectionTable& _connections;
    const std::atomic<bool>& _serverStopping;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::condition_variable _freed;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    size_t _idle = 0;
    /// Threads whose request waits for news aside.
    size_t _aside = 0;
    bool _stopping = false;
};

/// Held while a server uses its data folder: two servers on one database would each take the other's players for
/// strangers. Operators may still work on it.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / "services.lock";
        _descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (_descriptor < 0) throw std::runtime_error("Cannot open " + file.string() + ".");
        if (flock(_descriptor, LOCK_EX | LOCK_NB) != 0) {
            close(_descriptor);
            throw std::runtime_error("Another server is using " + folder.string() + ".");
        }
    }
    ~FolderLock() { close(_descriptor); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int _descriptor = -1;
};

void Answer(httplib::Response& response, Status status, const Json& body) {
    response.status = int(status);
    response.set_content(body.Dump(), "application/json");
}

/// Null for anything but a whole number of bytes.
std::optional<uint64_t> ParseLength(const std::string& text) {
    uint64_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return length;
}

/// Null where the request gives no length, or one that is not a number.
std::optional<uint64_t> DeclaredLength(const httplib::Request& request) {
    if (!request.has_header("Content-Length")) return std::nullopt;
    return ParseLength(request.get_header_value("Content-Length"));
}

/// Each length that the request gives is a whole number, and all are the same. Of two lengths, nobody can tell which
/// frames the body, and so where a next request would begin; a length that is no number frames nothing.
bool HasOneLength(const httplib::Request& request) {
    std::optional<uint64_t> length;
    const auto [first, end] = request.headers.equal_range("Content-Length");
    for (auto header = first; header != end; ++header) {
        const std::optional<uint64_t> value = ParseLength(header->second);
        if (!value || (length && *length != *value)) return false;
        length = value;
    }
    return true;
}

bool HasBody(const httplib::Request& request) {
    return request.has_header("Transfer-Encoding") ||
           (request.has_header("Content-Length") && DeclaredLength(request) != 0u);
}

Json ReadBody(const httplib::Request& request, const httplib::ContentReader& reader, const ServiceLimits& limits) {
    if (request.is_multipart_form_data()) throw Refusal::Invalid("The body must be JSON.");

    // The pieces arrive inflated. What the client sends after the limit is dropped when the connection ends.
    std::string text;
    bool tooLarge = false;
    const bool complete = reader([&](const char* data, size_t size) {
        tooLarge = text.size() + size > limits.InflatedBodyBytes;
        if (!tooLarge) text.append(data, size);
        return !tooLarge;
    });
    if (tooLarge)
        throw Refusal(Status::PayloadTooLarge, "InvalidParams",
                      fmt::format("The body takes more than {} bytes.", limits.InflatedBodyBytes));

    std::optional<Json> body = complete ? Json::TryParse(text) : std::nullopt;
    if (!body || (!body->IsObject() && !body->IsArray())) throw Refusal::Invalid("The body is not a JSON document.");
    return std::move(*body);
}

void ServeFile(const std::filesystem::path& folder, const std::string& path, httplib::Response& response) {
    if (!Files::IsSafeRelativePath(path)) throw Refusal::Invalid("That path is outside the content.");
    const std::filesystem::path file = folder / path;
    std::error_code ignored;
    if (!is_regular_file(file, ignored)) throw Refusal(Status::NotFound, "NotFound", "There is no such file.");
    response.set_content(Files::Read(file),
                         file.extension() == ".json" ? "application/json" : "application/octet-stream");
}

void AnswerFailure(const httplib::Request& request, httplib::Response& response, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Refusal& refusal) {
        Answer(response, refusal.Status, refusal.Body);
    } catch (...) {
        Log::Exception(failure, "Local services, " + request.path);
        Answer(response, Status::InternalError, Json::Object({{"Error", "Failed"}, {"Code", "ServiceUnavailable"}}));
    }
}

/// For what the HTTP library turns down by itself, such as an unknown path.
void ExplainBareError(const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return;
    const auto status = Status(response.status);
    Answer(response, status, Refusal(status, "InvalidParams", "The services take no such request.").Body);
}

/// The library's default would let a second server share the port unnoticed.
void ReuseAddressOnly(socket_t socket) {
    const int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

} // namespace

struct LocalServer::Parts {
    explicit Parts(Options given) : options(std::move(given)), lock(options.DataFolder), db(options.DataFolder) {
        if (options.ServedFolder.empty()) options.ServedFolder = Environment::ShareFolder() / "served";
    }

    void Post(const std::string& path, Endpoint endpoint, Screen screen = nullptr);
    /// For a route that may wait for news: it asks again whenever the hub says that something changed, until the
    /// answer holds news or the reader's wait is over.
    void PostWaiting(const std::string& path, Endpoint endpoint);
    httplib::Server::HandlerResponse RefuseEarly(const httplib::Request& request, httplib::Response& response);
    void AddRoutes();
    void Listen();

    Options options;
    FolderLock lock;
    Database db;
    const ServiceKeys keys = ServiceKeys::Load();
    /// Touched only inside a transaction.
    Json remoteOverrides;
    /// The routes that read a body.
    std::unordered_set<std::string> postPaths;
    Chat::Hub chat;
    HttpServer http{options.Limits};
    /// The server's, once it listens.
    std::atomic<WorkerPool*> pool = nullptr;
    std::thread listener;
};

void LocalServer::Parts::Post(const std::string& path, Endpoint endpoint, Screen screen) {
    postPaths.insert(path);
    http.Post(path, [this, endpoint = std::move(endpoint), screen](const httplib::Request& request,
                                                                   httplib::Response& response,
                                                                   const httplib::ContentReader& reader) {
        Call call{db, keys, options.Limits, ReadBody(request, reader, options.Limits),
                  request.get_header_value("Authorization")};
        http.EnterServing();
        call.RemoteOverrides = &remoteOverrides;
        if (screen) screen(call);
        Json answer;
        db.Transaction([&] { answer = endpoint(call); });
        Answer(response, Status::Ok, answer);
    });
}

void LocalServer::Parts::PostWaiting(const std::string& path, Endpoint endpoint) {
    postPaths.insert(path);
    http.Post(path, [this, endpoint = std::move(endpoint)](const httplib::Request& request, httplib::Response& response,
                                                           const httplib::ContentReader& reader) {
        Call call{db, keys, options.Limits, ReadBody(request, reader, options.Limits),
                  request.get_header_value("Authorization")};
        http.EnterServing();
        const SteadyClock::time_point until = SteadyClock::now() + Chat::PollWait(call.Body);
        while (true) {
            const uint64_t seen = chat.Version();
            Json answer;
            db.Transaction([&] { answer = endpoint(call); });
            if (answer["Channels"].Size() > 0) return Answer(response, Status::Ok, answer);
            const WorkerPool::Aside aside(pool);
            if (!chat.WaitPast(seen, until)) return Answer(response, Status::Ok, answer);
        }
    });
}

/// Before the body is read: where no route reads it, the library would read and inflate it whole.
httplib::Server::HandlerResponse LocalServer::Parts::RefuseEarly(const httplib::Request& request,
                                                                 httplib::Response& response) {
    const auto refuse = [&](Status status, const std::string& reason) {
        Answer(response, status, Refusal(status, "InvalidParams", reason).Body);
        return httplib::Server::HandlerResponse::Handled;
    };
    const ServiceLimits& limits = options.Limits;
    if (request.headers.size() > limits.HeaderCount)
        return refuse(Status::HeadersTooLarge, fmt::format("A request takes at most {} headers.", limits.HeaderCount));
    if (!HasOneLength(request))
        return refuse(Status::BadRequest, "A request's Content-Length is one whole number of bytes.");
    const bool readsBody = request.method == "POST" && postPaths.contains(request.path);
    if (!readsBody && HasBody(request))
        return refuse(request.method == "POST" ? Status::NotFound : Status::BadRequest,
                      "The services take no such request.");
    if (readsBody && DeclaredLength(request).value_or(0) > limits.BodyBytes)
        return refuse(Status::PayloadTooLarge, fmt::format("The body takes more than {} bytes.", limits.BodyBytes));
    // A route that reads a body has its request only once the body is in.
    if (!readsBody) http.EnterServing();
    return httplib::Server::HandlerResponse::Unhandled;
}

void LocalServer::Parts::AddRoutes() {
    Post("/hosted/v1/LoginWithAndroidDeviceId", HostedApi::LoginWithAndroidDeviceId);
    Post("/hosted/v1/LoginWithIosDeviceId", HostedApi::LoginWithIosDeviceId);
    Post("/hosted/v1/LoginWithCustomId", HostedApi::LoginWithCustomId);
    Post("/hosted/v1/LoginWithPlayGames", HostedApi::LoginWithPlayGames);
    Post("/hosted/v1/LoginWithGameCenter", HostedApi::RefuseUncheckableProof);
    Post("/hosted/v1/LinkPlayGamesAccount", HostedApi::LinkPlayGamesAccount);
    Post("/hosted/v1/LinkGameCenterAccount", HostedApi::RefuseUncheckableProof);
    Post("/hosted/v1/ExecuteFunction", CloudFunctions::ExecuteFunction);
    Post("/hosted/v1/GetChatToken", Chat::IssueToken);

    Post("/chat/v1/Subscribe", Chat::Subscribe);
    Post("/chat/v1/Publish", [this](Call& call) {
        Json answer = Chat::Publish(call);
        chat.Notify();
        return answer;
    });
    PostWaiting("/chat/v1/Poll", Chat::Poll);

    Post("/api/v1/auth/Login", Sessions::Login);
    Post("/api/v1/auth/MarkAccountForDeletion", Sessions::MarkAccountForDeletion);
    Post("/api/v1/state/GetStateChanges", States::GetStateChanges);
    Post("/api/v1/state/SetPlayerState", States::SetPlayerState, States::RefuseOversizedUpload);
    Post("/api/v1/EntryPoint", CloudFunctions::EntryPoint);
    Post("/api/v2/config", [this](Call& call) { return RemoteConfig::Get(call, remoteOverrides); });

    Post("/store/v1/Purchase", [this](Call& call) { return Store::Purchase(call, remoteOverrides); });
    Post("/store/v1/Pending", Store::Pending);
    Post("/store/v1/Deliver", Store::Deliver);

    Post("/analytics/v1/events", Sinks::Analytics);
    Post("/v1/metrics", Sinks::Metrics);
    Post("/logs/v1/singles", Sinks::Logs);

    http.Get("/api/v1/team/([^/]+)/TeamBattleData",
             [this](const httplib::Request& request, httplib::Response& response) {
                 const Call call{db, keys, options.Limits, Json::Object(), request.get_header_value("Authorization")};
                 TeamBattles::Reply reply;
                 db.Transaction([&] {
                     reply = TeamBattles::Fetch(
                         db, StoredTeams(),
                         [&](std::string_view key) { return RemoteConfig::Setting(db, remoteOverrides, key); },
                         {.Caller = Accounts::OwnerOfTicket(db, call.Bearer()),
                          .TeamId = request.matches[1],
                          .PlayerId = request.get_param_value("playerId"),
                          .EventId = request.get_param_value("eventId")});
                 });
                 Answer(response, reply.Status, reply.Body);
             });
    http.Get("/ping",
             [](const httplib::Request&, httplib::Response& response) { response.set_content("pong", "text/plain"); });
    http.Get("/content/(.*)", [this](const httplib::Request& request, httplib::Response& response) {
        ServeFile(options.ServedFolder, request.matches[1], response);
    });

    http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        return RefuseEarly(request, response);
    });
    http.set_exception_handler(AnswerFailure);
    http.set_error_handler(httplib::Server::Handler(ExplainBareError));
    http.set_post_routing_handler(
        [](const httplib::Request&, httplib::Response& response) { response.set_header("X-Server-Time", NowText()); });
    http.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - requestStart);
        Log::Info("Local services: {} {} {} {}, {} ms", request.remote_addr, request.method, request.path,
                  response.status, took.count());
    });
}

void LocalServer::Parts::Listen() {
    http.new_task_queue = [this] {
        auto* created =
            new WorkerPool(options.Limits.Workers, options.Limits.WaitingPolls, http.Connections(), http.Stopping());
        pool = created;
        return created;
    };
    http.set_socket_options(ReuseAddressOnly);
    http.set_tcp_nodelay(true);
    http.set_payload_max_length(options.Limits.BodyBytes);

    if (options.Port == 0)
        options.Port = http.bind_to_any_port(options.Host);
    else if (!http.bind_to_port(options.Host, options.Port))
        options.Port = -1;
    if (options.Port < 0) throw std::runtime_error("Cannot listen on " + options.Host + ": is the port taken?");
    http.WidenBacklog();

    listener = std::thread([this] { http.listen_after_bind(); });
    // Until it runs, it would not notice being stopped.
    while (!http.is_running())
        std::this_thread::yield();
}

LocalServer::LocalServer(Options options) : _parts(std::make_unique<Parts>(std::move(options))) {
    _parts->AddRoutes();
    _parts->Listen();
}

LocalServer::~LocalServer() {
    _parts->chat.Stop();
    _parts->http.Stop();
    _parts->listener.join();
}

int LocalServer::Port() const {
    return _parts->options.Port;
}

std::string LocalServer::Origin() const {
    return fmt::format("http://{}:{}", _parts->options.Host, Port());
}

void LocalServer::SetRemoteValue(const std::string& key, Json value) {
    _parts->db.Transaction([&] { _parts->remoteOverrides.Set(key, std::move(value)); });
}

bool IsLoopbackHost(const std::string& host) {
    in_addr inet{};
    in6_addr inet6{};
    if (inet_pton(AF_INET, host.c_str(), &inet) == 1) return (ntohl(inet.s_addr) >> 24) == 127;
    if (inet_pton(AF_INET6, host.c_str(), &inet6) == 1) return IN6_IS_ADDR_LOOPBACK(&inet6);
    return host == "localhost";
}

} // namespace pitfold::server
