/*
 * Holds the current configuration and segments and raises an event when either changes. Responses
 * from the device and from the service both pass through `UpdateValues`. Attributes pushed before
 * the first successful fetch are collected and sent with the next one; later pushes fetch at once.
 */
#include "sdk/remote/CohortexService.h"

#include "sdk/logging/SdkLog.h"

namespace pitfold {
namespace {

std::shared_ptr<ILogger> Logger() {
    return SdkLog("Cohortex");
}

void LogFetchFailure(const std::exception& error) {
    const auto* request = dynamic_cast<const LiveOpsRequestException*>(&error);
    // Only a network failure inside a live-ops request is a mere warning; everything else is
    // logged as an error.
    if (!request || !request->Inner)
        Logger()->LogError(fmt::format("Config error: {} {}", TypeName(typeid(error)), error.what()));
    else if (request->Inner->IsNetworkFailure())
        Logger()->LogWarning(fmt::format("Failed to fetch config due to network error: {}", request->Inner->what()));
    else
        Logger()->LogError(fmt::format("Failed to fetch config. {}", request->Inner->what()));
}

} // namespace

CohortexService& CohortexService::Instance() {
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static CohortexService& service = *new CohortexService;
    return service;
}

Task<> CohortexService::Initialize(std::string tarvoLabToken) {
    Logger()->LogTrace("Starting Cohortex service initialization");
    UpdateValues(co_await Client.Initialize(std::move(tarvoLabToken)));
    Logger()->LogTrace("Cohortex service initialized");
}

Task<> CohortexService::FetchConfig(std::string userId) {
    Logger()->LogTrace("Starting fetching Cohortex config");
    const Json attributes = _pendingAttributes;
    // After a failure the attributes stay pending and go out with the next attempt.
    if (!co_await TryFetch(std::move(userId), attributes)) co_return;
    // One that was given another value meanwhile has yet to be sent.
    for (const auto& [name, value] : attributes.Members())
        if (_pendingAttributes[name] == value) _pendingAttributes.Remove(name);
    _firstConfigFetched = true;
}

Task<> CohortexService::PushAttributes(std::string userId, Json attributes) {
    Logger()->LogTrace("Starting pushing User Attributes");
    if (_firstConfigFetched) {
        // A stale value must not follow this one with the next fetch.
        for (const JsonMember& attribute : attributes.Members())
            _pendingAttributes.Remove(attribute.Name);
        co_await TryFetch(std::move(userId), std::move(attributes));
        co_return;
    }
    for (const auto& [name, value] : attributes.Members())
        _pendingAttributes.Set(name, value);
}

Task<bool> CohortexService::TryFetch(std::string userId, Json attributes) {
    try {
        UpdateValues(co_await Client.FetchConfig(std::move(userId), std::move(attributes)));
        co_return true;
    } catch (const std::exception& error) {
        LogFetchFailure(error);
        co_return false;
    }
}

void CohortexService::UpdateValues(const CohortexClient::Response& data) {
    if (!data) return;
    // Only the hash is compared, so different parameters under the same hash are ignored. The new
    // values are stored before the event, but its handlers still see the old segmentation, which
    // is updated afterwards.
    if (data->ConfigHash != _config.Hash) {
        _config = {data->ConfigHash, data->Config};
        ConfigUpdated.Raise();
    }
    if (data->Segmentation != _segmentationInfo) {
        _segmentationInfo = data->Segmentation;
        SegmentationInfoUpdated.Raise();
    }
}

} // namespace pitfold
