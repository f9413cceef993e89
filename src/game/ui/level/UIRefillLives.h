#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class Button;
class TextLabel;

/// Sells a refill while the player still has some lives.
class UIRefillLives final : public UIPopup {
public:
    void Describe(Fields& fields) override;
    void OnRefill();
    /// The lives bank, with what team mates gave.
    void OnRefillFree();

private:
    void OnOpening() override;
    /// Also greys the button when it cannot.
    bool CheckCanRefill();

    Ref<Button> _purchaseButton;
    Ref<TextLabel> _priceText;
    Ref<TextLabel> _giftCountText;
};

} // namespace pitfold
