#include "game/meta/offers/noads/NoAdsServices.h"

#include "game/backend/hosted/IPlayfabManager.h"
#include "game/meta/offers/noads/NoAdsPrompts.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

NoAdsPrompts& NoAdsServices::Prompts() {
    return NoAdsPrompts::Instance();
}

bool NoAdsServices::HasScreens() {
    return UIManager::HasInstance();
}

bool NoAdsServices::HasBackend() {
    return IPlayfabManager::HasInstance();
}

} // namespace pitfold
