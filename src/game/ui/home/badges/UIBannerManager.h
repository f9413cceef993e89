#pragma once

#include "game/ui/home/badges/IBanner.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

class RectTransform;

/// Shows, in each place for banners, the first one that is willing.
class UIBannerManager : public SingletonMB<UIBannerManager> {
public:
    struct BannerPlacementSettings {
        BannerPlacement placement{};
        Ref<RectTransform> container;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    /// Throws `std::invalid_argument` if another banner there has the same priority.
    void RegisterBanner(BannerPlacement placement, Ref<IBanner> banner);
    void UnregisterBanner(BannerPlacement placement, Ref<IBanner> banner);
    Task<bool> ShowBannerByPriorityAsync(BannerPlacement placement);
    Task<> HideBanners(BannerPlacement placement);
    Task<> HideAllBanners();
    /// Null when there are none.
    const BannerPlacementSettings* GetPlacementSettings(BannerPlacement placement) const;

private:
    void OnCreate() override { InitializeSingleton(false); }
    /// A copy, largest priority first.
    std::vector<Ref<IBanner>> BannersAt(BannerPlacement placement);

    std::map<BannerPlacement, std::map<int, Ref<IBanner>, std::greater<>>> _banners;
    std::vector<BannerPlacementSettings> _bannerSettings;
};

} // namespace pitfold
