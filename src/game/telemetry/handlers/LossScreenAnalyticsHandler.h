#pragma once

#include "core/object/Lifespan.h"
#include "game/telemetry/IAnalyticsManager.h"

namespace pitfold {

struct StoreProduct;

enum class ReviveType { Timer, Bomb };

/// What was bought while one loss screen was open.
struct PurchaseInfoData {
    Json ToDictionary() const;

    std::vector<std::string> PurchaseProduct;
    float PriceUsd = 0;
    std::vector<std::string> Placement;
};

struct LossScreenAnalyticsData {
    int LossScreenId = 0;
    /// What the screen offered.
    std::string Content;
    int ReviveBomb = 0;
    int ReviveTimer = 0;
    pitfold::PurchaseInfoData PurchaseInfoData;
};

/// Records each loss screen of a level, and what the player did there.
class LossScreenAnalyticsHandler final : public Object, public IAnalyticsHandler, public IEventSubscriber {
public:
    void SubscribeEvents() override;
    void UnsubscribeEvents() override;

    /// Opens a record, which a revive closes again.
    void AddLossScreenAnalyticsData(std::string content);
    void IncreaseExtraTimeCount() { IncreaseReviveCount(ReviveType::Timer); }
    void IncreaseExtraLifeCount() { IncreaseReviveCount(ReviveType::Bomb); }
    void IncreaseReviveCount(ReviveType reviveType);

    /// A JSON array.
    Json GetLossScreenAnalytics() const;
    void ResetAnalyticsSavedValues();

private:
    void OnPurchaseSucceeded(const StoreProduct& product);

    std::vector<LossScreenAnalyticsData> _records;
    bool _isLastRecordOpen = false;
    /// Between `SubscribeEvents` and `UnsubscribeEvents`, and, within that, while the level is lost.
    Lifespan _subscribed;
    Lifespan _lost;
};

} // namespace pitfold
