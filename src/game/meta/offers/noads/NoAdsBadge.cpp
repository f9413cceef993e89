/*
 * Keeps the home badge's visibility in step with the no-ads purchase and the connection, and
 * answers its tap. Both the visibility rule and the opening of the popup belong to the shared
 * NoAdsPrompts.
 */
#include "game/meta/offers/noads/NoAdsBadge.h"

#include "engine/scene/Handlers.h"
#include "game/ads/NoAdsService.h"
#include "game/backend/ConnectivityManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/offers/noads/NoAdsPrompts.h"
#include "game/meta/offers/noads/NoAdsServices.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

REGISTER_TYPE(NoAdsBadge);
REGISTER_HANDLER(NoAdsBadge, OnClickButton);

void NoAdsBadge::Init() {
    // A purchase takes it away at once; a connection that comes back brings it.
    NoAdsService::NoAdsChanged.Subscribe(this, [this](bool) { Refresh(); });
    if (const Ref<ConnectivityManager> connectivity = NoAdsServices::ConnectivityComponent())
        connectivity->OnConnectivityChange.Subscribe(this, [this](bool, const std::string&) { Refresh(); });
    // The subscriptions report only later changes, so the starting state has to be worked out once
    // here.
    Refresh();
}

void NoAdsBadge::Refresh() {
    NoAdsServices::Prompts().UpdateNoAdsButtonVisibility(this);
}

MetaFeatureBadgePosition NoAdsBadge::Position() const {
    return NoAdsServices::Tunables()->GetMetaFeatureBadgePosition(std::string("no_ads_pack"));
}

void NoAdsBadge::OnClickButton() {
    // Only a connection manager that reports being offline stops the tap; if there is none, the
    // popup is tried.
    if (const Ref<ConnectivityManager> connectivity = NoAdsServices::ConnectivityComponent();
        connectivity && !connectivity->IsConnected())
        return UIManager::ShowNoInternetMessageAsync();
    NoAdsServices::Prompts().ShowNoAdsOfferingPopup();
}

} // namespace pitfold
