/*
 * Draws the home badge from a saved record of what it last showed, not straight from the live
 * entry, so that the bar can start at the old score and fill up to the new one. Snapshot makes
 * such a record from an entry, RecalculateDisplayState picks the display state from it, and
 * Refresh draws that state, so the last two must run in this order. DisplayState redraws the saved
 * record, UpdateStateAndDisplay replaces it at once, and the animated form leaves the replacing to
 * the animation. A timer callback renews the countdown in between.
 */
#include "game/meta/events/soloevent/UISoloEventButton.h"

#include "core/text/Text.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/events/soloevent/SoloEventManager.h"
#include "game/meta/events/soloevent/SoloEventServices.h"
#include "game/meta/events/soloevent/UISoloEventScreen.h"
#include "game/meta/shared/MetaButtonAnimation.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/util/VibrationsManager.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {

REGISTER_TYPE(UISoloEventButton);
REGISTER_HANDLER(UISoloEventButton, OnButtonClick);

namespace {

DateTime Now() {
    return SoloEventServices::ServerTime();
}

/// The milestones of the table that the entry plays on, or the one the next join would get.
std::vector<int> MilestonePoints(const SoloEventManager& manager, int configurationIndex) {
    // An index without a table gives an empty list, on which the callers leave the bar's maxValues
    // as they were.
    const SoloEventConfiguration* table = manager.TableAt(configurationIndex);
    return table ? table->MilestonePointsRequired : std::vector<int>{};
}

} // namespace

void UISoloEventButton::Describe(Fields& fields) {
    fields("button", button);
    fields("progressBar", progressBar);
    fields("bottomLabelContainer", bottomLabelContainer);
    fields("bottomLabel", bottomLabel);
    fields("claimLabelContainer", claimLabelContainer);
    fields("notificationIndicator", notificationIndicator);
    fields("rewardsCountIndicator", rewardsCountIndicator);
    fields("rewardsCountLabel", rewardsCountLabel);
    fields("animator", animator);
    fields("bottomLabelFinishedText", bottomLabelFinishedText);
    fields("bottomLabelCompletedText", bottomLabelCompletedText);
}

void UISoloEventButton::OnCreate() {
    UILegacyFeatureBadge::OnCreate();
    // Instance() answers null until a badge has been created, and a badge created later takes the
    // place of the one before.
    _instance = this;
}

MetaFeatureBadgePosition UISoloEventButton::Position() const {
    const auto& tunables = SoloEventServices::Tunables();
    // Without the tunables the badge gets a default-made position.
    return tunables ? tunables->GetMetaFeatureBadgePosition(std::string("solo_event")) : MetaFeatureBadgePosition{};
}

void UISoloEventButton::Init() {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    // Without a manager the badge hides and subscribes to nothing, so it stays hidden until
    // something else shows it.
    if (!manager) return SetShouldBeVisible(false);
    manager->UpdateButtonAndLeaveEventIfAppropriate(this);
    // Owned by this badge, so it ends when the badge goes with its scene.
    manager->IsEventAvailableChanged.Subscribe(this, [this](bool available) { SetShouldBeVisible(available); });
}

void UISoloEventButton::OnEnable() {
    UILegacyFeatureBadge::OnEnable();
    // The registration is bound to WhileEnabled(), which is why it is made at each enabling and
    // not once in OnCreate. Without a backend the countdown moves only when the badge is redrawn.
    if (IPlayfabManager* backend = SoloEventServices::Backend())
        backend->RegisterTimerCallback(WhileEnabled(), [this](DateTime now) { UpdateTimerLabel(now); });
}

void UISoloEventButton::SetInteractable(bool value) {
    if (button) button->Interactable = value;
}

ButtonParticipatingState UISoloEventButton::Snapshot(const SoloEventLocalState& localState) {
    ButtonParticipatingState snapshot;
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    const int difficulty = localState._difficultyIndex;
    snapshot.IsParticipating = localState._isParticipating;
    snapshot.EndTimeUtc = SerializableDateTime(localState._endTimeUtc.Value());
    snapshot.ConfigurationIndex = difficulty;
    // Without a manager the count is 0 and the last index below is -1. RecalculateDisplayState
    // then finds -1 + 1 >= 0 and picks ParticipatingFinished, but Refresh hides the bar and labels
    // when there is no manager.
    snapshot.MilestonesCount = manager ? manager->GetMilestonesCount(difficulty) : 0;
    snapshot.Score = localState._localPlayerScore;
    snapshot.LastMilestoneReachedIndex =
        manager ? manager->GetLastMilestoneReachedIndex(difficulty, localState._localPlayerScore) : -1;
    snapshot.RewardsClaimedCount = localState._milestoneRewardsClaimed;
    return snapshot;
}

// The order of the tests matters: rewards waiting are looked for before the end of the event, so
// an entry whose time is over still calls the player to claim.
void UISoloEventButton::RecalculateDisplayState(const ButtonParticipatingState& snapshot) {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    if (!ButtonParticipatingState::Exists()) {
        displayState = DisplayStates::Basic;
    } else if (!snapshot.IsParticipating) {
        // Connectivity is left out on purpose of the state: the badge can offer the event offline,
        // and OnButtonClick tests the connection when it is tapped.
        displayState = manager && manager->IsEventAvailableWithoutConsideringConnectivity() ? DisplayStates::Available
                                                                                           : DisplayStates::Basic;
    } else if (snapshot.LastMilestoneReachedIndex - snapshot.RewardsClaimedCount + 1 > 0) {
        // The index counts from 0 and the claims from 1, hence the + 1: with index 2 reached and 1
        // claimed, 2 - 1 + 1 = 2 rewards wait. With nothing reached, -1 - 0 + 1 = 0.
        displayState = DisplayStates::ParticipatingRewardAvailable;
    } else if (snapshot.LastMilestoneReachedIndex + 1 >= snapshot.MilestonesCount) {
        // Every milestone is reached and none is left to claim, so the entry shows as finished
        // even while its time still runs. With 5 milestones that is index 4.
        displayState = DisplayStates::ParticipatingFinished;
    } else {
        // The end time itself already counts as over.
        displayState = Now() >= snapshot.EndTimeUtc.Value() ? DisplayStates::ParticipatingFinished
                                                            : DisplayStates::Participating;
    }
}

// The claim label and the bottom label take turns, so showing one goes with hiding the other.
void UISoloEventButton::ShowTimeLeft(DateTime end, DateTime now) {
    claimLabelContainer->SetActive(false);
    bottomLabel->SetText(MetaEventUtils::FormatTimeLeft(end, now));
    bottomLabelContainer->SetActive(true);
}

void UISoloEventButton::Refresh(const ButtonParticipatingState& snapshot) {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    const DateTime now = Now();
    notificationIndicator->SetActive(displayState == DisplayStates::Available);
    rewardsCountIndicator->SetActive(displayState == DisplayStates::ParticipatingRewardAvailable);
    progressBar->SetActive(displayState != DisplayStates::Basic && manager);
    // Returns before the bar is touched, since both its table and the window's end come from the
    // manager.
    if (displayState == DisplayStates::Basic || !manager) {
        claimLabelContainer->SetActive(false);
        bottomLabelContainer->SetActive(false);
        return;
    }
    if (displayState == DisplayStates::Available) {
        ShowTimeLeft(manager->GetEventEndTime(now), now);
        // The player has not joined yet, so the bar takes the milestones of the table that the
        // next join would get, and stands at 0.
        const std::vector<int> points = MilestonePoints(*manager, manager->GetNextDifficultyVariationIndex());
        if (!points.empty()) animator->maxValues = points;
        animator->SetValue(0);
        return;
    }
    const std::vector<int> points = MilestonePoints(*manager, manager->CurrentDifficultyIndex());
    // The milestones are set before the score, so that the score is placed on this table and not
    // on the one shown before.
    if (!points.empty()) animator->maxValues = points;
    animator->SetValue(snapshot.Score);
    switch (displayState) {
    case DisplayStates::Participating: ShowTimeLeft(snapshot.EndTimeUtc.Value(), now); break;
    case DisplayStates::ParticipatingRewardAvailable:
        bottomLabelContainer->SetActive(false);
        claimLabelContainer->SetActive(true);
        // The same sum as in RecalculateDisplayState, which chose this state because it was above
        // 0; the label therefore shows at least 1.
        rewardsCountLabel->SetText(
            std::to_string(snapshot.LastMilestoneReachedIndex - snapshot.RewardsClaimedCount + 1));
        break;
    // Only ParticipatingFinished comes here, as Basic and Available have returned above. No reward
    // waits in this state, so fewer claims than milestones means that time ran out first: 3 of 5
    // shows the finished text, 5 of 5 the completed one.
    default: {
        const LocalizedString& text = snapshot.RewardsClaimedCount < snapshot.MilestonesCount
                                          ? bottomLabelFinishedText
                                          : bottomLabelCompletedText;
        bottomLabel->SetText(Text::ToUpper(text.Get()));
        claimLabelContainer->SetActive(false);
        bottomLabelContainer->SetActive(true);
    }
    }
}

// The record stays as it was, but the state is worked out again, because the clock or the event's
// availability may have moved on since it was saved.
void UISoloEventButton::DisplayState() {
    const ButtonParticipatingState snapshot = ButtonParticipatingState::Load();
    RecalculateDisplayState(snapshot);
    Refresh(snapshot);
}

void UISoloEventButton::UpdateStateAndDisplay(const SoloEventLocalState& localState) {
    const ButtonParticipatingState snapshot = Snapshot(localState);
    // Saved before the state is worked out: RecalculateDisplayState answers Basic as long as no
    // record exists, which would hide a first entry.
    snapshot.Save();
    RecalculateDisplayState(snapshot);
    Refresh(snapshot);
}

void UISoloEventButton::UpdateStateAndDisplayWithAnimation(const SoloEventLocalState& localState, Action callback) {
    const ButtonParticipatingState next = Snapshot(localState);
    // The score last saved is the one the bar last settled on, so the filling starts there. It has
    // to be read before the new record is saved over it.
    const int start = ButtonParticipatingState::Load().Score;
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    const std::vector<int> points = manager ? MilestonePoints(*manager, next.ConfigurationIndex) : std::vector<int>{};
    if (!points.empty()) animator->maxValues = points;
    // With no score to gain there is nothing to animate, but claims or the end time may have
    // changed, so the record is still saved and drawn. The callback is called here because the
    // animation, which would otherwise receive it, is not started.
    if (start == next.Score) {
        UpdateStateAndDisplay(localState);
        if (callback) callback();
        return;
    }
    // The lambda holds its own copy of the new record, as the local one ends with this call. Until
    // it runs, the saved record keeps the old score.
    animator->AnimateProgress(this, "SoloEvent", start, next.Score, false, std::move(callback), [this, next] {
        next.Save();
        RecalculateDisplayState(next);
        Refresh(next);
    });
}

// Only the two states with a countdown are renewed; in the others the bottom label is hidden or
// holds a fixed text that a tick must not overwrite.
void UISoloEventButton::UpdateTimerLabel(DateTime now) {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    if (!manager) return;
    if (displayState == DisplayStates::Available) {
        // The window closed while the badge offered it, so the state is chosen again instead of
        // counting down to an end that no longer applies.
        if (!manager->IsInTimeInterval(now)) return DisplayState();
        bottomLabel->SetText(MetaEventUtils::FormatTimeLeft(manager->GetEventEndTime(now), now));
    } else if (displayState == DisplayStates::Participating) {
        // The end comes from the saved record, the same source the badge was drawn from.
        bottomLabel->SetText(MetaEventUtils::FormatTimeLeft(ButtonParticipatingState::Load().EndTimeUtc.Value(), now));
    }
}

void UISoloEventButton::OnButtonClick() {
    // Comes before the connection test, so the tap is felt whether the screen opens or the message
    // shows.
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    const Ref<ConnectivityManager> connectivity = SoloEventServices::ConnectivityComponent();
    // A missing connectivity component is treated like a failed test: the screen stays closed and
    // the player gets the message, if there is an alert to show it.
    if (connectivity && connectivity->PseudoinstantConnectivityTest()) {
        UISoloEventScreen::Open({});
        return;
    }
    if (const Ref<AlertMessage> toast = SoloEventServices::Alerts())
        toast->ShowMessage(LocalizedStringsDatabase::CookingPartyEventErrorNoConnection.Get());
}

} // namespace pitfold
