#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <zlib.h>

#include <thread>

#include "core/io/Files.h"
#include "core/io/Gzip.h"
#include "support/RunningServices.h"

// Everything here talks to the services on 127.0.0.1 only, sends a bounded amount, and stops by itself.
namespace pitfold {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

int PortOf(const std::string& origin) {
    return std::stoi(origin.substr(origin.rfind(':') + 1));
}

/// A connection that sends whatever a test wants, as no client of the game would.
class RawConnection {
public:
    struct Received {
        std::string Text;
        /// False when the time ran out first.
        bool Closed = false;
        std::string Status() const { return Text.starts_with("HTTP/1.1 ") ? Text.substr(9, 3) : "none"; }
    };

    explicit RawConnection(int port) : _socket(socket(AF_INET, SOCK_STREAM, 0)) {
        const timeval sendTimeout{.tv_sec = 10, .tv_usec = 0};
        setsockopt(_socket, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(uint16_t(port)), .sin_addr = {}, .sin_zero = {}};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("The services take no connection.");
    }
    ~RawConnection() { close(_socket); }
    RawConnection(const RawConnection&) = delete;

    /// Stops early where the services have closed the connection.
    void Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return;
            bytes.remove_prefix(size_t(sent));
        }
    }

    Received Receive(std::chrono::milliseconds most) {
        Received received;
        const SteadyClock::time_point deadline = SteadyClock::now() + most;
        for (auto left = most; left > 0ms;
             left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now())) {
            pollfd entry{.fd = _socket, .events = POLLIN, .revents = 0};
            if (poll(&entry, 1, int(left.count())) <= 0) break;
            char buffer[4096];
            const ssize_t count = recv(_socket, buffer, sizeof buffer, 0);
            if (count <= 0) {
                received.Closed = true;
                break;
            }
            received.Text.append(buffer, size_t(count));
        }
        return received;
    }

private:
    int _socket;
};

/// How long `/ping` takes to answer, up to 5 s.
SteadyClock::duration TimeToPing(int port) {
    const SteadyClock::time_point start = SteadyClock::now();
    RawConnection connection(port);
    connection.Send("GET /ping HTTP/1.1\r\nHost: services\r\n\r\n");
    const RawConnection::Received answer = connection.Receive(5s);
    return answer.Text.ends_with("pong") ? SteadyClock::now() - start : SteadyClock::duration::max();
}

/// Gzip data that inflates to `size` zero bytes, at about a thousandth of that.
std::string GzipOfZeros(size_t size) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 9, Z_DEFAULT_STRATEGY);
    std::vector<Bytef> zeros(1 << 20);
    std::string packed;
    for (size_t left = size; true;) {
        const size_t piece = std::min(left, zeros.size());
        left -= piece;
        stream.next_in = zeros.data();
        stream.avail_in = uInt(piece);
        do {
            Bytef buffer[1 << 14];
            stream.next_out = buffer;
            stream.avail_out = sizeof buffer;
            deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            packed.append(reinterpret_cast<const char*>(buffer), sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
        if (left == 0) break;
    }
    deflateEnd(&stream);
    return packed;
}

std::string Gzipped(std::string_view method, std::string_view path, const std::string& body) {
    return fmt::format("{} {} HTTP/1.1\r\nHost: services\r\nContent-Type: application/json\r\n"
                       "Content-Encoding: gzip\r\nContent-Length: {}\r\n\r\n",
                       method, path, body.size()) +
           body;
}

std::string GzippedInChunks(std::string_view method, std::string_view path, const std::string& body) {
    return fmt::format("{} {} HTTP/1.1\r\nHost: services\r\nContent-Type: application/json\r\n"
                       "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n{:x}\r\n",
                       method, path, body.size()) +
           body + "\r\n0\r\n\r\n";
}

std::string WithHeaders(size_t count, size_t valueBytes) {
    std::string request = "GET /ping HTTP/1.1\r\nHost: services\r\n";
    for (size_t i = 0; i < count; ++i)
        request += "X-Filler: " + std::string(valueBytes, 'f') + "\r\n";
    return request + "\r\n";
}

/// The most memory that the process has ever held, in megabytes.
int64_t PeakMegabytes(int process) {
    const std::string status = Files::Read(fmt::format("/proc/{}/status", process));
    const size_t line = status.find("VmHWM:");
    return line == status.npos ? -1 : std::stoll(status.substr(line + 6)) / 1024;
}

TEST(LocalServerLimitsTest, BombsAndFloodsLeaveThePingAnsweringAndTheProcessSmall) {
    TempFolder folder;
    ServerProcess process(folder.Path());
    const int port = PortOf(process.Origin());
    const std::string bomb = GzipOfZeros(320 << 20);
    const std::string set = "/api/v1/state/SetPlayerState";
    const Json removal = Json::Object({{"op", "remove"}, {"path", "/Score"}});
    const Json patch = Json::Object({{"StateKey", Json::Object({{"Name", "Main"}})},
                                     {"Ops", Json::Array(std::vector<Json>(100'000, removal))}});
    const std::string hugePatch = Gzip::Compress(Json::Object({{"Patches", Json::Array({patch})}}).Dump());

    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"gzip to a path that takes GET", Gzipped("GET", "/ping", bomb), "400"},
        {"gzip to another method", Gzipped("PUT", "/ping", bomb), "400"},
        {"gzip to a POST that is no route", Gzipped("POST", "/api/v1/state/Nothing", bomb), "404"},
        {"gzip in chunks to a path that takes GET", GzippedInChunks("GET", "/ping", bomb), "400"},
        {"gzip to a POST route", Gzipped("POST", set, bomb), "413"},
        {"gzip in chunks to a POST route", GzippedInChunks("POST", set, bomb), "413"},
        {"a patch of 100,000 operations", Gzipped("POST", set, hugePatch), "413"},
        {"a few headers too many", WithHeaders(150, 1), "431"},
        {"a flood of headers", WithHeaders(200'000, 1), "400"},
        {"one endless header", WithHeaders(1, 1 << 20), "400"},
    };
    for (const auto& [what, request, status] : cases) {
        RawConnection connection(port);
        connection.Send(request);
        EXPECT_EQ(connection.Receive(10s).Status(), status) << what;
        EXPECT_LT(TimeToPing(port), 1s) << what;
    }
    EXPECT_LT(PeakMegabytes(process.ProcessId()), 300);
}

TEST(LocalServerLimitsTest, SlowConnectionsNeitherHoldUpOthersNorOutlastTheDeadline) {
    TempFolder folder;
    server::ServiceLimits limits;
    limits.Deadline = 3s;
    const server::LocalServer server({.DataFolder = folder.Path(), .ServedFolder = folder.Path(), .Limits = limits});

    // A byte every 2 s, on a dozen connections.
    const std::string request =
        "POST /api/v1/state/GetStateChanges HTTP/1.1\r\nHost: services\r\nContent-Length: 64\r\n\r\n" +
        std::string(64, '[');
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 12; ++i)
        slow.push_back(std::make_unique<RawConnection>(server.Port()));
    for (size_t sent = 0; sent < 3; ++sent) {
        const SteadyClock::time_point next = SteadyClock::now() + 2s;
        for (const auto& connection : slow)
            connection->Send(request.substr(sent, 1));
        EXPECT_LT(TimeToPing(server.Port()), 1s) << "after " << sent << " bytes";
        if (sent < 2) std::this_thread::sleep_until(next);
    }
    for (const auto& connection : slow)
        EXPECT_TRUE(connection->Receive(1s).Closed) << "The deadline is 3 s, and 4 s have passed.";
}

TEST(LocalServerLimitsTest, MoreSilentConnectionsThanWorkersLeaveANewClientServedWithinASecond) {
    TempFolder folder;
    const server::LocalServer::Options options{.DataFolder = folder.Path(), .ServedFolder = folder.Path()};
    std::optional<server::LocalServer> server(std::in_place, options);
    const int port = server->Port();
    const size_t silentCount = server::ServiceLimits().Workers + 72;

    std::vector<std::unique_ptr<RawConnection>> silent;
    for (size_t i = 0; i < silentCount; ++i)
        silent.push_back(std::make_unique<RawConnection>(port));
    for (int client = 0; client < 3; ++client)
        EXPECT_LT(TimeToPing(port), 1s) << "client " << client;

    // With a crowd still waiting to be taken, the services stop at once.
    for (size_t i = 0; i < silentCount; ++i)
        silent.push_back(std::make_unique<RawConnection>(port));
    const SteadyClock::time_point stopping = SteadyClock::now();
    server.reset();
    EXPECT_LT(SteadyClock::now() - stopping, 1s);
}

TEST(LocalServerLimitsTest, LogsOneLineForEachRequest) {
    std::mutex mutex;
    std::vector<std::string> lines;
    const Log::Listener listener([&](LogSeverity, std::string_view line) {
        const std::scoped_lock lock(mutex);
        if (line.starts_with("Local services: ")) lines.emplace_back(line);
    });
    TempFolder folder;
    const server::LocalServer server({.DataFolder = folder.Path(), .ServedFolder = folder.Path()});
    for (const char* request : {"GET /ping HTTP/1.1\r\n\r\n", "GET /nothing?ticket=x HTTP/1.1\r\n\r\n",
                                "POST /v1/metrics HTTP/1.1\r\nContent-Length: 2\r\n\r\n[]"}) {
        RawConnection connection(server.Port());
        connection.Send(request);
        connection.Receive(5s);
    }
    // The line follows the answer.
    for (const SteadyClock::time_point until = SteadyClock::now() + 2s; SteadyClock::now() < until;) {
        if (const std::scoped_lock lock(mutex); lines.size() >= 3) break;
        std::this_thread::sleep_for(10ms);
    }
    const std::scoped_lock lock(mutex);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], testing::MatchesRegex("Local services: 127.0.0.1 GET /ping 200, [0-9]+ ms"));
    EXPECT_THAT(lines[1], testing::MatchesRegex("Local services: 127.0.0.1 GET /nothing 404, [0-9]+ ms"));
    EXPECT_THAT(lines[2], testing::MatchesRegex("Local services: 127.0.0.1 POST /v1/metrics 401, [0-9]+ ms"));
}

TEST(LocalServerLimitsTest, ARequestWhoseLengthIsNotOneNumberIsRefused) {
    TempFolder folder;
    const server::LocalServer server({.DataFolder = folder.Path(), .ServedFolder = folder.Path()});
    const auto post = [](std::string_view lengths) {
        return fmt::format(
            "POST /api/v2/config HTTP/1.1\r\nHost: services\r\nContent-Type: application/json\r\n{}\r\n{{}}", lengths);
    };
    const std::pair<std::string, const char*> cases[] = {
        {post("Content-Length: 2\r\n"), "200"},
        {post("Content-Length: 2\r\ncontent-length: 2\r\n"), "200"},
        // Which of them frames the body, and so where the next request would begin, is anybody's guess.
        {post("Content-Length: 2\r\nContent-Length: 7\r\n"), "400"},
        {post("Content-Length: 7\r\nContent-Length: 2\r\n"), "400"},
        {post("Content-Length: 2, 7\r\n"), "400"},
        {post("Content-Length: -2\r\n"), "400"},
        {post("Content-Length: -1\r\n"), "400"},
        {post("Content-Length: +2\r\n"), "400"},
        {post("Content-Length: two\r\n"), "400"},
        {post("Content-Length: 99999999999999999999999\r\n"), "400"},
        {"GET /ping HTTP/1.1\r\nHost: services\r\nContent-Length: -1\r\n\r\n", "400"},
        {"GET /ping HTTP/1.1\r\nHost: services\r\nContent-Length: 0\r\ncontent-length: 1\r\n\r\n", "400"},
    };
    for (const auto& [request, status] : cases) {
        RawConnection connection(server.Port());
        connection.Send(request);
        EXPECT_EQ(connection.Receive(5s).Status(), status) << request;
    }
}

TEST(LocalServerLimitsTest, KnowsWhichAddressesStayOnThisMachine) {
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true}, {"127.8.9.10", true},  {"::1", true},         {"localhost", true},
        {"0.0.0.0", false},  {"192.168.1.20", false}, {"::", false},       {"example.org", false},
        {"128.0.0.1", false}, {"", false},
    };
    for (const auto& [host, isLoopback] : cases)
        EXPECT_EQ(server::IsLoopbackHost(host), isLoopback) << host;
}

} // namespace
} // namespace pitfold
