#pragma once

#include "core/async/Cancellation.h"
#include "core/async/Task.h"
#include "game/backend/SessionModels.h"
#include "game/backend/sync/StateModels.h"

namespace pitfold {

class ILogger;
class ITime;
class NetworkConfiguration;
struct HttpResponseMessage;

/// The REST client of the game's own backend. A request that fails is logged and gives an empty result.
class BackendService : public Service {
public:
    struct SessionAnswer {
        std::optional<LoginResponse> Response;
        /// 0 when no answer arrived, and nothing when the request could not even be made.
        std::optional<int> Status;
    };

    template <class Record>
    struct Answer {
        std::optional<Record> Response;
        /// Whatever its status; null when nothing arrived.
        std::shared_ptr<const HttpResponseMessage> Raw;
    };

    static constexpr const char* HttpClientName = "BackendApiClient";
    static constexpr const char* GzipHttpClientName = "BackendApiClientGzip";
    /// The one that was made last.
    static inline Ref<BackendService> Instance;

    BackendService(const NetworkConfiguration& networkConfiguration, std::shared_ptr<ITime> time,
                   std::shared_ptr<ILogger> logger);

    Task<SessionAnswer> InitiateSessionWithStatusAsync(LoginRequest request);
    /// Gives the status.
    Task<std::optional<int>> DeletePlayerAsync(DeleteAccountRequest request);
    Task<Answer<GetStateChangesResponse>> GetStateChangesAsync(GetStateChangesRequest request);
    Task<Answer<SetPlayerStateResponse>> SetPlayerStateAsync(SetPlayerStateRequest request);
    /// The team battle of the team, the running one or, with `eventId`, that one. Whatever the status, the answer is
    /// given back; null when none arrived.
    Task<std::shared_ptr<const HttpResponseMessage>> GetTeamBattleDataAsync(std::string teamId, std::string playerId,
                                                                          std::string eventId,
                                                                          CancellationToken token);

private:
    struct Outcome {
        std::shared_ptr<const HttpResponseMessage> response;
        std::optional<int> status;
    };

    Task<HttpResponseMessage> Post(const std::string& urlPath, const Json& body, const char* httpClientName) const;
    /// For the state calls, whose callers deal with a 401 themselves.
    template <class Record>
    Task<Answer<Record>> ExecuteStateRequest(std::string urlPath, Json body, const char* httpClientName,
                                             size_t mostAnswerBytes = SIZE_MAX);
    /// For the session calls, whose answers also set the clock.
    Task<Outcome> ExecuteSessionRequest(std::string urlPath, Json body);
    template <class Record>
    std::optional<Record> BuildResponseObject(const HttpResponseMessage* response, const std::string& urlPath,
                                              size_t mostBytes = SIZE_MAX) const;
    void TryProcessServerTimeResponseHeader(const HttpResponseMessage& response) const;

    const NetworkConfiguration& _networkConfiguration;
    std::shared_ptr<ITime> _time;
    std::shared_ptr<ILogger> _logger;
};

} // namespace pitfold
