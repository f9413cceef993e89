#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class ActivableGameBonus;
class Image;
class UIActivateGameBonus;

/// The bar of boosters at the bottom of the HUD.
class UIActivateGameBonusesContainer final : public Component {
public:
    void Describe(Fields& fields) override;

    void Show(float duration, float delay);
    void Hide();
    void Hide(float duration);

    void InitializeActivableBonus(const std::vector<Ref<ActivableGameBonus>>& bonuses);
    /// Starts the lesson of a booster that this level unlocks, and completes without waiting for it.
    void CheckBonus(Action onComplete);
    void UpdateBonusCount();
    /// A new icon, lying on the time freeze's tile.
    Ref<Node> ShowFreezeTime();
    /// Where the bar covers the screen once it has slid in, in pixels, wherever its slide has got to; none for a level
    /// in which it stays away.
    std::optional<Rect> CoveredRect() const;

private:
    /// Every bound tile is still locked.
    bool OnlyLocksToShow() const;

    std::vector<Ref<UIActivateGameBonus>> _bonusItems;
    Ref<Image> _freezeIconImage;
    int _shownPosition = 53;
    int _hiddenPosition = -200;
};

} // namespace pitfold
