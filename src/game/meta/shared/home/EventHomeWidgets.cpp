/*
 * Creates an event's home badge and its start-level banner from templates, hands them to their
 * managers, and takes them away in Dispose. The constructor stops early when the home screen or
 * its badge manager is missing, which leaves both references empty, and Dispose checks for that.
 */
#include "game/meta/shared/home/EventHomeWidgets.h"

#include "engine/scene/Template.h"
#include "game/meta/shared/FeatureServices.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIBannerManager.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

EventHomeWidgets::EventHomeWidgets(const std::string& badgeTemplate, const std::string& badgeName,
                                   const std::string& bannerTemplate) {
    const Ref<UIManager> screens = FeatureServices::Screens();
    if (!screens || !screens->Home || !screens->Home->BadgeManager()) return;
    _badge = Prefab<UILegacyFeatureBadge>(badgeTemplate).Instantiate();
    _badge->GetNode()->SetName(badgeName);
    // The badge is named and initialised before it is registered, so the manager receives one that
    // is ready for use.
    _badge->Init();
    screens->Home->BadgeManager()->RegisterBadge(_badge, true);
    if (const Ref<UIBannerManager> banners = FeatureServices::Banners()) {
        _banner = Prefab<IBanner>(bannerTemplate).Instantiate();
        // The banner starts hidden; being registered does not yet mean being shown.
        _banner.As<Component>()->GetNode()->SetActive(false);
        banners->RegisterBanner(BannerPlacement::StartLevel, _banner);
    }
}

void EventHomeWidgets::Dispose() {
    // Asks whether a manager exists before fetching it, because the fetch searches the scene when
    // there is none. The banner is unregistered before its node is destroyed, so the manager is
    // not left holding a dead one.
    if (_banner && FeatureServices::HasBanners())
        FeatureServices::Banners()->UnregisterBanner(BannerPlacement::StartLevel, _banner);
    if (const Ref<Component> banner = _banner.As<Component>()) banner->GetNode()->Destroy();
    if (_badge) _badge->GetNode()->Destroy();
}

} // namespace pitfold
