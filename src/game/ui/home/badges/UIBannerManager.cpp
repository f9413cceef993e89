/*
 * Keeps the banners of each placement in a map sorted by priority and offers the place to them in
 * turn until one shows itself. Banners enter and leave through RegisterBanner and
 * UnregisterBanner. Showing and hiding work on the copy from BannersAt, since the map may change
 * while they await a banner.
 */
#include "game/ui/home/badges/UIBannerManager.h"

#include "engine/ui/RectTransform.h"

namespace pitfold {
namespace {

std::string NameOf(const IBanner& banner) {
    return TypeName(typeid(banner));
}

} // namespace

REGISTER_TYPE(UIBannerManager);

void UIBannerManager::BannerPlacementSettings::Describe(Fields& fields) {
    fields("placement", placement);
    fields("container", container);
}

void UIBannerManager::Describe(Fields& fields) {
    fields("_bannerSettings", _bannerSettings);
}

// Entries whose banner is gone are dropped before the copy is made, which also frees their
// priorities for RegisterBanner.
std::vector<Ref<IBanner>> UIBannerManager::BannersAt(BannerPlacement placement) {
    std::erase_if(_banners[placement], [](const auto& entry) { return !entry.second; });
    std::vector<Ref<IBanner>> banners;
    for (const auto& [priority, banner] : _banners[placement])
        banners.push_back(banner);
    return banners;
}

// Registering the same banner again for a placement does nothing. Its priority becomes the map's
// key here, so a later change of Priority() does not move it.
void UIBannerManager::RegisterBanner(BannerPlacement placement, Ref<IBanner> banner) {
    const std::vector<Ref<IBanner>> known = BannersAt(placement);
    if (std::find(known.begin(), known.end(), banner) != known.end()) return;
    if (!_banners[placement].emplace(banner->Priority(), banner).second)
        throw std::invalid_argument(fmt::format("Another banner has the priority {}.", banner->Priority()));
    Log::Info("[BannerManager] Registered banner {} for placement {}", NameOf(*banner), EnumName(placement));
}

void UIBannerManager::UnregisterBanner(BannerPlacement placement, Ref<IBanner> banner) {
    const bool wasRegistered =
        std::erase_if(_banners[placement], [&](const auto& entry) { return entry.second == banner; });
    if (wasRegistered && banner)
        Log::Info("[BannerManager] Unregistered banner {} for placement {}", NameOf(*banner), EnumName(placement));
}

// A refusal or a failed attempt passes the turn on: if 30 cannot be shown and the ShowAsync of 20
// gives false, 10 is tried. The result is false when none was shown.
Task<bool> UIBannerManager::ShowBannerByPriorityAsync(BannerPlacement placement) {
    const BannerPlacementSettings* settings = GetPlacementSettings(placement);
    for (const Ref<IBanner>& banner : BannersAt(placement)) {
        // The banner may have been destroyed while an earlier one was awaited.
        if (!banner) continue;
        if (!banner->CanShow())
            Log::Info("[BannerManager] Banner {} cannot be shown for placement {}", NameOf(*banner),
                      EnumName(placement));
        else if (!settings)
            Log::Warning("[BannerManager] Banner placement {} has no settings. Skipping", EnumName(placement));
        else if (co_await banner->ShowAsync(settings->container))
            co_return true;
    }
    co_return false;
}

// Hides one banner after another, including those that were not showing.
Task<> UIBannerManager::HideBanners(BannerPlacement placement) {
    for (const Ref<IBanner>& banner : BannersAt(placement))
        if (banner) co_await banner->HideAsync();
}

Task<> UIBannerManager::HideAllBanners() {
    for (const BannerPlacement placement : EnumValues<BannerPlacement>())
        co_await HideBanners(placement);
}

const UIBannerManager::BannerPlacementSettings* UIBannerManager::GetPlacementSettings(BannerPlacement placement) const {
    const auto found = std::ranges::find(_bannerSettings, placement, &BannerPlacementSettings::placement);
    return found == _bannerSettings.end() ? nullptr : &*found;
}

} // namespace pitfold
