/*
 * Shows, hides and fills the home screen's chain offer button from a shared view model.
 * RefreshVisualState is where icon and countdown are matched to the offer; Initialize calls it,
 * and so does the timer's end while the badge is enabled. Init settles the visibility alone, and
 * keeps the badge hidden as long as it has no view model. A click opens nothing here: it raises a
 * static event for others to act on.
 */
#include "game/meta/offers/chainoffers/UIChainOfferBadge.h"

#include "engine/scene/Handlers.h"
#include "engine/scene/Template.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersLogger.h"
#include "game/meta/offers/chainoffers/ChainOffersServices.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/meta/offers/chainoffers/ChainOffersViewModel.h"
#include "game/meta/offers/chainoffers/UIChainOfferBadgeIconDirectory.h"
#include "game/ui/home/collect/UITimer.h"
#include "game/util/async/Timer.h"

namespace pitfold {

REGISTER_TYPE(UIChainOfferBadge);
REGISTER_HANDLER(UIChainOfferBadge, Click);

void UIChainOfferBadge::Describe(Fields& fields) {
    fields("iconParent", iconParent);
    fields("uiTimer", uiTimer);
    fields("iconDirectory", iconDirectory);
}

void UIChainOfferBadge::Initialize(std::shared_ptr<ChainOffersViewModel> viewModel) {
    _viewModel = std::move(viewModel);
    ChainOffersLogger::Log("Initializing UI Chain Offer Badge");
    RefreshVisualState();
    // A badge that was already on subscribes only at its next enabling; this one follows the timer from now on.
    if (GetNode()->IsActive()) OnEnable();
}

void UIChainOfferBadge::RefreshVisualState() {
    if (!_viewModel || !_viewModel->ShouldShow()) return SetShouldBeVisible(false);
    SetShouldBeVisible(true);
    // A layout without an entry leaves the present icon in place, because only SetIcon clears it.
    if (const auto icon = iconDirectory->GetIconByLayout(_viewModel->State().LayoutType)) SetIcon(*icon);
    uiTimer->Initialize(_viewModel->GetTimer());
}

void UIChainOfferBadge::SetIcon(const Prefab<>& iconReference) {
    // The badge can be refreshed more than once, so the former instance goes first; otherwise
    // icons would pile up under iconParent.
    ClearIcon();
    _currentIcon = iconReference.Instantiate(Placement(iconParent));
}

void UIChainOfferBadge::ClearIcon() {
    if (_currentIcon) _currentIcon->Destroy();
    _currentIcon = {};
}

void UIChainOfferBadge::Click() {
    OnChainOffersBadgeClicked.Raise();
}

MetaFeatureBadgePosition UIChainOfferBadge::Position() const {
    return ChainOffersServices::Tunables()->GetMetaFeatureBadgePosition(std::string("chain_offer"));
}

void UIChainOfferBadge::Init() {
    SetShouldBeVisible(_viewModel && _viewModel->ShouldShow());
}

void UIChainOfferBadge::OnEnable() {
    if (_viewModel && _viewModel->GetTimer())
        _viewModel->GetTimer()->OnTimerFinished.Subscribe(WhileEnabled(), this, &UIChainOfferBadge::RefreshVisualState);
}

void UIChainOfferBadge::OnDestroy() {
    UILegacyFeatureBadge::OnDestroy();
    ClearIcon();
}

} // namespace pitfold
