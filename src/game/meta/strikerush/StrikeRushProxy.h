#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

class StrikeRushController;

/// What the strike rush reads of the rest of the game: its remote values, the clock and the player's level.
class StrikeRushProxy {
public:
    static bool IsFeatureEnabled();
    /// The level number (the player's level + 1) from which it is offered.
    static int FeatureMinLevel();
    /// Enabled, and the player's level number at least the minimum.
    static bool IsAvailable();
    static bool IsInitialized();
    /// The shared clock's UTC time, moved by the developers' offset in development builds.
    static DateTime GetSecuredDateTime();
    /// For developers: the strike rush's clock runs that far ahead of the shared one, for the rest of the run of the
    /// game. Other builds ignore it.
    static void SetDebugTimeOffset(double seconds);
    static void ClearDebugTimeOffset();
    static double DebugTimeOffset() { return _debugTimeOffsetSeconds; }
    /// No level of this game doubles the points.
    static bool IsSpecialItemX2BonusActive() { return false; }
    /// The level number the player is on.
    static int PlayerLevelNumber();

    static std::string DateAndDuration();
    static std::string WeekAppearance();
    static int TimeRemainingThreshold();
    static std::string MultiplierValues();
    static int OpponentsCount();
    static std::string SoloMilestones();
    static std::string LeaderboardRewards();
    static std::string Bots();
    static std::string DifficultyTiers();

    /// The controller of this run of the game scene, if the feature manager kept one.
    static std::shared_ptr<StrikeRushController> Controller();

private:
    static inline double _debugTimeOffsetSeconds = 0;
};

} // namespace pitfold
