#pragma once

#include "game/meta/races/classicrace/ClassicRaceRecords.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"

namespace pitfold {

class Button;
class ClassicRaceManager;
class MetaButtonAnimation;
class TextLabel;

/// The race's button on the home screen: the player's points towards the stage's target, their place and the time
/// left. It remembers what it showed last, so that points won in a level fill the bar when the player comes home.
class UIClassicRaceButton final : public UILegacyFeatureBadge {
public:
    /// The one on the home screen, if any.
    static Ref<UIClassicRaceButton> Instance() { return _instance; }

    void Describe(Fields& fields) override;
    MetaFeatureBadgePosition Position() const override;
    void Init() override;

    void OnAvailabilityChanged(bool isAvailable);
    void SetUnlocked(bool isActive);
    void SetInteractable(bool interactable);
    void DisplayNotificationGo(bool show);
    void InitializeStateIfNeeded();
    static void UpdateState(ClassicRaceButtonState& state, const ClassicRaceManager& manager);
    void UpdateStateAndDisplay(const ClassicRaceManager& manager);
    /// `callback` lets the home screen go on; the bar may still be filling then.
    void UpdateStateAndDisplayWithAnimation(const ClassicRaceManager& manager, Action callback);
    void DisplayState();
    void UpdateTimerLabel(DateTime now);
    void OnButtonClick();

    const ClassicRaceButtonState& State() const { return state; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

    static inline Ref<UIClassicRaceButton> _instance;

    Ref<Button> button;
    Ref<TextLabel> positionLabel;
    Ref<TextLabel> timeLeftLabel;
    Ref<Node> timeLeftLabelGo;
    Ref<Node> claimLabelGo;
    Ref<Node> finishedLabelGo;
    Ref<Node> notificationIndicator;
    Ref<MetaButtonAnimation> animator;
    Ref<Node> unlockedObject;
    Ref<Node> lockedObject;
    Ref<TextLabel> lockedLevelText;
    std::vector<int> maxValues{10};
    ClassicRaceButtonState state;
};

} // namespace pitfold
