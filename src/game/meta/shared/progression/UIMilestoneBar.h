/*
 * Declares the milestone bar, its markers and the asset with their pictures and timings. The bar
 * owns the flow: it hands each marker a milestone, a threshold and a claim callback, and later
 * sets the marker's state from the view model. A marker keeps no link to the view model, so what
 * it shows is as fresh as the last RefreshMilestoneStates. A feature adapts the bar by overriding
 * OnMilestoneClaimClicked or AnimateProgress.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/text/Strings.h"
#include "game/meta/shared/progression/IMilestoneBarViewModel.h"
#include "game/meta/shared/progression/IProgressionBarMilestone.h"

namespace pitfold {

class Button;
class Image;
class RectTransform;
class Slider;
class TextLabel;

enum class MilestoneViewState { Locked, Claimable, Unclaimable, Claimed };
ENUM_NAMES(MilestoneViewState, Locked, Claimable, Unclaimable, Claimed)

class UIMilestoneBarAnimationsConfigSo final : public Asset {
public:
    void Describe(Fields& fields) override;

    AssetRef<Sprite> collectedItemSprite;
    /// By the milestone's place in the ladder.
    std::vector<AssetRef<Sprite>> milestoneSprites;
    // Matched by the same index as milestoneSprites; the two lists may differ in length.
    std::vector<AssetRef<Sprite>> milestoneOutlineSprites;
    // In seconds, as are the other durations here.
    float delayBeforeAnimationStarts = 0.5f;
    float barFillDuration = 1.5f;
    // Used on all three axes alike.
    float milestoneBumpPunchScale = 0.3f;
    float milestoneBumpPunchDuration = 0.4f;
    int milestoneBumpPunchVibrato = 1;
    float milestoneBumpPunchElasticity = 0.1f;
};

/// One marker on a milestone bar: its state, its claim, and its rewards' tooltip.
class UIMilestoneView : public Component {
public:
    using ClaimAction = std::function<void(ProgressionBarMilestone)>;

    void Describe(Fields& fields) override;

    void Initialize(ProgressionBarMilestone milestone, ClaimAction onClaim, float logicalThreshold,
                    AssetRef<Sprite> milestoneSprite, AssetRef<Sprite> outlineSprite);
    // Sets what a claim needs and leaves the pictures alone, so placed markers keep the ones they
    // came with.
    void Initialize(ProgressionBarMilestone milestone, ClaimAction onClaim, float logicalThreshold,
                    bool localPlayerContributed);
    void SetState(MilestoneViewState state);
    MilestoneViewState State() const { return _state; }
    void UpdateRemainingText();
    // Visual only; the state and the threshold stay as they are.
    void PlayBumpAnimation(float scale, float duration, int vibrato, float elasticity);

    void OnMilestoneViewTapped();
    void OnClaimClicked();
    void OnUnclaimableClicked();

    Ref<RectTransform> Rect() const;
    /// Its place on the scale, from 0 to 1.
    float PointsThreshold = 0;

private:
    void Start() override;
    static void ShowAlertMessage(const LocalizedString& text);

    std::vector<Ref<Image>> _rewardImages;
    std::vector<Ref<Image>> _outlineImages;
    Ref<Node> _lockedStateRoot;
    Ref<Node> _claimableStateRoot;
    Ref<Node> _unclaimableStateRoot;
    Ref<Node> _claimedStateRoot;
    Ref<TextLabel> _remainingText;
    Ref<Button> _milestoneViewButton;
    Ref<Button> _claimButton;
    Ref<Button> _unclaimableButton;
    LocalizedString _noContributionString;
    LocalizedString _unclaimableString;

    ProgressionBarMilestone _milestone;
    // May be empty; a claim tap then still turns the marker to Claimed, and nothing else hears of
    // it.
    ClaimAction _onClaim;
    // Stays false until the overload that takes it is called; until then a claim tap brings up the
    // no-contribution message.
    bool _localPlayerContributed = false;
    MilestoneViewState _state = MilestoneViewState::Locked;
};

/// One bar for a whole ladder, with a marker per milestone spread evenly along it. When the screen opens after
/// progress, the bar fills from what was last seen, and each marker it passes bumps.
class UIMilestoneBar : public Component {
public:
    void Describe(Fields& fields) override;

    void Initialize(std::shared_ptr<IMilestoneBarViewModel> viewModel);
    virtual Task<> AnimateProgress(Action onCompleteAnimation = {});
    const std::vector<Ref<UIMilestoneView>>& MilestoneViews() const { return _milestoneViews; }

protected:
    /// The base bar only redraws the markers; a feature's bar claims first.
    virtual void OnMilestoneClaimClicked(ProgressionBarMilestone milestone);
    // For overriding bars to call once their claim has changed what the view model answers.
    void RefreshMilestoneStates();

    // Null until Initialize; the methods that read it do not check.
    std::shared_ptr<IMilestoneBarViewModel> ViewModel;

private:
    void BuildMilestoneViews();
    Vec3 GetMilestoneLocalPosition(int index, int total) const;
    void SetProgress(int points, int max);
    void SetProgress(int points, int max, float fill);
    Task<> FillBarAnimation(int start, int target, int max, float duration);
    Task<> AnimateMilestoneBump(Ref<UIMilestoneView> view);
    ProgressionBarMilestone GetFinalMilestone() const;
    /// Where the scale ends.
    int FinalPoints() const;
    float ThresholdOf(const IProgressionBarMilestone& milestone) const;

    Ref<Slider> _progressBar;
    Ref<TextLabel> _progressText;
    Ref<Image> _collectedItemIcon;
    // True makes a marker per milestone from the template; false adopts the active ones already
    // under the parent.
    bool _instantiateMilestones = true;
    // Read only when markers are adopted; made ones are positioned regardless.
    bool _adjustPositionsOfPreplacedMilestones = true;
    Prefab<UIMilestoneView> _milestoneTemplate;
    Ref<RectTransform> _milestonesParent;
    Ref<RectTransform> _milestonesLeftSide;
    Ref<RectTransform> _milestonesRightSide;
    // Read without a null check when markers are made and when the bar animates, so it must be
    // set.
    AssetRef<UIMilestoneBarAnimationsConfigSo> _animationsConfig;

    // Entry i shows milestone i. Null entries are not expected outside the clean-up of old
    // markers.
    std::vector<Ref<UIMilestoneView>> _milestoneViews;
};

} // namespace pitfold
