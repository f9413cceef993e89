#pragma once

#include "engine/scene/Template.h"
#include "game/meta/seasonpass/SeasonPassEvents.h"
#include "game/ui/home/UICarrousel.h"
#include "game/ui/home/collect/Chest.h"

namespace pitfold {

class Button;
class IUIIAPEntry;
class ScrollView;
class ShopViewModel;
class UIIAPBase;
class UIIAPSeasonPass;
class UIIAPsNoAdsRegularAndSpecial;
class UiCoinsCounterWidget;
struct CatalogItemData;
struct StoreItemData;

/// The shop. Its main face is the first page of the home screen; a copy of it, opened over any screen when coins run
/// short, starts on the smaller face and can switch to the main one.
class UIIAPShop final : public Component, public ICarrouselScreen {
public:
    static constexpr const char* BOOSTER_PACK_SKU = "pack";
    static constexpr const char* NO_ADS_SKU = "noads";
    static constexpr const char* NO_ADS_REGULAR_AND_SPECIAL_PACKS_ID = "noads_regular_and_special_packs";
    static constexpr const char* BEGINNER_PACK_SKU = "beginner.pack";
    /// The names of its page of the home screen in the game scene, and of the place there where its copy opens.
    static constexpr const char* SceneName = "ShopPage";
    static constexpr const char* PopupPlaceName = "PopupShop";

    /// One product that the shop showed, for analytics.
    struct PresentedProductEntry {
        std::string shop_presented_product;
        int shop_product_position = 0;
        int shop_click = 0;
        int shop_transaction_complete = 0;

        Json ToJson() const;
    };

    void Describe(Fields& fields) override;

    void Show(bool isPopupShop);
    void ShowInPopup(Ref<UIIAPShop> mainShop);
    void RefreshView();
    void SetCoins(int coins, int delta);
    bool IsPopupShopActive() const;

    /// Its page of the home screen, where the game scene has one.
    static Ref<UIIAPShop> HomePage();
    /// Opens the copy over whatever shows, and answers whether it shows: nothing while it is open already, and false
    /// without the page or the place where it opens.
    static bool OpenPopupShop();
    /// True from the opening until the copy is gone.
    static bool IsPopupShopOpen();
    static Ref<UIIAPShop> PopupShopInstance();
    /// Shortly after, once the end of the level has what the copy showed.
    static void ClosePopupShop();

    /// Removes the cards of that product from both faces; with no id, none.
    static void RefreshShopItemEntries(const std::string& productId = {});
    /// The shop's answer to a bought product: its popup, and then home with the goods, or back into the level.
    static void ShowPurchaseSuccess(const std::string& productId, Action onClose, Action onAnimationsFinished);
    static void ShowPurchaseCanceled(const std::string& errorMessage, const std::string& playerMessage);

    void OnShowMoreOffersClicked();
    void OnCloseButtonClicked();
    void OnBecomeVisible() override;
    void OnBecomeInvisible() override;

    Json GetAnalytics() const;
    const std::vector<PresentedProductEntry>& GetInGameAnalytics() const;
    /// The same, as the level's end reports it.
    std::vector<Json> EndOfLevelAnalytics() const;
    /// The chest that shows what a bundle gave; the goods themselves were granted with the purchase.
    static std::vector<Chest::RewardObject> ChestRewardsOf(const CatalogItemData& bundle);

private:
    struct Face;

    /// Offers the season's premium pass while it can still be bought, and takes it away once it is.
    class SeasonPassListener final : public ScopedSeasonPassListener<UIIAPShop> {
    public:
        using ScopedSeasonPassListener::ScopedSeasonPassListener;
        void SeasonPassInitialized() override { Owner->TryAddSeasonPassOffer(); }
        void OnEnrollmentCompleted(bool) override { Owner->TryAddSeasonPassOffer(); }
        void OnPremiumPassPurchased() override;
    };

    void TryAddSeasonPassOffer();

    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void AddListeners();
    void OnConnectionChange();
    void OnWindowShopContentUpdated();
    void OnPopupContentUpdated();
    void CreateIapShopsDelayed();
    void StartCreation(Face& face);
    Routine CreateShopRoutine(Face& face);
    Routine BuildContent(Face& face);
    void AddEntry(Face& face, const StoreItemData& item, std::optional<int> levelUnlock);
    void CheckOfferLevelVisibility();
    void UpdatePresentedProductsList(Face& face);
    void OnEntryClicked(const Ref<IUIIAPEntry>& entry);
    void OnEntryPurchaseSuccess(const Ref<IUIIAPEntry>& entry);
    void ResetAnalytics();
    void RemoveEntries(const std::string& productId);
    /// The cards inside the combined no-ads card.
    static std::vector<Ref<IUIIAPEntry>> PacksOf(const Ref<IUIIAPEntry>& combined);
    /// How many packs the combined card still shows; a lone one moves to its middle.
    static size_t ArrangeRemainingPacks(const Ref<IUIIAPEntry>& combined);
    static void CloseInGamePurchase(const std::string& productId);
    static Task<> GoHomeAndGiveBundle(StoreItemData storeItem, Action onComplete);
    static Routine CloseInGameShop();

    Ref<Node> _parentContainer;
    Ref<Node> _activeContainer;
    Ref<Node> _noInternetContainer;
    Ref<UiCoinsCounterWidget> _coinsCounterWidget;
    Prefab<UIIAPBase> _normalOfferTemplate;
    Prefab<UIIAPBase> _specialOfferTemplate;
    Prefab<UIIAPBase> _coinOfferTemplate;
    Prefab<UIIAPsNoAdsRegularAndSpecial> _noAdsRegularAndSpecialTemplate;
    Prefab<UIIAPSeasonPass> _seasonPassTemplate;
    Ref<Node> _mainShopContent;
    Ref<Node> _smallerShopContent;
    Ref<Node> _mainShopRoot;
    Ref<Node> _smallerShopRoot;
    Ref<ScrollView> _mainShopScrollRect;
    Ref<ScrollView> _smallerShopScrollRect;
    Ref<Node> _mainShopLoadingIcon;
    Ref<Node> _smallerShopLoadingIcon;
    Ref<Button> _popupCloseButton;
    Ref<Node> _mainBackdrop;

    std::unique_ptr<Face> _main;
    std::unique_ptr<Face> _smaller;
    bool _hasBeenShown = false;
    bool _isPopupCopy = false;
    std::unique_ptr<SeasonPassListener> _seasonPassListener;

    static inline Ref<UIIAPShop> _popupCopy;
};

} // namespace pitfold
