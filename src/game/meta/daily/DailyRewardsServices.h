#pragma once

#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class DailyRewardsManager;
class IDayManager;
class UIDailyRewardsPanel;

/// Where the daily rewards find each service they use: those that several features share, their own manager and
/// panel, and the count of the player's days. Each is looked up when asked and never kept; every getter may answer
/// null.
struct DailyRewardsServices : FeatureServices {
    /// The manager of this boot of the game scene.
    static DailyRewardsManager* Manager();
    static Ref<UIDailyRewardsPanel> Panel();
    static IDayManager* Days();
};

} // namespace pitfold
