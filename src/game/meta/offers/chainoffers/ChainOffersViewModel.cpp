#include "game/meta/offers/chainoffers/ChainOffersViewModel.h"

#include "game/meta/offers/chainoffers/ChainOffersLogger.h"
#include "game/meta/offers/chainoffers/ChainOffersProxy.h"
#include "game/meta/offers/chainoffers/ChainOffersTimer.h"
#include "game/save/states/ChainOffersState.h"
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
    ChainOffersLogger::LogError("Error when attempting to purchase the Current Slot because the store is not available "
                                "or the Bundle ID cannot be found.");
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
