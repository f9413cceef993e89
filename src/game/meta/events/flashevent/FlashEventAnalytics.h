#pragma once

#include "game/telemetry/liveops/EventAnalyticsData.h"

namespace pitfold {

/// The progress of a duel after a level: the shared record, with how the level and the duel stand.
struct FlashEventProgressAnalyticsData : EventProgressAnalyticsData {
    Json ToDictionary() const override;

    /// "completed" or "failed"; left out when empty.
    std::string LevelStatus;
    /// "InProgress", "Win", "Loss" or "NotJoined"; left out when empty.
    std::string DuelStatus;
};

} // namespace pitfold
