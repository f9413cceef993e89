/*
 * Declares what one ad format needs to report its loads, shows, clicks and interrupted ads as
 * analytics events. AdAnalytics takes the Register calls for its format and passes them to an
 * AnalyticsHelper, which turns an ad's id into prefixed keys for a timer map and a record store. A
 * measurement is opened by one call and read by a later one, so the same id must be used
 * throughout. Results travel as MaxAdEvent subclasses to IExternalAnalytics, which also supplies
 * the custom data strings for full-screen and banner ads.
 */
#pragma once

#include <map>

#include "core/time/DateTime.h"
#include "core/time/TimeSpan.h"
#include "platform/ads/IAdNetwork.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/analytics/AnalyticsEvent.h"

namespace pitfold {

/// "is", "rv", "bn" or "unknown".
std::string AdTypeToString(AdType adType);

/// The adapter's events: an ad type and an ad unit, then their own properties.
class MaxAdEvent : public AnalyticsEvent {
public:
    MaxAdEvent(std::string name, pitfold::AdType adType, std::string adUnit, std::string category);
    std::string EventName() const override { return _name; }

    // This string member hides the enum of the same name here and in every derived class, which is
    // why the constructors spell the parameter type as pitfold::AdType.
    std::string AdType;
    std::string AdUnit;

protected:
    Json Properties() const override;
    // Hook for a subclass's own properties. It adds nothing by default, so an event without extra
    // data, such as AdLoadStartedEvent, needs no override.
    virtual void AddProperties(Json& properties) const {}

private:
    std::string _name;
};

class MaxAdLoadEvent : public MaxAdEvent {
public:
    MaxAdLoadEvent(std::string name, pitfold::AdType adType, std::string adUnit);
};

class AdLoadStartedEvent final : public MaxAdLoadEvent {
public:
    AdLoadStartedEvent(pitfold::AdType adType, std::string adUnit);
};

class AdLoadSucceededEvent : public MaxAdLoadEvent {
public:
    // The trailing name lets a derived class reuse this constructor under a different event name.
    AdLoadSucceededEvent(pitfold::AdType adType, std::string adUnit, TimeSpan loadTime,
                         const std::optional<AdWaterfallInfo>& waterfall, std::string name = "load_succeeded");

    int64_t LoadTimeMs = 0;
    // Starts as the four-letter text, which is neither a JSON null nor an empty string.
    std::string WfName = "null";
    std::string WfTest = "null";
    int64_t WfLatencyMs = 0;
    Json Networks = Json::Array();

protected:
    void AddProperties(Json& properties) const override;
    // Protected and not virtual, so a derived event can add the waterfall part without calling the
    // whole AddProperties of this class.
    void AddWaterfall(Json& properties) const;
};

// Inherits the load time and waterfall fields by deriving from the success event. A cast or
// catch-all check for AdLoadSucceededEvent therefore matches failures too; tell the two apart by
// this type or by the event name.
class AdLoadFailedEvent final : public AdLoadSucceededEvent {
public:
    AdLoadFailedEvent(pitfold::AdType adType, std::string adUnit, TimeSpan loadTime,
                      const std::optional<AdNetworkErrorInfo>& error);

    int64_t WfErrorCode = 0;
    std::string WfErrorMessage = "null";

protected:
    void AddProperties(Json& properties) const override;
};

class AdDurationEvent final : public MaxAdEvent {
public:
    // The network name comes before the ad unit here, unlike the other events, where the ad unit
    // directly follows the type. Both are strings, so swapped arguments still compile.
    AdDurationEvent(pitfold::AdType adType, std::string networkName, std::string adUnit, float duration,
                    bool wasClicked);

    // Neither this nor WasClicked has an initial value, so the constructor must set both.
    float Duration;
    bool WasClicked;
    std::string NetworkName;

protected:
    void AddProperties(Json& properties) const override;
};

class AppKilledDuringAdEvent final : public MaxAdEvent {
public:
    AppKilledDuringAdEvent(pitfold::AdType adType, std::string adUnit, DateTime adOpenTimestamp);

    // The moment the ad opened, not a length of time as in AdDurationEvent.
    DateTime AdOpenTimestamp;

protected:
    void AddProperties(Json& properties) const override;
};

/// One network's entry of a load event.
Json ToNetworkDictionary(const AdNetworkResponse* response);

/// A record of one ad, in memory or in the preferences.
struct AnalyticsData {
    void Describe(Fields& fields);

    pitfold::AdType AdType = pitfold::AdType::Undefined;
    /// The ad unit, whatever the name says.
    std::string PlacementId;
    bool WasClicked = false;
    DateTime Timestamp;
};

/// Failures are logged, and a failed read finds nothing.
class AnalyticsDataStore {
public:
    void SetSession(const std::string& key, AnalyticsData data);
    // Returns a copy, so changing the result leaves the stored record as it was until SetSession
    // is called again.
    std::optional<AnalyticsData> TryGetSession(const std::string& key) const;
    void RemoveSession(const std::string& key);
    void SetPersistent(const std::string& key, const AnalyticsData& data);
    std::optional<AnalyticsData> TryGetPersistent(const std::string& key) const;
    void RemovePersistent(const std::string& key);

private:
    // Holds only the session records and dies with this object; a record that must outlive the run
    // has to go through SetPersistent.
    std::map<std::string, AnalyticsData> _sessionStore;
};

class AnalyticsTimer {
public:
    void StartTimer(const std::string& key);
    // The optional keeps a missing timer distinct from an elapsed time of zero.
    std::optional<TimeSpan> GetElapsedTime(const std::string& key) const;
    void StopTimer(const std::string& key);
    static TimeSpan GetCurrentGameplayTime();

private:
    // Starts are kept as TimeSpan rather than DateTime: points on a running clock, not calendar
    // dates.
    std::map<std::string, TimeSpan> _adStartTimes;
};

class AnalyticsHelper {
public:
    // Unlike the keys built below, this one contains no ad id, so GetAndClearAppKilledDuringAdData
    // can look for the record without knowing which ad was open.
    static constexpr const char* AppKilledKey = "com.tarvogames.analytics.app_killed_key";

    void StartAdLoadTimer(const std::string& id) { _timer.StartTimer(BuildAdLoadTimerKey(id)); }
    // The timer can answer with nothing, but this returns a plain TimeSpan, so callers cannot tell
    // a missing timer from the value given in its place. GetAdDuration has the same limit.
    TimeSpan GetAdLoadDuration(const std::string& id) const;
    void ClearAdLoadDuration(const std::string& id) { _timer.StopTimer(BuildAdLoadTimerKey(id)); }
    void StartAdDurationTimer(const std::string& id) { _timer.StartTimer(BuildAdDurationTimerKey(id)); }
    float GetAdDuration(const std::string& id) const;
    void ClearAdDuration(const std::string& id) { _timer.StopTimer(BuildAdDurationTimerKey(id)); }
    void MarkAdAsClicked(const std::string& id);
    bool GetWasAdClicked(const std::string& id) const;
    void ClearAdClickedData(const std::string& id) { _dataStore.RemoveSession(BuildAdClickedKey(id)); }
    void StoreAppKilledDuringAdData(pitfold::AdType adType, const std::string& id);
    void ClearAppKilledDuringAdData(const std::string& id);
    std::optional<AnalyticsData> GetAndClearAppKilledDuringAdData();

    // Load and duration timers share one map, and the prefix keeps them apart: id "a1" gives
    // "ad_load_a1" and "ad_duration_a1", so stopping one leaves the other running.
    static std::string BuildAdLoadTimerKey(const std::string& id) { return "ad_load_" + id; }
    static std::string BuildAdDurationTimerKey(const std::string& id) { return "ad_duration_" + id; }
    static std::string BuildAdClickedKey(const std::string& id) { return "ad_clicked_" + id; }

private:
    AnalyticsDataStore _dataStore;
    AnalyticsTimer _timer;
};

/// What the adapter needs of the SDK's analytics.
class IExternalAnalytics {
public:
    virtual ~IExternalAnalytics() = default;

    virtual std::string UserId() const = 0;
    virtual Task<> Initialize() = 0;
    // The event is shared as const, so a receiver may keep it but cannot alter it through this
    // pointer.
    virtual void TrackEvent(std::shared_ptr<const AnalyticsEvent> analyticsEvent) = 0;
    virtual std::string GetCustomFullScreenAdDataFor(const std::string& adUnitId, const std::string& placementName) = 0;
    virtual std::string GetCustomBannerDataFor(const std::string& adUnitId, const std::string& placementName) = 0;

    /// When the A/B-test id or the player's segments change.
    Event<> CustomBannerDataInvalidated;
};

class TarvoSdkAnalytics final : public Service, public IExternalAnalytics {
public:
    std::string UserId() const override;
    Task<> Initialize() override;
    void TrackEvent(std::shared_ptr<const AnalyticsEvent> analyticsEvent) override;
    std::string GetCustomFullScreenAdDataFor(const std::string& adUnitId, const std::string& placementName) override;
    std::string GetCustomBannerDataFor(const std::string& adUnitId, const std::string& placementName) override;

    // Static, so code can wait for this step without holding an instance.
    static Task<> WaitForFirstStepInitialization();

private:
    bool _initialized = false;
};

/// Attached to every full-screen show; the SDK's user properties follow as further members, in key order.
struct AdCustomData {
    std::string ToJsonString() const;

    std::string PlacementName;
    // Empty optional means no id at all, which differs from an id that is an empty string.
    std::optional<std::string> ImpressionId;
    std::string CohortexId;
    std::string SegmentBitArray;
    double TotalPlayTime = 0;
    int Level = 0;
    std::string AppVersion;
    // A std::map iterates in sorted key order, which an unordered container would not give.
    std::map<std::string, std::string> _analyticsProperties;
};

// Carries just the first four fields of AdCustomData, without play time, level, app version or
// user properties.
struct BannerCustomData {
    std::string ToJsonString() const;

    std::string PlacementName;
    std::optional<std::string> ImpressionId;
    std::string CohortexId;
    std::string SegmentBitArray;
};

/// One format's measurements: load and on-screen times, clicks, and an ad left on screen when the run ended.
class AdAnalytics {
public:
    AdAnalytics(std::shared_ptr<IExternalAnalytics> externalAnalytics, pitfold::AdType adType)
        : _externalAnalytics(std::move(externalAnalytics)), _adType(adType) {}

    // Hands out the shared analytics object's own event, so formats built on the same object
    // subscribe to one event. The pointer given to the constructor must not be null.
    Event<>& CustomBannerDataInvalidated() { return _externalAnalytics->CustomBannerDataInvalidated; }
    Task<> Initialize();

    void RegisterAdLoadStarted(const std::string& placementId);
    void RegisterAdLoaded(const std::string& placementId, const AdNetworkAdInfo& adInfo);
    void RegisterAdLoadFailed(const std::string& placementId, const AdNetworkErrorInfo& errorInfo);

    // The record starts with the show request, before the ad is on screen, so a run that ends in
    // between is covered as well.
    void RegisterAdShowStarted(const std::string& adUnitId) { StartTrackingAppKilledDuringAd(adUnitId); }
    void StartTrackingAppKilledDuringAd(const std::string& placementId);
    // Timing starts at display, not at the show request, so the wait between the two is not
    // counted.
    void RegisterAdDisplayed(const std::string& adUnitId) { _helper.StartAdDurationTimer(adUnitId); }
    void RegisterAdClicked(const std::string& placementId) { _helper.MarkAdAsClicked(placementId); }
    // Ends only the record opened by RegisterAdShowStarted; the duration timer is started by
    // RegisterAdDisplayed, not by the show request.
    void RegisterAdDisplayFailed(const std::string& adUnitId) { StopTrackingAppKilledDuringAd(adUnitId); }
    void StopTrackingAppKilledDuringAd(const std::string& placementId);
    void RegisterAdHidden(const std::string& adUnitId, const AdNetworkAdInfo& adInfo);
    void RegisterAdDuration(const std::string& placementId, const std::string& networkName);

    std::string MakeFullScreenAdCustomData(const std::string& adUnitId, const std::string& placementName);
    std::string MakeBannerAdCustomData(const std::string& adUnitId, const std::string& placementName);

private:
    void TrackIfLastSessionEndedDuringAnAd();
    // Takes a function instead of a finished event, so the event is built only when Track calls
    // it.
    void Track(const std::function<std::shared_ptr<const AnalyticsEvent>()>& make);

    std::shared_ptr<IExternalAnalytics> _externalAnalytics;
    // Held by value, so each format has its own timers and click marks, and equal ids in two
    // formats do not meet in memory.
    AnalyticsHelper _helper;
    pitfold::AdType _adType;
};

} // namespace pitfold
