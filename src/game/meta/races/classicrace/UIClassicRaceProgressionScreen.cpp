/*
 * Shows the race as one lane per participant, drawn from a record that the manager holds of what
 * was last shown. Opening the screen compares that record with the live entry and, within the same
 * race, runs the lanes from the old scores to the new; otherwise the lanes are built anew at their
 * final place. The end of a race leads out by one of two ways: a reward is claimed through
 * RunClaim, which then leaves the race, while a lost race is left after the screen has closed.
 * Both pass the opener's continuation on to the next invitation or run it.
 */
#include "game/meta/races/classicrace/UIClassicRaceProgressionScreen.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/Strings.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/Rewards.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/meta/races/classicrace/UIClassicRaceButton.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenId.h"
#include "game/ui/widgets/rewards/RewardsListView.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {
namespace {

constexpr const char* ContinuationCallbackKey = "ContinuationCallback";
constexpr float NarrowRatio = 0.5625f;
constexpr float NarrowTopDrop = 110;
constexpr float ParticlesSeconds = 2;
constexpr float BubbleSeconds = 2;

Ref<ClassicRaceManager> Manager() {
    return ClassicRaceServices::Manager();
}

// Winning the last stage has an end state of its own; texts and particles treat it like any other
// win.
bool IsWinning(ClassicRaceEndStates state) {
    return state == ClassicRaceEndStates::Won || state == ClassicRaceEndStates::CompletedAllStages;
}

void RefreshHomeButtonAsNotParticipating() {
    if (const Ref<ClassicRaceManager> manager = Manager())
        manager->DisplayAsNotParticipating(ClassicRaceServices::Button());
}

} // namespace

REGISTER_TYPE(UIClassicRaceProgressionScreen);
REGISTER_HANDLER(UIClassicRaceProgressionScreen, OnInfoButtonClicked);

void UIClassicRaceProgressionScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("debugTools", debugTools, Mark::Optional);
    fields("closeButton", closeButton);
    fields("timerLabel", timerLabel);
    fields("descriptionLabel", descriptionLabel);
    fields("stageProgressionLabel", stageProgressionLabel);
    fields("loadingScreen", loadingScreen);
    fields("raceContainer", raceContainer);
    fields("trackTemplate", trackTemplate);
    fields("inProgressLocalizeString", inProgressLocalizeString);
    fields("wonRaceLocalizeString", wonRaceLocalizeString);
    fields("lostRaceLocalizeString", lostRaceLocalizeString);
    fields("particles", particles, Mark::Optional);
}

void UIClassicRaceProgressionScreen::OnCreate() {
    if (debugTools) debugTools->SetActive(false);
}

void UIClassicRaceProgressionScreen::Start() {
    const Vec2 screen = Canvas::ScreenSize();
    // Height is tested first, so the division never sees 0. The ratio is width over height: 1080
    // by 2400 gives 0.45 and counts as narrow, while 1080 by 1920 gives exactly 0.5625 and does
    // not.
    if (screen.y <= 0 || screen.x / screen.y >= NarrowRatio || !Popup()) return;
    // Moves the top edge alone: an upper offset of -40 becomes -150, and the bottom stays where it
    // was.
    if (const Ref<RectTransform> frame = Popup()->Get<RectTransform>())
        frame->SetOffsets(frame->OffsetMin(), frame->OffsetMax() - Vec2(0, NarrowTopDrop));
}

void UIClassicRaceProgressionScreen::OnEnable() {
    if (IPlayfabManager* backend = ClassicRaceServices::Backend()) {
        // Shows the time at once instead of waiting for the first callback, which is then bound to
        // the time the screen is enabled.
        UpdateTimerLabel(ClassicRaceServices::ServerTime());
        backend->RegisterTimerCallback(WhileEnabled(), [this](DateTime now) { UpdateTimerLabel(now); });
    }
}

void UIClassicRaceProgressionScreen::OnDisable() {
    if (particles) particles->Stop();
    // Both flags would outlive an animation or claim cut short by the disabling. A leftover
    // IsAnimating would turn later animated updates away, and a leftover IsClaimingRewards would
    // hide the close button and ignore the claim button.
    IsAnimating = false;
    IsClaimingRewards = false;
}

void UIClassicRaceProgressionScreen::OnDestroy() {
    // The delayed hiding of the particles may still be pending when the screen goes.
    CancelInvoke("HideParticles");
    _popupTimeTracker.reset();
}

void UIClassicRaceProgressionScreen::Update() {
    const Ref<ClassicRaceManager> manager = Manager();
    const bool rewardWaits = manager && manager->IsParticipating() && manager->CurrentEntryIsRewardAvailable();
    // Checked each frame, so the button follows the claim and the race without being told. It is
    // hidden while a reward waits, which leaves claiming as the way on, and while a claim is under
    // way.
    closeButton->SetActive(!IsClaimingRewards && !rewardWaits);
}

Task<> UIClassicRaceProgressionScreen::Open(std::optional<ScreenParameters> parameters) {
    if (!_popupTimeTracker) _popupTimeTracker.emplace();
    // Restarted at each opening; ActionBeforeClose reads the elapsed seconds from it for the
    // tracking call.
    _popupTimeTracker->StartTracking();
    // Drops what an earlier opening left, so that the screen doesn't run another opener's
    // continuation. A value of the wrong type under the key is ignored.
    continuationCallback = {};
    if (parameters)
        if (const auto found = parameters->find(ContinuationCallbackKey); found != parameters->end())
            if (const Action* action = std::any_cast<Action>(&found->second)) continuationCallback = *action;
    return UIScreenBase::Open(std::move(parameters));
}

Task<> UIClassicRaceProgressionScreen::ActionBeforeOpen() {
    co_await UIScreenBase::ActionBeforeOpen();
    if (const Ref<ClassicRaceManager> manager = Manager()) {
        manager->TrackPopupOpened();
        // Runs before the screen opens, with an empty callback, since nothing waits for the lanes
        // to arrive.
        UpdateStateAndDisplayWithAnimation(*manager, {});
    }
}

Task<> UIClassicRaceProgressionScreen::ActionAfterOpen() {
    co_await UIScreenBase::ActionAfterOpen();
    if (const Ref<ClassicRaceManager> manager = Manager()) manager->OnProgressionScreenShown();
}

Task<> UIClassicRaceProgressionScreen::ActionBeforeClose() {
    co_await UIScreenBase::ActionBeforeClose();
    if (const Ref<ClassicRaceManager> manager = Manager())
        manager->TrackMenuClosed(_popupTimeTracker ? _popupTimeTracker->GetElapsedSeconds() : 0);
}

void UIClassicRaceProgressionScreen::UpdateTimerLabel(DateTime now) {
    const Ref<ClassicRaceManager> manager = Manager();
    if (!manager) return timerLabel->SetText("");
    manager->InitializeStateIfNeeded();
    // Reads the record and not the live entry, so the time belongs to the same race as the lanes
    // on screen.
    const ClassicRaceProgressionScreenState& state = manager->ProgressionScreenState;
    if (!state.IsParticipating) return timerLabel->SetText("");
    const DateTime end = state.EndTimeUtc();
    // The end itself counts as over: with `end` equal to `now` the label already says that the
    // event has finished.
    timerLabel->SetText(end > now ? MetaEventUtils::FormatTimeLeft(end, now) : LocalizedStringsDatabase::EventFinished.Get());
}

// Overwrites the whole record from the live race, so a caller that needs the former scores or end
// state has to copy them first.
void UIClassicRaceProgressionScreen::UpdateState(ClassicRaceProgressionScreenState& state,
                                                 const ClassicRaceManager& manager) {
    state.Participants = manager.CurrentEntryParticipants();
    state.SortedParticipants = manager.CurrentEntrySortedParticipants();
    state.IsParticipating = manager.IsParticipating();
    state.EntryIndex = manager.CurrentEntryEntryIndex();
    state.SetEndTimeUtc(manager.CurrentEntryEndTimeUtc());
    state.LevelsToBeat = manager.CurrentEntryLevelsToBeat();
    state.EndState = manager.CurrentEntryEndState();
    state.IsRewardClaimed = manager.CurrentEntryIsRewardClaimed();
}

void UIClassicRaceProgressionScreen::UpdateStateAndDisplay(ClassicRaceManager& manager) {
    manager.InitializeStateIfNeeded();
    // Read before the update overwrites it. The particles mark the change to a win: from None to
    // Won they play, and the next call finds Won already recorded and stays quiet.
    const ClassicRaceEndStates before = manager.ProgressionScreenState.EndState;
    UpdateState(manager.ProgressionScreenState, manager);
    manager.ProgressionScreenState.Save();
    DisplayState(true, !IsWinning(before) && IsWinning(manager.ProgressionScreenState.EndState));
}

void UIClassicRaceProgressionScreen::DisplayState(bool displayRace, bool playWinParticles) {
    const Ref<ClassicRaceManager> manager = Manager();
    if (!manager) return;
    try {
        manager->InitializeStateIfNeeded();
        // One copy serves the whole drawing, so labels and lanes agree even if the manager's
        // record changes meanwhile.
        const ClassicRaceProgressionScreenState record = manager->ProgressionScreenState.GetCopy();
        if (!record.IsParticipating) {
            // Without a race there are no lanes to show, so the loading cover takes their place
            // until a later call finds a participating record.
            raceContainer->SetActive(false);
            loadingScreen->SetActive(true);
            return;
        }
        loadingScreen->SetActive(false);
        raceContainer->SetActive(true);
        const int stage = manager->CurrentEntryStageIndex();
        stageProgressionLabel->SetText(manager->IsLastStage(stage)
                                           ? LocalizedStringsDatabase::FinalStage.Get()
                                           : LocalizedStringsDatabase::StageProgression.Format(stage + 1,
                                                                                               manager->MaxStage()));
        // The five end states come down to three texts, and only that of a running race is
        // formatted with the target.
        switch (record.EndState) {
        case ClassicRaceEndStates::Lost:
        case ClassicRaceEndStates::TimedOut:
            descriptionLabel->SetText(Strings::Get(lostRaceLocalizeString));
            break;
        case ClassicRaceEndStates::Won:
        case ClassicRaceEndStates::CompletedAllStages:
            descriptionLabel->SetText(Strings::Get(wonRaceLocalizeString));
            break;
        case ClassicRaceEndStates::None:
            descriptionLabel->SetText(Strings::Format(inProgressLocalizeString, record.LevelsToBeat));
            break;
        }
        // The animated update passes false to refresh labels alone, because it builds and runs the
        // lanes itself.
        if (displayRace) DisplayRace(record, playWinParticles);
    } catch (const std::exception& error) {
        Log::Error("{}Error displaying state: {}", ClassicRaceManager::LogTag, error.what());
    }
}

void UIClassicRaceProgressionScreen::RemoveTracks() {
    // Goes by the container's children and not by _tracks, so it also removes a child that was
    // never listed there.
    const std::vector<Ref<Node>> children = raceContainer->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (const Ref<UIClassicRaceTrack> track = (*child)->Get<UIClassicRaceTrack>()) track->ClaimButtonClicked = {};
        // What the screen hears of a track goes with it; until the end of the frame it takes no touch.
        (*child)->SetActive(false);
        (*child)->Destroy();
    }
    _tracks.clear();
}

ClassicRaceTrackUIData UIClassicRaceProgressionScreen::TrackData(const ClassicRaceProgressionScreenState& state,
                                                                 const MetaEventParticipant& participant,
                                                                 const std::vector<MetaEventParticipant>& others) const {
    const bool local = ClassicRaceManager::IsLocalPlayer(participant);
    // A bot's index counts opponents only. With a first bot, the player and a second bot in this
    // order, the second bot gets 1 although its lane is the third. The player, or an id that isn't
    // among the opponents, gets -1. Opponents are marked as claimed, so that only the player's
    // lane can have a reward outstanding.
    const auto other = std::ranges::find(others, participant.Id, &MetaEventParticipant::Id);
    return {.PlayerData = participant,
            .MaxScore = state.LevelsToBeat,
            .Position = state.GetPosition(participant.Id),
            .IsLocalPlayer = local,
            .IsRewardClaimed = local ? state.IsRewardClaimed : true,
            .BotIndex = local || other == others.end() ? -1 : int(other - others.begin())};
}

Ref<UIClassicRaceTrack> UIClassicRaceProgressionScreen::AddTrack(const ClassicRaceProgressionScreenState& state,
                                                                 const MetaEventParticipant& participant) {
    const Ref<UIClassicRaceTrack> track = trackTemplate.Instantiate(Placement(raceContainer));
    // The number is the count of lanes added so far, the player's included: with the player
    // second, the names are Track0, PlayerTrack and Track2.
    track->GetNode()->SetName(ClassicRaceManager::IsLocalPlayer(participant) ? "PlayerTrack"
                                                                             : fmt::format("Track{}", _tracks.size()));
    // The lane keeps a reference that is checked on each press, and a press without a screen gets
    // an empty task.
    track->ClaimButtonClicked = [screen = Ref<UIClassicRaceProgressionScreen>(this)] {
        return screen ? screen->OnClaimRewardButtonClicked() : Task<>();
    };
    track->ShowRewardsButtonClicked.Subscribe(this, &UIClassicRaceProgressionScreen::ShowReward);
    // The rope joins a lane to the next one, so the last lane has none.
    track->Styler()->SetRopeVisible(state.Participants.empty() || participant.Id != state.Participants.back().Id);
    _tracks.push_back(track);
    return track;
}

// Keeps the participants' order, since TrackData takes a bot's index from its place in this list.
static std::vector<MetaEventParticipant> Opponents(const ClassicRaceProgressionScreenState& state) {
    std::vector<MetaEventParticipant> others;
    for (const MetaEventParticipant& participant : state.Participants)
        if (!ClassicRaceManager::IsLocalPlayer(participant)) others.push_back(participant);
    return others;
}

void UIClassicRaceProgressionScreen::DisplayRace(const ClassicRaceProgressionScreenState& state,
                                                 bool playParticlesForPlayer) {
    // Starts from an empty container each time, as lanes are never reused and would otherwise pile
    // up.
    RemoveTracks();
    const std::vector<MetaEventParticipant> others = Opponents(state);
    for (const MetaEventParticipant& participant : state.Participants) {
        const ClassicRaceTrackUIData data = TrackData(state, participant, others);
        const Ref<UIClassicRaceTrack> track = AddTrack(state, participant);
        track->Display(data);
        if (data.IsLocalPlayer && playParticlesForPlayer) PlayParticles(track->ParticlesPosition());
    }
}

void UIClassicRaceProgressionScreen::UpdateStateAndDisplayWithAnimation(ClassicRaceManager& manager, Action callback) {
    // On an inactive node nothing is animated. The end result is drawn at once and the caller goes
    // on.
    if (!GetNode()->IsActive()) {
        UpdateStateAndDisplay(manager);
        if (callback) callback();
        return;
    }
    // A second run would restart the lane counter under the first. The caller is let go at once;
    // the end of the current run redraws from the live race and so takes up what is new.
    if (IsAnimating) {
        if (callback) callback();
        return;
    }
    manager.InitializeStateIfNeeded();
    ClassicRaceProgressionScreenState& record = manager.ProgressionScreenState;
    // Old and new scores are comparable only within one entry; after a change of race, or with
    // none on either side, the new state is drawn straight away.
    if (!record.IsParticipating || !manager.IsParticipating() || record.EntryIndex != manager.CurrentEntryEntryIndex()) {
        UpdateStateAndDisplay(manager);
        if (callback) callback();
        return;
    }
    // `record` is a reference to the manager's own record, so the old scores and end state have to
    // be copied before UpdateState overwrites them.
    const ClassicRaceProgressionScreenState old = record.GetCopy();
    UpdateState(record, manager);
    record.Save();
    DisplayState(false, false);
    const bool playWin = !IsWinning(old.EndState) && IsWinning(record.EndState);
    const ClassicRaceProgressionScreenState current = record.GetCopy();

    RemoveTracks();
    // A race without participants has nothing to animate, and must not leave the screen waiting for lanes.
    if (current.Participants.empty()) {
        if (callback) callback();
        return UpdateStateAndDisplay(manager);
    }
    IsAnimating = true;
    // Set to the full number before the first lane starts. Counted up lane by lane, it would reach
    // zero too early if a lane finished at once.
    trackAnimationCompletionCounter = int(current.Participants.size());
    const std::vector<MetaEventParticipant> others = Opponents(current);
    for (const MetaEventParticipant& participant : current.Participants) {
        const ClassicRaceTrackUIData data = TrackData(current, participant, others);
        // A lane runs from the score last shown to the present one, say from 3 to 7. A participant
        // who wasn't in the old record starts at their present score, from 7 to 7, and doesn't
        // move.
        const auto previous = std::ranges::find_if(old.Participants, [&](const auto& seen) { return seen.Matches(participant); });
        const int previousScore = previous == old.Participants.end() ? participant.Score : previous->Score;
        const Ref<UIClassicRaceTrack> track = AddTrack(current, participant);
        Action finished = [this, callback] { IncreaseTrackAnimationCompletionCounter(callback); };
        // Wraps the plain step for the player's lane alone, so the particles start when that lane
        // arrives and not when the whole race does. The lane still has to be counted, or the
        // screen would go on waiting for it.
        if (data.IsLocalPlayer && playWin)
            finished = [this, track, finished] {
                if (track) PlayParticles(track->ParticlesPosition());
                finished();
            };
        track->DisplayWithAnimation(this, data, previousScore, std::move(finished));
    }
}

void UIClassicRaceProgressionScreen::IncreaseTrackAnimationCompletionCounter(Action callback) {
    // Lanes may finish in any order, and only the last gets past this line: with three of them the
    // counter goes 2, 1, 0.
    if (--trackAnimationCompletionCounter > 0) return;
    IsAnimating = false;
    if (callback) callback();
    // Redraws from the live race once IsAnimating is off, which picks up changes that arrived
    // during the run.
    if (const Ref<ClassicRaceManager> manager = Manager()) UpdateStateAndDisplay(*manager);
}

void UIClassicRaceProgressionScreen::PlayParticles(Ref<RectTransform> container) {
    // The hiding left from an earlier play would cut the new one short.
    CancelInvoke("HideParticles");
    WaitAndPlayParticles(container);
    Invoke("HideParticles", ParticlesSeconds, [this] {
        if (!particles) return;
        particles->Stop();
        particles->SetActive(false);
    });
}

Task<> UIClassicRaceProgressionScreen::WaitAndPlayParticles(Ref<RectTransform> container) {
    // The lanes may have been built in this very frame, so the place is read a frame later, after
    // a forced layout. Screen parts can go in between, hence the check after the wait.
    co_await NextFrame();
    try {
        if (!container || !particles) co_return;
        Layout::RebuildNow();
        particles->Stop();
        // The particles are not a child of the lane: they copy its place and rotation once, and
        // the lane can be removed without taking them along.
        particles->GetNode()->SetPosition(container->GetNode()->Position());
        particles->GetNode()->SetRotation(container->GetNode()->Rotation());
        particles->SetActive(true);
        particles->Play();
    } catch (const std::exception& error) {
        Log::Error("Exception in WaitAndPlayParticles: {}", error.what());
    }
}

void UIClassicRaceProgressionScreen::RefreshUI() {
    const Ref<ClassicRaceManager> manager = Manager();
    if (!manager) return;
    UpdateStateAndDisplay(*manager);
    // The home button keeps a record of its own and has to be brought along, or it would go on
    // showing the state before the claim.
    if (const Ref<UIClassicRaceButton> button = ClassicRaceServices::Button()) button->UpdateStateAndDisplay(*manager);
}

void UIClassicRaceProgressionScreen::OnInfoButtonClicked() {
    UIProxy::OpenScreenByIdAsync(UIScreenId::SubmarineRaceInfo);
}

void UIClassicRaceProgressionScreen::ShowReward(Ref<UIClassicRaceTrack> track) {
    // Hides the bubble of each lane first, so that at most one is open at a time.
    for (const Ref<UIClassicRaceTrack>& shown : _tracks)
        if (shown && shown->Rewards()) shown->Rewards()->Hide();
    if (track && track->Rewards()) track->Rewards()->Show(BubbleSeconds);
}

void UIClassicRaceProgressionScreen::OnCloseButtonClicked() {
    Close();
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Events_OpenCloseMenu);
}

void UIClassicRaceProgressionScreen::InvokeContinuationCallbackAndForgetIt() {
    // Emptied before it is called, so that closing and leaving can both come through here and the
    // opener still goes on only once.
    if (Action continuation = std::exchange(continuationCallback, {})) continuation();
}

Task<> UIClassicRaceProgressionScreen::OnClaimRewardButtonClicked() {
    // A second press during a claim gets an empty task, so no second claim starts beside the
    // first.
    if (IsClaimingRewards) return {};
    return RunClaim(this);
}

Task<> UIClassicRaceProgressionScreen::RunClaim(Ref<UIClassicRaceProgressionScreen> screen) {
    // A free coroutine: the claim goes on to its end even when the screen closes or goes with the scene.
    const std::shared_ptr<void> leading = LeadOn();
    screen->IsClaimingRewards = true;
    // Taken from the screen at the start, because the screen closes in the middle of the claim.
    // Its closing then finds no continuation to run, and the opener goes on only after the chest
    // and the leaving.
    const Action continuation = std::exchange(screen->continuationCallback, {});
    // The screen may be gone after any wait, so the flag is set through a check each time.
    const auto stillClaiming = [screen](bool value) {
        if (screen) screen->IsClaimingRewards = value;
    };
    try {
        // A reward that was paid already isn't claimed again; the flow goes straight on to leaving
        // the race.
        if (Manager() && Manager()->CurrentEntryIsRewardClaimed()) {
            screen->Close();
        } else {
            const ClassicRaceManager::ClaimRewardsResult result = co_await ClassicRaceManager::TryClaimRewardsAsync();
            if (!result.Success) {
                stillClaiming(false);
                if (screen) screen->RefreshUI();
                co_return;
            }
            UIChestReward::Rewards objects;
            for (const RewardSettings& reward : result.Rewards)
                objects.push_back({.Type = reward.Type,
                                   .Sprite = IApp::Settings().GetRewardSprite(reward.Type),
                                   .Quantity = reward.Quantity});
            if (screen) screen->Close();
            // A claim that pays nothing, as one whose chest an entry of the window's run paid already, opens no chest:
            // it would show an empty one.
            if (const Ref<UIManager> ui = ClassicRaceServices::Screens(); ui && ui->ChestRewards && !objects.empty())
                co_await ui->ChestRewards->ShowAsync(result.ChestType, objects, {}, true, true);
        }
        if (screen) screen->RefreshUI();
        // Leaving waits for the chest to finish, and its answer decides whether there can be a
        // next invitation.
        const bool left = co_await ClassicRaceManager::LeaveAsync();
        stillClaiming(false);
        const Ref<ClassicRaceManager> manager = Manager();
        if (left && manager) {
            UpdateState(manager->ProgressionScreenState, *manager);
            RefreshHomeButtonAsNotParticipating();
            if (manager->CanPlayerJoin()) {
                // The invitation takes over the continuation, and the return below keeps it from
                // being run here as well.
                co_await ClassicRaceManager::TryOpenOnboardingPopup(continuation);
                co_return;
            }
        }
        // Reached when the race could not be left or there is none to join next, so the opener
        // goes on either way.
        if (continuation) continuation();
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        Log::Exception(error);
        // Lets the claim button work again after an error; with the flag still set, each further
        // press would be ignored.
        stillClaiming(false);
    }
}

// Counts a flow that outlives its screen. The pointer holds no object: a shared_ptr runs its
// deleter even for null, so the count goes down when the last copy is dropped, on whichever path
// that happens.
std::shared_ptr<void> UIClassicRaceProgressionScreen::LeadOn() {
    ++_leadsOn;
    return {nullptr, [](void*) { --_leadsOn; }};
}

void UIClassicRaceProgressionScreen::OnCloseAnimationComplete() {
    UIScreenBase::OnCloseAnimationComplete();
    const Ref<ClassicRaceManager> manager = Manager();
    // Only a race that ended without a win, and whose end the player has been shown, is left here.
    // A running race stays, and a won one is left by the claim. In all these other cases closing
    // the screen simply lets the opener go on.
    if (IsClaimingRewards || !manager || !manager->IsParticipating() || !manager->CurrentEntryIsFinished() ||
        IsWinning(manager->CurrentEntryEndState()) || !manager->CurrentEntryHasProgressionScreenBeenShownSinceEventEnded())
        return InvokeContinuationCallbackAndForgetIt();
    LeaveAfterClose();
}

void UIClassicRaceProgressionScreen::LeaveAfterClose() {
    const Ref<ClassicRaceManager> manager = Manager();
    // Held by both answers, and let go with them, whether or not either comes.
    const std::shared_ptr<void> leading = LeadOn();
    manager->Leave(
        [this, leading] {
            const Ref<ClassicRaceManager> manager = Manager();
            // The race has been left, so this draws and saves the record of a player in no race
            // before the home button follows.
            UpdateStateAndDisplay(*manager);
            RefreshHomeButtonAsNotParticipating();
            if (manager->CanPlayerJoin())
                ClassicRaceManager::TryOpenOnboardingPopup(std::exchange(continuationCallback, {}));
            else
                InvokeContinuationCallbackAndForgetIt();
        },
        [this, leading] {
            const Ref<ClassicRaceManager> manager = Manager();
            // When the race could not be left, screen and home button are both redrawn from what
            // the manager holds, and the opener still goes on.
            UpdateStateAndDisplay(*manager);
            if (const Ref<UIClassicRaceButton> button = ClassicRaceServices::Button())
                button->UpdateStateAndDisplay(*manager);
            InvokeContinuationCallbackAndForgetIt();
        });
}

} // namespace pitfold
