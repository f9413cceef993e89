#include "game/meta/offers/noads/NoAdsBadge.h"

#include "engine/scene/Handlers.h"
#include "game/ads/NoAdsService.h"
#include "game/backend/ConnectivityManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/offers/noads/NoAdsPrompts.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

REGISTER_TYPE(NoAdsBadge);
REGISTER_HANDLER(NoAdsBadge, OnClickButton);

void NoAdsBadge::Init() {
    // A purchase takes it away at once; a connection that comes back brings it.
    NoAdsService::NoAdsChanged.Subscribe(this, [this](bool) { Refresh(); });
    if (const Ref<ConnectivityManager> connectivity = ConnectivityManager::Instance())
        connectivity->OnConnectivityChange.Subscribe(this, [this](bool, const std::string&) { Refresh(); });
    Refresh();
}

void NoAdsBadge::Refresh() {
    NoAdsPrompts::Instance().UpdateNoAdsButtonVisibility(this);
}

MetaFeatureBadgePosition NoAdsBadge::Position() const {
    return ABTestManager::Instance->GetMetaFeatureBadgePosition(std::string("no_ads_pack"));
}

void NoAdsBadge::OnClickButton() {
    if (const Ref<ConnectivityManager> connectivity = ConnectivityManager::Instance();
        connectivity && !connectivity->IsConnected())
        return UIManager::ShowNoInternetMessageAsync();
    NoAdsPrompts::Instance().ShowNoAdsOfferingPopup();
}

} // namespace pitfold
