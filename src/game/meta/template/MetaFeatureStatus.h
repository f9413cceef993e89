#pragma once

#include "core/data/Enum.h"

namespace pitfold {

/// Where a feature stands for the player, worked out afresh by its model whenever it is asked.
enum class MetaFeatureStatus {
    Hidden,
    /// A permanent feature that the player cannot use yet.
    Locked,
    WaitingToOnboard,
    Ongoing,
    Cooldown,
    /// The event, or the player's part in it, is over and its end still has to be shown.
    Finished,
    CooldownFinished,
    /// The window has passed while an attempt that started inside it is still being played.
    OngoingExpired,
};
ENUM_NAMES(MetaFeatureStatus, Hidden, Locked, WaitingToOnboard, Ongoing, Cooldown, Finished, CooldownFinished,
           OngoingExpired)

/// How the player joins a feature.
enum class MetaFeatureOnboardingMode { Manual, AutoPopup, ItemSpawnEvent, LevelEvent };
ENUM_NAMES(MetaFeatureOnboardingMode, Manual, AutoPopup, ItemSpawnEvent, LevelEvent)

/// The outcomes after which a feature shows its end only briefly, and then hides. A set of flags.
enum class MetaFeatureConfigOneShotMode { None = 0, Failed = 1, Won = 2 };

inline bool HasFlag(MetaFeatureConfigOneShotMode mode, MetaFeatureConfigOneShotMode flag) {
    return (int(mode) & int(flag)) != 0;
}

/// Which home visit this is.
enum class MetaFeatureHomeScreenEnterMode { Normal, FirstInSession, FirstInDay };
ENUM_NAMES(MetaFeatureHomeScreenEnterMode, Normal, FirstInSession, FirstInDay)

} // namespace pitfold
