/*
 * Turns what the game asks of its ads into analytics events of the ad_event category. The public
 * methods each build a set of properties and pass it to Track, which sends it under a guard.
 * UserTriesToShowAnAd also stores the latest placement of each full-screen format in static
 * strings that the whole process shares.
 */
#include "sdk/ads/AdsAnalytics.h"

#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "sdk/analytics/SdkEvents.h"

namespace pitfold {
namespace {

void Track(const char* name, Json properties) {
    // The lambda borrows the name and properties by reference, so it has to run before Track
    // returns.
    Log::Guarded([&] {
        AnalyticsEventTracker::TrackEvent(
            std::make_shared<NamedEvent>(name, EventCategory::ad_event, std::move(properties)));
    });
}

} // namespace

void AdsAnalytics::UserTriesToShowAnAd(const std::string& placementName, const std::string& adTypeName) {
    // Stored before the event is sent, so a handler of that event already sees the new placement.
    // Any other type name leaves both strings as they were.
    if (adTypeName == "interstitial") LastInterstitialPlacement = placementName;
    if (adTypeName == "rewarded_video") LastRewardedPlacement = placementName;
    Track("UserTriesToShowAnAd", Json::Object({{"placement", placementName},
                                               {"ad_type", adTypeName},
                                               {"impression_id", nullptr},
                                               {"level_id", Analytics::CurrentLevelId()}}));
}

void AdsAnalytics::AdShowFailed(const std::string& placementName, AdUnavailableReason reason,
                                const std::string& adTypeName) {
    // The reason goes out as its enumerator's name, so renaming an enumerator changes the reported
    // data.
    Track("AdShowFailed",
          Json::Object({{"placement", placementName}, {"ad_type", adTypeName}, {"reason", EnumName(reason)}}));
}

void AdsAnalytics::AdProviderShowRequest(const std::string& placementName, const std::string& adTypeName) {
    Track("AdProviderShowRequest", Json::Object({{"placement", placementName}, {"ad_type", adTypeName}}));
}

} // namespace pitfold
