/*
 * Adds two status keys to the dictionary that the base record builds, each only when its string is
 * filled.
 */
#include "game/meta/events/flashevent/FlashEventAnalytics.h"

namespace pitfold {

Json FlashEventProgressAnalyticsData::ToDictionary() const {
    Json parameters = EventProgressAnalyticsData::ToDictionary();
    if (!LevelStatus.empty()) parameters.Set("level_status", LevelStatus);
    if (!DuelStatus.empty()) parameters.Set("duel_status", DuelStatus);
    return parameters;
}

} // namespace pitfold
