#include "sdk/ads/BannerSafeAreaHelper.h"

#include "engine/ui/CanvasMetrics.h"
#include "sdk/Nimbra.h"
#include "sdk/ads/IAdverts.h"

namespace pitfold {

Rect BannerSafeAreaHelper::GetBannerAdjustedSafeArea() {
    Rect safe = CanvasMetrics::SafeArea();
    IAdverts* ads = Nimbra::Ads();
    if (!ads || !Nimbra::Initialization().IsInitialized()) return safe;
    const AdRect banner = ads->Banner().GetAdRect();
    if (banner.width <= 0 || banner.height <= 0) return safe;
    const float bannerTop = float(banner.y + banner.height);
    // A banner at the bottom pushes the area's floor up; one at the top brings its ceiling down.
    if (float(banner.y) <= safe.y + safe.height / 2) {
        const float top = safe.y + safe.height;
        safe.y = std::max(safe.y, bannerTop);
        safe.height = std::max(0.0f, top - safe.y);
    } else {
        safe.height = std::max(0.0f, std::min(safe.y + safe.height, float(banner.y)) - safe.y);
    }
    return safe;
}

} // namespace pitfold
