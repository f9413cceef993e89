#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Button;
class EatableGameBonus;
class Image;
class OnboardingPopup;
class TextLabel;

/// A tile ("screens/level/booster_tile") on which the player picks a booster for the next level.
class UIEatableGameBonus final : public Component {
public:
    enum class AvailableState { Normal, Empty, Free, Unlimited };

    void Describe(Fields& fields) override;

    Ref<EatableGameBonus> Bonus() const { return _gameBonus; }
    bool HasInfiniteBonus() const;
    void SetGameBonus(Ref<EatableGameBonus> bonus);
    void UpdateBonus();
    /// Opens the booster's shop when there is none to pick.
    void ToggleBonus();
    void ShowOnboardingIfNeeded();

    void OnPress();
    void OnPressOnboarding();

private:
    void OnEnable() override;

    bool IsChosen() const;
    void Choose(bool chosen);
    void SetState(AvailableState state);
    void SetSelected(bool selected);
    void OnInventoryChanged(const std::string& id, int count);
    void CheckUnlimitedTimer();

    std::vector<Ref<Image>> _icons;
    Ref<Button> _button;
    Ref<Node> _lockedObject;
    Ref<TextLabel> _unlockLevelText;
    Ref<Node> _unlockedObject;
    Ref<Node> _countObject;
    Ref<TextLabel> _countText;
    Ref<Node> _emptyObject;
    Ref<Node> _freeObject;
    Ref<Node> _infiniteObject;
    Ref<TextLabel> _infiniteTimerText;
    /// What shows only while it is selected, and only while it is not.
    std::vector<Ref<Node>> _onObjects;
    std::vector<Ref<Node>> _offObjects;
    Ref<OnboardingPopup> _onboarding;
    Ref<TextLabel> _onboardingText;

    Ref<EatableGameBonus> _gameBonus;
    AvailableState _availableState = AvailableState::Normal;
    /// The unlimited timer ran at the last check.
    bool _previousState = false;
    bool _isOnboarding = false;
};

} // namespace pitfold
