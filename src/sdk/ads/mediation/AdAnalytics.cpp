/*
 * Turns the life of an ad into analytics events and builds the custom data sent along with ads.
 * AdAnalytics receives the load, show and hide calls, lets AnalyticsHelper measure times and
 * remember clicks, and passes the finished event to the external analytics. Timers and clicks live
 * in memory, while the record of an ad on screen goes to platform preferences, so that the next
 * session can report an app that ended during an ad. Start calls must precede their matching end
 * calls, or durations come out as zero.
 */
#include "sdk/ads/mediation/AdAnalytics.h"

#include "core/time/Clock.h"
#include "sdk/Nimbra.h"
#include "sdk/ads/mediation/ApplicationEvents.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/IPlatformPreferences.h"
#include "sdk/logging/ILogger.h"
#include "sdk/privacy/Identifiers.h"
#include "sdk/remote/Config.h"

namespace pitfold {
namespace {

// Created on first use and shared from then on; Track writes its failures here.
std::shared_ptr<ILogger> EngineErrors() {
    static const std::shared_ptr<ILogger> logger = LoggerFactory::Create("Tarvo.Sdk.MediationMax");
    return logger;
}

} // namespace

// These short codes go out as the AdType property, so changing one changes the data that is sent.
std::string AdTypeToString(AdType adType) {
    switch (adType) {
    case AdType::Interstitial: return "is";
    case AdType::RewardedVideo: return "rv";
    case AdType::Banner: return "bn";
    default: return "unknown";
    }
}

MaxAdEvent::MaxAdEvent(std::string name, pitfold::AdType adType, std::string adUnit, std::string category)
    : AnalyticsEvent(std::move(category)),
      AdType(AdTypeToString(adType)),
      AdUnit(std::move(adUnit)),
      _name(std::move(name)) {}

// Writes the common type and unit first, then lets the subclass add its own through AddProperties.
// A new event only needs to override that hook.
Json MaxAdEvent::Properties() const {
    Json properties = Json::Object({{"AdType", AdType}, {"AdUnit", AdUnit}});
    AddProperties(properties);
    return properties;
}

MaxAdLoadEvent::MaxAdLoadEvent(std::string name, pitfold::AdType adType, std::string adUnit)
    : MaxAdEvent(std::move(name), adType, std::move(adUnit), "ad_load") {}

AdLoadStartedEvent::AdLoadStartedEvent(pitfold::AdType adType, std::string adUnit)
    : MaxAdLoadEvent("load_started", adType, std::move(adUnit)) {}

// Both branches give the same four keys, so a reader of the Networks list finds one shape. A
// missing response or network name becomes the text "null", not a JSON null.
Json ToNetworkDictionary(const AdNetworkResponse* response) {
    if (!response)
        return Json::Object({{"name", "null"}, {"ad_load_state", "null"}, {"latency_ms", int64_t(0)}, {"error", ""}});
    return Json::Object({{"name", response->NetworkName.value_or("null")},
                         {"ad_load_state", EnumName(response->AdLoadState)},
                         {"latency_ms", response->LatencyMillis},
                         {"error", response->Error}});
}

// The load time is cut to whole milliseconds and never goes below zero: 1234.9 ms becomes 1234,
// and a negative span becomes 0. The name is a parameter because the failed event reuses this
// constructor.
AdLoadSucceededEvent::AdLoadSucceededEvent(pitfold::AdType adType, std::string adUnit, TimeSpan loadTime,
                                           const std::optional<AdWaterfallInfo>& waterfall, std::string name)
    : MaxAdLoadEvent(std::move(name), adType, std::move(adUnit)),
      LoadTimeMs(std::max<int64_t>(0, int64_t(loadTime.TotalMilliseconds()))) {
    // Without a waterfall the Wf fields keep their defaults and Networks gets no entries, but the
    // event is still sent.
    if (!waterfall) return;
    WfName = waterfall->Name;
    WfTest = waterfall->TestName;
    WfLatencyMs = waterfall->LatencyMillis;
    for (const AdNetworkResponse& response : waterfall->NetworkResponses)
        Networks.Add(ToNetworkDictionary(&response));
}

// Shared by the succeeded and failed events. Networks is left to the callers, since the failed
// event puts its error fields before it.
void AdLoadSucceededEvent::AddWaterfall(Json& properties) const {
    properties.Set("LoadTimeMs", LoadTimeMs);
    properties.Set("WfName", WfName);
    properties.Set("WfTest", WfTest);
    properties.Set("WfLatencyMs", WfLatencyMs);
}

void AdLoadSucceededEvent::AddProperties(Json& properties) const {
    AddWaterfall(properties);
    properties.Set("Networks", Networks);
}

// Builds on the succeeded event for the load time and waterfall fields, and passes its own event
// name. A missing error counts as a missing waterfall.
AdLoadFailedEvent::AdLoadFailedEvent(pitfold::AdType adType, std::string adUnit, TimeSpan loadTime,
                                     const std::optional<AdNetworkErrorInfo>& error)
    : AdLoadSucceededEvent(adType, std::move(adUnit), loadTime, error ? error->WaterfallInfo : std::nullopt,
                           "load_failed") {
    // Without waterfall information the error's own code and message are not sent either.
    if (!error || !error->WaterfallInfo) return;
    WfErrorCode = error->Code;
    WfErrorMessage = error->Message;
}

void AdLoadFailedEvent::AddProperties(Json& properties) const {
    AddWaterfall(properties);
    properties.Set("WfErrorCode", WfErrorCode);
    properties.Set("WfErrorMessage", WfErrorMessage);
    properties.Set("Networks", Networks);
}

AdDurationEvent::AdDurationEvent(pitfold::AdType adType, std::string networkName, std::string adUnit, float duration,
                                 bool wasClicked)
    : MaxAdEvent("ad_duration", adType, std::move(adUnit), "ad_event"),
      Duration(duration),
      WasClicked(wasClicked),
      NetworkName(std::move(networkName)) {}

void AdDurationEvent::AddProperties(Json& properties) const {
    properties.Set("Duration", Duration);
    properties.Set("WasClicked", WasClicked);
    properties.Set("NetworkName", NetworkName);
}

AppKilledDuringAdEvent::AppKilledDuringAdEvent(pitfold::AdType adType, std::string adUnit, DateTime adOpenTimestamp)
    : MaxAdEvent("app_killed_during_ad", adType, std::move(adUnit), "ad_event"), AdOpenTimestamp(adOpenTimestamp) {}

void AppKilledDuringAdEvent::AddProperties(Json& properties) const {
    properties.Set("AdOpenTimestamp", AdOpenTimestamp.ToIso());
}

// These names describe the record that SetPersistent writes as JSON and a later session reads
// back, so a renamed field no longer matches records already stored.
void AnalyticsData::Describe(Fields& fields) {
    fields("AdType", AdType);
    fields("PlacementId", PlacementId);
    fields("WasClicked", WasClicked);
    fields("Timestamp", Timestamp);
}

// Session entries live in a map in memory and end with the store; setting a key again replaces its
// entry.
void AnalyticsDataStore::SetSession(const std::string& key, AnalyticsData data) {
    _sessionStore[key] = std::move(data);
}

std::optional<AnalyticsData> AnalyticsDataStore::TryGetSession(const std::string& key) const {
    const auto found = _sessionStore.find(key);
    return found == _sessionStore.end() ? std::nullopt : std::optional(found->second);
}

void AnalyticsDataStore::RemoveSession(const std::string& key) {
    _sessionStore.erase(key);
}

// A storage error is logged and goes no further, so failing preferences cannot interrupt the
// showing of an ad. The record is then simply not updated.
void AnalyticsDataStore::SetPersistent(const std::string& key, const AnalyticsData& data) {
    try {
        IPlatformPreferences::Default()->SetLocal(key, ToJson(data).Dump());
    } catch (const std::exception& error) {
        Log::Exception(error, "Storing an ad's record");
    }
}

// An absent record and one that cannot be read or parsed both give nullopt; only the second is
// logged.
std::optional<AnalyticsData> AnalyticsDataStore::TryGetPersistent(const std::string& key) const {
    try {
        const std::optional<std::string> text = IPlatformPreferences::Default()->GetLocal(key);
        if (!text) return std::nullopt;
        return FromJson<AnalyticsData>(Json::Parse(*text, key));
    } catch (const std::exception& error) {
        Log::Exception(error, "Reading an ad's record");
        return std::nullopt;
    }
}

void AnalyticsDataStore::RemovePersistent(const std::string& key) {
    try {
        IPlatformPreferences::Default()->DeleteLocal(key);
    } catch (const std::exception& error) {
        Log::Exception(error, "Removing an ad's record");
    }
}

// The clock's seconds are rounded to whole milliseconds: 1.2346 s gives 1234.6 and so 1235 ms.
// Start and end readings both come through here, so they are rounded alike.
TimeSpan AnalyticsTimer::GetCurrentGameplayTime() {
    return TimeSpan::FromMilliseconds(std::round(GameClock::UnpausedUnscaledTime() * 1000));
}

// Starting a running key again restarts it from now.
void AnalyticsTimer::StartTimer(const std::string& key) {
    _adStartTimes[key] = GetCurrentGameplayTime();
}

// Reading does not stop the timer; callers clear it themselves once they have the value.
std::optional<TimeSpan> AnalyticsTimer::GetElapsedTime(const std::string& key) const {
    const auto found = _adStartTimes.find(key);
    if (found == _adStartTimes.end()) return std::nullopt;
    return GetCurrentGameplayTime() - found->second;
}

void AnalyticsTimer::StopTimer(const std::string& key) {
    _adStartTimes.erase(key);
}

// Zero when no load timer runs for this id, so a result without a registered start reports 0 ms.
TimeSpan AnalyticsHelper::GetAdLoadDuration(const std::string& id) const {
    return _timer.GetElapsedTime(BuildAdLoadTimerKey(id)).value_or(TimeSpan::Zero());
}

float AnalyticsHelper::GetAdDuration(const std::string& id) const {
    const std::optional<TimeSpan> elapsed = _timer.GetElapsedTime(BuildAdDurationTimerKey(id));
    return elapsed ? float(elapsed->TotalSeconds()) : 0;
}

// The ad type keeps its default, as the helper is not told it here; GetWasAdClicked reads nothing
// but the flag.
void AnalyticsHelper::MarkAdAsClicked(const std::string& id) {
    _dataStore.SetSession(BuildAdClickedKey(id), {.PlacementId = id, .WasClicked = true, .Timestamp = Clock::UtcNow()});
}

bool AnalyticsHelper::GetWasAdClicked(const std::string& id) const {
    const std::optional<AnalyticsData> data = _dataStore.TryGetSession(BuildAdClickedKey(id));
    return data && data->WasClicked;
}

// Every ad uses the same key, so one record exists at a time and a later ad replaces an earlier
// one.
void AnalyticsHelper::StoreAppKilledDuringAdData(pitfold::AdType adType, const std::string& id) {
    _dataStore.SetPersistent(AppKilledKey, {.AdType = adType, .PlacementId = id, .Timestamp = Clock::UtcNow()});
}

// The id is compared first, so that closing one ad does not delete the record of another that has
// since taken the key.
void AnalyticsHelper::ClearAppKilledDuringAdData(const std::string& id) {
    const std::optional<AnalyticsData> stored = _dataStore.TryGetPersistent(AppKilledKey);
    if (stored && stored->PlacementId == id) _dataStore.RemovePersistent(AppKilledKey);
}

// Removed as soon as it is read, so that the following session does not report the same ad again.
std::optional<AnalyticsData> AnalyticsHelper::GetAndClearAppKilledDuringAdData() {
    std::optional<AnalyticsData> stored = _dataStore.TryGetPersistent(AppKilledKey);
    if (stored) _dataStore.RemovePersistent(AppKilledKey);
    return stored;
}

// Takes a factory instead of a finished event so that building it also happens inside the try.
// Whatever either step throws is logged, and the ad flow that called goes on.
void AdAnalytics::Track(const std::function<std::shared_ptr<const AnalyticsEvent>()>& make) {
    try {
        _externalAnalytics->TrackEvent(make());
    } catch (...) {
        EngineErrors()->LogError(std::current_exception());
    }
}

// A record still present means the earlier session never reached StopTrackingAppKilledDuringAd for
// that ad. The event carries the stored type and time, not this object's own.
void AdAnalytics::TrackIfLastSessionEndedDuringAnAd() {
    const std::optional<AnalyticsData> left = _helper.GetAndClearAppKilledDuringAdData();
    if (!left) return;
    Track([&] { return std::make_shared<AppKilledDuringAdEvent>(left->AdType, left->PlacementId, left->Timestamp); });
}

// The leftover record is handled first, before an ad of this session can overwrite it under the
// shared key.
Task<> AdAnalytics::Initialize() {
    TrackIfLastSessionEndedDuringAnAd();
    return _externalAnalytics->Initialize();
}

// The timer starts before the event is built, so the tracking work counts towards the measured
// load time.
void AdAnalytics::RegisterAdLoadStarted(const std::string& placementId) {
    _helper.StartAdLoadTimer(placementId);
    Track([&] { return std::make_shared<AdLoadStartedEvent>(_adType, placementId); });
}

void AdAnalytics::RegisterAdLoaded(const std::string& placementId, const AdNetworkAdInfo& adInfo) {
    // Read before the timer is cleared, since clearing first would always give zero. Clearing it
    // keeps a later result for this placement from picking up an old start.
    const TimeSpan duration = _helper.GetAdLoadDuration(placementId);
    _helper.ClearAdLoadDuration(placementId);
    Track([&] { return std::make_shared<AdLoadSucceededEvent>(_adType, placementId, duration, adInfo.WaterfallInfo); });
}

void AdAnalytics::RegisterAdLoadFailed(const std::string& placementId, const AdNetworkErrorInfo& errorInfo) {
    const TimeSpan duration = _helper.GetAdLoadDuration(placementId);
    _helper.ClearAdLoadDuration(placementId);
    Track([&] { return std::make_shared<AdLoadFailedEvent>(_adType, placementId, duration, errorInfo); });
}

// Writes the record while the ad is up; RegisterAdHidden removes it again. If the app ends in
// between, the record stays for the next start.
void AdAnalytics::StartTrackingAppKilledDuringAd(const std::string& placementId) {
    _helper.StoreAppKilledDuringAdData(_adType, placementId);
}

void AdAnalytics::StopTrackingAppKilledDuringAd(const std::string& placementId) {
    _helper.ClearAppKilledDuringAdData(placementId);
}

void AdAnalytics::RegisterAdHidden(const std::string& adUnitId, const AdNetworkAdInfo& adInfo) {
    RegisterAdDuration(adUnitId, adInfo.NetworkName);
    StopTrackingAppKilledDuringAd(adUnitId);
}

void AdAnalytics::RegisterAdDuration(const std::string& placementId, const std::string& networkName) {
    // Duration and click are both read before either is cleared. Clearing them makes the next show
    // of the same unit begin unclicked and without an old start time.
    const float duration = _helper.GetAdDuration(placementId);
    const bool wasClicked = _helper.GetWasAdClicked(placementId);
    _helper.ClearAdDuration(placementId);
    _helper.ClearAdClickedData(placementId);
    Track([&] { return std::make_shared<AdDurationEvent>(_adType, networkName, placementId, duration, wasClicked); });
}

std::string AdAnalytics::MakeFullScreenAdCustomData(const std::string& adUnitId, const std::string& placementName) {
    return _externalAnalytics->GetCustomFullScreenAdDataFor(adUnitId, placementName);
}

std::string AdAnalytics::MakeBannerAdCustomData(const std::string& adUnitId, const std::string& placementName) {
    return _externalAnalytics->GetCustomBannerDataFor(adUnitId, placementName);
}

std::string TarvoSdkAnalytics::UserId() const {
    return Identifiers::TarvoGamesId();
}

// Returns at once when pre-initialization is already complete; otherwise it turns the one-time
// event into a task to await.
Task<> TarvoSdkAnalytics::WaitForFirstStepInitialization() {
    INimbraInitialization& bridge = Nimbra::Initialization();
    if (bridge.IsPreInitializationCompleted()) co_return;
    const CompletionSource<> completed;
    const SubscriptionId id =
        bridge.PreInitializationCompleted.Subscribe(Forever, [completed] { completed.SetResult(); });
    try {
        co_await completed.GetTask();
    } catch (...) {
        // The subscription is not tied to an owner's life, so it is removed by id on both ways
        // out, here before the exception passes on.
        bridge.PreInitializationCompleted.Unsubscribe(id);
        throw;
    }
    bridge.PreInitializationCompleted.Unsubscribe(id);
}

Task<> TarvoSdkAnalytics::Initialize() {
    if (_initialized) co_return;
    co_await WaitForFirstStepInitialization();
    // Checked again after the wait: two callers may both pass the first check while
    // pre-initialization is pending. The exchange lets one of them subscribe and sends the other
    // back.
    if (std::exchange(_initialized, true)) co_return;
    // Banner custom data contains this id and the player segments, so a change to either makes
    // data already handed out stale. The event tells its subscribers to fetch it anew.
    Config::COHORTEX_ID.Subscribe(this, [this](const std::string&) { CustomBannerDataInvalidated.Raise(); }, false);
    Config::SegmentationIdentifiers.IdentifiersChanged.Subscribe(this, [this] { CustomBannerDataInvalidated.Raise(); });
}

void TarvoSdkAnalytics::TrackEvent(std::shared_ptr<const AnalyticsEvent> analyticsEvent) {
    AnalyticsEventTracker::TrackEvent(std::move(analyticsEvent));
}

// Collects its values at the time of the call, so it should be requested for each show and not
// kept. It carries more than the banner version: play time, level, app version and user
// properties.
std::string TarvoSdkAnalytics::GetCustomFullScreenAdDataFor(const std::string& adUnitId,
                                                            const std::string& placementName) {
    AdCustomData data{.PlacementName = placementName,
                      .ImpressionId = Analytics::GetCurrentImpressionIdFor(adUnitId),
                      .CohortexId = Config::COHORTEX_ID.Value(),
                      .SegmentBitArray = Config::SegmentationIdentifiers.PlayerSegmentsId,
                      .TotalPlayTime = GameClock::UnpausedUnscaledTime(),
                      .Level = Analytics::CurrentLevelId(),
                      .AppVersion = ApplicationInfo::ApplicationVersion(),
                      ._analyticsProperties = Analytics::GetUserProperties()};
    return data.ToJsonString();
}

std::string TarvoSdkAnalytics::GetCustomBannerDataFor(const std::string& adUnitId, const std::string& placementName) {
    const BannerCustomData data{.PlacementName = placementName,
                                .ImpressionId = Analytics::GetCurrentImpressionIdFor(adUnitId),
                                .CohortexId = Config::COHORTEX_ID.Value(),
                                .SegmentBitArray = Config::SegmentationIdentifiers.PlayerSegmentsId};
    return data.ToJsonString();
}

std::string AdCustomData::ToJsonString() const {
    Json json = Json::Object({{"placement", PlacementName},
                              {"impression_id", ImpressionId},
                              {"cohortexid", CohortexId},
                              {"segment_bit_array", SegmentBitArray},
                              {"total_playtime", TotalPlayTime},
                              {"level", Level},
                              {"app_version", AppVersion}});
    // User properties are written beside the fixed keys at the top level, not in a nested object.
    for (const auto& [key, value] : _analyticsProperties)
        json.Set(key, value);
    return json.Dump();
}

// Uses the same key names as the full-screen data for the four values they share, so both can be
// read alike.
std::string BannerCustomData::ToJsonString() const {
    return Json::Object({{"placement", PlacementName},
                         {"impression_id", ImpressionId},
                         {"cohortexid", CohortexId},
                         {"segment_bit_array", SegmentBitArray}})
        .Dump();
}

} // namespace pitfold
