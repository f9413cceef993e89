#pragma once

#include "game/save/IGameState.h"

namespace pitfold {

/// What analytics events need from an earlier moment, even from an earlier launch.
class AnalyticsState : public IGameState {
public:
    void AddAnalyticsForLevelEnd(std::string_view key, Json value);

    std::string_view ServerStateKey() const override { return "Analytics"; }
    void Describe(Fields& fields) override;

    int UnlimitedBonusChronoAnalyticsCount = 0;
    int UnlimitedBonusLightningAnalyticsCount = 0;
    /// Gathered from a level's start to its end, and sent then.
    Json SavedInfosForAnalyticsForLevelEnd = Json::Object();
    int LastLevelSentD1ProgressionEvent = -1;
    std::string SeasonPassPurchaseEntryPoint = "None";
    std::vector<std::string> SeasonPassPurchaseHistory;
    bool SeasonPassFirstTimeOpened = false;
    OrderedMap<std::string, int> SavedBoostersForAnalyticsForLevelEnd;
    bool AttributionPurchasesThresholdEventSent = false;
};

} // namespace pitfold
