#pragma once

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

private:
    const NetworkConfiguration& _networkConfiguration;
    std::shared_ptr<ITime> _time;
    std::shared_ptr<ILogger> _logger;
};

} // namespace pitfold
