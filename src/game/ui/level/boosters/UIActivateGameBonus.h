#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class ActivableGameBonus;
class Button;
class Image;
class Jiggle;
class OnboardingPopup;
class TextLabel;

/// One tile of the boosters bar: it fires its booster and shows how long that lasts, or offers more when none is left.
class UIActivateGameBonus final : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<ActivableGameBonus> Bonus() const { return _bonus; }
    void SetActivableBonus(Ref<ActivableGameBonus> bonus);
    void UpdateBonusCount();
    void ShowOnboardingIfNeeded();

    void ActivateBonus();
    void ActivateOnboardingBonus();

private:
    void OnEnable() override;
    void Update() override;

    void SetLocked(bool locked);
    void OnInventoryChanged(const std::string& id, int count);
    void DelayedActivateBonus(bool isFree);

    Ref<Button> _button;
    Ref<Node> _lockedObject;
    Ref<TextLabel> _unlockLevelText;
    Ref<Node> _unlockedObject;
    Ref<Node> _timerObject;
    Ref<Image> _timerImage;
    Ref<Jiggle> _iconJiggle;
    std::vector<Ref<Image>> _iconImage;
    Ref<TextLabel> _countText;
    Ref<Node> _zeroCountObject;
    Ref<Node> _countObject;
    Ref<OnboardingPopup> _onboarding;
    Ref<TextLabel> _onboardingText;

    Ref<ActivableGameBonus> _bonus;
    bool _isTimerActive = false;
    bool _offersFreeUse = false;
};

} // namespace pitfold
