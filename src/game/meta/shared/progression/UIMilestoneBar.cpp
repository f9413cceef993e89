/*
 * Draws a ladder of milestones as one bar with markers and animates it from the progress last seen
 * to the progress of now. Initialize stores the view model, builds or adopts the markers, draws
 * the old progress and sets the marker states; AnimateProgress then fills the bar and refreshes
 * those states. Marker i belongs to milestone i of the view model's list, and both the states and
 * the pictures rely on that order. A claim tap goes from the marker through its stored callback to
 * OnMilestoneClaimClicked on the bar, which redraws from the view model.
 */
#include "game/meta/shared/progression/UIMilestoneBar.h"

#include "core/Log.h"
#include "core/async/Wait.h"
#include "engine/anim/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/shared/FeatureServices.h"
#include "game/meta/shared/progression/UIProgressionBar.h"
#include "game/tooltips/TooltipProxy.h"
#include "game/ui/widgets/AlertMessage.h"

namespace pitfold {

REGISTER_TYPE(UIMilestoneBarAnimationsConfigSo);
REGISTER_TYPE(UIMilestoneView);
REGISTER_TYPE(UIMilestoneBar);

void UIMilestoneBarAnimationsConfigSo::Describe(Fields& fields) {
    fields("collectedItemSprite", collectedItemSprite);
    fields("milestoneSprites", milestoneSprites);
    fields("milestoneOutlineSprites", milestoneOutlineSprites);
    fields("delayBeforeAnimationStarts", delayBeforeAnimationStarts);
    fields("barFillDuration", barFillDuration);
    fields("milestoneBumpPunchScale", milestoneBumpPunchScale);
    fields("milestoneBumpPunchDuration", milestoneBumpPunchDuration);
    fields("milestoneBumpPunchVibrato", milestoneBumpPunchVibrato);
    fields("milestoneBumpPunchElasticity", milestoneBumpPunchElasticity);
}

void UIMilestoneView::Describe(Fields& fields) {
    fields("rewardImages", _rewardImages);
    fields("outlineImages", _outlineImages);
    fields("lockedStateRoot", _lockedStateRoot, Mark::Optional);
    fields("claimableStateRoot", _claimableStateRoot, Mark::Optional);
    fields("unclaimableStateRoot", _unclaimableStateRoot, Mark::Optional);
    fields("claimedStateRoot", _claimedStateRoot, Mark::Optional);
    fields("remainingText", _remainingText, Mark::Optional);
    fields("milestoneViewButton", _milestoneViewButton, Mark::Optional);
    fields("claimButton", _claimButton, Mark::Optional);
    fields("unclaimableButton", _unclaimableButton, Mark::Optional);
    fields("noContributionString", _noContributionString);
    fields("unclaimableString", _unclaimableString);
}

void UIMilestoneView::Start() {
    if (_milestoneViewButton) _milestoneViewButton->OnClick.Subscribe(this, &UIMilestoneView::OnMilestoneViewTapped);
    if (_claimButton) _claimButton->OnClick.Subscribe(this, &UIMilestoneView::OnClaimClicked);
    if (_unclaimableButton) _unclaimableButton->OnClick.Subscribe(this, &UIMilestoneView::OnUnclaimableClicked);
}

Ref<RectTransform> UIMilestoneView::Rect() const {
    return Get<RectTransform>();
}

// Sets the pictures and leaves the contribution flag alone, so a marker set up through this
// overload alone refuses claims. An empty sprite is passed on to the images as well.
void UIMilestoneView::Initialize(ProgressionBarMilestone milestone, ClaimAction onClaim, float logicalThreshold,
                                 AssetRef<Sprite> milestoneSprite, AssetRef<Sprite> outlineSprite) {
    _milestone = std::move(milestone);
    _onClaim = std::move(onClaim);
    PointsThreshold = logicalThreshold;
    for (const Ref<Image>& image : _rewardImages)
        if (image) image->SetSprite(milestoneSprite);
    for (const Ref<Image>& image : _outlineImages)
        if (image) image->SetSprite(outlineSprite);
}

void UIMilestoneView::Initialize(ProgressionBarMilestone milestone, ClaimAction onClaim, float logicalThreshold,
                                 bool localPlayerContributed) {
    _milestone = std::move(milestone);
    _onClaim = std::move(onClaim);
    PointsThreshold = logicalThreshold;
    _localPlayerContributed = localPlayerContributed;
}

// Each root is active in its own state alone, so the four exclude one another. A root that is not
// set is skipped, and that state then simply shows nothing of its own.
void UIMilestoneView::SetState(MilestoneViewState state) {
    _state = state;
    const auto show = [state](const Ref<Node>& root, MilestoneViewState own) {
        if (root) root->SetActive(state == own);
    };
    show(_lockedStateRoot, MilestoneViewState::Locked);
    show(_claimableStateRoot, MilestoneViewState::Claimable);
    show(_unclaimableStateRoot, MilestoneViewState::Unclaimable);
    show(_claimedStateRoot, MilestoneViewState::Claimed);
}

// Writes the milestone's PointsRequired as it stands, with no progress taken off: a milestone at
// 50 reads "50" whether the player has 0 points or 40.
void UIMilestoneView::UpdateRemainingText() {
    if (_remainingText && _milestone) _remainingText->SetText(fmt::to_string(_milestone->PointsRequired()));
}

void UIMilestoneView::PlayBumpAnimation(float scale, float duration, int vibrato, float elasticity) {
    Tween::PunchScale(GetNode(), Vec3(scale), duration, vibrato, elasticity);
}

// A milestone without rewards opens no tooltip. The tooltip is anchored to the button if there is
// one, otherwise to the marker itself.
void UIMilestoneView::OnMilestoneViewTapped() {
    if (!_milestone || _milestone->Rewards().empty()) return;
    const Ref<RectTransform> target = _milestoneViewButton ? _milestoneViewButton->Get<RectTransform>() : Rect();
    TooltipProxy::ShowTooltip(target, _milestone->Rewards());
}

void UIMilestoneView::OnClaimClicked() {
    if (!_localPlayerContributed) return ShowAlertMessage(_noContributionString);
    // Set before the callback, because the callback may refresh the bar's markers from the view
    // model, and that answer must be the one that stays.
    SetState(MilestoneViewState::Claimed);
    if (_onClaim) _onClaim(_milestone);
}

void UIMilestoneView::OnUnclaimableClicked() {
    ShowAlertMessage(_unclaimableString);
}

// Does nothing when FeatureServices has no alert widget to give.
void UIMilestoneView::ShowAlertMessage(const LocalizedString& text) {
    Log::Guarded([&] {
        if (const Ref<AlertMessage> alert = FeatureServices::Alerts()) alert->ShowMessage(text.Get());
    });
}

void UIMilestoneBar::Describe(Fields& fields) {
    fields("progressBar", _progressBar, Mark::Optional);
    fields("progressText", _progressText, Mark::Optional);
    fields("collectedItemIcon", _collectedItemIcon, Mark::Optional);
    fields("instantiateMilestones", _instantiateMilestones);
    fields("adjustPositionsOfPreplacedMilestones", _adjustPositionsOfPreplacedMilestones);
    fields("milestoneTemplate", _milestoneTemplate);
    fields("milestonesParent", _milestonesParent);
    fields("milestonesLeftSide", _milestonesLeftSide);
    fields("milestonesRightSide", _milestonesRightSide);
    fields("animationsConfig", _animationsConfig);
}

// The order matters: the later steps read ViewModel, and the states can be set only on markers
// that exist. The bar starts at the last viewed progress, not the current one, so that
// AnimateProgress has a stretch left to fill.
void UIMilestoneBar::Initialize(std::shared_ptr<IMilestoneBarViewModel> viewModel) {
    ViewModel = std::move(viewModel);
    if (_collectedItemIcon) _collectedItemIcon->SetSprite(_animationsConfig->collectedItemSprite);
    BuildMilestoneViews();
    SetProgress(ViewModel->LastViewedProgress(), FinalPoints());
    RefreshMilestoneStates();
}

// Takes the last entry of the list as the end of the scale, so the view model has to give its
// milestones in ascending order. An empty list gives null, which FinalPoints turns into 0.
ProgressionBarMilestone UIMilestoneBar::GetFinalMilestone() const {
    const std::vector<ProgressionBarMilestone> milestones = ViewModel->Milestones();
    return milestones.empty() ? nullptr : milestones.back();
}

int UIMilestoneBar::FinalPoints() const {
    const ProgressionBarMilestone last = GetFinalMilestone();
    return last ? last->PointsRequired() : 0;
}

// With a scale that ends at 200, a milestone at 50 gets 0.25 and the last one gets 1.
float UIMilestoneBar::ThresholdOf(const IProgressionBarMilestone& milestone) const {
    return ProgressFill(float(milestone.PointsRequired()), FinalPoints());
}

void UIMilestoneBar::BuildMilestoneViews() {
    const std::vector<ProgressionBarMilestone> milestones = ViewModel->Milestones();
    const int count = int(milestones.size());
    // The callback holds a plain pointer to this bar, so a marker must not call it after the bar
    // is gone.
    const auto claim = [this](ProgressionBarMilestone milestone) { OnMilestoneClaimClicked(std::move(milestone)); };
    if (_instantiateMilestones) {
        // Markers made by an earlier Initialize go first, or a second call would leave two sets on
        // the bar.
        for (const Ref<UIMilestoneView>& view : _milestoneViews)
            if (view) view->GetNode()->Destroy();
        _milestoneViews.clear();
        const UIMilestoneBarAnimationsConfigSo& config = *_animationsConfig;
        // A picture list shorter than the ladder yields an empty sprite for the milestones past
        // its end instead of reading out of range.
        const auto pictureAt = [](const std::vector<AssetRef<Sprite>>& list, int i) {
            return i < int(list.size()) ? list[size_t(i)] : AssetRef<Sprite>();
        };
        for (int i = 0; i < count; ++i) {
            const Ref<UIMilestoneView> view = _milestoneTemplate.Instantiate(Placement(_milestonesParent->GetNode()));
            view->GetNode()->SetActive(true);
            // Both overloads are needed here: this one brings the pictures, the next one the
            // contribution flag. The values they share are written twice, to the same effect.
            view->Initialize(milestones[size_t(i)], claim, ThresholdOf(*milestones[size_t(i)]),
                             pictureAt(config.milestoneSprites, i), pictureAt(config.milestoneOutlineSprites, i));
            // Made markers may be claimed as readily as placed ones.
            view->Initialize(milestones[size_t(i)], claim, ThresholdOf(*milestones[size_t(i)]),
                             ViewModel->LocalPlayerContributed());
            view->Rect()->GetNode()->SetLocalPosition(GetMilestoneLocalPosition(i, count));
            _milestoneViews.push_back(view);
        }
        return;
    }
    // From here on the markers placed in the scene are used. The old list is dropped without
    // destroying anything, since this bar did not make them.
    _milestoneViews.clear();
    std::vector<Ref<UIMilestoneView>> found;
    // Inactive children and children without a UIMilestoneView are passed over; the rest are
    // matched to milestones in child order, so reordering them in the scene changes which
    // milestone each one shows.
    for (const Ref<Node>& child : _milestonesParent->GetNode()->Children())
        if (child->IsActiveSelf())
            if (const Ref<UIMilestoneView> view = child->Get<UIMilestoneView>()) found.push_back(view);
    // Surplus markers are left as they were placed and surplus milestones get no marker. With 3
    // markers and 5 milestones, the first 3 milestones are shown, spaced for a total of 3.
    const int bound = std::min(int(found.size()), count);
    for (int i = 0; i < bound; ++i) {
        const Ref<UIMilestoneView>& view = found[size_t(i)];
        view->Initialize(milestones[size_t(i)], claim, ThresholdOf(*milestones[size_t(i)]),
                         ViewModel->LocalPlayerContributed());
        if (_adjustPositionsOfPreplacedMilestones)
            view->GetNode()->SetLocalPosition(GetMilestoneLocalPosition(i, bound));
        _milestoneViews.push_back(view);
    }
}

// Spacing goes by index, not by points. With 4 milestones the markers stand at 1/4, 2/4, 3/4 and
// 4/4 of the way, so none stands on the left end and the last stands on the right one. Both ends
// are converted to the parent's space first, because the result is used as a local position; the
// height comes from the left end.
Vec3 UIMilestoneBar::GetMilestoneLocalPosition(int index, int total) const {
    const Ref<Node> parent = _milestonesParent->GetNode();
    const Vec3 left = parent->ToLocalPoint(_milestonesLeftSide->GetNode()->Position());
    const Vec3 right = parent->ToLocalPoint(_milestonesRightSide->GetNode()->Position());
    const float t = total > 0 ? std::clamp(float(index + 1) / float(total), 0.0f, 1.0f) : 1.0f;
    return {left.x + t * (right.x - left.x), left.y, 0};
}

void UIMilestoneBar::SetProgress(int points, int max) {
    SetProgress(points, max, ProgressFill(float(points), max));
}

// The fill comes in separately so that it can move smoothly between whole points. The text stops
// at the maximum: 120 points of 100 read "100/100".
void UIMilestoneBar::SetProgress(int points, int max, float fill) {
    if (_progressBar) _progressBar->SetValue(fill);
    if (_progressText) _progressText->SetPlainText(fmt::format("{}/{}", std::min(points, max), max));
}

void UIMilestoneBar::RefreshMilestoneStates() {
    const std::vector<ProgressionBarMilestone> milestones = ViewModel->Milestones();
    // Stops at the shorter list, since placed markers can be fewer than milestones and the view
    // model builds its list anew on each call.
    for (size_t i = 0; i < _milestoneViews.size() && i < milestones.size(); ++i) {
        const IProgressionBarMilestone& milestone = *milestones[i];
        const Ref<UIMilestoneView>& view = _milestoneViews[i];
        // The first test that holds wins: a milestone that is both unclaimable and claimed shows
        // as Unclaimable, and one that meets none of the three is Locked.
        const MilestoneViewState state = ViewModel->IsUnclaimable(milestone) ? MilestoneViewState::Unclaimable
                                         : ViewModel->IsClaimed(milestone)   ? MilestoneViewState::Claimed
                                         : ViewModel->IsClaimable(milestone) ? MilestoneViewState::Claimable
                                                                             : MilestoneViewState::Locked;
        view->SetState(state);
        if (state == MilestoneViewState::Locked) view->UpdateRemainingText();
    }
}

void UIMilestoneBar::OnMilestoneClaimClicked(ProgressionBarMilestone) {
    RefreshMilestoneStates();
}

// Needs Initialize first. The states change after the fill, so a newly reached marker bumps in its
// old state and turns claimable once the bar has come to rest.
Task<> UIMilestoneBar::AnimateProgress(Action onCompleteAnimation) {
    const UIMilestoneBarAnimationsConfigSo& config = *_animationsConfig;
    co_await WaitSeconds(config.delayBeforeAnimationStarts);
    co_await FillBarAnimation(ViewModel->LastViewedProgress(), ViewModel->CurrentProgress(), FinalPoints(),
                              config.barFillDuration);
    RefreshMilestoneStates();
    if (onCompleteAnimation) onCompleteAnimation();
}

Task<> UIMilestoneBar::FillBarAnimation(int start, int target, int max, float duration) {
    // With nothing to count, the bar is drawn once and a frame is still awaited.
    if (start == target) {
        SetProgress(start, max);
        co_await NextFrame();
        co_return;
    }
    float previousFill = ProgressFill(float(start), max);
    std::vector<Ref<UIMilestoneView>> bumped;
    // The callback refers to `previousFill` and `bumped` in this coroutine, which is sound because
    // the count is awaited here and both outlive it.
    co_await CountUpEachFrame(this, start, target, duration, [&, max](int shown, float value) {
        const float fill = ProgressFill(value, max);
        // A marker bumps once, in the frame in which the fill passes it.
        for (const Ref<UIMilestoneView>& view : _milestoneViews) {
            // Open below and closed above: starting at 0.2, a marker at exactly 0.2 was seen
            // passed before and stays still, while one at 0.5 bumps in the step from 0.48 to 0.5.
            const bool passed = view->PointsThreshold > previousFill && view->PointsThreshold <= fill;
            if (!passed || std::ranges::find(bumped, view) != bumped.end()) continue;
            bumped.push_back(view);
            (void)AnimateMilestoneBump(view);
        }
        previousFill = fill;
        SetProgress(shown, max, fill);
    });
}

// Takes its own reference, as the caller drops the task and goes on with its loop. The fill
// therefore does not wait for a bump to end.
Task<> UIMilestoneBar::AnimateMilestoneBump(Ref<UIMilestoneView> view) {
    const UIMilestoneBarAnimationsConfigSo& config = *_animationsConfig;
    view->PlayBumpAnimation(config.milestoneBumpPunchScale, config.milestoneBumpPunchDuration,
                            config.milestoneBumpPunchVibrato, config.milestoneBumpPunchElasticity);
    co_await WaitSeconds(config.milestoneBumpPunchDuration);
}

} // namespace pitfold
