#pragma once

#include <functional>
#include <set>

#include "game/telemetry/IAnalyticsManager.h"

namespace pitfold {

namespace BoosterAnalyticsConstants {

inline constexpr const char* ChronoInventoryId = "Chrono";
inline constexpr const char* LightningInventoryId = "Lightning";
inline constexpr const char* CompassInventoryId = "Compass";
inline constexpr const char* EnlargeInventoryId = "Enlarge";
inline constexpr const char* MagnetInventoryId = "Magnet";
inline constexpr const char* TimeFreezeInventoryId = "TimeFreeze";

/// "TimeFreeze" gives "time_freeze".
std::string ToAnalyticsId(std::string_view id);
std::string ToInventoryUsedId(std::string_view id);
std::string ToTivvysBagUsedId(std::string_view id);

} // namespace BoosterAnalyticsConstants

/// Counts the boosters used in one level. The counts are kept in `AnalyticsState`, so they outlast a restart.
class BoosterAnalyticsHandler final : public IAnalyticsHandler {
public:
    /// Whether the running level has unlocked the booster of this id; the level's play fills it. A booster reports
    /// no balance while it is locked, or while nothing has filled this.
    static std::function<bool(const std::string& id)>& BoosterUnlocked();

    void AddAnalyticsBoosterUsed(const std::string& key);
    /// During an unlimited period the use is only noted, not counted.
    void TryAddInventoryBoosterUsed(const std::string& id);
    Json GetBoosterAnalytics() const;
    void ResetAnalyticsSavedValues();

private:
    Json UnlimitedBoosterData(const std::string& id) const;

    std::set<std::string> _usedWhileInfinite;
};

} // namespace pitfold
