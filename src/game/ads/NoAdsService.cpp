/*
 * Reads and changes the no-ads flag in the saved store state, and tells listeners about a change
 * once the state is marked for saving.
 */
#include "game/ads/NoAdsService.h"

#include "game/save/PfdSaveGame.h"
#include "game/save/states/StoreState.h"

namespace pitfold {

bool NoAdsService::HasNoAds() {
    const std::shared_ptr<StoreState> store = PfdSaveGame::TryGet<StoreState>();
    return store && store->HasNoAds;
}

void NoAdsService::SetNoAds(bool hasNoAds) {
    StoreState& store = PfdSaveGame::Get<StoreState>();
    // Setting the same value again neither marks the save nor raises the event.
    if (store.HasNoAds == hasNoAds) return;
    store.HasNoAds = hasNoAds;
    PfdSaveGame::SetDirty<StoreState>();
    NoAdsChanged.Raise(hasNoAds);
}

} // namespace pitfold
