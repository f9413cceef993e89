#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// Whether the player has bought their way out of advertisements. The flag lives in the saved store state, so it
/// follows the player to another device and survives a reinstall.
class NoAdsService {
public:
    /// The inventory item that a no-ads bundle carries.
    static constexpr const char* ItemId = "No Ads";

    /// False while no save is open.
    static bool HasNoAds();
    /// Saves the flag, and announces it when it changed.
    static void SetNoAds(bool hasNoAds);

    /// Carries the new flag.
    static inline Event<bool> NoAdsChanged;
};

} // namespace pitfold
