/*
 * Asks each service's own static instance at every call, so a caller sees a replaced or cleared
 * one next time and has to test for null.
 */
#include "game/meta/daily/DailyRewardsServices.h"

#include "game/meta/daily/DailyRewardsManager.h"
#include "game/meta/daily/UIDailyRewardsPanel.h"
#include "game/util/schedule/IDayManager.h"

namespace pitfold {

DailyRewardsManager* DailyRewardsServices::Manager() {
    return DailyRewardsManager::Instance();
}

Ref<UIDailyRewardsPanel> DailyRewardsServices::Panel() {
    return UIDailyRewardsPanel::Instance();
}

IDayManager* DailyRewardsServices::Days() {
    return IDayManager::Instance();
}

} // namespace pitfold
