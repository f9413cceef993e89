/*
 * Gathers one level's flags and counts in a single process-wide object and turns them into a JSON
 * record on request; they carry over into the next level unless Reset is called.
 */
#include "game/levelplay/superhole/SuperBlackHoleAnalytics.h"

namespace pitfold {

SuperBlackHoleAnalytics& SuperBlackHoleAnalytics::Instance() {
    static SuperBlackHoleAnalytics instance;
    return instance;
}

// The flag stays up after the first item while the count goes on, so three items give true and 3.
void SuperBlackHoleAnalytics::RegisterItemConsumed() {
    _itemConsumed = true;
    ++_activationCount;
}

Json SuperBlackHoleAnalytics::GetAnalyticsForLevelEnd() const {
    return Json::Object({{"b_sbh_is_active", _active},
                         {"i_sbh_count", _activationCount},
                         {"i_sbh_progress_value", _progressValue},
                         {"i_sbh_revive_count", _reviveCount},
                         {"b_sbh_item_dropped", _itemDropped},
                         {"b_consumer_sbh_item", _itemConsumed}});
}

} // namespace pitfold
