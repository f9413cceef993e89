/*
 * Drives the two full screens of the flash event. Onboarding offers the event, takes the join,
 * free or for coins, and hands over to the progression screen, which shows the duel and the ladder
 * and lets the player play, continue or claim. Both draw from the manager, the progression screen
 * mostly through the snapshot kept there. The flows that opened a screen wait in its
 * continuationCallback; whichever step closes the screen either lets them run at the end of the
 * close animation or takes them first and passes them on, so that they go on once.
 */
#include "engine/scene/Handlers.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/GameConstants.h"
#include "game/config/GameSettings.h"
#include "game/config/HeldRewardList.h"
#include "game/config/IApp.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardType.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/meta/events/flashevent/FlashEventScreenIds.h"
#include "game/meta/events/flashevent/FlashEventServices.h"
#include "game/meta/events/flashevent/FlashEventState.h"
#include "game/meta/events/flashevent/FlashEventUI.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/home/profile/UIPlayerName.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/util/ITime.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {
namespace {

using Invitation = EventInvitationAnalyticsData::AnalyticsInvitationType;

constexpr float OpponentScaleOnScreen = 1.2f;

// DisplayState picks the description from the texts up to NotJoinedDuelEventEndedText, by how the
// event and the duel stand. The last two go to the reward lines beside the stage rows.
const LocalizedString OnboardingText{"@flash_event_desc_join"};
const LocalizedString ParticipatingText{"@flash_event_desc_duel"};
const LocalizedString LostDuelText{"@flash_event_desc_lost"};
const LocalizedString WonDuelText{"@flash_event_desc_won"};
const LocalizedString AllStagesCompletedText{"@flash_event_desc_all_won"};
const LocalizedString WonDuelEventEndedText{"@flash_event_desc_won_ended"};
const LocalizedString LostDuelEventEndedText{"@flash_event_desc_lost_ended"};
const LocalizedString DuelNotEndedEventEndedText{"@flash_event_desc_running_ended"};
const LocalizedString NotJoinedDuelEventEndedText{"@flash_event_desc_not_joined_ended"};
const LocalizedString RewardCurrentStageText{"@flash_event_reward_current"};
const LocalizedString RewardNextStageText{"@flash_event_reward_next"};

void Toast(const LocalizedString& message) {
    if (const Ref<AlertMessage> alert = FlashEventServices::Alerts()) alert->ShowMessage(message.Get());
}

// Accepts an empty reference, so a screen laid out without some element can still be shown.
void Reveal(const Ref<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Switches the component's whole node, not just the component, so that its children go with it.
template <class T>
void Reveal(const Ref<T>& component, bool shown) {
    if (component) component->GetNode()->SetActive(shown);
}

// Returns an empty Action when there are no parameters, no such key, or a value of another type.
// The pointer form of any_cast gives null on a wrong type instead of throwing.
Action ContinuationOf(const std::optional<ScreenParameters>& parameters) {
    if (!parameters) return {};
    const auto found = parameters->find(FlashEventScreenIds::ContinuationCallbackKey);
    if (found == parameters->end()) return {};
    const Action* action = std::any_cast<Action>(&found->second);
    return action ? *action : Action();
}

UIChestReward::Rewards ChestContents(const std::vector<RewardSettings>& rewards) {
    UIChestReward::Rewards contents;
    for (const RewardAmount& reward : RewardAmountsOf(rewards))
        contents.push_back(
            {reward.Type, IApp::Settings().GetRewardSprite(reward.Type, ContainerStyle::None), reward.Quantity});
    return contents;
}

/// One stage's rewards at a time.
void ShowOnlyBubbleOf(const std::vector<Ref<UIFlashEventStage>>& stages, const Ref<UIFlashEventStage>& shown) {
    // Hides the other rows' bubbles as it goes, so a tap on one row also closes the bubble left
    // open on another.
    for (const Ref<UIFlashEventStage>& row : stages) {
        if (!row) continue;
        if (row == shown)
            row->ShowRewardsBubble();
        else
            row->HideRewardsBubble();
    }
}

// Refreshes the manager's snapshot first, then saves a copy of it. Only the copy has IsInitialized
// cleared; the live snapshot keeps its own flag.
void SaveSnapshotAfterLeaving(FlashEventManager& manager) {
    UIFlashEventProgressionScreenBase::UpdateState(manager.ProgressionScreenState, manager);
    FlashEventProgressionScreenState saved = manager.ProgressionScreenState;
    saved.IsInitialized = false;
    PfdSaveGame::Get<FlashEventState>().ScreenState = saved;
    PfdSaveGame::SetDirty<FlashEventState>();
}

/// Leaves the entry whose rewards are all claimed, shows the button as it now is, and lets the flows that waited on
/// the screen go on, whether the leave worked or not.
void LeaveEntryThen(std::vector<Action> continuations) {
    // Holds its own copy of the list, because the leave may finish after this function has
    // returned.
    const auto runAll = [continuations] {
        for (const Action& action : continuations)
            action();
    };
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    // Without a manager there is nothing to leave, but the waiting flows must still go on.
    if (!manager) return runAll();
    manager->Leave(
        [runAll] {
            // Looked up again, since the manager may have gone by the time the leave completes.
            // The same is done in the other callbacks below.
            if (const Ref<FlashEventManager> left = FlashEventServices::Manager()) {
                // The snapshot has to describe the state after the leave before the button is
                // redrawn.
                SaveSnapshotAfterLeaving(*left);
                left->DisplayAsNotParticipating(FlashEventServices::Button());
            }
            runAll();
        },
        runAll);
}

} // namespace

REGISTER_TYPE(UIFlashEventProgressionScreen);
REGISTER_TYPE(UIFlashEventOnboardingScreen);
REGISTER_HANDLER(UIFlashEventProgressionScreen, OnJoinButtonClicked);
REGISTER_HANDLER(UIFlashEventProgressionScreen, OnPlayButtonClicked);
REGISTER_HANDLER(UIFlashEventProgressionScreen, OnContinueButtonClicked);
REGISTER_HANDLER(UIFlashEventProgressionScreen, OnClaimAllButtonClicked);
REGISTER_HANDLER(UIFlashEventProgressionScreen, OnInfoButtonClicked);
REGISTER_HANDLER(UIFlashEventOnboardingScreen, OnJoinButtonClicked);
REGISTER_HANDLER(UIFlashEventOnboardingScreen, OnJoinWithPriceButtonClicked);
REGISTER_HANDLER(UIFlashEventOnboardingScreen, OnInfoButtonClicked);

// The progression screen ---------------------------------------------------------------------------------------------

bool UIFlashEventProgressionScreen::IsShowingClaimedChest() {
    // The chest goes with its scene; a flag alone could outlive it.
    const Ref<UIManager> ui = FlashEventServices::Screens();
    // The flag is shared by all instances of the screen, as it must outlast the one that closed
    // beneath the chest.
    return _chestShowing && ui && ui->ChestRewards && ui->ChestRewards->GetNode()->IsActive();
}

// The two fields marked optional may be absent from a scene, and the code tests both before using
// them.
void UIFlashEventProgressionScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("duelView", duelView);
    fields("descriptionLabel", descriptionLabel);
    fields("stages", stages);
    fields("rewardInfos", rewardInfos);
    fields("joinButton", joinButton);
    fields("playButton", playButton);
    fields("continueButton", continueButton);
    fields("claimAllButton", claimAllButton);
    fields("closeButton", closeButton);
    fields("infoScreen", infoScreen);
    fields("celebration", celebration, Mark::Optional);
    fields("debugTools", debugTools, Mark::Optional);
}

void UIFlashEventProgressionScreen::OnCreate() {
    UIScreenBase::OnCreate();
    if (debugTools) debugTools->SetActive(GameConstants::IsDevelopmentBuild());
}

Task<> UIFlashEventProgressionScreen::Open(std::optional<ScreenParameters> parameters) {
    // Read before the parameters are moved into the base call. Adding rather than replacing keeps
    // a flow that is already waiting.
    continuationCallback.Add(ContinuationOf(parameters));
    return UIScreenBase::Open(std::move(parameters));
}

void UIFlashEventProgressionScreen::OnEnable() {
    // Enabling can happen again each time the screen is shown. Without this guard the rows would
    // be subscribed to again, and one tap would be handled several times.
    if (_initialized) return;
    _initialized = true;
    for (const Ref<UIFlashEventStage>& stage : stages) {
        if (!stage) continue;
        stage->RewardButtonClicked.Subscribe(this, [this](Ref<UIFlashEventStage> row) { OnRewardButtonClicked(row); });
        stage->ClaimButtonClicked.Subscribe(this, [this](Ref<UIFlashEventStage> row) { OnClaimButtonClicked(row); });
    }
}

void UIFlashEventProgressionScreen::OnDestroy() {
    _popupTimeTracker.reset();
    UIScreenBase::OnDestroy();
}

// The state is drawn before the screen opens, so that the player does not see the contents of the
// last visit.
Task<> UIFlashEventProgressionScreen::ActionBeforeOpen() {
    co_await UIScreenBase::ActionBeforeOpen();
    if (infoScreen) infoScreen->GetNode()->SetActive(false);
    if (const Ref<FlashEventManager> manager = FlashEventServices::Manager())
        UpdateStateAndDisplayWithAnimation(*manager, {});
}

Task<> UIFlashEventProgressionScreen::ActionAfterOpen() {
    co_await UIScreenBase::ActionAfterOpen();
    // The tracker is made at the first opening and started again at each one, so TrackMenuClosed
    // gets the time of this visit.
    if (!_popupTimeTracker) _popupTimeTracker.emplace();
    _popupTimeTracker->StartTracking();
}

void UIFlashEventProgressionScreen::OnCloseAnimationComplete() {
    UIScreenBase::OnCloseAnimationComplete();
    // What the screen told is taken as seen once the player has closed it: a screen that goes with the scene before
    // then, as when a long absence starts the game again, is shown again at the next home visit, with the reward that
    // it offered.
    if (const Ref<FlashEventManager> manager = FlashEventServices::Manager()) manager->OnProgressionScreenShown();
    // Empty if a button handler took the flows first, as Play and the claims do; then they run
    // from there and not a second time here.
    continuationCallback.RunAll();
    if (const Ref<FlashEventManager> manager = FlashEventServices::Manager())
        manager->TrackMenuClosed(_popupTimeTracker ? _popupTimeTracker->GetElapsedSeconds() : 0);
}

// With a duel view, the update and the moment of the callback are left to it. Without one, the
// screen is drawn at once and the callback runs straight away.
void UIFlashEventProgressionScreen::UpdateStateAndDisplayWithAnimation(FlashEventManager& manager, Action callback) {
    if (duelView) return duelView->UpdateStateAndDisplayWithAnimation(manager, std::move(callback));
    DisplayState();
    if (callback) callback();
}

void UIFlashEventProgressionScreen::Show(const Ref<Node>& node, bool shown) {
    Reveal(node, shown);
}

void UIFlashEventProgressionScreen::DisplayState() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager) return;
    // Must come before the snapshot is read, as it may not have been filled yet.
    manager->InitializeStateIfNeeded();
    // The duel, buttons and stage marks follow this snapshot and not the live entry, so they stay
    // in step with what the duel view has shown. Only the ladder itself is read live.
    const FlashEventProgressionScreenState& snapshot = manager->ProgressionScreenState;
    const bool inDuel = snapshot.IsParticipatingInDuel;
    const FlashEventDuelEndStates duel = snapshot.DuelEndState;

    const LocalizedString* description = &OnboardingText;
    // Won and TimedOut both leave this true; only a running event clears it.
    bool ended = true;
    switch (snapshot.EndState) {
    case FlashEventEndStates::Won: description = &AllStagesCompletedText; break;
    case FlashEventEndStates::TimedOut:
        // Without a duel the duel result does not matter. With one, None means that the time ran
        // out before the duel was decided, and any other value picks the won or lost text.
        description = !inDuel                                 ? &NotJoinedDuelEventEndedText
                      : duel == FlashEventDuelEndStates::None ? &DuelNotEndedEventEndedText
                      : duel == FlashEventDuelEndStates::Won  ? &WonDuelEventEndedText
                                                              : &LostDuelEventEndedText;
        break;
    case FlashEventEndStates::None:
        ended = false;
        description = !inDuel                                 ? &OnboardingText
                      : duel == FlashEventDuelEndStates::None ? &ParticipatingText
                      : duel == FlashEventDuelEndStates::Won  ? &WonDuelText
                                                              : &LostDuelText;
        break;
    }
    if (descriptionLabel) descriptionLabel->SetText(description->Get());
    const bool claimable = snapshot.AvailableRewardsCount >= 1;
    // After the event exactly one of claim-all and continue shows. With two rewards available it
    // is claim-all; with none it is continue.
    Reveal(claimAllButton, ended && claimable);
    // During the event the duel decides: none shows join, a running one shows play, and a finished
    // one shows continue, so again one of the three is visible.
    Reveal(continueButton, ended ? !claimable : inDuel && duel != FlashEventDuelEndStates::None);
    Reveal(joinButton, !ended && !inDuel);
    Reveal(playButton, !ended && inDuel && duel == FlashEventDuelEndStates::None);
    Reveal(closeButton, !ended);
    // Once the event is over the screen has no close button: Escape or B takes the one way on that shows.
    if (continueButton) continueButton->IsBack = ended && !claimable;
    if (claimAllButton) claimAllButton->IsBack = ended && claimable;
    if (duelView) duelView->DisplayDuel(snapshot, OpponentScaleOnScreen);

    const auto& ladder = manager->CurrentEntryStages();
    const int won = snapshot.HighestWonStageIndex;
    // The screen has a fixed set of rows and the ladder may differ in length: four stages on three
    // rows show the first three, and two stages hide the third row.
    const size_t rows = std::min(ladder.size(), stages.size());
    for (size_t row = 0; row < stages.size(); ++row)
        if (stages[row]) stages[row]->GetNode()->SetActive(row < rows);
    for (size_t row = 0; row < rows; ++row) {
        const Ref<UIFlashEventStage>& stage = stages[row];
        if (!stage) continue;
        const int i = int(row);
        // Gets the full ladder length, not the number of visible rows, because the chest tiers are
        // counted from the end of the ladder.
        stage->SetSettings(i, int(ladder.size()), ladder[row].Rewards);
        const bool current = inDuel && i == snapshot.CurrentDuelStageIndex;
        // The row after the highest won one is next only while no duel runs; during a duel the
        // current stage takes that role, so both are never set at once.
        const bool next = !inDuel && i == won + 1;
        if (current) {
            stage->isAvailable = true;
            stage->isHighlighted = true;
            stage->endState = duel;
        } else {
            // With a highest won index of 1, rows 0 to 2 are available and later ones are locked.
            // When nothing is won the index is -1, which leaves only row 0.
            stage->isAvailable = i <= won + 1;
            stage->isHighlighted = next;
            // A won row stays won whatever came later. Otherwise the row of the previous duel
            // shows that duel's result, such as a loss waiting to be tried again.
            stage->endState = i <= won                               ? FlashEventDuelEndStates::Won
                              : i == snapshot.PreviousDuelStageIndex ? snapshot.PreviousDuelEndState
                                                                     : FlashEventDuelEndStates::None;
        }
        stage->isRewardClaimed = std::ranges::count(snapshot.StageRewardsClaimedIndices, i) > 0;
        // The fields above are only stored; this call draws them, so it has to come last.
        stage->Refresh();
        if (row < rewardInfos.size() && rewardInfos[row]) {
            const Ref<TextLabel>& info = rewardInfos[row];
            // A stage whose chest is paid promises nothing more, as a won one: a clock that ran ahead may have paid the
            // chest of the stage whose duel runs now. Nor does any stage of an event that is over: no duel is left.
            info->GetNode()->SetActive(!ended && stage->endState != FlashEventDuelEndStates::Won &&
                                       !stage->isRewardClaimed);
            // The current or next row uses the fixed text. A later one names its stage counted
            // from one, so row 2 is formatted with 3.
            info->SetText(current || next ? RewardCurrentStageText.Get() : RewardNextStageText.Format(i + 1));
        }
    }
    // The home button is drawn in the same pass, so that it does not lag behind the screen.
    if (const Ref<UIFlashEventButton> button = FlashEventServices::Button()) button->DisplayState();
}

// Covers the close button too, so that no second action can start while a join or leave is under
// way.
void UIFlashEventProgressionScreen::SetButtonsInteractability(bool interactable) {
    for (const Ref<Button>& button : {joinButton, playButton, continueButton, claimAllButton, closeButton})
        if (button) button->Interactable = interactable;
}

void UIFlashEventProgressionScreen::OnJoinButtonClicked() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager) return;
    // Checked before the buttons are disabled, as this way out has no callback that would enable
    // them again.
    if (manager->IsLateForADuel(FlashEventServices::Clock()->UtcNow()))
        return Toast(LocalizedStringsDatabase::ZezevozUvavErrorTooLate);
    SetButtonsInteractability(false);
    manager->JoinDuel(
        [this] {
            SetButtonsInteractability(true);
            if (const Ref<FlashEventManager> m = FlashEventServices::Manager())
                UpdateStateAndDisplayWithAnimation(*m, {});
        },
        [this] { SetButtonsInteractability(true); });
}

void UIFlashEventProgressionScreen::OnPlayButtonClicked() {
    if (const Ref<UIManager> ui = FlashEventServices::Screens(); ui && ui->StartGame) ui->StartGame->Open();
    if (IGameManager* const game = FlashEventServices::Game()) game->HasOpenedStartGamePopup = true;
    // The start-game popup now stands for the flow that opened this screen.
    continuationCallback.Take();
    // The flows were taken above, so the end of the close animation finds none to run.
    Close();
}

// Has two uses: with a duel it leaves that duel and keeps the screen open for the next one;
// without a duel it just closes.
void UIFlashEventProgressionScreen::OnContinueButtonClicked() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager || !manager->CurrentEntryIsParticipatingInDuel()) return Close();
    SetButtonsInteractability(false);
    manager->LeaveDuel(
        [this] {
            SetButtonsInteractability(true);
            const Ref<FlashEventManager> m = FlashEventServices::Manager();
            if (!m) return;
            UpdateStateAndDisplayWithAnimation(*m, {});
            if (const Ref<UIFlashEventButton> button = FlashEventServices::Button())
                button->UpdateStateAndDisplayWithAnimationIfEnabled(*m, {});
        },
        [this] {
            // The failure path also redraws, so the screen shows the state as the manager now has
            // it.
            SetButtonsInteractability(true);
            if (const Ref<FlashEventManager> m = FlashEventServices::Manager())
                UpdateStateAndDisplayWithAnimation(*m, {});
        });
}

void UIFlashEventProgressionScreen::OnCloseButtonClicked() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (manager) {
        const FlashEventProgressionScreenState& snapshot = manager->ProgressionScreenState;
        // Closing after a decided duel in a running event leaves that duel as continue would. An
        // undecided duel is kept, and so is one whose event has ended.
        if (snapshot.IsParticipatingInDuel && snapshot.DuelEndState != FlashEventDuelEndStates::None &&
            snapshot.EndState == FlashEventEndStates::None)
            manager->LeaveDuel([] {
                // The callback does not capture the screen, since the screen closes right after
                // the request and may be gone when the answer comes.
                const Ref<FlashEventManager> m = FlashEventServices::Manager();
                if (const Ref<UIFlashEventButton> button = FlashEventServices::Button(); m && button)
                    button->UpdateStateAndDisplayWithAnimationIfEnabled(*m, {});
            });
    }
    Close();
}

void UIFlashEventProgressionScreen::OnInfoButtonClicked() {
    if (infoScreen) infoScreen->Open();
}

void UIFlashEventProgressionScreen::OnRewardButtonClicked(Ref<UIFlashEventStage> stage) {
    ShowOnlyBubbleOf(stages, stage);
}

// onClose is the only way on for the claim flow, so it is called at once when there is no chest
// popup to call it later.
void UIFlashEventProgressionScreen::ShowChest(const FlashEventManager::ClaimRewardsResult& result, Action onClose) {
    if (celebration) celebration->Play();
    const Ref<UIManager> ui = FlashEventServices::Screens();
    if (!ui || !ui->ChestRewards) {
        if (onClose) onClose();
        return;
    }
    ui->ChestRewards->Show(result.ChestType, ChestContents(result.Rewards), LocalizedStringsDatabase::Reward.Get(),
                           std::move(onClose), true, true);
}

// With leaveWhenAllClaimed, a screen that has nothing left to pay closes and leaves the entry.
// Otherwise it is only redrawn together with the home button.
void UIFlashEventProgressionScreen::RefreshAfterClaim(bool leaveWhenAllClaimed) {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager) return;
    UpdateStateAndDisplayWithAnimation(*manager, {});
    if (const Ref<UIFlashEventButton> button = FlashEventServices::Button())
        button->UpdateStateAndDisplayWithAnimationIfEnabled(*manager, {});
    if (!leaveWhenAllClaimed || !manager->HasClaimedAllRewards()) return;
    Close();
    // The waiting flows are moved to the leave, so that they go on after the entry is left and not
    // when this screen has closed.
    LeaveEntryThen(continuationCallback.Take());
}

void UIFlashEventProgressionScreen::OnClaimButtonClicked(Ref<UIFlashEventStage> stage) {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager || !stage) return;
    manager->TryClaimRewardsForStage(stage->Index, [this](const FlashEventManager::ClaimRewardsResult& result) {
        // A refused claim can mean that the stage was paid in between, so the screen is redrawn,
        // and the entry is left if that was the last one.
        if (!result.Success) return RefreshAfterClaim(true);
        // The chest opens over the home screen, not over this one: the screen steps aside for it and comes back,
        // unless nothing is left to claim.
        std::vector<Action> continuations = continuationCallback.Take();
        // The flows were taken beforehand. Left in place, they would run at the end of the close
        // animation, while the chest is still open.
        Close();
        // Set before ShowChest, which may run the callback at once. Set afterwards, it would
        // overwrite the callback's false and the chest would count as showing.
        _chestShowing = true;
        ShowChest(result, [continuations] { ComeBackAfterClaim(continuations); });
    });
}

// Works without the screen that started it, which has closed by now. The continuations come by
// value, because the coroutine needs them after its caller has returned.
Task<> UIFlashEventProgressionScreen::ComeBackAfterClaim(std::vector<Action> continuations) {
    _chestShowing = false;
    try {
        const Ref<FlashEventManager> manager = FlashEventServices::Manager();
        if (const Ref<UIFlashEventButton> button = FlashEventServices::Button(); manager && button)
            button->UpdateStateAndDisplayWithAnimationIfEnabled(*manager, {});
        // Without a manager LeaveEntryThen runs the continuations directly, so this covers both
        // the finished entry and the missing manager.
        if (!manager || manager->HasClaimedAllRewards()) co_return LeaveEntryThen(std::move(continuations));
        ScreenParameters parameters;
        // A screen accepts one Action under this key, so the whole list is wrapped into one that
        // runs them in order.
        parameters[FlashEventScreenIds::ContinuationCallbackKey] = Action([continuations] {
            for (const Action& action : continuations)
                action();
        });
        co_await UIProxy::OpenScreenByIdAsync(FlashEventScreenIds::Progression, parameters);
    } catch (const TaskCancelled&) {
        // Cancellation is passed on to end the task as cancelled. Other exceptions are logged and
        // stop here.
        throw;
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void UIFlashEventProgressionScreen::OnClaimAllButtonClicked() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager) return;
    manager->TryClaimAllAvailableRewards([this](const FlashEventManager::ClaimRewardsResult& result) {
        // A refusal here only redraws and never leaves the entry, unlike a refused claim of a
        // single stage.
        if (!result.Success) return RefreshAfterClaim(false);
        std::vector<Action> continuations = continuationCallback.Take();
        Close();
        // The screen is closing underneath the chest: what follows must not need it.
        _chestShowing = true;
        // Captures the continuations alone, which is what lets it run after the screen is gone.
        ShowChest(result, [continuations] {
            _chestShowing = false;
            const Ref<FlashEventManager> manager = FlashEventServices::Manager();
            if (const Ref<UIFlashEventButton> button = FlashEventServices::Button(); manager && button)
                button->UpdateStateAndDisplayWithAnimationIfEnabled(*manager, {});
            // Does not ask whether every stage is claimed. This button shows only after the event
            // has ended, when stages that were not won can no longer be, so the entry is finished
            // either way.
            LeaveEntryThen(continuations);
        });
    });
}

// The onboarding screen ----------------------------------------------------------------------------------------------

void UIFlashEventOnboardingScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("timeLeftLabel", timeLeftLabel);
    fields("duelTimeLeftLabel", duelTimeLeftLabel);
    fields("joinPriceLabel", joinPriceLabel);
    fields("joinButton", joinButton);
    fields("joinWithPriceButton", joinWithPriceButton);
    fields("playerAvatar", playerAvatar);
    fields("playerNickname", playerNickname);
    fields("stages", stages);
    fields("infoPopup", infoPopup);
}

Task<> UIFlashEventOnboardingScreen::Open(std::optional<ScreenParameters> parameters) {
    // Kept here until the popup closes without a join, or until a join passes it on to the
    // progression screen.
    continuationCallback.Add(ContinuationOf(parameters));
    return UIScreenBase::Open(std::move(parameters));
}

void UIFlashEventOnboardingScreen::OnEnable() {
    if (IPlayfabManager* backend = FlashEventServices::Backend()) {
        // Fills the labels now, so that they are not stale or blank until the first timer call.
        UpdateTimerLabel(FlashEventServices::ServerTime());
        // Stands before the once-only guard on purpose: the registration is tied to the enabled
        // period, so each new one needs its own.
        backend->RegisterTimerCallback(WhileEnabled(), [this](DateTime now) { UpdateTimerLabel(now); });
    }
    if (_initialized) return;
    _initialized = true;
    for (const Ref<UIFlashEventStage>& stage : stages)
        if (stage)
            stage->RewardButtonClicked.Subscribe(this,
                                                 [this](Ref<UIFlashEventStage> row) { OnRewardButtonClicked(row); });
}

Task<> UIFlashEventOnboardingScreen::ActionBeforeOpen() {
    co_await UIScreenBase::ActionBeforeOpen();
    // A join at an earlier opening may have left this true, and then closing would not run the
    // waiting flows.
    _handingOver = false;
    if (infoPopup) infoPopup->GetNode()->SetActive(false);
    Refresh();
}

Task<> UIFlashEventOnboardingScreen::ActionAfterOpen() {
    co_await UIScreenBase::ActionAfterOpen();
    if (joinButton) joinButton->Interactable = true;
    if (const Ref<FlashEventManager> manager = FlashEventServices::Manager()) manager->OnOnboardingPopupShown();
    // From here on, closing counts as a declined invitation unless a join button sets this.
    _hasJoined = false;
}

Task<> UIFlashEventOnboardingScreen::ActionBeforeClose() {
    co_await UIScreenBase::ActionBeforeClose();
    // A join has already reported its accepted invitation, so only a close without one is reported
    // here.
    if (!_hasJoined)
        if (const Ref<FlashEventManager> manager = FlashEventServices::Manager())
            manager->TrackInvitation(false, Invitation::Home);
}

void UIFlashEventOnboardingScreen::OnCloseAnimationComplete() {
    UIScreenBase::OnCloseAnimationComplete();
    // After a join the flows belong to the progression screen; running them here as well would let
    // them go on too early.
    if (_handingOver) return;
    continuationCallback.RunAll();
}

void UIFlashEventOnboardingScreen::Refresh() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager) return;
    const int price = manager->PricingCoins();
    // One of the two join buttons shows: a price of 0 gives the free one, and 1 or more gives the
    // paid one with its label.
    Reveal(joinWithPriceButton, price >= 1);
    Reveal(joinButton, price < 1);
    if (price >= 1 && joinPriceLabel) joinPriceLabel->SetText(std::to_string(price));
    if (FlashEventServices::Save()) {
        const AccountState& account = PfdSaveGame::Get<AccountState>();
        if (playerAvatar) playerAvatar->SetAvatar(account.AvatarPictureId(), account.AvatarFrameId());
        if (playerNickname) playerNickname->SetPlayerData(account.DisplayName(), true, false);
    }
    // The ladder depends on the player's level, passed as Level() plus one. Without a save it is
    // 1, the same as for Level() 0.
    const std::vector<FlashEventStageData> ladder =
        manager->GetStages(FlashEventServices::Save() ? PfdSaveGame::Get<PlayerState>().Level() + 1 : 1);
    const size_t rows = std::min(ladder.size(), stages.size());
    for (size_t row = 0; row < stages.size(); ++row) {
        if (!stages[row]) continue;
        stages[row]->GetNode()->SetActive(row < rows);
        // Rows beyond the ladder are hidden above and must not be filled, since the ladder has no
        // element for them.
        if (row >= rows) continue;
        stages[row]->SetSettings(int(row), int(ladder.size()), ladder[row].Rewards);
        // A preview of a fresh entry: the first stage is open and highlighted, the rest are
        // locked, and nothing is won or claimed.
        stages[row]->SetState(row == 0, row == 0, FlashEventDuelEndStates::None, false);
    }
}

// Serves both cases in which the popup can be seen. A participant gets the end of the entry and,
// in a duel, the time left of that duel; anybody else gets the end of the running event and the
// full length of a duel.
void UIFlashEventOnboardingScreen::UpdateTimerLabel(DateTime now) {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager) return;
    // BattleDuration is in minutes. It is shown unchanged whenever there is no duel to count down.
    const TimeSpan duel = TimeSpan::FromMinutes(manager->BattleDuration());
    if (manager->IsParticipating()) {
        if (timeLeftLabel) timeLeftLabel->SetText(MetaEventUtils::FormatTimeLeft(manager->CurrentEntryEndTimeUtc(), now));
        if (duelTimeLeftLabel)
            duelTimeLeftLabel->SetText(FlashEventDuelTime(
                manager->CurrentEntryIsParticipatingInDuel() ? manager->CurrentEntryCurrentDuelEndTime() - now : duel));
        return;
    }
    // The label is blank when the event is not available or no event runs now, which a negative
    // index tells. Connectivity is left out of the question, so the countdown stays when the
    // connection drops.
    if (timeLeftLabel)
        timeLeftLabel->SetText(manager->IsEventAvailableWithoutConsideringConnectivity() &&
                                       manager->GetEventIndex(now) >= 0
                                   ? MetaEventUtils::FormatTimeLeft(manager->GetEventEndTime(now), now)
                                   : std::string());
    if (duelTimeLeftLabel) duelTimeLeftLabel->SetText(FlashEventDuelTime(duel));
}

void UIFlashEventOnboardingScreen::OnRewardButtonClicked(Ref<UIFlashEventStage> stage) {
    ShowOnlyBubbleOf(stages, stage);
}

void UIFlashEventOnboardingScreen::OnJoinButtonClicked() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    // A tap while the popup is already closing must not start a join.
    if (!manager || IsClosing()) return;
    if (manager->IsLateForADuel(FlashEventServices::Clock()->UtcNow()))
        return Toast(LocalizedStringsDatabase::ZezevozUvavErrorTooLate);
    // Set before the request goes out, so that closing the popup meanwhile does not send a
    // declined invitation after the accepted one.
    _hasJoined = true;
    manager->TrackInvitation(true, Invitation::Home);
    manager->Join([this] { OnJoined(); });
}

// The checks run in order: too late, then too few coins, each with its own message. No coins have
// been taken when either of them stops the join.
void UIFlashEventOnboardingScreen::OnJoinWithPriceButtonClicked() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager || IsClosing()) return;
    const auto& sounds = ISoundManager::Sounds();
    if (manager->IsLateForADuel(FlashEventServices::Clock()->UtcNow())) {
        Toast(LocalizedStringsDatabase::ZezevozUvavErrorTooLate);
        ISoundManager::PlaySFX(sounds.SFX_Menu_Events_OpenCloseMenu);
        return;
    }
    const int price = manager->PricingCoins();
    // Holding exactly the price is enough.
    if (PfdSaveGame::Get<PlayerState>().Coins() < price) {
        ISoundManager::PlaySFX(sounds.SFX_Menu_Events_OpenCloseMenu);
        return UIManager::ShowNotEnoughCoinsMessage();
    }
    ISoundManager::PlaySFX(sounds.SFX_Menu_Coin_CTA);
    _hasJoined = true;
    manager->TrackInvitation(true, Invitation::Home);
    manager->Join([this, price] {
        // Taken only once the join has gone through, at the price read when the button was tapped.
        if (const auto& resources = FlashEventServices::Resources())
            resources->ConsumeGameResource(RewardType::Coin, price, FlashEventManager::ResourceSource,
                                           ResourceFlowReason::Other, {}, true);
        OnJoined();
    });
}

// The first join shows the info popup before moving on; later ones go straight to the progression
// screen. The handover is the same either way.
void UIFlashEventOnboardingScreen::OnJoined() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    const Action handOver = [this] {
        // Must be set before Close, because the end of the close animation reads it to decide
        // whether to run the waiting flows.
        _handingOver = true;
        std::vector<Action> continuations = continuationCallback.Take();
        Close();
        HandOver(std::move(continuations));
    };
    if (!infoPopup || (manager && manager->HasInfoScreenEverBeenShown())) return handOver();
    // Subscribed before the popup opens, so that its closing cannot be missed.
    infoPopup->Closing.Subscribe(_infoClosing.Begin(), [this, handOver] {
        // Ends the subscription first, so that the info popup opened later from its button does
        // not start another handover when it closes.
        _infoClosing.End();
        handOver();
    });
    infoPopup->Open();
}

Task<> UIFlashEventOnboardingScreen::HandOver(std::vector<Action> continuations) {
    // Free, since this popup closes underneath it: the progression screen now runs the continuations.
    try {
        ScreenParameters parameters;
        // Wrapped into a single Action, because ContinuationOf on the other side reads just one.
        parameters[FlashEventScreenIds::ContinuationCallbackKey] = Action([continuations] {
            for (const Action& action : continuations)
                action();
        });
        co_await UIProxy::OpenScreenByIdAsync(FlashEventScreenIds::Progression, parameters);
    } catch (const TaskCancelled&) {
        // Cancellation passes through as it does in ComeBackAfterClaim; any other failure is
        // logged.
        throw;
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void UIFlashEventOnboardingScreen::OnInfoButtonClicked() {
    if (infoPopup) infoPopup->Open();
}

void UIFlashEventOnboardingScreen::OnCloseButtonClicked() {
    Close();
}

} // namespace pitfold
