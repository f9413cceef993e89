#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class GameBonus;
class TextLabel;

/// Announces a new booster. When it closes, the chest screen shows the gift that comes with it.
class UIBonusUnlockedPopup final : public UIPopup {
public:
    void Describe(Fields& fields) override;

    /// `callback` runs when this popup has closed, and `onChestClosed` when the chest screen has.
    void SetBonus(Ref<GameBonus> bonus, Action callback, Action onChestClosed = {});

private:
    void OnClosed() override;

    Ref<Image> _iconImage;
    Ref<TextLabel> _nameText;
    Ref<TextLabel> _descriptionText;
    Ref<TextLabel> _quantityText;

    Ref<GameBonus> _bonus;
    Action _callback;
    Action _onChestClosed;
};

} // namespace pitfold
