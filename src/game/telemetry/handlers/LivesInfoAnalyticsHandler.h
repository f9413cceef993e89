#pragma once

#include "game/telemetry/IAnalyticsManager.h"

namespace pitfold {

/// Reports the hearts at the end of a level.
class LivesInfoAnalyticsHandler final : public IAnalyticsHandler {
public:
    Json GetBoosterAnalytics() const;
};

} // namespace pitfold
