/*
 * Draws one milestone's marker on the event's bar together with the bubble that lists its rewards.
 * The marker holds an index, a count and a state, and a setter redraws only when its value
 * changes; SetRewards redraws regardless, then fills the bubble and leans it by the marker's place
 * on the bar. DisplayRewards opens the bubble for a few seconds and raises DisplayingRewards, to
 * which the screen's styler subscribes so that the other markers hide theirs.
 */
#include "game/meta/events/soloevent/UISoloEventMilestone.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/ISoundManager.h"
#include "game/meta/events/soloevent/SoloEventManager.h"
#include "game/meta/events/soloevent/SoloEventServices.h"
#include "game/ui/widgets/rewards/RewardsListView.h"

namespace pitfold {

REGISTER_TYPE(UISoloEventMilestoneRewardsView);
REGISTER_TYPE(UISoloEventMilestone);
REGISTER_HANDLER(UISoloEventMilestone, DisplayRewards);

namespace {

constexpr float BubbleSeconds = 3;
/// The bubble never hangs further than this share of itself past its marker.
constexpr float MostLean = 0.8f;

} // namespace

void UISoloEventMilestoneRewardsView::Describe(Fields& fields) {
    fields("bubble", bubble);
    fields("tail", tail);
    fields("descriptionLabel", descriptionLabel);
    fields("descriptionTextLocalizeString", descriptionTextLocalizeString);
    fields("rewardAvailableTextLocalizeString", rewardAvailableTextLocalizeString);
}

void UISoloEventMilestoneRewardsView::SetRewards(int pointsRequired, const std::vector<RewardSettings>& rewards) {
    if (bubble) bubble->SetRewards(rewards);
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    // A score that came from the services may be anything; the difference is taken wide so that it cannot overflow.
    const int64_t missing = int64_t(pointsRequired) - int64_t(manager ? manager->CurrentLocalPlayerScore() : 0);
    // An exception from the texts is logged and goes no further, so the caller still gets to lean
    // the bubble.
    try {
        // With 30 points required and a score of 18 the text is given 12. From a score of 30 on,
        // the difference is 0 or less and the other text is used.
        descriptionLabel->SetText(missing >= 1 ? descriptionTextLocalizeString.Format(missing)
                                               : rewardAvailableTextLocalizeString.Get());
    } catch (const std::exception& error) {
        Log::Exception(error, "The solo event's reward bubble");
    }
}

void UISoloEventMilestoneRewardsView::Show(float seconds) {
    if (bubble) bubble->Show(seconds);
}

void UISoloEventMilestoneRewardsView::Lean(float place) {
    // The share is kept between 0.2 and 0.8: a marker at 1.0 gives 0.8, one at 0.1 gives 0.2, and
    // one at 0.5 stays centred.
    const float lean = std::clamp(place, 1 - MostLean, MostLean);
    if (const Ref<RectTransform> rect = bubble ? bubble->GetNode()->Get<RectTransform>() : nullptr)
        rect->SetPivot({lean, rect->Pivot().y});
    // The tail takes the same share as the pivot, so the two shift together; the vertical values
    // stay as they were.
    if (tail) tail->SetAnchors({lean, tail->AnchorMin().y}, {lean, tail->AnchorMax().y});
}

void UISoloEventMilestoneRewardsView::Hide() {
    if (bubble) bubble->Hide();
}

void UISoloEventMilestone::Describe(Fields& fields) {
    fields("separator", separator);
    fields("icons", icons);
    fields("checkmark", checkmark);
    fields("canBeCollectedIndicator", canBeCollectedIndicator);
    fields("rewardsDisplay", rewardsDisplay);
    fields("animator", animator);
    fields("notReachedColor", notReachedColor);
    fields("reachedColor", reachedColor);
}

void UISoloEventMilestone::SetIndex(int value) {
    // std::exchange stores the new value and returns the old one, so setting the same index again
    // costs no redraw.
    if (std::exchange(_index, value) != value) Redraw();
}

void UISoloEventMilestone::SetMilestonesCount(int value) {
    if (std::exchange(_milestonesCount, value) != value) Redraw();
}

void UISoloEventMilestone::SetState(States value) {
    if (std::exchange(_state, value) != value) Redraw();
}

void UISoloEventMilestone::Redraw() {
    if (separator) {
        // The last marker has no separator after it: of 3 milestones, indices 0 and 1 show one.
        separator->GetNode()->SetActive(_index < _milestonesCount - 1);
        separator->Tint = _state == States::NotReached ? notReachedColor : reachedColor;
    }
    // Markers beyond the icons at hand reuse the last one: with three icons, index 4 shows icon 2.
    // With no icons, -1 matches nothing.
    const int shown = icons.empty() ? -1 : std::clamp(_index, 0, int(icons.size()) - 1);
    for (int i = 0; i < int(icons.size()); ++i)
        if (icons[size_t(i)]) icons[size_t(i)]->SetActive(i == shown && _state != States::Collected);
    if (checkmark) checkmark->SetActive(_state == States::Collected);
    if (canBeCollectedIndicator) canBeCollectedIndicator->SetActive(_state == States::Reached);
    if (animator && animator->GetNode()->IsActive())
        animator->Play(_state == States::NotReached ? "Closed" : _state == States::Reached ? "Opening" : "Opened");
}

void UISoloEventMilestone::SetRewards(int pointsRequired, const std::vector<RewardSettings>& rewards) {
    // The setters skip the redraw for a value equal to the field's default, so a marker at index 0
    // of 3 that is not reached would not have been drawn before this.
    Redraw();
    if (!rewardsDisplay) return;
    rewardsDisplay->SetRewards(pointsRequired, rewards);
    // The marker's anchors must be set by now, as the lean is read from them.
    if (const Ref<RectTransform> rect = GetNode()->Get<RectTransform>()) rewardsDisplay->Lean(rect->AnchorMin().x);
}

void UISoloEventMilestone::DisplayRewards() {
    if (rewardsDisplay) rewardsDisplay->Show(BubbleSeconds);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Bubble);
    DisplayingRewards.Raise();
}

void UISoloEventMilestone::HideRewards() {
    if (rewardsDisplay) rewardsDisplay->Hide();
}

} // namespace pitfold
