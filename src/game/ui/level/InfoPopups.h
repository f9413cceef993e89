#pragma once

#include "engine/assets/AssetRef.h"
#include "game/config/RewardsForward.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class GameBonus;
class Sprite;

/// Explains a new malus. The level stands still while it is open.
class UIMalusInfosPopup final : public UIPopup {
public:
    /// `callback` runs when it closes.
    void Show(Action callback);

private:
    void OnOpening() override;
    void OnClosing() override;

    Action _callback;
};

/// Shows the week's treasure item.
class UISpecialItemInfoPopup final : public UIPopup {
public:
    void Describe(Fields& fields) override;
    /// `callback` runs when it has closed.
    void Populate(AssetRef<Sprite> specialItem, Action callback);

private:
    void OnClosed() override;

    Ref<Image> _specialItemReward;
    Action _callback;
};

/// Announces that the super hole has been earned.
class UISBHActivatedPopup final : public UIPopup {};

/// Explains how the super hole is earned.
class UISBHInfoPopup final : public UIPopup {};

/// Explains the bag of bonuses that a win streak brings.
class UIBonusBag final : public UIPopup {};

} // namespace pitfold
