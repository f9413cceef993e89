#include "engine/scene/Template.h"
#include "game/framework/HomeRequests.h"
#include "game/meta/offers/noads/NoAdsBadge.h"
#include "game/meta/offers/noads/NoAdsPrompts.h"
#include "game/meta/offers/noads/NoAdsServices.h"
#include "game/meta/offers/noads/NoAdsTunables.h"
#include "game/meta/offers/noads/UIAdsChoicePopups.h"
#include "game/registry/FeatureRegistration.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

const Prefab<NoAdsBadge> BadgeTemplate(std::string("screens/shop/noads_badge"));

/// Puts the no-ads badge on this boot's home screen.
class NoAdsOfferBoot final : public IBootedFeature {
public:
    NoAdsOfferBoot() {
        const Ref<UIManager> screens = NoAdsServices::Screens();
        if (!screens || !screens->Home || !screens->Home->BadgeManager()) return;
        _badge = BadgeTemplate.Instantiate();
        _badge->GetNode()->SetName("NoAdsButton");
        screens->Home->BadgeManager()->RegisterBadge(_badge, true);
        _badge->Init();
    }

    void Dispose() override {
        if (_badge) _badge->GetNode()->Destroy();
    }

private:
    Ref<NoAdsBadge> _badge;
};

/// Offers the pack once a run, at the first home visit, when the configuration asks for it.
Task<> CheckNoAds() {
    if (!NoAdsTunables::PackPopupAutomaticOpening(*NoAdsServices::Tunables())) co_return;
    co_await HomeRequests::Popup({TriggerSource::NoAds, TriggerType::Offer,
                                  [] { return NoAdsServices::Prompts().ShowNoAdsOfferingPopupIfAppropriate(); }});
}

/// The first time interstitials are due, the player is asked first, and plays on from the question.
bool AskBeforePlay(Action play) {
    return NoAdsServices::Prompts().ShowAdsChoicePopupIfAppropriate(std::move(play), nullptr);
}

const FeatureRegistrar Registered({
    .Name = "NoAdsOffer",
    .Boot = [] { return std::make_shared<NoAdsOfferBoot>(); },
    .SceneScreens = {UIAdsChoicePopup::SceneName, UINoAdsOfferPopup::SceneName},
    .HomeChecks = {{"CheckNoAds", CheckNoAds}},
    .PlayTapped = AskBeforePlay,
});

} // namespace
} // namespace pitfold
