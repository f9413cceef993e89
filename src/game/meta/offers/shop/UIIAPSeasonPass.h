#pragma once

#include "game/meta/offers/shop/UIIAPBase.h"

namespace pitfold {

class Button;
class Image;
class TextLabel;

/// The shop's card of the premium season pass. It buys nothing itself: its button opens the pass's own offer.
class UIIAPSeasonPass final : public UIIAPBase {
public:
    void Describe(Fields& fields) override;
    void OnActivateClicked();

protected:
    void OnEnable() override;
    void RefreshUI() override;

private:
    Ref<TextLabel> priceLabel;
    Ref<Button> activateButton;
    Ref<TextLabel> playerName;
    Ref<Image> avatar;
};

} // namespace pitfold
