#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class TextLabel;

/// Counts down to the next life, and sells a refill, when the player wants to play with none left.
class UINoMoreLives final : public UIPopup {
public:
    void Describe(Fields& fields) override;

    void OnRefill();
    /// Takes the lives that team mates gave: at once in a level, or in the lives bank at home.
    void OnRefillWithFreeGifts();
    void OnCloseButtonClicked();
    void ClosePopup() override;
    void HideAndRestartGame();
    /// Goes on to the level that the player wanted.
    void RestartGame();

private:
    void OnOpening() override;
    void Update() override { ShowCountdown(); }
    void ShowCountdown();
    void ShowGifts();
    static Task<> ClaimGiftedLives(Ref<UINoMoreLives> popup);

    Ref<TextLabel> _countdownText;
    Ref<TextLabel> _priceText;
    /// For a level, whose HUD has no coin counter; at home the header shows the coins.
    Ref<Node> _coinsCounter;
    Ref<Node> _giftButton;
    Ref<TextLabel> _giftCountText;
};

} // namespace pitfold
