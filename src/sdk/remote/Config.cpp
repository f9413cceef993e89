/*
 * Connects the A/B service to the game's variables, identifiers and analytics. Each new response
 * reaches the handlers here: segments are published immediately, while variables wait for
 * `ApplyPendingConfigUpdates` unless updates are applied automatically. Segments also supply the
 * event predicates with which the relay decides when to fetch again.
 */
#include "sdk/remote/Config.h"

#include "core/async/Workers.h"
#include "platform/services/ServiceSettings.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "sdk/analytics/SdkEvents.h"
#include "sdk/privacy/Identifiers.h"
#include "sdk/remote/CohortexConfigRefreshRelay.h"
#include "sdk/remote/CohortexService.h"

namespace pitfold {
namespace {

Event<> initializationEnded;

CohortexConfigRefreshRelay& Relay() {
    static CohortexConfigRefreshRelay& relay = *new CohortexConfigRefreshRelay;
    return relay;
}

void OnConfigUpdated() {
    // Applied before the event, so that its listeners read the new variables. Without automatic
    // updates, the event tells them that an update is pending.
    if (Config::AutomaticallyApplyConfigUpdates) Config::ApplyPendingConfigUpdates();
    Config::ConfigUpdated.Raise();
}

/// Never held back, unlike the variables.
void OnSegmentationInfoUpdated() {
    const SegmentationInfo& info = Config::Instance().SegmentationInfo();
    Config::VariantIds.SetValue(info.VariantIds);
    Config::COHORTEX_ID.SetValue(ToJson(info.VariantIds).Dump());
    Config::SegmentationIdentifiers.PlayerSegmentsId = info.SegmentBitArray;
    Config::SegmentationIdentifiers.SegmentationNames = info.SegmentNames;
    Relay().EventPredicatesForRefresh = info.SegmentationEventPredicates;
    // Raised last, when both identifiers and the relay's predicates are up to date.
    Config::SegmentationIdentifiers.IdentifiersChanged.Raise();
}

void OnRequestCompleted(const CompletedRequestInfo& info) {
    AnalyticsEventTracker::TrackEvent(
        std::make_shared<EngineRequestEvent>(info.RequestPath, info.Duration, info.UserId, info.Error));
}

} // namespace

Task<> Config::Initialize() {
    CohortexService& service = Instance();
    // Subscribed before the service starts, because the cached or default response already raises
    // these events.
    service.ConfigUpdated.Subscribe(Forever, OnConfigUpdated);
    service.SegmentationInfoUpdated.Subscribe(Forever, OnSegmentationInfoUpdated);
    service.Client.LiveOps.RequestCompleted.Subscribe(Forever, OnRequestCompleted);
    co_await service.Initialize(ServiceSettings::Current().ApplicationToken);
    // A failed fetch is logged in the service and does not throw, so initialization still
    // completes with the values from the device.
    co_await UpdateConfiguration();

    Relay().ConfigRefreshRequested.Subscribe(Forever, UpdateConfiguration);
    // Set before the event: a handler that calls `OnInitialized` is then posted, and not added to
    // a list that is about to be cleared.
    Initialized = true;
    initializationEnded.Raise();
    initializationEnded.Clear();
}

void Config::OnInitialized(Owner owner, Action handler) {
    if (Initialized)
        PostToMain(Guard(owner, std::move(handler)));
    else
        initializationEnded.Subscribe(owner, std::move(handler));
}

void Config::ApplyPendingConfigUpdates() {
    // The local copy keeps parameters and hash a pair, even if the service's configuration is
    // replaced during the update.
    const CohortexConfig config = Instance().Config();
    DvrDatabase.Update(config.Parameters);
    SegmentationIdentifiers.ConfigHash = config.Hash;
    SegmentationIdentifiers.IdentifiersChanged.Raise();
}

Task<> Config::UpdateConfiguration() {
    return Instance().FetchConfig(Identifiers::GetUserId());
}

Task<> Config::SendUserAttributes(Json attributes) {
    return Instance().PushAttributes(Identifiers::GetUserId(), std::move(attributes));
}

CohortexService& Config::Instance() {
    return CohortexService::Instance();
}
// The hash last received, which may not be applied yet; `SegmentationIdentifiers.ConfigHash` holds
// the applied one.
std::string Config::LastConfigHash() {
    return Instance().Config().Hash;
}
std::optional<std::string> Config::CohortexEnvironment() {
    return Instance().Client.ActiveEnvironment;
}

} // namespace pitfold
