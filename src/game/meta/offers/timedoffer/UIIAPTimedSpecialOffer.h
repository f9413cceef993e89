#pragma once

#include "core/time/DateTime.h"
#include "engine/ui/Sprite.h"
#include "game/framework/OwnerSpan.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class Button;
class Image;
class TextLabel;
class UIIAPPackBundle;

/// The weekly offer's popup: this week's level of the pack, its discount and time left, in the week's theme.
class UIIAPTimedSpecialOffer final : public UIPopup {
public:
    /// The name of its node in the game scene, where there is one of it.
    static constexpr const char* SceneName = "IAPTimedSpecialOffer";
    static Ref<UIIAPTimedSpecialOffer> InScene();

    static constexpr const char* ANALYTICS_IAP_POP_UP_OPEN_EVENT_ID = "iap_window_opened";

    void Describe(Fields& fields) override;

    void Open() override;
    /// Whether it was shown; ends when it closes.
    Task<bool> OpenAsync();
    void Close() override;
    bool CanBeShowed();
    void ApplyingWeeklyTheme();
    void UpdateTimerLabel(DateTime now);
    void OnPurchaseClicked();
    void OnPurchaseSucceded();
    void OnPurchaseFailed();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void SendAnalyticEvent();

    Ref<TextLabel> _timeLeftLabel;
    Ref<Image> _offerWeeklyBackground;
    Ref<TextLabel> _offerTitle;
    std::vector<AssetRef<Sprite>> _weeklyThemeSprites;
    std::vector<std::string> _weeklyThemeNames;
    Ref<UIIAPPackBundle> _iapPackBundle;
    Ref<Button> _purchaseButton;
    Action _continuationCallback;
    std::optional<CompletionSource<bool>> _shown;
    /// The purchase button and the clock, from an opening until the close.
    OwnerSpan _whileOpen;
};

/// The home screen's way to the weekly offer: the week's theme icon and the time left.
class UIIAPTimedSpecialOfferButton final : public UILegacyFeatureBadge {
public:
    void Describe(Fields& fields) override;
    void Init() override { SetShouldBeVisible(GetNode()->IsActiveSelf()); }
    MetaFeatureBadgePosition Position() const override;
    void OnButtonClick();

private:
    void OnEnable() override;
    void UpdateWeeklyTheme();
    void UpdateTimerLabel();

    Ref<TextLabel> _timeLeftLabel;
    std::vector<AssetRef<Sprite>> _weeklyThemeSprites;
    Ref<Image> _icon;
    int _currentWeeklyThemeIndex = 0;
};

} // namespace pitfold
