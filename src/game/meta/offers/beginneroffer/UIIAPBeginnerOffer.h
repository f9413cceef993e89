#pragma once

#include "game/framework/OwnerSpan.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class Button;
class UIIAPPackBundle;

/// The beginner pack's popup: its card and buy button. Each opening counts as the day's.
class UIIAPBeginnerOffer final : public UIPopup {
public:
    /// The name of its node in the game scene, where there is one of it.
    static constexpr const char* SceneName = "IAPBeginnerOffer";
    static Ref<UIIAPBeginnerOffer> InScene();

    static constexpr const char* ANALYTICS_IAP_POP_UP_OPEN_EVENT_ID = "iap_window_opened";

    void Describe(Fields& fields) override;

    void Open() override;
    /// Whether it was shown; ends when it closes.
    Task<bool> OpenAsync();
    /// The answer of an `OpenAsync` that the popup's end would otherwise leave waiting for good.
    void OnDestroy() override;
    void Close() override;
    void OnPurchaseClicked();

private:
    void OnCreate() override;
    void SendAnalyticEvent();

    Ref<UIIAPPackBundle> _iapPackBundle;
    Ref<Button> _purchaseButton;
    /// The purchase button, from an opening until the close.
    OwnerSpan _whileOpen;
    Action _continuationCallback;
    std::optional<CompletionSource<bool>> _shown;
};

/// The home screen's way to the beginner pack, from its level on, while the shop lists it.
class UIBeginnerOfferBadge final : public UILegacyFeatureBadge {
public:
    void Init() override;
    MetaFeatureBadgePosition Position() const override;
    void Show(bool show);
    void OnClickButton();
};

} // namespace pitfold
