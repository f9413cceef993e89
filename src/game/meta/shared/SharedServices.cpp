/*
 * Answers whether the screen and banner managers exist by asking each class for its instance.
 */
#include "game/meta/shared/SharedServices.h"

#include "game/ui/home/badges/UIBannerManager.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

bool SharedServices::HasScreens() {
    return UIManager::HasInstance();
}

bool SharedServices::HasBanners() {
    return UIBannerManager::HasInstance();
}

} // namespace pitfold
