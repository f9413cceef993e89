/*
 * Decides when the ads question and the no-ads offer may open, and whether the offer's badge is
 * visible. The popup methods run their checks in turn, and the first that fails logs its reason
 * and ends the attempt. HasShownNoAdsPopup ties the two ways to the offer together: once the badge
 * has opened it, the automatic offer stays away for the rest of the run. The ads question keeps
 * its flag in the save instead, so it outlasts the run.
 */
#include "game/meta/offers/noads/NoAdsPrompts.h"

#include "game/ads/AdManager.h"
#include "game/ads/NoAdsService.h"
#include "game/backend/IConnectivityManager.h"
#include "game/backend/hosted/IPlayfabLoading.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/offers/noads/NoAdsServices.h"
#include "game/meta/offers/noads/NoAdsTunables.h"
#include "game/meta/offers/noads/UIAdsChoicePopups.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/StoreState.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"
#include "platform/store/IStore.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {

// Built on the first call and kept until the process ends, which is what makes its flags count
// once per run.
NoAdsPrompts& NoAdsPrompts::Instance() {
    static NoAdsPrompts instance;
    return instance;
}

// Their lines go with the interstitials' in the log.
NoAdsPrompts::NoAdsPrompts() : _logger(LoggerFactory::Create<AdManager>()) {}

// Returns true only when the popup has been opened and has received both callbacks. On false
// neither has been called, so the caller has to carry on by itself.
bool NoAdsPrompts::ShowAdsChoicePopupIfAppropriate(Action onPlayWithAdsChosen, Action onOfferChecked) {
    const auto refuse = [this](std::string_view line) {
        _logger->LogInfo(line);
        return false;
    };
    if (!NoAdsTunables::AdChoicePopupEnabled(*NoAdsServices::Tunables()))
        return refuse("Can't show Ads Choice popup because it is not enabled.");
    StoreState& store = PfdSaveGame::Get<StoreState>();
    if (store.HasShownAdsChoicePopup) return refuse("Can't show Ads Choice popup because it has already been shown.");
    // A player who has bought the pack has nothing left to choose.
    if (NoAdsService::HasNoAds()) return refuse("Can't show Ads Choice popup because the player has no ads.");
    if (!AdManager::IsLevelReached(NoAdsServices::Tunables()->InterstitialsLevelAppearance()))
        return refuse("Can't show Ads Choice popup because interstitials have not been unlocked yet.");
    if (!NoAdsServices::HasScreens()) return refuse("Can't show Ads Choice popup because UIManager is null.");
    const Ref<UIAdsChoicePopup> popup = UIAdsChoicePopup::InScene();
    if (!popup) return refuse("Can't show Ads Choice popup because popup is null.");

    // Set only after every check has passed, so a refusal doesn't use up the question: a player
    // below the interstitials' level is still asked at a later attempt. The state is a reference
    // into the save, and SetDirty marks the change there.
    store.HasShownAdsChoicePopup = true;
    PfdSaveGame::SetDirty<StoreState>();
    popup->Open(std::move(onPlayWithAdsChosen), std::move(onOfferChecked));
    return true;
}

// Tests only the switch, the screens and the popup. Purchase, connection and level are tested by
// UpdateNoAdsButtonVisibility before it shows the badge whose tap leads here.
void NoAdsPrompts::ShowNoAdsOfferingPopup() {
    const auto refuse = [this](std::string_view line) { _logger->LogInfo(line); };
    if (!NoAdsTunables::NoAdsIAPsEnabled(*NoAdsServices::Tunables()))
        return refuse("Can't show NoAds offering popup because it is not enabled.");
    if (!NoAdsServices::HasScreens()) return refuse("Can't show NoAds offering popup because UIManager is null.");
    const Ref<UINoAdsOfferPopup> popup = UINoAdsOfferPopup::InScene();
    if (!popup) return refuse("Can't show NoAds offering popup because popup is null.");
    HasShownNoAdsPopup = true;
    popup->Open();
}

// Not a coroutine itself: every check runs during the call, and a refusal returns a task already
// completed with false. The exchange yields the old flag, so the first call reads false and goes
// on while later calls read true and stop. A refusal further down therefore still uses up the
// run's one chance.
Task<bool> NoAdsPrompts::ShowNoAdsOfferingPopupIfAppropriate() {
    const auto refuse = [this](std::string_view line) {
        _logger->LogInfo(line);
        return Task<bool>::Completed(false);
    };
    // Only the first home visit of the run may show it, whatever the tests below decide.
    if (std::exchange(_hasCheckedWhetherToShowNoAdsPopup, true))
        return refuse("Can't show NoAds offering popup because this is not the first time the Player goes to the home "
                      "screen.");
    // A missing connectivity manager doesn't block the offer, whereas a missing store or backend
    // further down does.
    if (IConnectivityManager* connectivity = NoAdsServices::Connectivity();
        connectivity && !connectivity->PseudoinstantConnectivityTest())
        return refuse("Can't show NoAds offering popup because there is no connection.");
    const ABTestManager& tunables = *NoAdsServices::Tunables();
    if (!NoAdsTunables::NoAdsIAPsEnabled(tunables))
        return refuse("Can't show NoAds offering popup because it is not enabled.");
    if (NoAdsService::HasNoAds()) return refuse("Can't show NoAds offering popup because the player has no ads.");
    // This can be true even at the first check, if the badge was tapped before it ran.
    if (HasShownNoAdsPopup)
        return refuse("Can't show NoAds offering popup because it has already been shown this session.");
    if (!AdManager::IsLevelReached(NoAdsTunables::PackLevelAppearance(tunables)))
        return refuse("Can't show NoAds offering popup because it has not been unlocked yet.");
    if (!NoAdsServices::Store() || !NoAdsServices::Store()->IsReady())
        return refuse("Can't show NoAds offering popup because the store is not ready.");
    // Each step is tested before the next one is reached through it, so the order of these
    // conditions has to stay.
    if (!NoAdsServices::HasBackend() || !NoAdsServices::Backend()->Loading() ||
        !NoAdsServices::Backend()->Loading()->IsLoaded())
        return refuse("Can't show NoAds offering popup because PlayfabManager is not loaded.");
    if (!NoAdsServices::HasScreens()) return refuse("Can't show NoAds offering popup because UIManager is null.");
    const Ref<UINoAdsOfferPopup> popup = UINoAdsOfferPopup::InScene();
    if (!popup) return refuse("Can't show NoAds offering popup because popup is null.");
    HasShownNoAdsPopup = true;
    return popup->OpenAsync();
}

// Hides the badge at once unless the pack is enabled, not yet bought and the player is online.
// Otherwise the level decides, through a callback that tests the badge again before it touches it.
void NoAdsPrompts::UpdateNoAdsButtonVisibility(Ref<UILegacyFeatureBadge> badge) {
    if (!badge) return;
    try {
        const ABTestManager& tunables = *NoAdsServices::Tunables();
        const bool forSale =
            NoAdsTunables::NoAdsIAPsEnabled(tunables) && !NoAdsService::HasNoAds() && NoAdsServices::IsOnline();
        if (!forSale) return badge->SetShouldBeVisible(false);
        badge->LevelUnlock(NoAdsTunables::PackLevelAppearance(tunables), [badge](bool unlocked) {
            if (badge) badge->SetShouldBeVisible(unlocked);
        });
    } catch (...) {
        // An exception hides the badge, so that no button is left showing on an unknown state, and
        // it doesn't reach the event handlers that called for the refresh.
        _logger->LogError("Failed to update no-ads button visibility", std::current_exception());
        if (badge) badge->SetShouldBeVisible(false);
    }
}

} // namespace pitfold
