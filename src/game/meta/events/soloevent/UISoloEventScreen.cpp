/*
 * Runs the solo event's popup: its drawing, the bar that catches up with a new score, and the way
 * from joining through playing to claiming. The styler draws the bar and the markers from a saved
 * snapshot of the entry, while the buttons and most texts ask the manager; the opening animation
 * closes the gap between the two. The screen around it handles opening, taps and closing. A claim
 * closes the popup first and then shows the queued chests one by one, and the caller's
 * continuation runs once that queue has ended.
 */
#include "game/meta/events/soloevent/UISoloEventScreen.h"

#include <cmath>

#include "engine/scene/Handlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/GameConstants.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/Rewards.h"
#include "game/gameflow/GameManager.h"
#include "game/meta/events/soloevent/SoloEventServices.h"
#include "game/meta/events/soloevent/SoloEventState.h"
#include "game/meta/events/soloevent/UISoloEventButton.h"
#include "game/meta/events/soloevent/UISoloEventMilestone.h"
#include "game/save/PfdSaveGame.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/widgets/progress/ProgressBar.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {

REGISTER_TYPE(UISoloEventScreenStyler);
REGISTER_TYPE(UISoloEventScreen);
REGISTER_HANDLER(UISoloEventScreen, OnJoinButtonClicked);
REGISTER_HANDLER(UISoloEventScreen, OnPlayButtonClicked);
REGISTER_HANDLER(UISoloEventScreen, OnClaimRewardButtonClicked);

namespace {

constexpr float BarSeconds = 1;
constexpr float NextChestDelay = 0.2f;

const SoloEventConfiguration* TableAt(int index) {
    // Null without a manager, so callers test the table before reading it.
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    return manager ? manager->TableAt(index) : nullptr;
}

/// The last milestone's points, the most the bar shows; 0 for a table without milestones.
int MaxOf(const SoloEventConfiguration* table) {
    return table && !table->MilestonePointsRequired.empty() ? table->MilestonePointsRequired.back() : 0;
}

} // namespace

// ---- What is drawn --------------------------------------------------------------------------------------------------

void UISoloEventScreenStyler::Describe(Fields& fields) {
    fields("closeButton", closeButton);
    fields("joinButton", joinButton);
    fields("playButton", playButton);
    fields("claimButton", claimButton);
    fields("timerLabel", timerLabel);
    fields("descriptionLabel", descriptionLabel);
    fields("scoreLabel", scoreLabel);
    fields("loadingScreen", loadingScreen);
    fields("contentsContainer", contentsContainer);
    fields("progressBar", progressBar);
    fields("milestonesContainer", milestonesContainer);
    fields("milestoneTemplate", milestoneTemplate);
    fields("descriptionOnboardingLocalizationString", descriptionOnboardingLocalizationString);
    fields("descriptionBeforeReachingFirstMilestoneLocalizationString",
           descriptionBeforeReachingFirstMilestoneLocalizationString);
    fields("descriptionDefaultLocalizationString", descriptionDefaultLocalizationString);
    fields("descriptionRewardAvailableLocalizationString", descriptionRewardAvailableLocalizationString);
    fields("descriptionAllRewardsClaimedLocalizationString", descriptionAllRewardsClaimedLocalizationString);
    fields("descriptionEventEndedLocalizationString", descriptionEventEndedLocalizationString);
    fields("finishedLocalizationString", finishedLocalizationString);
    fields("completedLocalizationString", completedLocalizationString);
}

void UISoloEventScreenStyler::OnEnable() {
    // Without a backend no tick arrives, and the timer text changes only when Refresh runs.
    if (IPlayfabManager* backend = SoloEventServices::Backend())
        backend->RegisterTimerCallback(WhileEnabled(), [this](DateTime now) { UpdateTimerLabel(now); });
}

void UISoloEventScreenStyler::OnDisable() {
    // Saves the newest state handed in, even if its animation has not finished. The exchange
    // empties the slot, so disabling again without a new state saves nothing.
    if (stateToSaveWhenDisabled) SetScreenState(*std::exchange(stateToSaveWhenDisabled, std::nullopt));
}

void UISoloEventScreenStyler::Update() {
    closeButton->GetNode()->SetActive(CanClose());
}

bool UISoloEventScreenStyler::CanClose() const {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    // The popup must stay while rewards are being claimed, and while a finished entry still has
    // one waiting. An entry that is still running may be left with its reward unclaimed. The claim
    // handler calls Close without asking here.
    return !IsClaimingRewards &&
           !(manager && manager->IsParticipating() && manager->CurrentIsEventFinished() &&
             manager->CurrentIsRewardAvailable());
}

bool UISoloEventScreenStyler::ScreenStateExists() {
    return SoloEventServices::Save() && PfdSaveGame::TryGet<SoloEventState>();
}

const SoloEventScreenState& UISoloEventScreenStyler::ScreenState() {
    // The flag is tested and set in one step, so loading happens at most once. SetScreenState sets
    // it too, which keeps a later read from replacing a newer snapshot with the stored one.
    if (!std::exchange(_isScreenStateLoaded, true)) _screenState = SoloEventScreenState::Load();
    return _screenState;
}

void UISoloEventScreenStyler::SetScreenState(SoloEventScreenState state) {
    _screenState = std::move(state);
    _isScreenStateLoaded = true;
    _screenState.Save();
}

void UISoloEventScreenStyler::RecalculateDisplayState() {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    // The order matters: a snapshot that says joined outranks the question of whether the event is
    // on offer, so a participant keeps seeing the entry. Participation is read from the snapshot
    // here, not from the manager.
    if (!ScreenStateExists())
        _displayedState = DisplayStates::Basic;
    else if (ScreenState().IsParticipating)
        _displayedState = DisplayStates::Participating;
    else if (manager && manager->GetIsEventAvailableWithoutConsideringConnectivity())
        _displayedState = DisplayStates::Available;
    else
        _displayedState = DisplayStates::Basic;
}

void UISoloEventScreenStyler::DisplayState() {
    RecalculateDisplayState();
    Refresh();
}

std::string UISoloEventScreenStyler::EndText() const {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    // Position 0 picks the completed text; another position, or no manager, gives the finished
    // one.
    return (manager && manager->CurrentLocalPlayerPosition() == 0 ? completedLocalizationString
                                                                  : finishedLocalizationString)
        .Get();
}

void UISoloEventScreenStyler::Refresh() {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    // The code below reads from the manager without further tests, so a missing one has to end in
    // the loading view as well.
    const bool basic = _displayedState == DisplayStates::Basic || !manager;
    loadingScreen->SetActive(basic);
    contentsContainer->SetActive(!basic);
    if (basic) {
        // A join may have switched the buttons off, and the loading view must still leave a way
        // out.
        closeButton->Interactable = true;
        return;
    }
    const auto show = [](const Ref<Button>& button, bool shown) {
        button->GetNode()->SetActive(shown);
        if (shown) button->Interactable = true;
    };
    if (_displayedState == DisplayStates::Available) {
        show(joinButton, true);
        show(playButton, false);
        show(claimButton, false);
        closeButton->Interactable = true;
        descriptionLabel->SetText(descriptionOnboardingLocalizationString.Get());
        progressBar->SetValue(0);
        if (scoreLabel) scoreLabel->SetText("0");
        // There is no entry yet to take a difficulty from, so the milestones of the next one are
        // shown.
        const SoloEventConfiguration* next = TableAt(manager->GetNextDifficultyVariationIndex());
        if (next) RefreshMilestones(next->MilestonePointsRequired, next->MilestoneRewards);
        UpdateTimerLabel(SoloEventServices::ServerTime());
        return;
    }

    show(joinButton, false);
    // Buttons and description follow the manager, while the bar, the score and the markers further
    // down follow the snapshot. The claim button can therefore show while the bar still stands at
    // the old score.
    const bool reward = manager->CurrentIsRewardAvailable();
    const bool finished = manager->CurrentIsEventFinished();
    show(claimButton, reward);
    show(playButton, !reward && !finished);
    if (!reward) closeButton->Interactable = true;
    const SoloEventScreenState& snapshot = ScreenState();
    if (reward) {
        descriptionLabel->SetText(descriptionRewardAvailableLocalizationString.Get());
        if (finished) timerLabel->SetText(EndText());
    } else if (finished) {
        timerLabel->SetText(EndText());
        descriptionLabel->SetText(manager->CurrentAreAllRewardsClaimed()
                                      ? descriptionAllRewardsClaimedLocalizationString.Get()
                                      : descriptionEventEndedLocalizationString.Get());
    } else {
        const int difficulty = manager->CurrentDifficultyIndex();
        const SoloEventConfiguration* table = manager->TableAt(difficulty);
        const int score = manager->CurrentLocalPlayerScore();
        const int reached = manager->GetLastMilestoneReachedIndex(difficulty, score);
        // With milestones at 10, 30 and 60 and a score of 18, the last one reached is index 0 and
        // the text asks for 30 - 18 = 12 more. A negative index means the first is still ahead and
        // picks its own text. After the last milestone there is no next entry to read, so the
        // description is emptied.
        if (!table || reached + 1 >= int(table->MilestonePointsRequired.size())) {
            descriptionLabel->SetText("");
        } else {
            const int missing = table->MilestonePointsRequired[size_t(reached + 1)] - score;
            descriptionLabel->SetText(reached < 0 ? descriptionBeforeReachingFirstMilestoneLocalizationString.Format(missing)
                                                  : descriptionDefaultLocalizationString.Format(missing));
        }
        UpdateTimerLabel(SoloEventServices::ServerTime());
    }
    // Looked up by the snapshot's difficulty, not the manager's, so that the score drawn is
    // measured against the table it was earned in.
    const SoloEventConfiguration* shown = TableAt(snapshot.DifficultyIndex);
    const int max = MaxOf(shown);
    // A snapshot of 45 against a last milestone of 60 gives 0.75. A table without milestones gives
    // 0 instead of a division by zero.
    progressBar->SetValue(max > 0 ? float(snapshot.LocalPlayerScore) / float(max) : 0);
    if (scoreLabel) scoreLabel->SetText(std::to_string(snapshot.LocalPlayerScore));
    if (shown) RefreshMilestones(shown->MilestonePointsRequired, shown->MilestoneRewards);
}

void UISoloEventScreenStyler::RefreshMilestones(const std::vector<int>& points,
                                                const std::vector<std::vector<RewardSettings>>& rewards) {
    // The list is a copy, so destroying the children cannot disturb the walk over it.
    const std::vector<Ref<Node>> children = milestonesContainer->GetNode()->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->Destroy();
    // The last milestone divides the places below, so it has to be above zero. The old markers are
    // gone by now, which leaves the bar bare.
    if (points.empty() || points.back() <= 0) return;
    const float max = float(points.back());
    const SoloEventScreenState& snapshot = ScreenState();
    std::vector<Ref<UISoloEventMilestone>> markers;
    for (int i = 0; i < int(points.size()); ++i) {
        const Ref<UISoloEventMilestone> marker = milestoneTemplate.Instantiate(milestonesContainer->GetNode());
        const Ref<RectTransform> rect = marker->GetNode()->Get<RectTransform>();
        // Points become a share of the bar: with the last milestone at 60, one at 15 sits at 0.25
        // and the last at 1.
        const float place = float(points[size_t(i)]) / max;
        // Has to come before SetRewards, which reads this anchor to lean the bubble.
        rect->SetAnchors({place, rect->AnchorMin().y}, {place, rect->AnchorMax().y});
        marker->SetMilestonesCount(int(points.size()));
        marker->SetIndex(i);
        // Points are tested first, then the number of claims. With milestones at 10, 30 and 60, a
        // score of 35 and one claim, the markers become Collected, Reached and NotReached.
        marker->SetState(snapshot.LocalPlayerScore < points[size_t(i)] ? UISoloEventMilestone::States::NotReached
                         : i < snapshot.MilestoneRewardsClaimed       ? UISoloEventMilestone::States::Collected
                                                                      : UISoloEventMilestone::States::Reached);
        // A rewards table shorter than the points gives an empty bubble instead of a read past its
        // end.
        marker->SetRewards(points[size_t(i)], i < int(rewards.size()) ? rewards[size_t(i)] : std::vector<RewardSettings>{});
        markers.push_back(marker);
    }
    // Opening one bubble closes the others.
    for (const Ref<UISoloEventMilestone>& marker : markers)
        for (const Ref<UISoloEventMilestone>& other : markers)
            if (other != marker) marker->DisplayingRewards.Subscribe(other, [other] { other->HideRewards(); });
}

void UISoloEventScreenStyler::UpdateTimerLabel(DateTime now) {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    if (!manager || !timerLabel) return;
    if (_displayedState == DisplayStates::Participating) {
        // Refresh has put the end text into the label by then, and a tick must not write a time
        // over it.
        if (manager->CurrentIsEventFinished()) return;
        timerLabel->SetText(MetaEventUtils::FormatTimeLeft(manager->CurrentEndTimeUtc(), now));
    } else if (manager->IsInTimeInterval(now)) {
        // Without an entry the time runs to the end of the event itself; outside its interval the
        // label keeps its text.
        timerLabel->SetText(MetaEventUtils::FormatTimeLeft(manager->GetEventEndTime(now), now));
    }
}

// Draws the new state at once, without moving the bar step by step. The snapshot is changed in
// memory and only noted for saving, which OnDisable does; the animated way saves when its
// animation finishes.
void UISoloEventScreenStyler::UpdateStateAndDisplay(const SoloEventLocalState& localState) {
    SoloEventScreenState snapshot = ScreenState();
    snapshot.Update(localState);
    stateToSaveWhenDisabled = snapshot;
    _screenState = std::move(snapshot);
    DisplayState();
}

void UISoloEventScreenStyler::UpdateStateAndDisplayWithAnimation(const SoloEventLocalState& localState,
                                                                 Action callback) {
    SoloEventScreenState snapshot = SoloEventScreenState::Create(localState);
    // Noted before the animation starts, so closing the popup halfway still saves it. When several
    // states are queued, the latest one stands here.
    stateToSaveWhenDisabled = snapshot;
    // One tween runs at a time: a state that arrives meanwhile waits with its callback until
    // FinishAnimation takes it up.
    if (_isAnimating) {
        pendingAnimations.push_back({std::move(snapshot), std::move(callback)});
        return;
    }
    const int max = MaxOf(TableAt(snapshot.DifficultyIndex));
    // With no saved state or no milestones there is nothing to run the bar against, so the
    // snapshot is saved and drawn at once and the callback still runs.
    if (!ScreenStateExists() || max <= 0) return FinishAnimation(std::move(snapshot), std::move(callback));
    _isAnimating = true;
    AnimateBarTo(std::move(snapshot), std::move(callback), max);
}

void UISoloEventScreenStyler::AnimateBarTo(SoloEventScreenState snapshot, Action callback, int max) {
    // Starts from what the bar shows now, so a queued animation carries on where the last one
    // ended.
    const float from = progressBar->Value();
    const float to = float(snapshot.LocalPlayerScore) / float(max);
    // Shared between the tween's steps. No score is -1, so the first step writes the label even
    // when the score is 0.
    auto shownScore = std::make_shared<int>(-1);
    _barTween = Tween::Progress(this, BarSeconds, [this, from, to, max, shownScore](float share) {
        const float value = from + (to - from) * share;
        progressBar->SetValue(value);
        // The small addend offsets float rounding before the floor: a product of 29.9999 still
        // reads 30. The value is capped at the full bar, so a score of 70 against a last milestone
        // of 60 counts up to 60, and Refresh writes 70 at the end.
        const int score = int(std::floor(std::min(value, 1.0f) * float(max) + 0.001f));
        // Steps that leave the whole number unchanged stop here, so the sound plays once per
        // number shown and not on each step.
        if (std::exchange(*shownScore, score) == score) return;
        if (scoreLabel) scoreLabel->SetText(std::to_string(score));
        ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Progression_BarFill);
    });
    // The snapshot and the callback are moved out of the lambda, so it is good for a single run;
    // mutable is what allows the move.
    _barTween.OnComplete([this, snapshot = std::move(snapshot), callback = std::move(callback)]() mutable {
        FinishAnimation(std::move(snapshot), std::move(callback));
    });
}

void UISoloEventScreenStyler::FinishAnimation(SoloEventScreenState snapshot, Action callback) {
    // Read first, because the snapshot is moved away on the next line.
    const int max = MaxOf(TableAt(snapshot.DifficultyIndex));
    SetScreenState(std::move(snapshot));
    DisplayState();
    // After a tween _isAnimating is still set here, so a state that the callback hands in joins
    // the queue and is picked up below instead of starting a second tween.
    if (callback) callback();
    if (pendingAnimations.empty()) {
        _isAnimating = false;
        return;
    }
    PendingAnimation next = std::move(pendingAnimations.front());
    pendingAnimations.pop_front();
    if (max <= 0) return FinishAnimation(std::move(next.ScreenState), std::move(next.Callback));
    AnimateBarTo(std::move(next.ScreenState), std::move(next.Callback), max);
}

void UISoloEventScreenStyler::SetButtonsInteractability(bool value) {
    for (const Ref<Button>& button : {closeButton, joinButton, playButton, claimButton})
        button->Interactable = value;
}

// ---- The popup ------------------------------------------------------------------------------------------------------

void UISoloEventScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("styler", styler);
    fields("debugTools", debugTools);
    fields("onboardingAnalyticsId", onboardingAnalyticsId);
    fields("progressionAnalyticsId", progressionAnalyticsId);
    fields("chestTitle", chestTitle);
}

void UISoloEventScreen::OnCreate() {
    UIScreenBase::OnCreate();
    _instance = this;
    if (debugTools) debugTools->SetActive(GameConstants::IsDevelopmentBuild());
}

void UISoloEventScreen::OnDestroy() {
    _popupTimeTracker.reset();
    UIScreenBase::OnDestroy();
}

Task<bool> UISoloEventScreen::OpenAsync() {
    // Completed by the continuation, which runs after closing and after the last chest, so whoever
    // awaits this waits for the claims as well. If no screen opens, no continuation would come,
    // hence the early false.
    const CompletionSource<bool> closed;
    ScreenParameters parameters;
    parameters[ContinuationCallbackKey] = Action([closed] { closed.SetResult(true); });
    const Ref<UIScreenBase> screen = co_await UIProxy::OpenScreenByIdAsync(ScreenId, std::move(parameters));
    if (!screen) co_return false;
    co_return co_await closed.GetTask();
}

void UISoloEventScreen::Open(Action continuation) {
    ScreenParameters parameters;
    parameters[ContinuationCallbackKey] = std::move(continuation);
    (void)UIProxy::OpenScreenByIdAsync(ScreenId, std::move(parameters));
}

void UISoloEventScreen::RetrievingScreenDataFromParameters() {
    Action added = GetParameter<Action>(ContinuationCallbackKey);
    // Opening again without a continuation keeps the one already waiting.
    if (!added) return;
    // Opened again while its business is not over: both callers wait for the same end.
    if (Action earlier = std::exchange(continuationCallback, {}))
        continuationCallback = [earlier, added] {
            earlier();
            added();
        };
    else
        continuationCallback = std::move(added);
}

void UISoloEventScreen::RunContinuation() {
    // The slot is emptied before the call, so a continuation runs once, and one that opens the
    // popup again can store a new one without it being lost.
    if (Action continuation = std::exchange(continuationCallback, {})) continuation();
}

void UISoloEventScreen::OnEnable() {
    UIScreenBase::OnEnable();
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    // Drawing now would set the bar to the old snapshot in the middle of a tween, and during a
    // join it would switch the buttons back on.
    if (styler->IsAnimating() || (manager && manager->IsJoining())) return;
    styler->DisplayState();
    // Remembered now, because joining changes the displayed state before ActionAfterClose tracks
    // the invitation.
    _needsToSendJoinAnalytics = styler->DisplayedState() == UISoloEventScreenStyler::DisplayStates::Available;
}

Task<> UISoloEventScreen::ActionBeforeOpen() {
    co_await UIScreenBase::ActionBeforeOpen();
    _hasJoined = false;
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    if (!manager || !SoloEventServices::Save()) co_return;
    // A reference into the save: the assignments below change it in place, and SetDirty at the end
    // marks it as changed.
    SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    // A finished entry and an event on offer set different flags; an entry still running sets none
    // of them.
    if (manager->CurrentIsEventFinished()) {
        saved.HasProgressionScreenBeenShownSinceEventEnded = true;
        if (!manager->CurrentDidLocalPlayerWin()) saved.HasProgressionScreenBeenShownSincePlayerLost = true;
        if (manager->CurrentAreAllRewardsClaimed())
            manager->SetCurrentHasPlayerOpenedProgressionScreenSinceCollectingAllRewards(true);
    } else if (!manager->IsParticipating() && manager->GetIsEventAvailableWithoutConsideringConnectivity()) {
        saved.HasOnboardingPopupBeenShown = true;
    }
    PfdSaveGame::SetDirty<SoloEventState>();
}

Task<> UISoloEventScreen::ActionAfterOpen() {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    // OnEnable has drawn the stored snapshot, and from there the bar now runs to the manager's
    // state. During a join this is left to the join's own callback.
    if (manager && !manager->IsJoining()) styler->UpdateStateAndDisplayWithAnimation(*manager->State(), {});
    if (!_popupTimeTracker) _popupTimeTracker.emplace();
    _popupTimeTracker->StartTracking();
    Analytics::MenuOpened(manager && manager->IsParticipating() ? progressionAnalyticsId : onboardingAnalyticsId);
    co_return;
}

void UISoloEventScreen::UpdateStateAndDisplay(const SoloEventLocalState& localState) {
    styler->UpdateStateAndDisplay(localState);
}

void UISoloEventScreen::UpdateStateAndDisplayWithAnimation(const SoloEventLocalState& localState, Action callback) {
    styler->UpdateStateAndDisplayWithAnimation(localState, std::move(callback));
}

bool UISoloEventScreen::IsAnimating() const {
    return styler->IsAnimating();
}

bool UISoloEventScreen::IsClaimingRewards() const {
    return styler->IsClaimingRewards;
}

void UISoloEventScreen::SetIsClaimingRewards(bool value) {
    styler->IsClaimingRewards = value;
}

void UISoloEventScreen::OnCloseButtonClicked() {
    // Update hides the button once a frame, so the answer may have changed since; it is asked
    // again at the tap.
    if (!styler->CanClose()) return;
    Close();
}

void UISoloEventScreen::OnJoinButtonClicked() {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    if (!manager) return;
    _hasJoined = true;
    // Keeps a second tap from starting another join. On failure the second callback switches the
    // buttons back on; on success the redraw does so for the ones it shows.
    styler->SetButtonsInteractability(false);
    manager->Join(
        [this] {
            // The new entry is drawn first, then the player goes straight on to the start popup,
            // as if Play had been tapped.
            if (const Ref<SoloEventManager> joined = SoloEventServices::Manager())
                styler->UpdateStateAndDisplay(*joined->State());
            OnPlayButtonClicked();
        },
        [this] { styler->SetButtonsInteractability(true); });
}

void UISoloEventScreen::OnPlayButtonClicked() {
    // The start popup and the game component are tested separately, so this popup closes even if
    // one of them is absent.
    if (const Ref<UIManager> ui = SoloEventServices::Screens(); ui && ui->StartGame) ui->StartGame->Open();
    if (SoloEventServices::HasGame()) SoloEventServices::GameComponent()->HasOpenedStartGamePopup = true;
    Close();
}

void UISoloEventScreen::OnClaimRewardButtonClicked() {
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Reward_ClaimEventReward);
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    // A second tap finds the flag set and is dropped, so the same rewards are not queued twice.
    if (styler->IsClaimingRewards || !manager) return;
    const std::vector<SoloEventMilestoneRewards> pending = manager->GetAllPendingClaimableRewards();
    // Nothing to claim: the tap changes nothing, and the screen stays usable.
    if (pending.empty()) return;
    // Blocks closing by the button and further claims; ShowChestAnimation clears it on its early
    // exits and in the chest's callback.
    styler->IsClaimingRewards = true;
    pendingRewardsToGrant.assign(pending.begin(), pending.end());
    // Closing leads to ActionAfterClose, which finds the queue filled and starts the chests in
    // place of the continuation.
    Close();
}

Task<> UISoloEventScreen::ActionAfterClose() {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    if (manager) {
        if (_needsToSendJoinAnalytics)
            manager->TrackInvitation(EventInvitationAnalyticsData::AnalyticsInvitationType::Home, _hasJoined);
        manager->TrackMenuClosed(_popupTimeTracker ? _popupTimeTracker->GetElapsedSeconds() : 0);
    }
    if (_popupTimeTracker) _popupTimeTracker->StopTracking();
    _needsToSendJoinAnalytics = false;
    if (!pendingRewardsToGrant.empty())
        ShowChestAnimation();
    else
        RunContinuation();
    co_return;
}

// Works off one chest per call: it takes the front of the queue, claims it and shows it, and the
// chest's callback schedules the next call. Two pending rewards thus make three calls, the last of
// which finds the queue empty and runs the continuation.
void UISoloEventScreen::ShowChestAnimation() {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    const Ref<UIManager> ui = SoloEventServices::HasScreens() ? SoloEventServices::Screens() : Ref<UIManager>();
    // An empty queue is the normal end. A missing service ends the sequence the same way, so a
    // waiting caller still gets its continuation.
    if (pendingRewardsToGrant.empty() || !manager || !ui || !ui->ChestRewards) {
        pendingRewardsToGrant.clear();
        styler->IsClaimingRewards = false;
        return RunContinuation();
    }
    const SoloEventMilestoneRewards claim = std::move(pendingRewardsToGrant.front());
    pendingRewardsToGrant.pop_front();
    // The manager has to accept the claim before the chest appears, so no chest is shown for a
    // reward that was refused.
    if (!manager->ClaimRewards(claim.MilestoneIndex)) {
        // A refused claim ends the sequence: the queue no longer matches the entry.
        pendingRewardsToGrant.clear();
        styler->IsClaimingRewards = false;
        return RunContinuation();
    }
    UIChestReward::Rewards rewards;
    for (const RewardSettings& reward : claim.Rewards)
        rewards.push_back({reward.Type, IApp::Settings().GetRewardSprite(reward.Type), reward.Quantity});
    ui->ChestRewards->Show(claim.Chest, std::move(rewards), chestTitle.Get(), Guard(this, [this] {
                               styler->IsClaimingRewards = false;
                               if (const Ref<SoloEventManager> claimed = SoloEventServices::Manager()) {
                                   // The claim changed the entry, so the popup's snapshot and the
                                   // event's button are both brought up to date before the next
                                   // chest.
                                   styler->UpdateStateAndDisplay(*claimed->State());
                                   if (const Ref<UISoloEventButton> button = SoloEventServices::Button())
                                       button->UpdateStateAndDisplay(*claimed->State());
                               }
                               // Scheduled even if the manager is gone by now: the next call then
                               // clears the queue and runs the continuation.
                               Invoke("NextChest", NextChestDelay, [this] { ShowChestAnimation(); });
                           }),
                           true, true);
}

} // namespace pitfold
