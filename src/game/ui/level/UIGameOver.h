#pragma once

#include "engine/scene/Template.h"
#include "game/ui/level/end/UIEndOfLevelScreenBase.h"

namespace pitfold {

class Button;
class EatableGameBonus;
class ProgressBar;
class Sprite;
class TextLabel;
class UIEatableGameBonus;

/// Shown when a level is lost for good: the win streak drains away, and the player picks boosters and retries, or goes
/// home.
class UIGameOver final : public UIEndOfLevelScreenBase {
public:
    void Describe(Fields& fields) override;

    void SetWinStreak(int winStreak);
    /// One tile for each id.
    void AddGameBonus(Ref<EatableGameBonus> bonus);
    void UpdateGameBonus();

    void RestartLevel() { Leave(true); }
    void BackToHome() { Leave(false); }

private:
    void OnOpening() override;
    void OnOpened() override;
    void ShowFill(int wins);
    void Leave(bool retry);

    Prefab<UIEatableGameBonus> _eatableGameBonusTemplate;
    Ref<Node> _eatableGameBonusContainer;
    Ref<Node> _pickBoostersText;
    Ref<Node> _homeButton;
    Ref<Button> _retryButton;
    Ref<Node> _tivvysBag;
    Ref<ProgressBar> _tivvysGiftProgressBar;
    Ref<TextLabel> _tivvyFillText;
    Ref<Image> _tivvyBagImage;
    /// From empty to full.
    std::vector<AssetRef<Sprite>> _tivvyFillBagTiersSprites;
    /// A broken heart for a loss that cost a life, a whole one for a loss that did not.
    Ref<Image> _heartImage;
    AssetRef<Sprite> _lifeLostSprite;
    AssetRef<Sprite> _lifeKeptSprite;

    std::vector<Ref<UIEatableGameBonus>> _bonusItems;
    int _currentWinStreak = 0;
};

} // namespace pitfold
