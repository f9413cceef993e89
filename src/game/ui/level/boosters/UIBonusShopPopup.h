#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class Button;
class GameBonus;
class TextLabel;

/// Sells a pack of one booster for coins. The level stands still while it is open.
class UIBonusShopPopup final : public UIPopup {
public:
    void Describe(Fields& fields) override;

    void SetBonus(Ref<GameBonus> bonus);
    void UpdateCoins();
    void BuyBonus();

private:
    void OnOpening() override;
    void OnClosing() override;
    int Price() const;
    void OnBuySuccess();

    Ref<Image> _iconImage;
    Ref<TextLabel> _amountLabel;
    Ref<TextLabel> _priceText;
    Ref<TextLabel> _nameText;
    Ref<TextLabel> _descriptionText;
    Ref<Button> _purchaseButton;
    Ref<GameBonus> _bonus;
};

} // namespace pitfold
