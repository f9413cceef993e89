#pragma once

#include "game/meta/framework/UIMetaFeatureBadgeBase.h"
#include "game/meta/races/solorace/RaceSoloRecords.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class Button;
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
};

/// The first meeting with the climb: what it is about, and a way straight into it.
class UIRaceSoloOnboardingScreen final : public UIScreenBase {
public:
    void Describe(Fields& fields) override;
    void OnButtonClick();
    /// Whether the last one closed by its way into the climb; asking forgets it.
    static bool TakeContinueToClimb() { return std::exchange(_continueToClimb, false); }

private:
    Task<> ActionAfterOpen() override;
    Task<> ActionAfterClose() override;

    std::string analyticsId = "RaceSolo_Onboarding";
    static inline bool _continueToClimb = false;
};

} // namespace pitfold
