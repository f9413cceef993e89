#include "game/meta/offers/chainoffers/ChainOffersViewModel.h"

#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersServices.h"
#include "platform/store/IStore.h"

#include "game/meta/offers/chainoffers/ChainOffersLogger.h"
#include "game/meta/offers/chainoffers/ChainOffersProxy.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/meta/offers/chainoffers/ChainOffersTimer.h"
#include "game/meta/offers/shop/UIPurchaseResultScreen.h"
#include "game/meta/offers/store/StorePurchases.h"
#include "game/telemetry/liveops/AnalyticsEvents.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {
DateTime ChainOffersTimer::GetCurrentDateTime() const {
    return ChainOffersProxy::GetSecuredDateTime();
}

ChainOffersViewModel::ChainOffersViewModel(std::shared_ptr<ChainOffersState> state, std::shared_ptr<Timer> timer)
    : _state(std::move(state)), _timer(std::move(timer)),
      _layoutToScreenMap({{ChainOfferLayoutType::JungleTreasure, UIScreenId::ChainOffersJungleTreasureScreen},
                          {ChainOfferLayoutType::EndlessTreasure, UIScreenId::ChainOffersEndlessTreasureScreen}}) {
    if (!_state) throw std::invalid_argument("state");
    if (!_timer) throw std::invalid_argument("timer");
}

bool ChainOffersViewModel::ShouldShow() const {
    return _state->GetCurrentSlot() && !_timer->IsTimeOut();
}

std::optional<std::string> ChainOffersViewModel::GetScreenIdToOpen() const {
    const auto found = _layoutToScreenMap.find(_state->LayoutType);
    return found == _layoutToScreenMap.end() ? std::nullopt : std::optional(found->second);
}

Task<Ref<UIScreenBase>> ChainOffersViewModel::OpenScreen() {
    ScreenParameters parameters;
    parameters[ViewModelParameter] = shared_from_this();
    return UIProxy::OpenScreenByIdAsync(GetScreenIdToOpen().value_or(""), std::move(parameters));
}

void ChainOffersViewModel::ClaimReward(const std::shared_ptr<ChainOfferSlot>& slot) {
    if (!slot) return ChainOffersLogger::LogScreenError("Attempted to claim a reward from a null slot.");
    ChainOffersLogger::LogScreen("Claim Slot " + slot->SlotId() + ".");
    HandleSlotClicked(slot);
}

void ChainOffersViewModel::HandleSlotClicked(const std::shared_ptr<ChainOfferSlot>& slot) {
    ChainOffersLogger::Log("VM: On Slot Clicked");
    AnalyticsEvents::RaiseCtaClicked();
    if (!slot->IsPaid()) {
        // The state's claim event grants the rewards, reports them and saves before the screens hear of it.
        _state->ClaimRewardFromSlot(slot);
        SlotClaimed(slot);
        return;
    }
    const std::shared_ptr<ChainOfferSlot> current = _state->GetCurrentSlot();
    const std::shared_ptr<IIAPCatalogService>& catalogue = ChainOffersServices::Catalogue();
    if (current && CanPurchaseCurrentSlot() && catalogue && catalogue->HasBundleId(current->Sku())) {
        (void)BuySlot(shared_from_this(), slot);
        return;
    }
    const std::string why = "Error when attempting to purchase the Current Slot because the store is not available "
                            "or the Bundle ID cannot be found.";
    // A build without a store sells nothing, and that is no fault.
    if (ChainOffersServices::Store())
        ChainOffersLogger::LogError(why);
    else
        ChainOffersLogger::LogWarning(why);
}

Task<> ChainOffersViewModel::BuySlot(std::shared_ptr<ChainOffersViewModel> self, std::shared_ptr<ChainOfferSlot> slot) {
    // Nothing on the screen takes a tap until the store has answered: a second tap would buy the slot again.
    self->CanUserInteract = false;
    const bool bought = co_await self->PurchaseAsync();
    self->CanUserInteract = true;
    if (!bought) co_return;
    // The store's delivery has paid the slot and moved the chain on, through the purchase grant; the player is told
    // so before the chain moves on the screen.
    co_await ShowPurchaseResultAsync(true);
    self->SlotClaimed(slot);
}

Task<> ChainOffersViewModel::ShowPurchaseResultAsync(bool success) {
    // The slot is paid whatever becomes of the screen: a screen that cannot open holds nothing up.
    try {
        co_await UIProxy::OpenScreenByIdAndWaitForCloseAsync(
            UIPurchaseResultScreen::Id, ScreenParameters{{UIPurchaseResultScreen::ResultKey, success}});
    } catch (const std::exception& error) {
        ChainOffersLogger::LogWarning("The purchase result could not be shown: " + std::string(error.what()));
    }
}

bool ChainOffersViewModel::CanPurchaseCurrentSlot() const {
    const std::shared_ptr<IStore>& store = ChainOffersServices::Store();
    const std::shared_ptr<ChainOfferSlot> current = _state->GetCurrentSlot();
    if (!store || !store->IsReady() || !ChainOffersServices::IsOnline() || !current) return false;
    return store->GetProduct(current->Sku()).has_value();
}

Task<bool> ChainOffersViewModel::PurchaseAsync() {
    const std::shared_ptr<ChainOfferSlot> current = _state->GetCurrentSlot();
    _purchasingSku = current->Sku();
    // The purchase result screen tells a failure, so the store's popup must not tell it too. Should the view model
    // go first, both go with it and the store's popup is back.
    const StorePurchases::FailureToldByCaller told(_purchasingSku);
    StoreEvents::PurchaseFailed.Subscribe(_awaitingFailure.Begin(), this,
                                          &ChainOffersViewModel::PurchaseServiceOnPurchaseFailed);
    try {
        co_return co_await Require(ChainOffersServices::Store(), "the store")
            ->Buy(_purchasingSku, "Chain Offers View Model");
    } catch (const std::exception& error) {
        ChainOffersLogger::LogError("Purchase slot error " + std::string(error.what()));
    }
    co_return false;
}

void ChainOffersViewModel::PurchaseServiceOnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason error) {
    // Another card's purchase is not this one's to tell.
    if (product.Id != _purchasingSku) return;
    _awaitingFailure.End();
    (void)UIProxy::OpenScreenByIdAsync(
        UIPurchaseResultScreen::Id,
        ScreenParameters{{UIPurchaseResultScreen::ResultKey, false}, {UIPurchaseResultScreen::ErrorKey, error}});
}


std::vector<std::shared_ptr<ChainOfferSlot>> ChainOffersViewModel::GetVisibleSlots(int visibleCount) const {
    return _state->GetVisibleSlots(visibleCount);
}

std::shared_ptr<ChainOfferSlot> ChainOffersViewModel::GetLastSlotInVisibleRange(int visibleCount) const {
    return _state->GetLastSlotInVisibleRange(visibleCount);
}

void ChainOffersViewModel::SlotClaimed(const std::shared_ptr<ChainOfferSlot>& slot) {
    ChainOffersLogger::Log("View Model. Slot claimed: " + slot->SlotId());
    OnSlotClaimed.Raise(slot);
}

void ChainOffersViewModel::ForceSave() {
    ChainOffersState::SaveAndSyncWithBackend();
    ChainOffersLogger::Log("[ChainOffersViewModel] Force save executed");
}

void ChainOffersViewModel::OnScreenClosed() {
    ChainOffersLogger::Log("Chain Offer Screen closed. Forcing save.");
    ForceSave();
}

} // namespace pitfold
