#pragma once

#include "sdk/remote/CohortexClient.h"

namespace pitfold {

struct CohortexConfig {
    std::string Hash;
    Json Parameters;
};

/// The player's A/B configuration and segments, kept current. A fetch that fails is logged and changes nothing.
class CohortexService : public Object {
public:
    static CohortexService& Instance();

    Task<> Initialize(std::string tarvoLabToken);
    Task<> FetchConfig(std::string userId);
    /// Fetches with these attributes; before the first successful fetch they wait for the next one.
    Task<> PushAttributes(std::string userId, Json attributes);

    const CohortexConfig& Config() const { return _config; }
    const pitfold::SegmentationInfo& SegmentationInfo() const { return _segmentationInfo; }

    CohortexClient Client;
    /// The hash changed.
    Event<> ConfigUpdated;
    Event<> SegmentationInfoUpdated;

private:
    Task<bool> TryFetch(std::string userId, Json attributes);
    void UpdateValues(const CohortexClient::Response& data);

    CohortexConfig _config;
    pitfold::SegmentationInfo _segmentationInfo;
    Json _pendingAttributes = Json::Object();
    bool _firstConfigFetched = false;
};

} // namespace pitfold
