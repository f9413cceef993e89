#pragma once

#include "core/async/Task.h"
#include "core/object/Event.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/offers/chainoffers/ChainOffersConfig.h"
#include "platform/store/StoreEvents.h"

namespace pitfold {

class ChainOfferSlot;
class ChainOffersState;
class Timer;
class UIScreenBase;

/// What the home badge and the chain offers' screens read and do: the state, the window's countdown, opening the
/// week's screen, and claiming a slot.
class ChainOffersViewModel : public Object, public std::enable_shared_from_this<ChainOffersViewModel> {
public:
    /// Throws `std::invalid_argument` without a state or a timer.
    ChainOffersViewModel(std::shared_ptr<ChainOffersState> state, std::shared_ptr<Timer> timer);

    ChainOffersState& State() const { return *_state; }
    const std::shared_ptr<ChainOffersState>& SharedState() const { return _state; }
    const std::shared_ptr<Timer>& GetTimer() const { return _timer; }

    /// There is a current slot and the window is still open.
    bool ShouldShow() const;
    std::optional<std::string> GetScreenIdToOpen() const;
    /// Hands itself to the screen of the week's layout.
    Task<Ref<UIScreenBase>> OpenScreen();
    static constexpr const char* ViewModelParameter = "CHAIN_OFFERS_VIEW_MODEL";
    /// The screens' claim: at once for a free slot; a paid slot waits for its purchase.
    void ClaimReward(const std::shared_ptr<ChainOfferSlot>& slot);
    std::vector<std::shared_ptr<ChainOfferSlot>> GetVisibleSlots(int visibleCount) const;
    std::shared_ptr<ChainOfferSlot> GetLastSlotInVisibleRange(int visibleCount) const;
    void SlotClaimed(const std::shared_ptr<ChainOfferSlot>& slot);
    /// The store is ready and sells the current slot's product.
    bool CanPurchaseCurrentSlot() const;
    /// True once the current slot's product is paid for and delivered; the delivery claims the slot. A failure is
    /// told on the purchase result screen.
    Task<bool> PurchaseAsync();
    void PurchaseServiceOnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason error);

    void ForceSave();
    void OnScreenClosed();

    /// The screens clear it while they animate; nothing is claimed meanwhile.
    bool CanUserInteract = true;
    /// Once a claim is done, with its slot.
    Event<std::shared_ptr<ChainOfferSlot>> OnSlotClaimed;

private:
    void HandleSlotClicked(const std::shared_ptr<ChainOfferSlot>& slot);
    static Task<> BuySlot(std::shared_ptr<ChainOffersViewModel> self, std::shared_ptr<ChainOfferSlot> slot);
    /// Tells how the purchase ended, and ends when the player has closed that.
    static Task<> ShowPurchaseResultAsync(bool success);

    std::shared_ptr<ChainOffersState> _state;
    std::shared_ptr<Timer> _timer;
    std::map<ChainOfferLayoutType, std::string> _layoutToScreenMap;
    /// The product of the purchase under way, whose failure this tells.
    std::string _purchasingSku;
    /// Hears the store's failure of the purchase under way, until it comes.
    OwnerSpan _awaitingFailure;
};

} // namespace pitfold
