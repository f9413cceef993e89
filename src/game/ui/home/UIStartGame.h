#pragma once

#include "core/time/DateTime.h"
#include "engine/scene/Template.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class EatableGameBonus;
class IBanner;
class OnboardingPopup;
class RectTransform;
class TextLabel;
class UIEatableGameBonus;
class UIStartGameSBHDisplay;
class UIStartGameTivvysBag;
enum class LevelDifficulty;

/// The popup in which boosters are chosen before a level.
class UIStartGame : public UIPopup {
public:
    void Describe(Fields& fields) override;

    /// Not while a level is starting or running.
    void Open() override;
    void ClosePopup() override;
    void StartGame();

    void SetLevel(int level, LevelDifficulty type);
    /// A booster for which no tile is left is not shown.
    void AddGameBonus(Ref<EatableGameBonus> bonus);
    void UpdateGameBonus();
    void UpdateBonusBag();
    /// While the player waits for the level to be built.
    void SetWaitingForGameLoad(bool waiting);
    void RefreshOffsetForBanner();

    bool ShouldShowOnboarding() const;
    void ShowOnboarding();
    /// These two close this popup, and open it again after the explanation.
    void OpenBagInfo();
    void OpenSBHInfo();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnClosed() override;

    void CheckDoubledItems(DateTime now);
    void DetourThrough(Ref<UIPopup> explanation);

    std::vector<Ref<TextLabel>> _levelTexts;
    Ref<Node> _normalPopup;
    Ref<Node> _coinLevelPopup;
    Ref<Node> _normalHeaderObject;
    Ref<Node> _hardHeaderObject;
    Ref<Node> _extraHardHeaderObject;
    std::vector<Ref<UIEatableGameBonus>> _eatableGameBonus;
    Ref<UIStartGameTivvysBag> _tivvyBagDefaultDisplay;
    Ref<UIStartGameSBHDisplay> _tivvysBagSBHDisplay;
    Prefab<OnboardingPopup> _onboardingTivvy;
    Prefab<OnboardingPopup> _sbhOnboarding;
    Ref<Node> _x2InfosRoot;
    Ref<TextLabel> _x2TimerTmp;
    std::vector<Ref<Node>> _loadingsImages;
    std::vector<Ref<Node>> _buttonTexts;
    std::vector<Ref<Node>> _closingButtons;
    Ref<Node> _bannerContainer;

    std::vector<Ref<IBanner>> _bannersArray;
    bool _hasOnboardingBeenShown = false;
    /// Opens when this popup has closed.
    Ref<UIPopup> _detour;
};

} // namespace pitfold
