/*
 * Queues tracked events in memory, posts them to the collector, and keeps on disk those that the
 * network would not take. TrackEvent fills the queue and starts Dispatch, which hands events to
 * Deliver frame by frame; Deliver calls Post and acts on its verdict. A network failure writes the
 * event to the offline folder, and a later success starts ResendStoredEvents, which works through
 * that folder. On quitting, StoreUnsentEvents writes out the queue and whatever is still in
 * flight.
 */
#include "sdk/analytics/TarvoAnalytics.h"

#include "core/async/Wait.h"
#include "core/async/Workers.h"
#include "core/io/Files.h"
#include "core/text/Guid.h"
#include "core/time/Clock.h"
#include "engine/scene/FrameLoop.h"
#include "platform/services/ServiceSettings.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/http/HttpRequestBuilder.h"
#include "sdk/logging/SdkLog.h"
#include "sdk/privacy/Identifiers.h"
#include "sdk/remote/Config.h"

namespace pitfold {
namespace {

constexpr double TimeoutSeconds = 10;

// Only NetworkFailure earns an event another try; Refused drops it.
enum class Delivery { Done, Refused, NetworkFailure };

/// One file for each event, named so that the oldest sorts first.
Files::Path OfflineFolder() {
    return TargetDirectory::Persistent.ToPath("analytics", "offline");
}

void StoreOffline(const Files::Path& folder, const std::vector<Json>& events) {
    for (const Json& event : events) {
        // Leading zeros make the order of names the order of time: 1700000000000 becomes
        // 001700000000000. Storing the same event twice gives the same name, so one file remains.
        const std::string name =
            fmt::format("{:015}-{}.json", event["timestamp"].AsInt64(), event["event_id"].AsString());
        Files::Write(folder / name, event.Dump(), Files::Access::OwnerOnly);
    }
    const std::vector<Files::Path> stored = Files::List(folder);
    // With 1003 files, i takes the values 0, 1 and 2, and 1000 files stay.
    for (size_t i = 0; i + TarvoAnalytics::MaxWaiting < stored.size(); ++i)
        Files::Delete(stored[i]);
}

Task<Delivery> Post(Json event) {
    const ServiceSettings& settings = ServiceSettings::Current();
    try {
        co_await HttpRequestBuilder::Post(settings.AnalyticsUrl)
            .UseHttpClient(TarvoAnalytics::HttpClientName)
            .AddHeader("Authorization", "Bearer " + settings.AnalyticsKey)
            .SetSingleRequestTimeout(TimeSpan::FromSeconds(TimeoutSeconds))
            .SetMetricsOptions({.SendMetrics = false})
            .SetJsonRequestBody(event)
            .Build()
            .ExecuteAsync();
        co_return Delivery::Done;
    } catch (const HttpRequestExecutionException& error) {
        const std::string name = event["name"].ToText();
        if (!error.IsNetworkFailure()) {
            SdkLog("Analytics")->LogError(fmt::format("Unable to track event {}. {}", name, error.what()));
            co_return Delivery::Refused;
        }
        SdkLog("Analytics")
            ->LogWarning(fmt::format("Unable to track event {} because of a network failure. {}", name, error.what()));
        co_return Delivery::NetworkFailure;
    }
}

} // namespace

TarvoAnalytics::TarvoAnalytics() : _sessionId(Guid::NewGuid().ToString()) {
    FrameLoop::Quitting.Subscribe(this, &TarvoAnalytics::StoreUnsentEvents);
}

void TarvoAnalytics::TrackEvent(const AnalyticsEvent& event) {
    if (_pending.size() == MaxWaiting) _pending.pop_front();
    _pending.push_back(Json::Object({
        {"event_id", event.EventId},
        {"name", event.EventName()},
        {"category", event.EventCategory},
        {"timestamp", Clock::UtcNow().ToUnixMilliseconds()},
        {"user_id", Identifiers::GetUserId()},
        {"install_id", Identifiers::InstallId()},
        {"session_id", _sessionId},
        {"app_version", ApplicationInfo::ApplicationVersion()},
        {"platform", ApplicationInfo::RuntimePlatformName()},
        {"variant_ids", ToJson(Config::VariantIds.Value())},
        {"segments", Config::SegmentationIdentifiers.PlayerSegmentsId},
        {"config_hash", Config::SegmentationIdentifiers.ConfigHash},
        {"data", event.GetData()},
    }));
    // Once quitting has begun, the event goes straight to disk. Otherwise one Dispatch loop at a
    // time serves the queue, and a running one picks the new event up.
    if (FrameLoop::IsQuitting())
        StoreUnsentEvents();
    else if (_dispatching.IsDone())
        _dispatching = Dispatch();
}

Task<> TarvoAnalytics::Dispatch() {
    while (!_pending.empty()) {
        co_await NextFrame();
        // StoreUnsentEvents may have emptied the queue during the wait, so it is checked again
        // before front(). With five requests open, the loop tries again on the next frame.
        if (_pending.empty() || _inFlight.size() >= MaxInFlight) continue;
        Json event = std::move(_pending.front());
        _pending.pop_front();
        Deliver(std::move(event));
    }
}

Task<> TarvoAnalytics::Deliver(Json event) {
    const EventId id = event["event_id"].AsString();
    // Entered before the request, so that StoreUnsentEvents still finds an event that has left the
    // queue.
    _inFlight[id] = event;
    try {
        const Delivery delivery = co_await Post(event);
        if (delivery == Delivery::Done) AnalyticsEventTracker::EventDelivered.Raise(id);
        // The flag starts out true, so the first success of a session also looks for events left
        // by earlier ones.
        if (delivery == Delivery::Done && _mayHaveStoredEvents && _resending.IsDone())
            _resending = ResendStoredEvents();
        if (delivery == Delivery::NetworkFailure) {
            co_await RunOnWorker([folder = OfflineFolder(), event] { StoreOffline(folder, {event}); });
            _mayHaveStoredEvents = true;
        }
    } catch (const std::exception& error) {
        Log::Exception(error, "Delivering an analytics event");
    }
    // Reached after a caught exception too; otherwise the entry would keep one of the five places
    // for good.
    _inFlight.erase(id);
}

Task<> TarvoAnalytics::ResendStoredEvents() {
    // Cleared before the folder is listed: an event stored while this runs sets it again, and a
    // later success starts another round.
    _mayHaveStoredEvents = false;
    const std::vector<Files::Path> files =
        co_await RunOnWorker([folder = OfflineFolder()] { return Files::List(folder); });
    for (const Files::Path& file : files) {
        const std::optional<Json> event =
            co_await RunOnWorker([file] { return Json::TryParse(Files::TryRead(file).value_or("")); });
        // On a network failure this file and the ones after it stay for another round. A file that
        // does not parse skips the request and is deleted below.
        if (event && co_await Post(*event) == Delivery::NetworkFailure) {
            _mayHaveStoredEvents = true;
            co_return;
        }
        if (event) AnalyticsEventTracker::EventDelivered.Raise((*event)["event_id"].StringOr());
        co_await RunOnWorker([file] { Files::Delete(file); });
    }
}

/// One that is in flight may arrive twice this way; the collector can tell by its id.
void TarvoAnalytics::StoreUnsentEvents() {
    std::vector<Json> events(_pending.begin(), _pending.end());
    for (const auto& [id, event] : _inFlight)
        events.push_back(event);
    _pending.clear();
    if (!events.empty()) StoreOffline(OfflineFolder(), events);
}

} // namespace pitfold
