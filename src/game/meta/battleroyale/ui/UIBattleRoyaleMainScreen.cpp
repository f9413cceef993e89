/*
 * Runs the main screen of a battle royale: it sets up platforms, avatars, counters and timer for
 * the stage last shown, then plays what has happened since. OpenViewModel first draws the old
 * state and then lets TryPlayAnimations choose between the shuttle's arrival, the snapshots of
 * unseen results, or a still picture. Jumps take two steps: SetJumpTargets gives the avatars their
 * places, and the JumpParticipants handler later sends off those that still have one. Waits share
 * one cancellation token and running tweens are listed, so that closing can end them together.
 */
#include "game/meta/battleroyale/ui/UIBattleRoyaleMainScreen.h"

#include "core/Log.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/PlayfabSocialEventsModule.h"
#include "game/config/ISoundManager.h"
#include "game/meta/battleroyale/BattleRoyaleLogger.h"
#include "game/meta/battleroyale/BattleRoyaleServices.h"
#include "game/meta/battleroyale/ui/BattleRoyaleAnimation.h"
#include "game/meta/battleroyale/ui/BattleRoyaleAvatars.h"
#include "game/meta/battleroyale/ui/BattleRoyaleStageView.h"
#include "game/meta/battleroyale/ui/UIBattleRoyalePopups.h"
#include "game/ui/home/collect/UITimer.h"
#include "game/ui/widgets/props/JumpTween.h"
#include "game/util/async/Timer.h"

namespace pitfold {
namespace {

using Result = BattleRoyaleState::Result;
void Say(std::string_view message) {
    BattleRoyaleLogger::Log(message);
}

// The result points into the caller's vector and holds as long as that vector lives unchanged.
// Null means that no snapshot has this stage, and callers then ask the view model instead.
const BattleRoyaleStateSnapshot* SnapshotOfStage(const std::vector<BattleRoyaleStateSnapshot>& snapshots, int stage) {
    const auto found = std::ranges::find(snapshots, stage, &BattleRoyaleStateSnapshot::CurrentStage);
    return found == snapshots.end() ? nullptr : &*found;
}

std::string Counter(int count, int total) {
    return fmt::format("{}/{}", count, total);
}

} // namespace

REGISTER_TYPE(UIBattleRoyaleMainScreen);
REGISTER_HANDLER(UIBattleRoyaleMainScreen, JumpParticipants);
REGISTER_HANDLER(UIBattleRoyaleMainScreen, PlayJumpSound);
REGISTER_HANDLER(UIBattleRoyaleMainScreen, PlayFallSound);
REGISTER_HANDLER(UIBattleRoyaleMainScreen, PlayShuttleSound);
REGISTER_HANDLER(UIBattleRoyaleMainScreen, ShuttleArrived);

void UIBattleRoyaleMainScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("_infoButton", _infoButton);
    fields("_closeButton", _closeButton);
    fields("_tapToContinueButton", _tapToContinueButton);
    fields("_tapToContinueText", _tapToContinueText);
    fields("_uiTimer", _uiTimer);
    fields("_statusText", _statusText);
    fields("_levelCounterText", _levelCounterText);
    fields("_playerCounterText", _playerCounterText);
    fields("_stageViews", _stageViews);
    fields("_director", _director);
    fields("_shuttleArrivePlayable", _shuttleArrivePlayable);
    fields("_animationSettings", _animationSettings);
    fields("_resultContainer", _resultContainer);
    fields("_failText", _failText);
    fields("_maxFailingBotAvatars", _maxFailingBotAvatars);
    fields("_botAvatars", _botAvatars);
    fields("_playerAvatar", _playerAvatar);
    fields("statusDefault", statusDefault);
    fields("statusFailed", statusFailed);
    fields("statusProgressed", statusProgressed);
    fields("statusWon", statusWon);
    fields("_shuttleBasket", _shuttleBasket, Mark::Optional);
    fields("_jumpSound", _jumpSound);
    fields("_fallSound", _fallSound);
    fields("_shuttleSound", _shuttleSound);
    fields("_jumpStagger", _jumpStagger);
}

// Searches by the platform's own index, not by its place in the list. An index without a platform,
// such as -1 or one past the last, gives null.
Ref<BattleRoyaleStageView> UIBattleRoyaleMainScreen::StageAt(int index) const {
    for (const Ref<BattleRoyaleStageView>& stage : _stageViews)
        if (stage && stage->StageIndex() == index) return stage;
    return nullptr;
}

Task<> UIBattleRoyaleMainScreen::OpenViewModel(std::shared_ptr<BattleRoyaleMainScreenViewModel> viewModel) {
    co_await UIScreenBaseOf::OpenViewModel(std::move(viewModel));
    KillAllSequences();
    // Ends the waits of an earlier opening before its source is replaced, as they hold the old
    // token and the new source couldn't reach them.
    CancelAnimations();
    _animationCancellationTokenSource = std::make_shared<CancellationSource>();
    const CancellationToken token = _animationCancellationTokenSource->Token();

    _director->Clip = {};
    _tapToContinueButton->GetNode()->SetActive(false);
    if (_tapToContinueText) _tapToContinueText->GetNode()->SetActive(false);
    _avatarPositioner = std::make_unique<BattleRoyaleAvatarPositioner>(&_stageViews, &_botAvatars, _playerAvatar);
    // FadeOutNonProgressingBots removes bots from this copy as they drop out, while `_botAvatars`
    // keeps the full set for the next opening.
    _tempBotAvatars = _botAvatars;

    if (_timer) _timer->StopTimer();
    _timer = std::make_shared<Timer>();
    _uiTimer->GetNode()->SetActive(true);
    _uiTimer->Initialize(_timer, ViewModel->EndDate);
    if (BattleRoyaleServices::ServerTime() >= ViewModel->EndDate) _uiTimer->SetFinishedText();

    // The new span drops the subscriptions of an earlier opening; otherwise one tap would be
    // handled twice.
    const Owner buttons = _buttonsHeard.Begin();
    _closeButton->OnClick.Subscribe(buttons, this, &UIBattleRoyaleMainScreen::Close);
    _infoButton->OnClick.Subscribe(buttons, this, &UIBattleRoyaleMainScreen::OnInfoButton);
    _tapToContinueButton->OnClick.Subscribe(buttons, [this] { OnTapToContinueButtonClickedAsync(); });

    // Read before anything plays, because marking the animation as shown changes the answer. With
    // 3 wins of which 2 were displayed, the screen is set up at stage 2 and the animation leads to
    // 3.
    const int stage = ViewModel->LastDisplayedConsecutiveWins();
    InitializeStageVisibility(stage);
    const bool expired = ViewModel->IsExpired();
    if (!expired) FillAvatars(stage);
    // The avatars are not placed here when the shuttle is about to come, as TryPlayAnimations
    // places and hides its passengers itself.
    co_await UpdateView(stage, expired, !ShouldPlayShuttleAnimation());
    try {
        co_await TryPlayAnimations(token);
    } catch (const TaskCancelled&) {
        // Closing the screen during playback ends up here and counts as a normal end.
        Say("Animation playback was cancelled during popup open");
    }
    // Set last, because ShouldPlayShuttleAnimation reads it both for UpdateView and in
    // TryPlayAnimations. Set any earlier, it would turn the second answer to false and the shuttle
    // would not come.
    _hasOpenedMainPopupThisSession = true;
}

// At stage 3, platforms 0 to 2 are hidden and those from 3 on are restored. Below stage 1 no
// platform has been left behind, and nothing is touched.
void UIBattleRoyaleMainScreen::InitializeStageVisibility(int stage) {
    if (stage < 1) return;
    for (const Ref<BattleRoyaleStageView>& view : _stageViews) {
        if (!view) continue;
        if (view->StageIndex() >= stage)
            view->RestoreStage();
        else if (!view->IsDestroyed)
            view->DestroyStage();
    }
    Say(fmt::format("Initialized stage visibility for current stage {}", stage));
}

void UIBattleRoyaleMainScreen::FillAvatars(int stage) {
    const std::shared_ptr<SocialEventPlayersData> player = PlayfabSocialEventsModule::GetLocalPlayerData();
    if (player) {
        _playerAvatar->FromSocialEventData(*player);
        Say("Initialized player avatar data");
    } else {
        BattleRoyaleLogger::LogError("Failed to get player profile data");
    }

    const std::vector<BattleRoyaleStateSnapshot> snapshots = ViewModel->GetSnapshotForAnimation();
    SocialEventPlayers bots;
    if (const BattleRoyaleStateSnapshot* snapshot = SnapshotOfStage(snapshots, stage)) {
        bots = snapshot->BotsToProgress;
        // Failing bots go behind the progressing ones because FadeOutNonProgressingBots fades the
        // tail of the avatar list. With 5 progressing and 2 failing, avatars 0 to 4 stay and 5 and
        // 6 fade.
        bots.insert(bots.end(), snapshot->BotsToFail.begin(), snapshot->BotsToFail.end());
    } else {
        bots = ViewModel->GetBotsDataForStage(stage);
    }
    if (bots.empty()) {
        BattleRoyaleLogger::LogWarning(fmt::format("No bot data available for stage {}", stage));
    } else {
        // One below the number of participants, never negative, and no more than there are
        // avatars: 9 participants and 6 avatars give 6.
        const int count =
            std::min(std::max(0, ViewModel->GetParticipantsAmount(stage) - 1), int(_botAvatars.size()));
        Say(fmt::format("Initializing {} bot avatars data for stage {}", count, stage));
        for (int i = 0; i < count && i < int(bots.size()); ++i)
            if (_botAvatars[size_t(i)] && bots[size_t(i)]) _botAvatars[size_t(i)]->FromSocialEventData(*bots[size_t(i)]);
    }

    // The platforms' falling avatars need the player's data too, so without it they are left
    // unfilled.
    if (!player) return BattleRoyaleLogger::LogError("Failed to get player profile data for failing player initialization");
    for (const Ref<BattleRoyaleStageView>& view : _stageViews) {
        if (!view) continue;
        // A snapshot's own list of failing bots comes first, so that the avatars match what will
        // be played; platforms without a snapshot take theirs from the bots system.
        const BattleRoyaleStateSnapshot* snapshot = SnapshotOfStage(snapshots, view->StageIndex());
        const SocialEventPlayers failing =
            snapshot ? snapshot->BotsToFail : ViewModel->GetFailingBotsDataForStage(view->StageIndex());
        view->InitializeFailingAvatars(failing, *player, _maxFailingBotAvatars);
    }
}

// True at stage 0 of a live run with nothing unseen to play, so it can't hold at the same time as
// the result animations.
bool UIBattleRoyaleMainScreen::ShouldPlayShuttleAnimation() const {
    return !_hasOpenedMainPopupThisSession && !ViewModel->ShouldPlayAnimation() &&
           ViewModel->LastDisplayedConsecutiveWins() == 0 && !ViewModel->IsExpired();
}

// Draws the state before any animation, with texts set instantly. It takes its token from the
// current source, so OpenViewModel must have created that first. An expired run shows 0 players
// and places nobody.
Task<> UIBattleRoyaleMainScreen::UpdateView(int stage, bool expired, bool position) {
    Say(fmt::format("=== UPDATE VIEW === Stage: {}", stage));
    const int count = expired ? 0 : ViewModel->GetParticipantsAmount(stage);
    const CancellationToken token = _animationCancellationTokenSource->Token();
    co_await UpdateStatusText(Result::None, expired, stage, token);
    co_await UpdateLevelCounterText(stage, true, token);
    co_await SetCounterText(_playerCounterText, Counter(count, ViewModel->TotalParticipantsCount), true, token);
    co_await NextFrame();
    if (position && !expired)
        _avatarPositioner->PositionAvatarsOnStage(ViewModel->LastDisplayedConsecutiveWins(),
                                                  ViewModel->GetParticipantsAmount(ViewModel->LastDisplayedConsecutiveWins()));
}

Task<> UIBattleRoyaleMainScreen::UpdateStatusText(Result result, bool expired, int stage, CancellationToken token) {
    if (token.IsCancelled()) co_return;
    // Used by the default text alone: 7 stages at stage 2 leave 5.
    const int left = ViewModel->NumberOfStages - stage;
    std::string text;
    // Expiry outranks the result, so an expired run reads as failed even when None is passed in.
    if (expired) {
        text = statusFailed.Get();
    } else {
        switch (result) {
        case Result::None: text = statusDefault.Format(left); break;
        case Result::Failed: text = statusFailed.Get(); break;
        case Result::Progressed: text = statusProgressed.Get(); break;
        case Result::Won: text = statusWon.Get(); break;
        default: throw std::out_of_range("result");
        }
    }
    _statusText->SetPlainText(std::move(text));
    _resultContainer->SetActive(result != Result::Failed);
    _failText->SetActive(result == Result::Failed);
    const std::optional<DateTime> next = ViewModel->GetTimeUntilNextAttempt();
    // The clock now counts to the end of the cooldown instead of the end of the window. The old
    // timer is stopped first, so that two don't run for one label.
    if (next && (expired || result == Result::Failed)) {
        if (_timer) _timer->StopTimer();
        _timer = std::make_shared<Timer>();
        _uiTimer->Initialize(_timer, *next);
    }
}

Task<> UIBattleRoyaleMainScreen::SetCounterText(Ref<TextLabel> label, std::string text, bool instant,
                                                CancellationToken token) {
    if (!label) co_return;
    if (token.IsCancelled()) co_return;
    const BattleRoyaleAnimationSettings* settings = _animationSettings.Get();
    // Without settings there is nothing to time a tween with, so the text is set at once as in the
    // instant case.
    if (instant || !settings) co_return label->SetPlainText(std::move(text));
    const std::optional<Tween> sequence = BattleRoyaleAnimator::AnimateTextUpdate(label, text, settings);
    if (!sequence) co_return;
    AddSequence(*sequence);
    // Cancelling kills the tween, which ends the wait below. The check after it then throws, so
    // the caller doesn't take a killed tween for a finished one and go on to its next step.
    const SubscriptionId cancelled = token.Register(this, [sequence] { sequence->Kill(); });
    co_await *sequence;
    token.Unregister(cancelled);
    token.ThrowIfCancelled();
}

Task<> UIBattleRoyaleMainScreen::UpdateLevelCounterText(int stage, bool instant, CancellationToken token) {
    if (!ViewModel || !_levelCounterText) co_return;
    co_await SetCounterText(_levelCounterText, Counter(stage, ViewModel->NumberOfStages), instant, token);
}

Task<> UIBattleRoyaleMainScreen::UpdateParticipantCounter(BattleRoyaleStateSnapshot snapshot, bool expired,
                                                          bool instant, CancellationToken token) {
    if (!ViewModel || !_playerCounterText) co_return;
    // An expired run shows 0 without a tween, whatever the snapshot holds.
    const int count = expired ? 0 : snapshot.GetCurrentParticipantsAmount();
    co_await SetCounterText(_playerCounterText, Counter(count, ViewModel->TotalParticipantsCount),
                            instant || expired, token);
}

// Switches the nodes on; whether an avatar can be seen also depends on its Hide and Show.
void UIBattleRoyaleMainScreen::ActivateParticipants() {
    for (const auto& avatar : _botAvatars)
        if (avatar) avatar->GetNode()->SetActive(true);
    if (_playerAvatar) _playerAvatar->GetNode()->SetActive(true);
}

Task<> UIBattleRoyaleMainScreen::TryPlayAnimations(CancellationToken token) {
    token.ThrowIfCancelled();
    // The shuttle brings the field to stage 0, unseen results play in order, and otherwise the
    // avatars simply appear if the run is still alive.
    if (ShouldPlayShuttleAnimation()) {
        ActivateParticipants();
        // Those whom the platform has room for ride in, out of sight, and hop out when the shuttle has landed.
        _avatarPositioner->PositionAvatarsOnStage(0, ViewModel->GetParticipantsAmount(0));
        // The constraints would hold the avatars on the platform and keep them from jumping.
        _avatarPositioner->DisableAvatarConstraints();
        SetJumpTargets(0, true);
        _shuttlePassengers.clear();
        // The positioner has just decided who has room, and a visible group marks them. They must
        // be collected before the loop below hides them.
        for (const Ref<BattleRoyaleAvatarView>& avatar : _botAvatars)
            if (avatar && avatar->Group() && avatar->Group()->Alpha > 0) _shuttlePassengers.push_back(avatar);
        _shuttlePassengers.push_back(_playerAvatar);
        for (const Ref<BattleRoyaleAvatarView>& avatar : _shuttlePassengers)
            avatar->Hide();
        if (_shuttleArrivePlayable) {
            _director->Play(_shuttleArrivePlayable);
        } else {
            // With no arrival clip to trigger the handler, it is called directly; otherwise the
            // passengers would stay hidden.
            ShuttleArrived();
        }
        co_return;
    }
    if (ViewModel->ShouldPlayAnimation()) {
        // Taken before OnAnimationStarted, which overwrites the displayed wins and result in the
        // state that the snapshots are built from.
        const std::vector<BattleRoyaleStateSnapshot> snapshots = ViewModel->GetSnapshotForAnimation();
        ViewModel->OnAnimationStarted();
        ActivateParticipants();
        // Started next to the snapshots and awaited after them, so the player can tap on without
        // watching them to the end.
        const Task<> tap = PlayTapToContinueAnimation(token);
        for (const BattleRoyaleStateSnapshot& snapshot : snapshots) {
            token.ThrowIfCancelled();
            co_await PlaySnapshotAnimation(snapshot, token);
        }
        co_await tap;
        co_return;
    }
    if (ViewModel->ShouldEnableParticipants()) ActivateParticipants();
}

Task<> UIBattleRoyaleMainScreen::PlayTapToContinueAnimation(CancellationToken token) {
    if (!_tapToContinueText || !_animationSettings) co_return;
    token.ThrowIfCancelled();
    const std::optional<Tween> sequence =
        BattleRoyaleAnimator::AnimateButtonScaleUp(_tapToContinueText->GetNode(), _animationSettings.Get());
    // The button works even if no tween could be made for its text.
    _tapToContinueButton->GetNode()->SetActive(true);
    if (!sequence) co_return;
    AddSequence(*sequence);
    const SubscriptionId cancelled = token.Register(this, [sequence] { sequence->Kill(); });
    co_await *sequence;
    token.Unregister(cancelled);
    token.ThrowIfCancelled();
}

// Takes the snapshot by value, as do the steps it calls, so each coroutine keeps its own copy over
// its waits.
Task<> UIBattleRoyaleMainScreen::PlaySnapshotAnimation(BattleRoyaleStateSnapshot snapshot, CancellationToken token) {
    Say(fmt::format("=== SNAPSHOT ANIMATION START === Result: {}, CurrentStage: {}, PlayerProgresses: {}",
                    EnumName(snapshot.ResultType), snapshot.CurrentStage,
                    snapshot.DoesPlayerProgress ? "True" : "False"));
    try {
        token.ThrowIfCancelled();
        co_await NextFrame();
        switch (snapshot.ResultType) {
        case Result::Progressed:
        case Result::Won: co_await PlayProgressedAnimation(snapshot, token); break;
        case Result::Failed: co_await PlayFailedAnimation(snapshot, token); break;
        case Result::None:
            Say(fmt::format("Playing NONE animation - updating to stage {}", snapshot.CurrentStage));
            co_await UpdateStatusText(Result::None, false, snapshot.CurrentStage, token);
            break;
        // Logged instead of thrown, so the snapshots that follow still play.
        default: BattleRoyaleLogger::LogError(fmt::format("case {} not handled", int(snapshot.ResultType)));
        }
        Say(fmt::format("=== SNAPSHOT ANIMATION END === Result: {}", EnumName(snapshot.ResultType)));
    } catch (const TaskCancelled&) {
        Say(fmt::format("=== SNAPSHOT ANIMATION CANCELLED === Result: {}", EnumName(snapshot.ResultType)));
        // Passed on so that the loop in TryPlayAnimations stops too; OpenViewModel catches it at
        // the end.
        throw;
    }
}

// The texts change one after another, status first, while the platform's timeline runs beside
// them.
Task<> UIBattleRoyaleMainScreen::PlayProgressTexts(BattleRoyaleStateSnapshot snapshot,
                                                   CancellationToken token) {
    co_await UpdateStatusText(Result::Progressed, false, snapshot.CurrentStage, token);
    co_await UpdateLevelCounterText(snapshot.CurrentStage, false, token);
    co_await UpdateParticipantCounter(snapshot, false, false, token);
}

Task<> UIBattleRoyaleMainScreen::PlayProgressedAnimation(BattleRoyaleStateSnapshot snapshot,
                                                         CancellationToken token) {
    token.ThrowIfCancelled();
    _avatarPositioner->DisableAvatarConstraints();
    // Targets come first, since they go to the whole set of bots and FadeOutNonProgressingBots
    // then clears those of the bots that drop out. In the other order, the fading bots would get a
    // place again. Both must be done before the timeline calls for the jumps.
    SetJumpTargets(snapshot.CurrentStage, true);
    if (const auto stage = StageAt(snapshot.CurrentStage)) stage->HideNonFallingAvatars(int(snapshot.BotsToFail.size()));
    const Task<> texts = PlayProgressTexts(snapshot, token);
    FadeOutNonProgressingBots(snapshot, token);
    const Task<> timeline = PlayPlatformTimeline(snapshot.CurrentStage, true, token);
    co_await texts;
    co_await timeline;
}

Task<> UIBattleRoyaleMainScreen::PlayFailedAnimation(BattleRoyaleStateSnapshot snapshot,
                                                     CancellationToken token) {
    token.ThrowIfCancelled();
    // The platform has an avatar of its own for the falling player, which ShowFailingPlayer
    // reveals below. The regular one is hidden so the player isn't seen twice.
    _playerAvatar->Hide();
    _avatarPositioner->DisableAvatarConstraints();
    SetJumpTargets(snapshot.CurrentStage, false);
    const auto stage = StageAt(snapshot.CurrentStage);
    if (stage) {
        stage->ShowFailingPlayer();
        stage->HideNonFallingAvatars(int(snapshot.BotsToFail.size()));
    }
    // Just the status changes on a failure; the level and player counters are left as they are.
    const Task<> status = UpdateStatusText(Result::Failed, false, snapshot.CurrentStage, token);
    FadeOutNonProgressingBots(snapshot, token);
    const Task<> timeline = PlayPlatformTimeline(snapshot.CurrentStage, false, token);
    co_await status;
    co_await timeline;
}

void UIBattleRoyaleMainScreen::SetJumpTargets(int stage, bool playerProgresses) {
    // A progressing snapshot names the stage being reached and a failed one the stage being left.
    // For CurrentStage 3, the jump goes to platform 3 after a win and to platform 4 after a
    // failure, where the bots go on without the player.
    const int target = playerProgresses ? stage : stage + 1;
    const Ref<BattleRoyaleStageView> platform = StageAt(target);
    if (!platform)
        return BattleRoyaleLogger::LogWarning(
            fmt::format("Target stage is null for stage {}, skipping avatar jump setup", target));
    if (const Ref<JumpTween> jump = _playerAvatar->JumpTween()) {
        // A jump still under way is ended before its target changes.
        jump->Kill();
        jump->Target = playerProgresses ? platform->PlayerPosRect() : nullptr;
    }
    for (int i = 0; i < int(_botAvatars.size()); ++i)
        if (_botAvatars[size_t(i)])
            if (const Ref<JumpTween> jump = _botAvatars[size_t(i)]->JumpTween()) {
                jump->Kill();
                jump->Target = platform->GetBotRect(i);
            }
}

// The player goes first, then the remaining bots in list order. With a stagger of 0.1 they start
// after 0, 0.1, 0.2 and so on.
void UIBattleRoyaleMainScreen::JumpParticipants() {
    // Those who stay behind have no target: the fallen player, and bots that are fading out.
    std::vector<Ref<BattleRoyaleAvatarView>> jumpers;
    if (_playerAvatar && _playerAvatar->JumpTween() && _playerAvatar->JumpTween()->Target) jumpers.push_back(_playerAvatar);
    for (const auto& avatar : _tempBotAvatars)
        if (avatar && avatar->JumpTween() && avatar->JumpTween()->Target) jumpers.push_back(avatar);
    float delay = 0;
    for (const Ref<BattleRoyaleAvatarView>& avatar : jumpers) {
        const Ref<JumpTween> jump = avatar->JumpTween();
        // Listed as a sequence, so KillAllSequences also stops jumps that haven't begun yet.
        AddSequence(Tween::After(this, delay, [jump] {
            if (jump) jump->Play();
        }));
        delay += _jumpStagger;
    }
}

void UIBattleRoyaleMainScreen::ShuttleArrived() {
    for (const Ref<BattleRoyaleAvatarView>& avatar : _shuttlePassengers) {
        if (!avatar) continue;
        // Passengers appear where the basket has landed and hop from there to their places.
        // Without a basket they show up where they already stand.
        if (_shuttleBasket) avatar->GetNode()->SetPosition(_shuttleBasket->GetNode()->Position());
        avatar->Show();
    }
    _shuttlePassengers.clear();
    JumpParticipants();
}

void UIBattleRoyaleMainScreen::PlayShuttleSound() {
    ISoundManager::PlaySFX(_shuttleSound);
}

void UIBattleRoyaleMainScreen::PlayJumpSound() {
    ISoundManager::PlaySFX(_jumpSound);
}

void UIBattleRoyaleMainScreen::PlayFallSound() {
    ISoundManager::PlaySFX(_fallSound);
}

void UIBattleRoyaleMainScreen::FadeOutNonProgressingBots(BattleRoyaleStateSnapshot snapshot,
                                                         CancellationToken token) {
    const int count = int(_tempBotAvatars.size());
    const int progressing = int(snapshot.BotsToProgress.size());
    const float duration = _animationSettings ? _animationSettings->AvatarHideDuration : 0.4f;
    // Runs from the back so that erasing doesn't shift the indexes still to come. With 7 avatars
    // and 5 progressing bots it removes 6 and then 5; with more progressing bots than avatars it
    // removes none.
    for (int i = count - 1; i >= std::min(count, progressing); --i) {
        if (token.IsCancelled()) return;
        const Ref<BattleRoyaleAvatarView> avatar = _tempBotAvatars[size_t(i)];
        _tempBotAvatars.erase(_tempBotAvatars.begin() + i);
        if (!avatar) continue;
        // JumpParticipants skips avatars without a target, so a fading bot stays behind.
        if (const Ref<JumpTween> jump = avatar->JumpTween()) jump->Target = nullptr;
        avatar->PlayHideAnimation(duration);
    }
}

Task<> UIBattleRoyaleMainScreen::PlayPlatformTimeline(int stage, bool playerProgresses, CancellationToken token) {
    if (!_director) co_return;
    token.ThrowIfCancelled();
    // The clip belongs to the platform being left. For stage 3 that is platform 2 after a win and
    // platform 3 after a failure.
    const int leaving = (playerProgresses ? stage : stage + 1) - 1;
    const Ref<BattleRoyaleStageView> platform = StageAt(leaving);
    if (!platform || !platform->PlayableAsset()) co_return;
    // Stopped before the subscription below, so the end of the earlier clip isn't taken for the
    // end of this one.
    if (_director->IsPlaying()) _director->Stop();
    const CompletionSource<> stopped;
    // Both end when this wait does; a cancellation stops hearing the timeline before it stops it.
    OwnerSpan listening;
    const Object waiting;
    _director->Stopped.Subscribe(listening.Begin(), [stopped] { stopped.SetResult(); });
    token.Register(&waiting, [this, &listening, stopped] {
        // If the timeline were still heard, stopping it would complete the wait as a normal end
        // and the cancellation would be lost.
        listening.End();
        if (_director && _director->IsPlaying()) _director->Stop();
        stopped.Cancel();
    });
    _director->Play(platform->PlayableAsset());
    Say(fmt::format("Timeline animation started for platform {}", leaving));
    co_await stopped.GetTask();
}

Task<> UIBattleRoyaleMainScreen::OnTapToContinueButtonClickedAsync() {
    // A second tap while the screen is closing does nothing.
    if (!ViewModel || IsClosing()) co_return;
    try {
        // The reward screen has to be up before this one closes. After a failure in opening it,
        // the screen closes all the same.
        co_await ViewModel->TryOpenRewardPopup();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    Close();
}

void UIBattleRoyaleMainScreen::OnInfoButton() {
    if (ViewModel) ViewModel->OnInfoButtonClicked();
}

void UIBattleRoyaleMainScreen::AddSequence(Tween sequence) {
    _activeSequences.push_back(sequence);
    // Finished tweens are dropped with each addition, so the list doesn't grow while the screen is
    // open.
    std::erase_if(_activeSequences, [](const Tween& tween) { return !tween.IsActive(); });
}

void UIBattleRoyaleMainScreen::KillAllSequences() {
    if (_activeSequences.empty()) return;
    Say(fmt::format("Killing {} active sequences", _activeSequences.size()));
    // Newest first, with a catch around each, so that one failing tween doesn't keep the others
    // alive.
    for (auto it = _activeSequences.rbegin(); it != _activeSequences.rend(); ++it) {
        try {
            if (it->IsActive()) it->Kill(true);
        } catch (const std::exception& error) {
            Say(std::string("Error killing sequence: ") + error.what());
        }
    }
    _activeSequences.clear();
    Say("All sequences killed and cleared");
}

void UIBattleRoyaleMainScreen::StopDirector() {
    if (!_director) return;
    try {
        _director->Stop();
        // Moves the clip to its last frame, so that the animated objects don't stay halfway. The
        // clip is cleared afterwards because the seek still needs it.
        if (_director->Clip) _director->Seek(_director->Length());
        _director->Clip = {};
        Say("Director stopped");
    } catch (const std::exception& error) {
        BattleRoyaleLogger::LogError(std::string("Failed to stop the director: ") + error.what());
    }
}

void UIBattleRoyaleMainScreen::CancelAnimations() {
    if (_animationCancellationTokenSource) _animationCancellationTokenSource->Cancel();
}

Task<> UIBattleRoyaleMainScreen::ActionBeforeClose() {
    Say("UIBattleRoyaleMainScreen Close called");
    try {
        // Cancelled before the tweens are killed: a wait that ends by a kill checks the token
        // next, and if it weren't cancelled yet the next animation step would start.
        CancelAnimations();
        KillAllSequences();
        StopDirector();
        for (const auto& avatar : _botAvatars)
            if (avatar && avatar->JumpTween()) {
                // Without a target, JumpParticipants passes the avatar over if the handler is
                // still called during the closing animation.
                avatar->JumpTween()->Target = nullptr;
                avatar->JumpTween()->Kill();
            }
        if (_playerAvatar && _playerAvatar->JumpTween()) {
            _playerAvatar->JumpTween()->Target = nullptr;
            _playerAvatar->JumpTween()->Kill();
        }
        _buttonsHeard.End();
        if (_avatarPositioner) _avatarPositioner->DisableAvatarConstraints();
        if (_timer) _timer->StopTimer();
    } catch (const std::exception& error) {
        // Logged and left behind, so that a failed cleanup doesn't keep the screen from closing.
        Say(std::string("Error during close cleanup: ") + error.what());
    }
    // After a won run the reward screen, which comes next, shows the loading view instead.
    if (ShouldShowLoadingOnClose() && ViewModel->LastBattleRoyaleResult() != Result::Won) co_await ShowLoadingView();
}

// Holds for screens opened after a completed or quit level; those from a failed level or the badge
// close without the loading view.
bool UIBattleRoyaleMainScreen::ShouldShowLoadingOnClose() const {
    return ViewModel && (ViewModel->Source == BattleRoyaleScreenSource::LevelCompleted ||
                         ViewModel->Source == BattleRoyaleScreenSource::LevelQuit);
}

void UIBattleRoyaleMainScreen::OnCloseAnimationComplete() {
    try {
        // Repeated for anything started since ActionBeforeClose. Then go the positioner, the list
        // of remaining bots and the token source, which the closing screen may still have been
        // using.
        KillAllSequences();
        StopDirector();
        _avatarPositioner.reset();
        _tempBotAvatars.clear();
        _animationCancellationTokenSource.reset();
    } catch (const std::exception& error) {
        Say(std::string("Error during close animation complete: ") + error.what());
    }
    // Called outside the try, so the base class finishes its part even if the cleanup above throws
    // a standard exception.
    UIScreenBaseOf::OnCloseAnimationComplete();
}

// Does its own stopping, as the screen may be destroyed without having been closed.
void UIBattleRoyaleMainScreen::OnDestroy() {
    try {
        KillAllSequences();
        StopDirector();
    } catch (const std::exception& error) {
        BattleRoyaleLogger::LogError(error.what());
    }
    UIScreenBaseOf::OnDestroy();
}

} // namespace pitfold
