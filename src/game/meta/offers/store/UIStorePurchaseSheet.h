#pragma once

#include "game/ui/screens/UIScreenBase.h"
#include "platform/store/StoreEvents.h"

namespace pitfold {

class Button;
class TextLabel;

struct StorePurchaseSheetViewModel : IScreenViewModel {
    StoreProduct Product;
    /// Set when the player pressed Buy.
    bool Confirmed = false;
};

/// The store's own sheet, over the game, as a phone's store would show it: the product, its price, and Buy or Cancel.
/// It says plainly that no money is taken.
class UIStorePurchaseSheet final : public UIScreenBaseOf<StorePurchaseSheetViewModel> {
public:
    static constexpr const char* Id = "Store Purchase Sheet";

    void Describe(Fields& fields) override;
    void OnBuyClicked();
    void OnCancelClicked();

    /// True when the player confirmed. False at once when no sheet can be shown.
    static Task<bool> Confirm(StoreProduct product);

private:
    Task<> ActionBeforeOpen() override;

    Ref<TextLabel> _productTitle;
    Ref<TextLabel> _priceText;
    Ref<TextLabel> _buyText;
};

} // namespace pitfold
