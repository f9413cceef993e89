/*
 * Draws the race's badge from a saved record of what it last showed, not straight from the
 * manager. Updates copy the live entry into that record, save it and redraw; when only the score
 * of the same entry has moved, the bar is first drawn at the old score and then animated to the
 * new one. A timer callback rewrites the time left while the badge is enabled. A click leads to
 * the progression screen or to the invitation, depending on whether the player has joined.
 */
#include "game/meta/races/classicrace/UIClassicRaceButton.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/meta/races/classicrace/ClassicRaceTunables.h"
#include "game/meta/shared/MetaButtonAnimation.h"
#include "game/ui/home/badges/UILockedBadgeHint.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenId.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {
namespace {

// The bar's target while the player is in no race; with the value 0 set against it the bar stands
// at 0 of 10.
constexpr int EmptyBarTarget = 10;
constexpr const char* AnimationTag = "Race";

} // namespace

REGISTER_TYPE(UIClassicRaceButton);
REGISTER_HANDLER(UIClassicRaceButton, OnButtonClick);

void UIClassicRaceButton::Describe(Fields& fields) {
    fields("button", button);
    fields("positionLabel", positionLabel);
    fields("timeLeftLabel", timeLeftLabel);
    fields("timeLeftLabelGo", timeLeftLabelGo);
    fields("claimLabelGo", claimLabelGo);
    fields("finishedLabelGo", finishedLabelGo);
    fields("notificationIndicator", notificationIndicator);
    fields("animator", animator);
    fields("unlockedObject", unlockedObject);
    fields("lockedObject", lockedObject);
    fields("lockedLevelText", lockedLevelText);
}

void UIClassicRaceButton::OnCreate() {
    _instance = this;
}

void UIClassicRaceButton::OnDestroy() {
    // Clears the slot only if it is still this button's own. When a new button was created before
    // the old one is destroyed, the slot already belongs to the new one and has to stay.
    if (_instance == this) _instance = {};
    UILegacyFeatureBadge::OnDestroy();
}

MetaFeatureBadgePosition UIClassicRaceButton::Position() const {
    const auto& tunables = ClassicRaceServices::Tunables();
    if (!tunables) return {};
    return tunables->GetMetaFeatureBadgePosition("classic_race");
}

void UIClassicRaceButton::Init() {
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    if (!manager) return SetShouldBeVisible(false);
    // The manager settles the button's first look directly; the subscription then covers later
    // changes of availability.
    manager->UpdateButtonAndLeaveEventIfAppropriate(this);
    manager->IsEventAvailableChanged.Subscribe(this, &UIClassicRaceButton::OnAvailabilityChanged);
}

void UIClassicRaceButton::OnEnable() {
    if (IPlayfabManager* backend = ClassicRaceServices::Backend()) {
        // Filled at once, so that the label doesn't show stale text until the first callback of
        // the timer.
        UpdateTimerLabel(ClassicRaceServices::ServerTime());
        backend->RegisterTimerCallback(WhileEnabled(), [this](DateTime now) { UpdateTimerLabel(now); });
    }
}

void UIClassicRaceButton::OnAvailabilityChanged(bool isAvailable) {
    SetShouldBeVisible(isAvailable);
    // Availability only ever unlocks here. When the event goes away the badge is hidden and its
    // locked or unlocked look is left as it was.
    if (isAvailable) SetUnlocked(true);
}

void UIClassicRaceButton::SetInteractable(bool interactable) {
    button->Interactable = interactable;
}

void UIClassicRaceButton::DisplayNotificationGo(bool show) {
    notificationIndicator->SetActive(show);
}

void UIClassicRaceButton::InitializeStateIfNeeded() {
    if (!state.IsInitialized) state = ClassicRaceButtonState::Load();
}

// Writes to whichever record it is given, so that the animation can fill a copy while the button's
// own record still holds the old score.
void UIClassicRaceButton::UpdateState(ClassicRaceButtonState& target, const ClassicRaceManager& manager) {
    target.IsParticipating = manager.IsParticipating();
    target.EntryIndex = manager.CurrentEntryEntryIndex();
    target.SetEndTimeUtc(manager.CurrentEntryEndTimeUtc());
    target.LevelsToBeat = manager.CurrentEntryLevelsToBeat();
    target.PlayerScore = manager.CurrentEntryPlayerScore();
    target.PlayerPosition = manager.CurrentEntryPlayerPosition();
    target.IsRewardAvailable = manager.CurrentEntryIsRewardAvailable();
    target.EndState = manager.CurrentEntryEndState();
}

void UIClassicRaceButton::UpdateStateAndDisplay(const ClassicRaceManager& manager) {
    InitializeStateIfNeeded();
    UpdateState(state, manager);
    state.Save();
    DisplayState();
}

void UIClassicRaceButton::UpdateStateAndDisplayWithAnimation(const ClassicRaceManager& manager, Action callback) {
    InitializeStateIfNeeded();
    // Animating makes sense only within one and the same entry. A record of entry 2 with 3 points
    // and a live entry 2 with 8 points runs from 3 to 8; if the live entry is 3, its points belong
    // to another race and are shown without a run.
    if (!state.IsParticipating || !manager.IsParticipating() || state.EntryIndex != manager.CurrentEntryEntryIndex() ||
        state.PlayerScore == manager.CurrentEntryPlayerScore()) {
        UpdateStateAndDisplay(manager);
        if (callback) callback();
        return;
    }
    // Puts the bar at the old score and target first, so that the run starts from what the player
    // last saw.
    DisplayState();
    ClassicRaceButtonState updated = state.GetCopy();
    UpdateState(updated, manager);
    // The new record replaces the old one, in memory and in the save, only in the last callback.
    // Until it runs, a redraw from `state` shows the old score.
    animator->AnimateProgress(this, AnimationTag, state.PlayerScore, updated.PlayerScore, false, std::move(callback),
                              [this, updated] {
                                  state = updated;
                                  state.Save();
                                  DisplayState();
                              });
}

void UIClassicRaceButton::DisplayState() {
    InitializeStateIfNeeded();
    if (!state.IsParticipating) {
        maxValues.assign(1, EmptyBarTarget);
        animator->maxValues = maxValues;
        animator->SetValue(0);
        positionLabel->SetActive(false);
        claimLabelGo->SetActive(false);
        finishedLabelGo->SetActive(false);
        timeLeftLabelGo->SetActive(true);
        const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
        // The dot invites the player to a race whose onboarding popup they haven't seen yet;
        // without a manager there is nothing to invite to.
        notificationIndicator->SetActive(manager && !manager->HasOnboardingPopupBeenShown);
        return;
    }
    // Keeps the target at 1 or more, so that a record with 0 levels to beat doesn't give the bar
    // an empty range.
    maxValues.assign(1, std::max(1, state.LevelsToBeat));
    animator->maxValues = maxValues;
    animator->SetValue(state.PlayerScore);
    // Positions count from 0 in the record and from 1 on the label: the leader's 0 is shown as
    // "1".
    positionLabel->SetText(std::to_string(state.PlayerPosition + 1));
    positionLabel->SetActive(true);
    notificationIndicator->SetActive(false);
    // Exactly one of the three labels below shows. A waiting reward wins over the rest whatever
    // the end state; without one, a running race shows its time and an ended one the finished
    // label.
    const bool running = state.EndState == ClassicRaceEndStates::None;
    claimLabelGo->SetActive(state.IsRewardAvailable);
    timeLeftLabelGo->SetActive(!state.IsRewardAvailable && running);
    finishedLabelGo->SetActive(!state.IsRewardAvailable && !running);
}

void UIClassicRaceButton::UpdateTimerLabel(DateTime now) {
    InitializeStateIfNeeded();
    // A player in a race sees the end of their own entry, and others the end of the event's
    // window. The check for the latter leaves connectivity out, so being offline doesn't blank the
    // time.
    if (state.IsParticipating) return timeLeftLabel->SetText(MetaEventUtils::FormatTimeLeft(state.EndTimeUtc(), now));
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    if (!manager || !manager->IsEventAvailableWithoutConsideringConnectivity()) return timeLeftLabel->SetText("");
    timeLeftLabel->SetText(MetaEventUtils::FormatTimeLeft(manager->GetEventEndTime(now), now));
}

void UIClassicRaceButton::OnButtonClick() {
    const Ref<ConnectivityManager> connectivity = ClassicRaceServices::ConnectivityComponent();
    // Connectivity is tested before either screen is opened, and a missing service counts as no
    // connection. The click then ends with the alert, if there is one to show it.
    if (!connectivity || !connectivity->PseudoinstantConnectivityTest()) {
        if (const Ref<AlertMessage> alert = ClassicRaceServices::Alerts())
            alert->ShowMessage(LocalizedStringsDatabase::ClassicRaceErrorNoConnection.Get());
        return;
    }
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    if (manager && manager->IsParticipating())
        UIProxy::OpenScreenByIdAsync(UIScreenId::SubmarineRaceProgression);
    else
        ClassicRaceManager::TryOpenOnboardingPopup();
}

void UIClassicRaceButton::SetUnlocked(bool isActive) {
    // Both looks need all four parts, so a badge that lacks one is switched off whole, even when
    // asked to unlock.
    if (!unlockedObject || !lockedObject || !button || !lockedLevelText) return SetActive(false);
    unlockedObject->SetActive(isActive);
    lockedObject->SetActive(!isActive);
    button->Interactable = isActive;
    const auto& tunables = ClassicRaceServices::Tunables();
    // The level matters only to the locked look. Label and hint get the same number, so they can't
    // disagree.
    if (!isActive && tunables) {
        const int level = ClassicRaceTunables::LevelAppearance(*tunables);
        lockedLevelText->SetText(LocalizedStringsDatabase::MetaUnlock.Format(level));
        UILockedBadgeHint::SetLevel(lockedObject, level);
    }
}

} // namespace pitfold
