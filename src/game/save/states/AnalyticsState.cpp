/*
 * Lists the analytics fields for the save and gathers, key by key, the values to be sent at a
 * level's end. Both work on the same Json, so values gathered before a restart can still be there
 * after it.
 */
#include "game/save/states/AnalyticsState.h"

namespace pitfold {

void AnalyticsState::Describe(Fields& fields) {
    fields("UnlimitedBonusChronoAnalyticsCount", UnlimitedBonusChronoAnalyticsCount);
    fields("UnlimitedBonusLightningAnalyticsCount", UnlimitedBonusLightningAnalyticsCount);
    fields("SavedInfosForAnalyticsForLevelEnd", SavedInfosForAnalyticsForLevelEnd);
    fields("LastLevelSentD1ProgressionEvent", LastLevelSentD1ProgressionEvent);
    fields("SeasonPassPurchaseEntryPoint", SeasonPassPurchaseEntryPoint);
    fields("SeasonPassPurchaseHistory", SeasonPassPurchaseHistory);
    fields("SeasonPassFirstTimeOpened", SeasonPassFirstTimeOpened);
    fields("SavedBoostersForAnalyticsForLevelEnd", SavedBoostersForAnalyticsForLevelEnd);
    fields("AttributionPurchasesThresholdEventSent", AttributionPurchasesThresholdEventSent);
}

void AnalyticsState::AddAnalyticsForLevelEnd(std::string_view key, Json value) {
    // What was read into the field may be something other than an object, such as null; it is
    // dropped for an empty object, so that the key has somewhere to go.
    if (!SavedInfosForAnalyticsForLevelEnd.IsObject()) SavedInfosForAnalyticsForLevelEnd = Json::Object();
    SavedInfosForAnalyticsForLevelEnd.Set(key, std::move(value));
}

} // namespace pitfold
