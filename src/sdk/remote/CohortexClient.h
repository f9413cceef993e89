#pragma once

#include "sdk/remote/CohortexResponseCache.h"
#include "sdk/remote/LiveOpsClient.h"

namespace pitfold {

/// Gets the player's configuration: at first from the cache or the default response, then from the service.
class CohortexClient : public Object {
public:
    using Response = std::optional<CohortexResponseData>;

    /// The response that is on the device, if any.
    Task<Response> Initialize(std::string tarvoLabToken);
    /// The last known response when the service sends no configuration.
    Task<Response> FetchConfig(std::string userId, Json attributes);

    LiveOpsClient LiveOps;
    /// The name of the live-ops environment that this build belongs to.
    std::optional<std::string> ActiveEnvironment;
    struct {
        bool ForceConfigRefresh = false;
        bool ShowUserAttributesWarnings = false;
    } DebugOptions;

private:
    Json GetPostPayload(const std::string& userId, const Json& attributes) const;

    CohortexResponseCache _cache;
    std::string _tarvoLabToken;
    Response _lastCohortexConfig;
};

} // namespace pitfold
