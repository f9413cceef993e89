#pragma once

#include "game/meta/races/solorace/RaceSoloRecords.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class Button;
class CanvasGroup;
class MetaButtonAnimation;
class RaceSoloManager;
class TextLabel;

/// The climb's badge on the home screen: a bar over its checkpoints, the rewards waiting, and the time left, a call to
/// claim or the end. It shows what the player saw last, and fills up to the live score when the home screen plays its
/// animations. A tap opens the climb, or joins it first.
class UIRaceSoloButton final : public UILegacyFeatureBadge {
public:
    void Describe(Fields& fields) override;
    MetaFeatureBadgePosition Position() const override;
    void Init() override;

    void SetInteractable(bool value);
    void UpdateStateAndDisplay(const RaceSoloManager& manager);
    void UpdateStateAndDisplayWithAnimation(const RaceSoloManager& manager, Action callback);
    void DisplayState();
    void DisplayAvailableRewardsCount(int amount);
    void OnButtonClick();
    /// For the onboarding's copy: shows the badge of a climb just begun, with its time left and no points, chests or
    /// end, whatever the climb holds already; from then on it neither animates nor writes what the player saw.
    void ShowAsCopy(const RaceSoloManager& manager);
    /// The badge of the home screen, which the onboarding's copy stands over.
    static Ref<UIRaceSoloButton> Instance() { return _instance; }

private:
    void OnEnable() override;
    void InitializeStateIfNeeded();
    static void UpdateState(RaceSoloButtonState& state, const RaceSoloManager& manager);
    void UpdateTimerLabel(DateTime now);
    void OnManagerChanged();

    Ref<Button> button;
    Ref<MetaButtonAnimation> animator;
    Ref<TextLabel> timeLeftLabel;
    Ref<Node> timeLeftLabelGo;
    Ref<Node> claimLabelGo;
    Ref<Node> finishedLabelGo;
    Ref<TextLabel> rewardsAvailableCountLabel;
    Ref<Node> rewardsAvailableCountGo;

    RaceSoloButtonState state;
    bool _animating = false;
    bool _copy = false;
    static inline Ref<UIRaceSoloButton> _instance;
};

/// The first meeting with the climb: the home screen dims, a copy of the climb's button shines above the dimming
/// where the real one stands, and the rules open beside it. The rules' button or a tap on the copy lead into the climb.
class UIRaceSoloOnboardingScreen final : public UIScreenBase {
public:
    /// Set while an onboarding should lead straight through its rules into the climb.
    static constexpr const char* DirectParameter = "Direct";

    void Describe(Fields& fields) override;
    /// The tap on the highlighted copy.
    void OnButtonClick();
    void OnCloseInfoScreenButtonClick();
    /// The rules open and close at once, and the climb follows; for a join from the badge before any onboarding.
    static Task<bool> ShowInfoScreenDirectly();
    /// Whether the last one closed by its way into the climb; asking forgets it.
    static bool TakeContinueToClimb() { return std::exchange(_continueToClimb, false); }

private:
    void LateUpdate() override;
    Task<> ActionAfterOpen() override;
    Task<> ActionAfterClose() override;
    void FollowOriginalButton();
    /// Narrows the rules and moves them aside until the copy, its timer and its hand stand clear of them.
    void KeepRulesBesideTheCopy();

    Ref<Node> onboardingButton;
    Ref<CanvasGroup> onboardingButtonGroup;
    Ref<UIRaceSoloButton> onboardingButtonCopy;
    float fadeDuration = 0.3f;
    std::string analyticsId = "RaceSolo_Onboarding";
    static inline bool _continueToClimb = false;
    /// The rules' width and place as drawn, which each opening starts from.
    std::optional<std::pair<float, Vec2>> _rulesAsDrawn;
};

} // namespace pitfold
