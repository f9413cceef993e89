#pragma once

#include "core/object/Lifespan.h"
#include "game/ui/level/end/UIItemsLossWarningPopup.h"

namespace pitfold {

class IEndOfLevelOffer;

/// The templates of the game's own loss warnings.
class EndOfLevelLegacyScreensSo final : public Asset {
public:
    void Describe(Fields& fields) override { fields("screens", Screens); }

    std::vector<Prefab<UILossWarningBase>> Screens;
};

/// Runs what the player sees when a level ends: after a loss the warnings that offer a way on, and then game over;
/// after a win the level-complete screen. Features register their own warnings here.
class UIEndOfLevel final : public Component {
public:
    void Describe(Fields& fields) override;

    /// It takes the place of any screen of the same class.
    void RegisterScreen(Ref<UILossWarningBase> screen);
    void UnregisterScreen(Ref<UILossWarningBase> screen);

    /// Empty when no such screen is registered.
    template <class T>
    Ref<T> GetScreen() const {
        for (const auto& [type, screen] : _screensByType)
            if (Ref<T> found = screen.template As<T>()) return found;
        return nullptr;
    }
    template <class TView>
    void InitializeView(std::shared_ptr<EndOfLevelViewModelBase> viewModel) {
        Bind(GetScreen<TView>(), std::move(viewModel));
    }
    template <class TLossWarningInfoItem>
    void InitializeLoseWarningInfoItem(std::shared_ptr<EndOfLevelViewModelBase> viewModel) {
        if (viewModel) ItemsLossWarningPopup()->InitializeLossInfoItem<TLossWarningInfoItem>(std::move(viewModel));
    }
    template <class T>
    void Open() {
        Open(GetScreen<T>());
    }
    template <class T>
    void Close() {
        if (Ref<T> screen = GetScreen<T>()) screen->Close();
    }

    bool IsOpen() const { return _isOpen; }
    Ref<UIEndOfLevelScreenBase> CurrentScreen() const { return _currentScreen; }
    const std::vector<Ref<UILossWarningBase>>& LoseWarnings() const { return _loseWarnings; }
    Ref<UIItemsLossWarningPopup> ItemsLossWarningPopup() const { return GetScreen<UIItemsLossWarningPopup>(); }

    /// What the shop that opened over a loss warning showed, with what was tapped and bought there: each entry holds
    /// "eol_shop_presented_product", "eol_shop_product_position", "eol_shop_click" and
    /// "eol_shop_transaction_completed".
    /// A purchase that gave time to go on ends the loss here.
    void EndWithPurchasedTime();
    /// The banner's offers, as the level's end reports them.
    Json IAPPlacementAnalytic() const;

    void SetShopAnalytics(const std::vector<Json>& presentedProducts) { _shopData = presentedProducts; }
    const std::vector<Json>& ShopData() const { return _shopData; }

    /// Awaited one after another before the game-over screen opens.
    std::vector<std::function<Task<>()>> TasksBeforeGameOverScreen;

private:
    using Warnings = std::vector<Ref<UILossWarningBase>>;

    void OnCreate() override;
    void OnEnable() override;

    void Bind(Ref<UILossWarningBase> view, std::shared_ptr<EndOfLevelViewModelBase> viewModel);
    void LevelFailed();
    void LevelCompleted();
    Warnings GetScreensToShow() const;
    Warnings FixedScreens() const;
    /// Without a screen, the level is lost for good.
    void Open(Ref<UIEndOfLevelScreenBase> screen);
    void OnCloseAndContinueFlow(bool continueFlow);
    Task<> SwitchToGameOverState();

    AssetRef<EndOfLevelLegacyScreensSo> _legacyScreens;
    Ref<Node> _screensAnchor;
    std::vector<Ref<UIEndOfLevelScreenBase>> _screens;

    OrderedMap<std::type_index, Ref<UIEndOfLevelScreenBase>> _screensByType;
    Warnings _loseWarnings;
    Warnings _screensToShow;
    Ref<UIEndOfLevelScreenBase> _currentScreen;
    /// While the flow waits for `_currentScreen` to move it on.
    Lifespan _waitingForCurrent;
    std::vector<Json> _shopData;
    Ref<IEndOfLevelOffer> _iapOffer;
    UILossWarningBase::LossType _lossType = UILossWarningBase::LossType::OutOfTime;
    bool _isOpen = false;
};

} // namespace pitfold
