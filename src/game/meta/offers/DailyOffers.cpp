/*
 * Hooks the beginner pack and the weekly timed offer into the game through one registration: their
 * badges, their screens' scenes and a check on the home screen. Each boot makes new badges and
 * hands them to the two managers, which outlive it, and Dispose destroys the badges' nodes. The
 * home check awaits the beginner pack first and the weekly offer after it, so their popups do not
 * compete.
 */
#include "engine/scene/Template.h"
#include "game/framework/HomeRequests.h"
#include "game/meta/offers/DailyOffersServices.h"
#include "game/meta/offers/beginneroffer/IAPBeginnerOfferManager.h"
#include "game/meta/offers/beginneroffer/UIIAPBeginnerOffer.h"
#include "game/meta/offers/timedoffer/IAPTimedSpecialOfferManager.h"
#include "game/meta/offers/timedoffer/UIIAPTimedSpecialOffer.h"
#include "game/registry/FeatureRegistration.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

const Prefab<UIBeginnerOfferBadge> BeginnerBadgeTemplate(std::string("screens/shop/beginner_badge"));
const Prefab<UIIAPTimedSpecialOfferButton> TimedBadgeTemplate(std::string("screens/shop/timed_badge"));

/// Puts the two offers' badges on this boot's home screen. The offers themselves live for the whole run.
class DailyOffersBoot final : public IBootedFeature {
public:
    DailyOffersBoot() {
        const Ref<UIManager> screens = DailyOffersServices::Screens();
        // Without a home screen and its badge manager this boot makes no badge and does not
        // initialize the timed offer. Both references stay empty, which Dispose allows for.
        if (!screens || !screens->Home || !screens->Home->BadgeManager()) return;
        _beginnerBadge = BeginnerBadgeTemplate.Instantiate();
        _beginnerBadge->GetNode()->SetName("BeginnerOfferButton");
        DailyOffersServices::BeginnerOffer().Badge = _beginnerBadge;
        _beginnerBadge->Init();
        screens->Home->BadgeManager()->RegisterBadge(_beginnerBadge, true);

        _timedBadge = TimedBadgeTemplate.Instantiate();
        _timedBadge->GetNode()->SetName("TimedSpecialOfferButton");
        IAPTimedSpecialOfferManager& timed = DailyOffersServices::TimedOffer();
        // Set before Initialize and the configuration, so that the manager already holds this
        // boot's badge while it sets itself up.
        timed.Badge = _timedBadge;
        screens->Home->BadgeManager()->RegisterBadge(_timedBadge, true);
        timed.Initialize();
        timed.ConfigureAfterConfigParametersAreCached();
    }

    void Dispose() override {
        // The badges differ in type, so the loop goes over their nodes. A badge that was never
        // made yields an empty reference, which is skipped.
        for (const Ref<Node>& badge : {_beginnerBadge ? _beginnerBadge->GetNode() : Ref<Node>(),
                                       _timedBadge ? _timedBadge->GetNode() : Ref<Node>()})
            if (badge) badge->Destroy();
    }

private:
    Ref<UIBeginnerOfferBadge> _beginnerBadge;
    Ref<UIIAPTimedSpecialOfferButton> _timedBadge;
};

/// The beginner pack's popup, then the weekly offer's.
Task<> CheckDailyIAPsAsync() {
    // An exception from either check is logged and not passed on to the awaiting caller. One from
    // the beginner pack also skips the weekly offer.
    try {
        co_await DailyOffersServices::BeginnerOffer().CheckHomeScreen();
        // The beginner pack's popup ends its wait when it goes with its scene; the weekly offer then has no home.
        if (HomeRequests::IsHomeOver()) co_return;
        co_await DailyOffersServices::TimedOffer().CheckHomeScreen();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// Built during static initialization, so no other code has to call in here to register the
// feature.
const FeatureRegistrar Registered({
    .Name = "DailyOffers",
    .Boot = [] { return std::make_shared<DailyOffersBoot>(); },
    .SceneScreens = {UIIAPBeginnerOffer::SceneName, UIIAPTimedSpecialOffer::SceneName},
    .HomeChecks = {{"CheckDailyIAPsAsync", CheckDailyIAPsAsync}},
});

} // namespace
} // namespace pitfold
