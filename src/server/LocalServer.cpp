#include "server/LocalServer.h"

#include <thread>

#include <httplib.h>

#include "core/Environment.h"
#include "core/io/Files.h"
#include "server/CloudFunctions.h"
#include "server/HostedApi.h"
#include "server/RemoteConfig.h"
#include "server/Sessions.h"
#include "server/Sinks.h"
#include "server/States.h"

namespace pitfold::server {
namespace {

constexpr size_t MaxBodyBytes = 4 << 20;
/// Up to here an oversized body is still read and dropped, so that its sender gets the answer rather than a reset.
constexpr size_t MaxDrainedBytes = 16 * MaxBodyBytes;
constexpr size_t WorkerCount = 4;

using Endpoint = std::function<Json(Call&)>;

void Answer(httplib::Response& response, Status status, const Json& body) {
    response.status = int(status);
    response.set_content(body.Dump(), "application/json");
}

Json ReadBody(const httplib::Request& request, const httplib::ContentReader& reader) {
    if (request.is_multipart_form_data()) throw Refusal::Invalid("The body must be JSON.");

    // The pieces arrive inflated.
    std::string text;
    size_t total = 0;
    const bool complete = reader([&](const char* data, size_t size) {
        total += size;
        if (total <= MaxBodyBytes) text.append(data, size);
        return total <= MaxDrainedBytes;
    });
    if (total > MaxBodyBytes) throw Refusal(Status::PayloadTooLarge, "InvalidParams", "The body is over 4 MB.");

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
    explicit Parts(Options given) : options(std::move(given)), db(options.DataFolder) {
        if (options.ServedFolder.empty()) options.ServedFolder = Environment::ShareFolder() / "served";
    }

    void Post(const std::string& path, Endpoint endpoint);
    void AddRoutes();
    void Listen();

    Options options;
    Database db;
    const ServiceKeys keys = ServiceKeys::Load();
    /// Touched only inside a transaction.
    Json remoteOverrides;
    httplib::Server http;
    std::thread listener;
};

void LocalServer::Parts::Post(const std::string& path, Endpoint endpoint) {
    http.Post(path, [this, endpoint = std::move(endpoint)](const httplib::Request& request, httplib::Response& response,
                                                           const httplib::ContentReader& reader) {
        Call call{db, keys, ReadBody(request, reader), request.get_header_value("Authorization")};
        Json answer;
        db.Transaction([&] { answer = endpoint(call); });
        Answer(response, Status::Ok, answer);
    });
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

    Post("/api/v1/auth/Login", Sessions::Login);
    Post("/api/v1/auth/MarkAccountForDeletion", Sessions::MarkAccountForDeletion);
    Post("/api/v1/state/GetStateChanges", States::GetStateChanges);
    Post("/api/v1/state/SetPlayerState", States::SetPlayerState);
    Post("/api/v1/EntryPoint", CloudFunctions::EntryPoint);
    Post("/api/v2/config", [this](Call& call) { return RemoteConfig::Get(call, remoteOverrides); });

    Post("/analytics/v1/events", Sinks::Analytics);
    Post("/v1/metrics", Sinks::Metrics);
    Post("/logs/v1/singles", Sinks::Logs);

    http.Get("/ping",
             [](const httplib::Request&, httplib::Response& response) { response.set_content("pong", "text/plain"); });
    http.Get("/content/(.*)", [this](const httplib::Request& request, httplib::Response& response) {
        ServeFile(options.ServedFolder, request.matches[1], response);
    });

    http.set_exception_handler(AnswerFailure);
    http.set_error_handler(httplib::Server::Handler(ExplainBareError));
    http.set_post_routing_handler(
        [](const httplib::Request&, httplib::Response& response) { response.set_header("X-Server-Time", NowText()); });
}

void LocalServer::Parts::Listen() {
    http.new_task_queue = [] { return new httplib::ThreadPool(WorkerCount); };
    http.set_socket_options(ReuseAddressOnly);
    http.set_tcp_nodelay(true);
    // An idle connection would hold a worker, and hold up stopping.
    http.set_keep_alive_max_count(1);

    if (options.Port == 0)
        options.Port = http.bind_to_any_port(options.Host);
    else if (!http.bind_to_port(options.Host, options.Port))
        options.Port = -1;
    if (options.Port < 0) throw std::runtime_error("Cannot listen on " + options.Host + ": is the port taken?");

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
    _parts->http.stop();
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

} // namespace pitfold::server
