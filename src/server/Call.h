#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

#include "core/data/CountLimits.h"
#include "core/data/Json.h"
#include "server/Database.h"

namespace pitfold::server {

enum class Status {
    Ok = 200,
    Created = 201,
    BadRequest = 400,
    Unauthorized = 401,
    Forbidden = 403,
    NotFound = 404,
    Conflict = 409,
    Gone = 410,
    PayloadTooLarge = 413,
    HeadersTooLarge = 431,
    InternalError = 500,
};

/// Thrown to turn a request down. Whatever the request had changed is undone.
class Refusal : public std::runtime_error {
public:
    /// `code` is for programs and `reason` for people; the members of `details` are added to the answer.
    Refusal(server::Status status, std::string_view code, const std::string& reason, const Json& details = {});
    static Refusal Invalid(const std::string& reason) { return {Status::BadRequest, "InvalidParams", reason}; }

    server::Status Status;
    Json Body;
};

/// What the services share with the game, from content/config/network.json.
struct ServiceKeys {
    static ServiceKeys Load();

    std::string TitleId;
    std::string SigningKey;
    /// The whole values of the "Authorization" header.
    std::string MetricsAuthorization;
    std::string LogsAuthorization;
    std::string AnalyticsAuthorization;
};

/// How much one request may ask of the services. The game's own requests stay far below each: a player at level 150
/// has about 20 KB of states, and the game patches at most 500 places of a state.
struct ServiceLimits {
    /// A body as it arrives, and once inflated.
    size_t BodyBytes = 4 << 20;
    size_t InflatedBodyBytes = 4 << 20;
    /// The request line and the headers together, and the number of headers.
    size_t HeaderBytes = 32 << 10;
    size_t HeaderCount = 100;
    /// The operations of all the patches in one upload.
    size_t PatchOperations = 2000;
    /// All the states of one player together, and all the data of one player, as text.
    size_t DocumentBytes = CountLimits::MaxStatesBytes;
    /// Reading a request, and writing its answer, must each be done within this.
    std::chrono::milliseconds Deadline{20'000};
    /// Requests served at once; further connections wait for a free worker.
    size_t Workers = 128;
    /// Chat polls that may wait for news beside the workers, each on a thread that holds no worker's place; past
    /// these, a waiting poll holds a worker.
    size_t WaitingPolls = 1024;
};

/// One POST, inside its transaction.
struct Call {
    Database& Db;
    const ServiceKeys& Keys;
    const ServiceLimits& Limits;
    Json Body;
    std::string Authorization;
    /// The remote values that the server was started with, over the stored ones; none outside a server.
    const Json* RemoteOverrides = nullptr;

    /// The token after "Bearer ", or nothing.
    std::string Bearer() const;
    const Json& Overrides() const;
};

/// The most that an id, a name or a key may take.
inline constexpr size_t MaxShortTextBytes = CountLimits::MaxShortTextBytes;

/// These read a member of a request, and refuse the request if it is missing, too long or of another kind.
std::string RequiredText(const Json& object, std::string_view name);
/// Empty when missing or null.
std::string OptionalText(const Json& object, std::string_view name);
int64_t RequiredInteger(const Json& object, std::string_view name);
const Json& RequiredObject(const Json& object, std::string_view name);
/// Empty when missing or null.
const std::vector<Json>& OptionalList(const Json& object, std::string_view name);

/// The services' time, in the round-trip form.
std::string NowText();

} // namespace pitfold::server
