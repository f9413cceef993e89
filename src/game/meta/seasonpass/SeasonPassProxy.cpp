/*
 * Answers the season pass's questions about the game from the services and the saved player state,
 * and passes calls from the game on to the controller. It keeps two things between calls: a weak
 * reference to the controller and the one badge pointer on screen. Questions fall back to false,
 * zero or an empty string when their source is missing, while the clock and the granting of
 * rewards require their service. Showing and hiding the pointer share ShownPointer, and both still
 * run the callback when there is nothing to show or hide.
 */
#include "game/meta/seasonpass/SeasonPassProxy.h"

#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/offers/StoreProducts.h"
#include "game/meta/seasonpass/ISeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassServices.h"
#include "game/meta/seasonpass/SeasonPassTunables.h"
#include "game/meta/seasonpass/ui/UISeasonPassBadge.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/onboarding/OnboardingPopup.h"
#include "game/util/ITime.h"
#include "platform/store/IStore.h"

namespace pitfold {
namespace {

const Prefab<OnboardingPopup> BadgePointer(std::string("screens/seasonpass/badge_lesson"));
// At most one pointer is tracked; showing replaces it and hiding empties it.
Ref<OnboardingPopup> ShownPointer;

} // namespace

bool SeasonPassProxy::IsFeatureEnabled() {
    const auto& tunables = SeasonPassServices::Tunables();
    return tunables && SeasonPassTunables::Enabled(*tunables);
}

bool SeasonPassProxy::IsAvailable() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    // The order matters: the feature check has already found the tunables, so they can be
    // dereferenced for the minimum. With a minimum of 37, a Level() of 36 passes, since 36 + 1 >=
    // 37, and 35 does not.
    return IsFeatureEnabled() && player &&
           player->Level() + 1 >= SeasonPassTunables::MinLevel(*SeasonPassServices::Tunables());
}

std::shared_ptr<ISeasonPassController> SeasonPassProxy::Controller() {
    return _controller.lock();
}

void SeasonPassProxy::SetController(std::shared_ptr<ISeasonPassController> controller) {
    // Held weakly, so the proxy does not keep the controller alive. Once its owners let go,
    // Controller() answers null and the checks built on it answer false.
    _controller = controller;
}

bool SeasonPassProxy::IsInitialized() {
    const auto controller = Controller();
    return controller && controller->IsInitialized();
}

bool SeasonPassProxy::HasSeasonPass() {
    const auto controller = Controller();
    return controller && controller->IsPremiumActive();
}

int SeasonPassProxy::LivesBonus() {
    const auto& tunables = SeasonPassServices::Tunables();
    return tunables ? SeasonPassTunables::LivesBonus(*tunables) : 0;
}

std::string SeasonPassProxy::ScheduleJson() {
    const auto& tunables = SeasonPassServices::Tunables();
    return tunables ? SeasonPassTunables::ScheduleConfig(*tunables) : std::string();
}

std::string SeasonPassProxy::RuleJson() {
    const auto& tunables = SeasonPassServices::Tunables();
    return tunables ? SeasonPassTunables::RulesConfig(*tunables) : std::string();
}

DateTime SeasonPassProxy::GetSecuredDateTime() {
    return Require(SeasonPassServices::Clock(), "the clock")->UtcNow();
}

bool SeasonPassProxy::IsSpecialItemX2BonusActive() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    return player && player->IsSpecialItemX2BonusActive();
}

void SeasonPassProxy::GiveRewards(const RewardSettings& reward, const std::string& source) {
    // The empty reward of the first premium milestone hands out nothing.
    if (reward.Type == RewardType::None || (reward.Quantity <= 0 && reward.Type != RewardType::RewardContainer)) return;
    // Granting needs the resources, so their absence is not passed over the way an empty reward
    // is. A RewardContainer with quantity 0 gets this far; another type with quantity 0 has
    // already returned.
    Require(SeasonPassServices::Resources(), "the game resources")
        ->GrantRewards(reward, source, ResourceFlowReason::Other, {}, true);
}

void SeasonPassProxy::GiveRewards(RewardType type, int quantity, const std::string& source) {
    GiveRewards(RewardSettings{.Type = type, .Quantity = quantity}, source);
}

void SeasonPassProxy::InitializeViews(std::shared_ptr<SeasonPassBadgeViewModel> badgeViewModel) {
    // Without a badge at the moment of the call nothing is bound, and nothing here tries again
    // later.
    if (const Ref<UISeasonPassBadge> badge = UISeasonPassBadge::Current()) badge->Initialize(std::move(badgeViewModel));
}

Task<bool> SeasonPassProxy::PerformPurchase() {
    const std::shared_ptr<IStore>& store = SeasonPassServices::Store();
    // No store counts as a purchase that did not happen, the same answer a failed one gives.
    if (!store) co_return false;
    co_return co_await store->Buy(StoreProducts::Id(PremiumProductSuffix), "SeasonPassController");
}

void SeasonPassProxy::ShowSeasonPassOnboarding(Action onComplete) {
    const Ref<UIManager> screens = SeasonPassServices::Screens();
    const Ref<UISeasonPassBadge> badge = UISeasonPassBadge::Current();
    if (!screens || !screens->Canvas || !badge) {
        // A walk-through waiting on this callback goes on even though no pointer could be shown.
        if (onComplete) onComplete();
        return;
    }
    if (ShownPointer) ShownPointer->GetNode()->Destroy();
    ShownPointer = BadgePointer.Instantiate(screens->Canvas->GetNode());
    ShownPointer->SetObjectsToMoveForward({badge->GetNode()});
    ShownPointer->Show(std::move(onComplete));
    ShownPointer->SetHandPosition(RectTransform::Of(badge->GetNode())->WorldCenter());
}

bool SeasonPassProxy::IsPointingAtBadge() {
    return bool(ShownPointer);
}

void SeasonPassProxy::HideSeasonPassOnboarding(Action onComplete) {
    // Emptied before the hiding starts, so IsPointingAtBadge() answers false at once and a second
    // call finds no pointer and completes straight away.
    const Ref<OnboardingPopup> pointer = std::exchange(ShownPointer, {});
    if (!pointer) {
        if (onComplete) onComplete();
        return;
    }
    pointer->Hide([pointer, onComplete] {
        // Checked again because the popup can go with its scene while it is hiding; the callback
        // runs either way.
        if (pointer) pointer->GetNode()->Destroy();
        if (onComplete) onComplete();
    });
}

} // namespace pitfold
