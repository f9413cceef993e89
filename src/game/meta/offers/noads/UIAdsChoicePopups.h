#pragma once

#include "core/async/Task.h"
#include "game/framework/OwnerSpan.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class Button;
class UIIAPPackBundleWithHighlightedItem;

/// Asks whether to play on with ads or to look at the no-ads pack. Only one of the two answers ever runs.
class UIAdsChoicePopup final : public UIPopup {
public:
    /// The name of its node in the game scene, where there is one of it.
    static constexpr const char* SceneName = "AdsChoicePopup";
    static Ref<UIAdsChoicePopup> InScene();

    void Describe(Fields& fields) override;

    void Open(Action onPlayWithAdsChosen, Action onOfferChecked);
    void OnPlayWithAdsButtonClicked();
    void OnCheckOfferButtonClicked();

private:
    using UIPopup::Open;

    Action _onPlayWithAdsChosen;
    Action _onOfferChecked;
};

/// The no-ads pack and its buy button. It closes by itself once the pack is bought.
class UINoAdsOfferPopup final : public UIPopup {
public:
    /// The name of its node in the game scene, where there is one of it.
    static constexpr const char* SceneName = "NoAdsOfferingPopup";
    static Ref<UINoAdsOfferPopup> InScene();

    static constexpr const char* ANALYTICS_IAP_POP_UP_OPEN_EVENT_ID = "iap_window_opened";

    void Describe(Fields& fields) override;

    /// The callback runs once, when the popup closes; at once when it was not closed.
    void Open(Action callback);
    void Open() override;
    /// Whether it was shown; ends when it closes.
    Task<bool> OpenAsync();
    void OnDestroy() override;
    void OnPurchaseClicked();
    void OnHasNoAdsChanged(bool isPurchased);

private:
    void OnOpened() override;
    void OnClosed() override;
    void SendAnalyticEvent();

    Ref<UIIAPPackBundleWithHighlightedItem> _iapPackBundle;
    Ref<Button> _purchaseButton;
    Action _continuationCallback;
    std::optional<CompletionSource<bool>> _shown;
    /// The purchase button, from the end of an opening until the close.
    OwnerSpan _whileOpen;
    /// Whether the player has no ads, from an opening that waits for the popup until the close.
    OwnerSpan _noAdsHeard;
};

} // namespace pitfold
