#pragma once

#include "core/data/OrderedMap.h"
#include "core/object/Object.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/offers/chainoffers/ChainOffersConfig.h"

namespace pitfold {

class ChainOfferSlot;
class ChainOffersAnalyticsHandler;
class ChainOffersState;
class ChainOffersTimer;
class ChainOffersViewModel;
class UIChainOfferBadge;

/// The chain offers for one boot of the game scene: finds or starts the week's chain, pays each claimed slot, opens
/// the screen by itself once a week or from the home badge, and reports the chain's start and its end once each.
class ChainOffersController final : public Object {
public:
    /// Uninitialised when there is no usable configuration, the window is not open, or anything fails on the way.
    /// What it listens to ends with `lifetime`, the feature's, or with the controller if that goes first.
    explicit ChainOffersController(Owner lifetime = Forever);
    ~ChainOffersController() override;

    /// Its key in the player data of the older upload road.
    static constexpr const char* USER_DATA_CHAIN_OFFERS_STATE = "chainOffersState";

    bool IsInitialized() const { return _isInitialized; }
    const std::shared_ptr<ChainOffersViewModel>& ViewModel() const { return _viewModel; }
    /// Binds the home badge to the chain, if there is one.
    void InitializeViews(Ref<UIChainOfferBadge> badge);
    /// The home check: the first visit of a week opens the screen; with the pop-up manager on, later ones ask again.
    Task<> TryShowScreenAutomatically();
    /// Opens the week's screen, waits until it has closed, then flies in what it paid.
    static Task<bool> OpenMainScreen(std::shared_ptr<ChainOffersViewModel> viewModel);
    /// The older road's download: applies the chain's snapshot of the player data.
    static void PreloadData(const OrderedMap<std::string, std::string>& playerData);
    /// Online, the store ready and the chain not waiting for the services' copy; a build without a store still has its
    /// free slots.
    static bool ArePurchasesAvailable();
    /// Pays a bought chain product: the current slot of that product is claimed and pays its rewards; a slot that is
    /// no longer current pays them without moving the chain. False when no slot sells it.
    static bool DeliverPurchase(const std::string& productId);
    void Dispose();

private:
    bool TryInitializeController();
    void SubscribeEvents();
    void OnSlotClaimed(const std::shared_ptr<ChainOfferSlot>& slot);
    void OnTimerExpired();
    /// Keeps the chain's start record with its mark, once, and sends it once written.
    void KeepStartRecord();
    /// Writes the chain now if it keeps a record that no write holds yet, and sends what it keeps once written.
    void SendKeptRecords();
    Task<> UIChainOffersBadgeOnClicked();
    static void SaveState(std::string_view reason);
    static void GiveRewards(const RewardSettings& reward, const std::string& eventId);
    static Task<> OpenRewardAnimation();
    static Task<bool> ShowAutomatically(std::shared_ptr<ChainOffersViewModel> viewModel);

    std::shared_ptr<ChainOffersState> _state;
    std::shared_ptr<ChainOffersViewModel> _viewModel;
    std::unique_ptr<ChainOffersAnalyticsHandler> _analyticsHandler;
    std::optional<ChainOffersConfigObject> _config;
    std::shared_ptr<ChainOffersTimer> _chainOffersTimer;
    OwnerSpan _running;
    bool _isOpening = false;
    bool _isInitialized = false;
    /// The controller that pays claims now, if any.
    static inline ChainOffersController* _paying = nullptr;
};

} // namespace pitfold
