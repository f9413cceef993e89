#pragma once

#include "engine/scene/Template.h"
#include "engine/ui/text/Strings.h"
#include "game/telemetry/liveops/PopupTimeTracker.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class CanvasGroup;
class Image;
class ProgressBar;
class ScrollView;
class Sprite;
class TextLabel;
struct LadderStepData;

/// One step of the ladder in the panel's list: what it pays, and whether it is paid, being filled or still locked.
/// A tap on a step to come tells what its reward does.
class LadderStep final : public Component {
public:
    void Describe(Fields& fields) override;

    void Init(const LadderStepData& stepData, int stepIndex, bool isLastStep);
    void UpdateStep(int currentStep);
    void ClickOnStep();
    void HideInfoPopUp();
    int StepIndex() const { return _stepIndex; }

private:
    void OnEnable() override;
    Ref<CanvasGroup> InfoGroup() const;

    Ref<Image> rewardIcon;
    Ref<TextLabel> descTmp;
    LocalizedString descLocalizedString;
    Ref<TextLabel> rewardAmountTmp;
    Ref<Node> lockedIcon;
    Ref<Node> unlockedIcon;
    Ref<Node> checkMarkIcon;
    Ref<TextLabel> rewardIndexTmp;
    Ref<Node> glow;
    Ref<Node> unlimitedIcon;
    Ref<CanvasGroup> defaultInfoPopUp;
    Ref<CanvasGroup> x2InfoPopUp;
    Ref<Node> lines;

    bool _isX2 = false;
    int _stepIndex = 0;
    bool showingInfoPopUp = false;
    bool locked = true;
};

/// The ladder's popup: the week's item, the step being filled with its bar, and the whole list of steps, the last
/// at the top.
class LadderPanel final : public UIPopup {
public:
    /// The one in the game scene; it lies there from the start.
    static Ref<LadderPanel> Instance() { return _instance; }
    void Describe(Fields& fields) override;

    /// The themed week's background, or the usual one.
    void ApplyTheme(AssetRef<Sprite> background);
    /// Makes the list of steps again, for a new ladder.
    void BuildSteps();
    void UpdateLadder();
    void FocusOnCurrentReward();
    Task<> FocusOnCurrentRewardWithDelay(int milliseconds);
    /// Shows the step's reward over the screen until the player takes it.
    Task<> ShowRewardAnimationAsync();
    void ClickOnInfosButton();
    void OnPanelHidden();

private:
    void OnCreate() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnClosed() override;
    void OnDestroy() override;
    void Refresh();

    Ref<TextLabel> timerTmp;
    Ref<Image> specialItemIcon;
    Ref<TextLabel> specialItemAmountProgressTmp;
    Ref<ProgressBar> progressBar;
    Ref<Image> rewardIcon;
    Ref<TextLabel> rewardAmountTmp;
    Ref<Node> stepsRoot;
    Ref<ScrollView> ladderScrollRect;
    Prefab<LadderStep> stepTemplate;
    Ref<Node> gaugeRoot;
    Ref<Node> everythingUnlockedRoot;
    Ref<Image> backgroundImage;
    AssetRef<Sprite> backgroundImageDefault;

    static inline Ref<LadderPanel> _instance;

    std::unique_ptr<PopupTimeTracker> _popupTimeTracker;
    std::vector<Ref<LadderStep>> ladderSteps;
};

} // namespace pitfold
