/*
 * Draws the flash event on the home button, in the duel views and on the start-game banner,
 * working from snapshots of what the player saw last. An update compares the snapshot with
 * FlashEventManager, picks a plain redraw, an opponent reveal or a count of the points, and stores
 * the new snapshot in FlashEventState, so that later updates animate from there. The duel views
 * share the snapshot held by the manager, while the button keeps its own. A snapshot has to be
 * loaded before it is compared, so InitializeStateIfNeeded comes first. Timer labels run apart
 * from this, on a tick that lasts while the component is enabled.
 */
#include "engine/anim/Animator.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/IConnectivityManager.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/HeldRewardList.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardType.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/events/flashevent/FlashEventScreenIds.h"
#include "game/meta/events/flashevent/FlashEventServices.h"
#include "game/meta/events/flashevent/FlashEventState.h"
#include "game/meta/events/flashevent/FlashEventUI.h"
#include "game/meta/shared/MetaButtonAnimation.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/home/profile/UIPlayerName.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/ui/widgets/rewards/RewardsListView.h"
#include "game/util/ITime.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {
namespace {

using Invitation = EventInvitationAnalyticsData::AnalyticsInvitationType;

// How long the points of a duel view take to count from the old pair to the new one.
constexpr float ScoreAnimationSeconds = 1;
constexpr float RevealPunch = 0.3f;
constexpr float RevealPunchSeconds = 0.5f;
constexpr float BubbleSeconds = 3;
// The wait between a click on a stage's claim button and the event that tells the listeners,
// during which the chest can be seen opening.
constexpr float ClaimDelaySeconds = 0.3f;
constexpr float OpponentScaleInBanner = 1;

// Does nothing for a null node, so callers may pass references that a layout leaves unset, such as
// the fields marked Optional.
void Show(const Ref<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Runs `tick` once at once, so that a label has its text before the first timer callback, and then
// hands it to the backend's timer for as long as the component is enabled. Without a backend
// neither happens and the label keeps the text it had.
void TickWhileEnabled(Component& component, std::function<void(DateTime)> tick) {
    IPlayfabManager* backend = FlashEventServices::Backend();
    if (!backend) return;
    tick(FlashEventServices::ServerTime());
    backend->RegisterTimerCallback(component.WhileEnabled(), std::move(tick));
}

void Toast(const LocalizedString& message) {
    if (const Ref<AlertMessage> alert = FlashEventServices::Alerts()) alert->ShowMessage(message.Get());
}

// Without a save there is no account to read, so the avatar and the name stay as they are.
void ShowLocalPlayer(const Ref<UIAvatar>& avatar, const Ref<UIPlayerName>& name) {
    if (!FlashEventServices::Save()) return;
    const AccountState& account = PfdSaveGame::Get<AccountState>();
    if (avatar) avatar->SetAvatar(account.AvatarPictureId(), account.AvatarFrameId());
    if (name) name->SetPlayerData(account.DisplayName(), true, false);
}

} // namespace

// Fractions are cut, not rounded: 59.9 seconds left read 00:59, and 3725 seconds read 62:05. A
// time that has already passed is raised to zero first, so the label stays at 00:00 instead of
// showing negative parts.
std::string FlashEventDuelTime(TimeSpan left) {
    // Whole minutes, so that a full hour reads 60:00 rather than wrapping to 00:00.
    const int seconds = std::max(0, int(std::floor(left.TotalSeconds())));
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

REGISTER_TYPE(UIFlashEventScoreBar);
REGISTER_TYPE(UIFlashEventOpponentAnimation);
REGISTER_TYPE(UIFlashEventStage);
REGISTER_TYPE(UIFlashEventInfoScreen);
REGISTER_TYPE(UIFlashEventProgressionDuelView);
REGISTER_TYPE(UIFlashEventButton);
REGISTER_TYPE(UIFlashEventGameStartJoinReminder);
REGISTER_TYPE(UIFlashEventGameStartParticipating);
REGISTER_TYPE(UIZezevozUvavBanner);
REGISTER_HANDLER(UIFlashEventStage, OnRewardButtonClicked);
REGISTER_HANDLER(UIFlashEventStage, OnClaimButtonClicked);
REGISTER_HANDLER(UIFlashEventInfoScreen, Close);
REGISTER_HANDLER(UIFlashEventButton, OnButtonClick);
REGISTER_HANDLER(UIZezevozUvavBanner, OnJoinButtonClicked);
REGISTER_HANDLER(UIZezevozUvavBanner, OnJoinWithPriceButtonClicked);

// The score bar ------------------------------------------------------------------------------------------------------

void UIFlashEventScoreBar::Describe(Fields& fields) {
    fields("playerPointsLabel", playerPointsLabel);
    fields("playerPointsRect", playerPointsRect);
    fields("opponentPointsLabel", opponentPointsLabel);
    fields("opponentPointsRect", opponentPointsRect);
    fields("progressBar", progressBar);
    fields("playerPointsPositionRange", playerPointsPositionRange);
    fields("opponentPointsPositionRange", opponentPointsPositionRange);
}

// The share is the player's part of the sum: 30 points against 10 give 0.75. The zero sum is taken
// out first, since 0 / 0 would be NaN and would reach both the bar and the label anchors.
float UIFlashEventScoreBar::GetPlayerPercent(float player, float opponent) {
    return player + opponent == 0 ? 0.5f : player / (player + opponent);
}

// Reads where the bar stands now, which in the middle of an animation is not the share of any pair
// of points. The animations start from it so that the bar does not jump.
float UIFlashEventScoreBar::Share() const {
    return progressBar ? progressBar->Value() : 0.5f;
}

// Moves both horizontal anchors to the same x, so that the label hangs on one point of the bar,
// and leaves the vertical anchors alone.
void UIFlashEventScoreBar::SetLabelAnchor(const Ref<RectTransform>& rect, float x) {
    if (!rect) return;
    const Vec2 min = rect->AnchorMin();
    const Vec2 max = rect->AnchorMax();
    rect->SetAnchors({x, min.y}, {x, max.y});
}

// The player's label goes from the start of its range and the opponent's from the end of its own.
// With the default ranges a share of 0.8 puts the player's label at 0.4, the middle of 0 to 0.8,
// and the opponent's at 1 - 0.2 * 0.5 = 0.9, the middle of 0.8 to 1.
void UIFlashEventScoreBar::UpdateProgressBar(float share) {
    if (progressBar) progressBar->SetValueWithoutNotify(share);
    const Vec2 player = playerPointsPositionRange;
    const Vec2 opponent = opponentPointsPositionRange;
    SetLabelAnchor(playerPointsRect, player.x + (player.y - player.x) * share);
    SetLabelAnchor(opponentPointsRect, opponent.y + (1 - share) * (opponent.x - opponent.y));
}

void UIFlashEventScoreBar::DisplayPoints(int player, int opponent) {
    if (playerPointsLabel) playerPointsLabel->SetText(std::to_string(player));
    if (opponentPointsLabel) opponentPointsLabel->SetText(std::to_string(opponent));
    UpdateProgressBar(GetPlayerPercent(float(player), float(opponent)));
}

// Labels and bar run on the same progress but are interpolated apart. From 4:6 to 10:10 the bar
// goes from 0.4 to 0.5; halfway the labels read 7 and 8 while the bar stands at 0.45, not at 7 /
// 15. A side whose points do not change keeps the label written at the start.
void UIFlashEventScoreBar::PlayPointsAnimation(int player, int opponent, int targetPlayer, int targetOpponent,
                                               float duration, Action onComplete) {
    if (currentAnimation) currentAnimation.Kill();
    if (playerPointsLabel) playerPointsLabel->SetText(std::to_string(player));
    if (opponentPointsLabel) opponentPointsLabel->SetText(std::to_string(opponent));
    // With nothing to count, `onComplete` runs before this method returns. A caller must therefore
    // have set its own flags before the call, as PlayScoreAnimation does.
    if (player == targetPlayer && opponent == targetOpponent) {
        if (onComplete) onComplete();
        return;
    }
    // Taken from the bar and not from the old points, so a count that replaces a running one goes
    // on from where the killed one left the bar.
    const float startShare = Share();
    const float targetShare = GetPlayerPercent(float(targetPlayer), float(targetOpponent));
    currentAnimation = Tween::Progress(this, duration, [=, this](float t) {
        // The progress is held within 0 and 1, so a label cannot pass its target even if the tween
        // hands over a value outside that range.
        const float c = std::clamp(t, 0.0f, 1.0f);
        if (player != targetPlayer && playerPointsLabel)
            playerPointsLabel->SetText(std::to_string(int(std::floor(player + (targetPlayer - player) * c))));
        if (opponent != targetOpponent && opponentPointsLabel)
            opponentPointsLabel->SetText(std::to_string(int(std::floor(opponent + (targetOpponent - opponent) * c))));
        UpdateProgressBar(startShare + (targetShare - startShare) * c);
    });
    if (onComplete) currentAnimation.OnComplete(std::move(onComplete));
}

// Only the labels are rounded down; the bar uses the full values. 3.6 against 1.2 reads 3 and 1,
// with the bar at 0.75.
void UIFlashEventScoreBar::DisplayPoints(float player, float opponent) {
    if (playerPointsLabel) playerPointsLabel->SetText(std::to_string(int(std::floor(player))));
    if (opponentPointsLabel) opponentPointsLabel->SetText(std::to_string(int(std::floor(opponent))));
    UpdateProgressBar(Math::Approximately(player + opponent, 0) ? 0.5f : player / (player + opponent));
}

void UIFlashEventScoreBar::PlayPointsAnimationFirstOpponentThenPlayer(int player, int opponent, int targetPlayer,
                                                                      int targetOpponent, float duration,
                                                                      Action onComplete) {
    // The three shares are the stops of the bar. Going from 10:10 to 20:30, with the bar at 0.5,
    // it moves to 10 / 40 = 0.25 while the opponent's points count, then to 20 / 50 = 0.4 while
    // the player's do.
    const float startShare = Share();
    const float middleShare = GetPlayerPercent(float(player), float(targetOpponent));
    const float finalShare = GetPlayerPercent(float(targetPlayer), float(targetOpponent));
    const auto count = [this](Ref<TextLabel> label, int from, int to, float fromShare, float toShare, float duration) {
        return Tween::Progress(this, duration, [=, this](float t) {
            const float c = std::clamp(t, 0.0f, 1.0f);
            if (from != to && label) label->SetText(std::to_string(int(std::floor(from + (to - from) * c))));
            UpdateProgressBar(fromShare + (toShare - fromShare) * c);
        });
    };
    // The two counts run one after the other and each takes the full `duration`, so the whole
    // lasts twice as long as the value passed in.
    currentAnimation =
        Tween::Sequence(this)
            .Append(count(opponentPointsLabel, opponent, targetOpponent, startShare, middleShare, duration))
            .Append(count(playerPointsLabel, player, targetPlayer, middleShare, finalShare, duration));
    if (onComplete) currentAnimation.OnComplete(std::move(onComplete));
}

// The opponent's reveal ----------------------------------------------------------------------------------------------

void UIFlashEventOpponentAnimation::Describe(Fields& fields) {
    fields("rect", rect);
    fields("playWhenEnabled", playWhenEnabled);
    fields("duration", duration);
    fields("anchorsMinMaxStart", anchorsMinMaxStart);
    fields("anchorsMinMaxEnd", anchorsMinMaxEnd);
}

// Plays from the start with no callback; whoever needs to know the end of this run listens to
// OnAnimationEnded.
void UIFlashEventOpponentAnimation::OnEnable() {
    if (playWhenEnabled) Play(true, {});
}

// Slides the strip by moving its vertical anchors from the start pair to the end pair. With the
// default values it goes from 0..1 to 10..11, ten heights of its parent. When `rewind` is false it
// sets out from where the strip stands now.
void UIFlashEventOpponentAnimation::Play(bool rewind, Action callback) {
    // Without a strip to move the animation counts as finished at once: the callback runs and then
    // the event is raised, in the same order as at the end of a real run, so no caller is left
    // waiting.
    if (!rect) {
        if (callback) callback();
        return OnAnimationEnded.Raise();
    }
    Tween::Kill(rect);
    // Only the y of the anchors is replaced; x is read back each time, so the horizontal layout of
    // the strip is kept.
    const auto vertical = [this](float min, float max) {
        rect->SetAnchors({rect->AnchorMin().x, min}, {rect->AnchorMax().x, max});
    };
    if (rewind) vertical(anchorsMinMaxStart.x, anchorsMinMaxStart.y);
    const float a0 = rect->AnchorMin().y;
    const float b0 = rect->AnchorMax().y;
    const Vec2 end = anchorsMinMaxEnd;
    Tween::Progress(rect, duration,
                    [=](float p) {
                        const float c = std::clamp(p, 0.0f, 1.0f);
                        vertical(a0 + (end.x - a0) * c, b0 + (end.y - b0) * c);
                    })
        .Ease(Ease::OutCubic)
        .OnComplete([this, vertical, end, callback] {
            // Puts the strip exactly on its end anchors before anyone is told, so the callback
            // finds it in its final place.
            vertical(end.x, end.y);
            if (callback) callback();
            OnAnimationEnded.Raise();
        });
}

// A view of a duel ---------------------------------------------------------------------------------------------------

void UIFlashEventProgressionScreenBase::Describe(Fields& fields) {
    // The event's timer block and the duel's are switched against each other by DisplayDuel. They
    // may be left unset, since Show skips a null node.
    fields("timeObject", timeObject, Mark::Optional);
    fields("timeLeftLabel", timeLeftLabel);
    fields("timeLeftLabelGo", timeLeftLabelGo);
    fields("finishedLabelGo", finishedLabelGo);
    fields("duelTimeObject", duelTimeObject, Mark::Optional);
    fields("duelTimeLeftLabel", duelTimeLeftLabel);
    fields("duelTimeLeftLabelGo", duelTimeLeftLabelGo);
    fields("duelFinishedLabelGo", duelFinishedLabelGo);
    fields("scoreBar", scoreBar);
    fields("playerAvatar", playerAvatar);
    fields("playerNickname", playerNickname);
    fields("opponentAvatarTransform", opponentAvatarTransform);
    fields("opponentAvatar", opponentAvatar);
    fields("opponentAvatarAnimationAvatar", opponentAvatarAnimationAvatar);
    fields("opponentAvatarAnimation", opponentAvatarAnimation);
    fields("opponentNickname", opponentNickname);
    fields("unknownOpponentAvatar", unknownOpponentAvatar);
}

// Copies the manager's current entry into the snapshot and draws nothing. It overwrites what the
// player saw last, so a caller that wants to animate has to copy the old values before calling it.
void UIFlashEventProgressionScreenBase::UpdateState(FlashEventProgressionScreenState& state,
                                                    const FlashEventManager& manager) {
    state.EntryIndex = manager.CurrentEntryEntryIndex();
    state._endTimeUtc = manager.CurrentEntryEndTimeUtc();
    state.StageRewardsClaimedIndices = manager.CurrentEntryStageRewardsClaimedIndices();
    state.HighestWonStageIndex = manager.CurrentEntryHighestWonStageIndex();
    state.AvailableRewardsCount = manager.CurrentEntryAvailableRewardsCount();
    state.EndState = manager.CurrentEntryEndState();
    state.PreviousDuelIndex = manager.CurrentEntryPreviousDuelJoinIndex();
    state.PreviousDuelStageIndex = manager.CurrentEntryPreviousDuelStageIndex();
    state.PreviousDuelEndState = manager.CurrentEntryPreviousDuelEndState();
    state.IsParticipatingInDuel = manager.CurrentEntryIsParticipatingInDuel();
    state.CurrentDuelIndex = manager.CurrentEntryCurrentDuelJoinIndex();
    state.CurrentDuelStageIndex = manager.CurrentEntryCurrentDuelStageIndex();
    state._duelEndTimeUtc = manager.CurrentEntryCurrentDuelEndTime();
    state.PlayerScore = manager.CurrentEntryCurrentDuelPlayerScore();
    // The opponent's score is asked for only while the player takes part; otherwise it is stored
    // as 0.
    state.BotScore = manager.IsParticipating() ? manager.GetBotScore() : 0;
    state.DuelEndState = manager.CurrentEntryCurrentDuelEndState();
}

namespace {

// Stores a copy with IsInitialized cleared, as that flag tells whether the snapshot in memory has
// been loaded in this run and must not come back from the save as true. The snapshot in the
// manager keeps its own flag.
void SaveSnapshot(const FlashEventManager& manager) {
    if (!FlashEventServices::Save()) return;
    FlashEventProgressionScreenState saved = manager.ProgressionScreenState;
    saved.IsInitialized = false;
    PfdSaveGame::Get<FlashEventState>().ScreenState = saved;
    PfdSaveGame::SetDirty<FlashEventState>();
}

} // namespace

// Moves the snapshot to the present without animating. After this the difference from what the
// player saw before is gone, so a later animated update starts from here.
void UIFlashEventProgressionScreenBase::UpdateStateAndDisplay(FlashEventManager& manager) {
    manager.InitializeStateIfNeeded();
    UpdateState(manager.ProgressionScreenState, manager);
    SaveSnapshot(manager);
    DisplayState();
}

// Chooses what to play by comparing the old snapshot with the manager, from the widest change to
// the narrowest: another entry, a duel where there was none, a duel that is over, another duel,
// and last new points in the same duel. In all cases `callback` is either run here or handed on to
// the animation.
void UIFlashEventProgressionScreenBase::UpdateStateAndDisplayWithAnimation(FlashEventManager& manager,
                                                                           Action callback) {
    // Holds `callback` by reference, which is fine only because it is called before this method
    // returns. The branches that animate move the callback into the animation instead and do not
    // use `done`.
    const auto done = [&callback] {
        if (callback) callback();
    };
    // An animation that is running is not restarted. The snapshot is left untouched, so what
    // changed in the meantime is still there for the next update to find.
    if (isAnimating) return done();
    manager.InitializeStateIfNeeded();
    // A copy, not a reference: UpdateState below writes over the manager's snapshot, and the score
    // animation needs the points from before.
    const FlashEventProgressionScreenState old = manager.ProgressionScreenState;
    // Another entry makes the old points and opponent meaningless, so nothing is counted up. An
    // opponent is revealed only if the new entry is already in a duel.
    if (old.EntryIndex != manager.CurrentEntryEntryIndex()) {
        const bool inDuel = manager.CurrentEntryIsParticipatingInDuel();
        UpdateStateAndDisplay(manager);
        return inDuel ? PlayOpponentReveal(std::move(callback)) : done();
    }
    if (!old.IsParticipatingInDuel) {
        UpdateStateAndDisplay(manager);
        return PlayOpponentReveal(std::move(callback));
    }
    if (!manager.CurrentEntryIsParticipatingInDuel()) {
        UpdateStateAndDisplay(manager);
        return done();
    }
    // The same entry but a new duel: the old points belong to another opponent, so the new one is
    // revealed and the points are simply shown.
    if (old.CurrentDuelIndex != manager.CurrentEntryCurrentDuelJoinIndex()) {
        UpdateStateAndDisplay(manager);
        return PlayOpponentReveal(std::move(callback));
    }
    // The order matters. The view is first drawn from the old snapshot, to give the animation its
    // starting picture; then the new one is taken and saved before anything moves. A view closed
    // halfway through the count will not play the same points again next time.
    DisplayState();
    UpdateState(manager.ProgressionScreenState, manager);
    SaveSnapshot(manager);
    const FlashEventProgressionScreenState& now = manager.ProgressionScreenState;
    // Equal points may still come with other changes, such as the duel's end state, so the view is
    // drawn once more from the new snapshot.
    if (now.PlayerScore == old.PlayerScore && now.BotScore == old.BotScore) {
        DisplayState();
        return done();
    }
    PlayScoreAnimation(old.PlayerScore, old.BotScore, now.PlayerScore, now.BotScore, std::move(callback));
}

// When the view is off, the snapshot is not touched: the change waits, and the view can animate it
// once it is shown.
void UIFlashEventProgressionScreenBase::IfEnabledUpdateStateAndDisplayWithAnimation(FlashEventManager& manager,
                                                                                    Action callback) {
    if (IsActiveAndEnabled()) return UpdateStateAndDisplayWithAnimation(manager, std::move(callback));
    if (callback) callback();
}

// When the view is off, the snapshot is still brought up to date and saved, so this change will
// not be animated later. That is the difference from IfEnabledUpdateStateAndDisplayWithAnimation,
// which leaves it pending.
void UIFlashEventProgressionScreenBase::UpdateStateAndDisplayWithAnimationIfEnabled(FlashEventManager& manager,
                                                                                    Action callback) {
    if (IsActiveAndEnabled()) return UpdateStateAndDisplayWithAnimation(manager, std::move(callback));
    UpdateStateAndDisplay(manager);
    if (callback) callback();
}

// Expects the view to have been drawn from the new snapshot already, because DisplayPlayers is
// what puts the new opponent's face on the spinning strip. It then swaps the still face for the
// strip and locks the buttons until the spin is over.
void UIFlashEventProgressionScreenBase::PlayOpponentReveal(Action callback) {
    isAnimating = true;
    SetButtonsInteractability(false);
    if (opponentAvatar) Show(opponentAvatar->GetNode(), false);
    if (opponentAvatarAnimation) Show(opponentAvatarAnimation->GetNode(), true);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Events_OpenCloseMenu);
    Action end = Guard(this, [this, callback] {
        // Drawing the state hides the strip and brings the still face back. It also resets the
        // scale of the opponent's avatar, so the punch has to start after it or it would be
        // overwritten.
        DisplayState();
        if (opponentAvatarTransform)
            Tween::PunchScale(opponentAvatarTransform, Vec3(RevealPunch), RevealPunchSeconds, 10, 1);
        // The view is unlocked before the callback runs, so a callback that asks for the next
        // animation is not turned away by the isAnimating check.
        isAnimating = false;
        SetButtonsInteractability(true);
        if (callback) callback();
    });
    if (!opponentAvatarAnimation) return end();
    opponentAvatarAnimation->Play(true, end);
}

// The snapshot already holds the target points when this runs; the old ones are passed in just for
// the count. The closing DisplayState then draws the final points and whatever else changed.
void UIFlashEventProgressionScreenBase::PlayScoreAnimation(int player, int opponent, int targetPlayer,
                                                           int targetOpponent, Action callback) {
    Action end = Guard(this, [this, callback] {
        DisplayState();
        isAnimating = false;
        SetButtonsInteractability(true);
        if (callback) callback();
    });
    if (!scoreBar) return end();
    // The lock is set before the bar is started. If the bar has nothing to count, it calls `end`
    // straight away, and setting the flag afterwards would leave the view locked.
    isAnimating = true;
    SetButtonsInteractability(false);
    scoreBar->PlayPointsAnimation(player, opponent, targetPlayer, targetOpponent, ScoreAnimationSeconds, end);
}

void UIFlashEventProgressionScreenBase::OnEnable() {
    TickWhileEnabled(*this, [this](DateTime now) { UpdateTimerLabel(now); });
}

void UIFlashEventProgressionScreenBase::OnDisable() {
    // A view switched off in the middle of an animation is never left locked.
    isAnimating = false;
    SetButtonsInteractability(true);
}

void UIFlashEventProgressionScreenBase::UpdateTimerLabel(DateTime now) {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager) return;
    manager->InitializeStateIfNeeded();
    const FlashEventProgressionScreenState& snapshot = manager->ProgressionScreenState;
    if (timeLeftLabel) timeLeftLabel->SetText(MetaEventUtils::FormatTimeLeft(snapshot._endTimeUtc.Value(), now));
    // In a duel this is the time left. Outside one it is the full length of a duel, as a preview:
    // a BattleDuration of 30 reads 30:00 and does not count down.
    if (duelTimeLeftLabel)
        duelTimeLeftLabel->SetText(FlashEventDuelTime(snapshot.IsParticipatingInDuel
                                                          ? snapshot._duelEndTimeUtc.Value() - now
                                                          : TimeSpan::FromMinutes(manager->BattleDuration())));
}

// The opponent is shown only when the snapshot is in a duel and the manager has the bot's data;
// otherwise the placeholder takes the place of the face and the name. The strip is always hidden
// here, and PlayOpponentReveal turns it on afterwards.
void UIFlashEventProgressionScreenBase::DisplayPlayers(const FlashEventProgressionScreenState& snapshot,
                                                       float opponentScale) {
    ShowLocalPlayer(playerAvatar, playerNickname);
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    const auto& bot = manager ? manager->CachedBotData() : nullptr;
    const bool known = snapshot.IsParticipatingInDuel && bot;
    Show(unknownOpponentAvatar, !known);
    if (opponentAvatarAnimation) Show(opponentAvatarAnimation->GetNode(), false);
    if (opponentAvatar) Show(opponentAvatar->GetNode(), known);
    if (opponentNickname) Show(opponentNickname->GetNode(), known);
    if (known) {
        // The strip gets the same face as the still avatar, so that the spin ends on the opponent
        // who is then revealed.
        if (opponentAvatarAnimationAvatar)
            opponentAvatarAnimationAvatar->SetAvatar(bot->AvatarPicture, bot->AvatarFrame);
        if (opponentAvatar) opponentAvatar->SetAvatar(bot->AvatarPicture, bot->AvatarFrame);
        if (opponentNickname) opponentNickname->SetText(bot->Nickname);
    }
    if (opponentAvatarTransform) opponentAvatarTransform->SetLocalScale(Vec3(opponentScale));
    if (scoreBar) scoreBar->DisplayPoints(snapshot.PlayerScore, snapshot.BotScore);
}

// A stage of the ladder ----------------------------------------------------------------------------------------------

void UIFlashEventStage::Describe(Fields& fields) {
    fields("highlight", highlight);
    fields("rewardHighlights", rewardHighlights);
    fields("rewardButton", rewardButton);
    fields("rewardsBubble", rewardsBubble);
    fields("rewardsPreview", rewardsPreview, Mark::Optional);
    fields("lockIcon", lockIcon);
    fields("rewardClaimedIcon", rewardClaimedIcon);
    fields("claimButton", claimButton);
    fields("chestAnimator", chestAnimator, Mark::Optional);
    fields("titleLabel", titleLabel, Mark::Optional);
}

// `index` counts from 0 and the title from 1, so index 0 is titled as stage 1. Call this before
// SetState: Refresh uses the reward count stored here to decide on the claim button, and this
// method does not redraw the stage itself.
void UIFlashEventStage::SetSettings(int index, int stagesCount, const std::vector<RewardSettings>& rewards) {
    Index = index;
    StagesCount = stagesCount;
    rewardsCount = RewardCountOf(rewards);
    if (rewardsBubble) rewardsBubble->SetRewards(rewards);
    if (rewardsPreview) rewardsPreview->SetRewards(rewards);
    if (titleLabel) titleLabel->SetText(LocalizedStringsDatabase::StageNumber.Format(index + 1));
}

void UIFlashEventStage::SetState(bool available, bool highlighted, FlashEventDuelEndStates state, bool rewardClaimed) {
    isAvailable = available;
    isHighlighted = highlighted;
    endState = state;
    isRewardClaimed = rewardClaimed;
    Refresh();
}

// A claimed stage overrides everything else: no lock, no claim button, no glow, and a chest that
// stays open. Otherwise the lock follows isAvailable alone, and the claim button follows the end
// state and the rewards.
void UIFlashEventStage::Refresh() {
    Show(highlight, isHighlighted);
    if (isRewardClaimed) {
        if (rewardButton) rewardButton->Interactable = false;
        Show(claimButton, false);
        Show(lockIcon, false);
        Show(rewardClaimedIcon, true);
        nextChestAnimation = "Opened";
        for (const auto& glow : rewardHighlights)
            Show(glow, false);
        return;
    }
    if (rewardButton) rewardButton->Interactable = true;
    Show(rewardClaimedIcon, false);
    Show(lockIcon, !isAvailable);
    // A won stage without rewards has nothing to hand out, so it gets neither a button nor a glow.
    const bool claimable = endState == FlashEventDuelEndStates::Won && rewardsCount > 0;
    Show(claimButton, claimable);
    for (const auto& glow : rewardHighlights)
        Show(glow, claimable);
    nextChestAnimation = "Closed";
}

void UIFlashEventStage::ShowRewardsBubble() {
    if (rewardsBubble) rewardsBubble->Show(BubbleSeconds);
}

void UIFlashEventStage::HideRewardsBubble() {
    if (rewardsBubble) rewardsBubble->Hide();
}

void UIFlashEventStage::OnRewardButtonClicked() {
    RewardButtonClicked.Raise(this);
}

// Hides the button first, so that a second click cannot raise the event again during the delay.
// isRewardClaimed is not changed here; the stage reads as claimed only once SetState says so.
void UIFlashEventStage::OnClaimButtonClicked() {
    Show(claimButton, false);
    nextChestAnimation = "Opening";
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Coin_CTA);
    Tween::After(this, ClaimDelaySeconds, [this] { ClaimButtonClicked.Raise(this); });
}

// Plays the last animation asked for in the frame, so several calls to Refresh lead to a single
// start. An animation that is already playing is not started again: a stage refreshed while its
// chest is "Closed" keeps it as it is.
void UIFlashEventStage::LateUpdate() {
    if (nextChestAnimation.empty() || nextChestAnimation == chestAnimation) return;
    chestAnimation = std::exchange(nextChestAnimation, {});
    if (chestAnimator) chestAnimator->Play(chestAnimation);
}

// Forgets the animation that was playing, so that the same name counts as new after the stage is
// enabled again. A pending request is dropped too, so the chest needs another Refresh to be set.
void UIFlashEventStage::OnDisable() {
    chestAnimation.clear();
    nextChestAnimation.clear();
}

// The rules ----------------------------------------------------------------------------------------------------------

void UIFlashEventInfoScreen::Describe(Fields& fields) {
    fields("button", button);
    fields("reward1try", reward1try);
    fields("reward2tries", reward2tries);
    fields("reward3tries", reward3tries);
}

// Tries are counted from 0 in the manager, so the first try reads entry 0. The labels are filled
// on enabling and do not follow later changes while the popup stays open.
void UIFlashEventInfoScreen::OnEnable() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    // A list shorter than three tries reads 0 for the tries it does not name.
    const auto points = [&](int attempt) { return std::to_string(manager ? manager->GetPointsToGrant(attempt) : 0); };
    if (reward1try) reward1try->SetText(points(0));
    if (reward2tries) reward2tries->SetText(points(1));
    if (reward3tries) reward3tries->SetText(points(2));
}

// The popup is made active before it is scaled, growing from 0.6 to its full size. A call while it
// is already open does nothing, so the animation does not start over.
void UIFlashEventInfoScreen::Open() {
    if (IsOpen()) return;
    GetNode()->SetActive(true);
    GetNode()->SetLocalScale(Vec3(0.6f));
    // The button stays off until the popup has reached its size. Only then is the manager told
    // that the rules were shown.
    if (button) button->Interactable = false;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Events_OpenCloseMenu);
    Tween::Scale(GetNode(), 1.0f, 0.25f).Ease(Ease::OutBack).Target(this).OnComplete([this] {
        if (button) button->Interactable = true;
        if (const Ref<FlashEventManager> manager = FlashEventServices::Manager()) manager->OnInfoScreenShown();
    });
}

// Closing is raised while the popup is still active, so a listener that asks IsOpen() still gets
// true. Closing a popup that is not open raises nothing.
void UIFlashEventInfoScreen::Close() {
    if (!IsOpen()) return;
    Closing.Raise();
    GetNode()->SetActive(false);
}

bool UIFlashEventInfoScreen::IsOpen() const {
    return GetNode()->IsActiveSelf();
}

// The duel view of the progression screen ----------------------------------------------------------------------------

void UIFlashEventProgressionDuelView::DisplayState() {
    if (const Ref<UIFlashEventProgressionScreen> screen = GetInParents<UIFlashEventProgressionScreen>())
        screen->DisplayState();
}

void UIFlashEventProgressionDuelView::SetButtonsInteractability(bool interactable) {
    if (const Ref<UIFlashEventProgressionScreen> screen = GetInParents<UIFlashEventProgressionScreen>())
        screen->SetButtonsInteractability(interactable);
}

void UIFlashEventProgressionDuelView::DisplayDuel(const FlashEventProgressionScreenState& snapshot,
                                                  float opponentScale) {
    const bool running = snapshot.EndState == FlashEventEndStates::None;
    Show(timeLeftLabelGo, running);
    Show(finishedLabelGo, !running);
    // The duel's clock needs both the event and the duel to be running: once the entry has ended,
    // the duel reads as finished too, even if its own end state is still None.
    const bool duelRunning = running && snapshot.DuelEndState == FlashEventDuelEndStates::None;
    Show(duelTimeLeftLabelGo, duelRunning);
    Show(duelFinishedLabelGo, !duelRunning);
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    // The same test as in DisplayPlayers, so the duel's timer appears together with the opponent's
    // face, and the event's timer together with the placeholder.
    const bool known = snapshot.IsParticipatingInDuel && manager && manager->CachedBotData();
    Show(timeObject, !known);
    Show(duelTimeObject, known);
    DisplayPlayers(snapshot, opponentScale);
}

// The home button ----------------------------------------------------------------------------------------------------

void UIFlashEventButton::Describe(Fields& fields) {
    fields("button", button);
    fields("animator", animator);
    fields("scoreLabel", scoreLabel);
    fields("timeLeftLabel", timeLeftLabel);
    fields("timeLeftLabelGo", timeLeftLabelGo);
    fields("claimLabelGo", claimLabelGo);
    fields("finishedLabelGo", finishedLabelGo);
    fields("notificationGo", notificationGo);
    fields("rewardsAvailableCountLabel", rewardsAvailableCountLabel);
    fields("rewardsAvailableCountGo", rewardsAvailableCountGo);
    fields("progressBarObject", progressBarObject);
    fields("progressBarImage", progressBarImage);
    fields("iconAnimator", iconAnimator, Mark::Optional);
}

void UIFlashEventButton::OnCreate() {
    _instance = this;
}

// Clears the instance only if it is still this button, so that a button created before this one is
// destroyed stays registered.
void UIFlashEventButton::OnDestroy() {
    if (_instance == this) _instance = {};
    UILegacyFeatureBadge::OnDestroy();
}

MetaFeatureBadgePosition UIFlashEventButton::Position() const {
    if (!FlashEventServices::Tunables()) return {};
    return FlashEventServices::Tunables()->GetMetaFeatureBadgePosition("flash_event");
}

// The badge stays hidden until the manager is initialized; from then on the manager decides what
// it shows.
void UIFlashEventButton::Init() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager || !manager->IsInitialized()) return SetShouldBeVisible(false);
    manager->UpdateButtonAndLeaveEventIfAppropriate(this);
}

void UIFlashEventButton::OnEnable() {
    if (animator)
        animator->ValueChangedDuringAnimation.Subscribe(WhileEnabled(),
                                                        [this](int value) { OnValueChangedDuringAnimation(value); });
    TickWhileEnabled(*this, [this](DateTime now) { UpdateTimerLabel(now); });
}

// Loads what the player saw last, once. Without a save the flag stays false, so the next call
// tries again.
void UIFlashEventButton::InitializeStateIfNeeded() {
    if (state.IsInitialized || !FlashEventServices::Save()) return;
    state = PfdSaveGame::Get<FlashEventState>().ButtonState;
    state.IsInitialized = true;
}

// Fills the given target rather than the button's own state, so that the animated update can
// prepare the new state while the old one is still being shown. IsInitialized is left as it was.
void UIFlashEventButton::UpdateState(FlashEventButtonState& target, const FlashEventManager& manager) {
    target.IsParticipating = manager.IsParticipating();
    target.EntryIndex = manager.CurrentEntryEntryIndex();
    target._endTimeUtc = manager.CurrentEntryEndTimeUtc();
    target.AvailableRewardsCount = manager.CurrentEntryAvailableRewardsCount();
    target.EndState = manager.CurrentEntryEndState();
    target.IsParticipatingInDuel = manager.CurrentEntryIsParticipatingInDuel();
    target.DuelIndex = manager.CurrentEntryCurrentDuelJoinIndex();
    target._duelEndTimeUtc = manager.CurrentEntryCurrentDuelEndTime();
    target.Score = manager.CurrentEntryCurrentDuelPlayerScore();
    target.DuelEndState = manager.CurrentEntryCurrentDuelEndState();
}

namespace {

void SaveButtonState(FlashEventButtonState state) {
    if (!FlashEventServices::Save()) return;
    state.IsInitialized = false;
    PfdSaveGame::Get<FlashEventState>().ButtonState = state;
    PfdSaveGame::SetDirty<FlashEventState>();
}

} // namespace

void UIFlashEventButton::UpdateStateAndDisplay(const FlashEventManager& manager) {
    InitializeStateIfNeeded();
    UpdateState(state, manager);
    SaveButtonState(state);
    DisplayState();
}

// Only a change of points in the duel last shown is animated. A new event, a new duel or a new
// reward is drawn at once.
void UIFlashEventButton::UpdateStateAndDisplayWithAnimation(const FlashEventManager& manager, Action callback) {
    InitializeStateIfNeeded();
    std::optional<int> target;
    if (state.IsParticipating && state.EntryIndex == manager.CurrentEntryEntryIndex() && state.IsParticipatingInDuel) {
        if (manager.CurrentEntryIsParticipatingInDuel()) {
            // Still in the same duel, so the count runs to its current score.
            if (state.DuelIndex == manager.CurrentEntryCurrentDuelJoinIndex() &&
                state.Score != manager.CurrentEntryCurrentDuelPlayerScore())
                target = manager.CurrentEntryCurrentDuelPlayerScore();
        } else if (manager.CurrentEntryDuelEntriesCount() >= 1 &&
                   state.DuelIndex == manager.CurrentEntryPreviousDuelJoinIndex() &&
                   state.Score != manager.CurrentEntryPreviousDuelPlayerScore()) {
            // The duel on the button ended since it was last shown, and its points are now found
            // under the previous duel. A button that showed 12 for a duel that closed at 20 counts
            // from 12 to 20 before it turns to the state after the duel.
            target = manager.CurrentEntryPreviousDuelPlayerScore();
        }
    }
    if (!target || !animator) {
        UpdateStateAndDisplay(manager);
        if (callback) callback();
        return;
    }
    // The old state is drawn and stays in `state` during the count; the new one waits in `updated`
    // and is stored, saved and drawn by the last function passed to AnimateProgress. The duel
    // views do it the other way round and save before they animate.
    DisplayState();
    FlashEventButtonState updated = state;
    UpdateState(updated, manager);
    animator->maxValues = maxValues;
    animator->AnimateProgress(this, "FlashEvent", state.Score, *target, false, std::move(callback), [this, updated] {
        state = updated;
        SaveButtonState(state);
        DisplayState();
    });
}

void UIFlashEventButton::UpdateStateAndDisplayWithAnimationIfEnabled(const FlashEventManager& manager,
                                                                     Action callback) {
    if (IsActiveAndEnabled()) return UpdateStateAndDisplayWithAnimation(manager, std::move(callback));
    UpdateStateAndDisplay(manager);
    if (callback) callback();
}

// The player's share is squeezed into 0.2 to 0.8, so neither side's colour vanishes from the
// gauge: 3 against 1 gives 0.75 * 0.6 + 0.2 = 0.65. A negative opponent score counts as 0, and a
// negative share stays at the lower end.
float UIFlashEventButton::GaugeFill(int playerScore, int opponentScore) {
    const int bot = std::max(opponentScore, 0);
    const float x = playerScore + bot == 0 ? 0.5f : float(playerScore) / float(playerScore + bot);
    return x < 0 ? 0.2f : std::min(x, 1.0f) * 0.6f + 0.2f;
}

std::string_view UIFlashEventButton::IconState(int playerScore, int opponentScore) {
    const float fill = GaugeFill(playerScore, opponentScore);
    if (fill < 0.5f) return "Losing";
    // A fill of exactly 0.5 is an even score, and there the duel's own rule decides between
    // "Winning" and "Neutral".
    if (fill > 0.5f || FlashEventManager::PlayerWinsDuel(playerScore, opponentScore)) return "Winning";
    return "Neutral";
}

// The player's score is passed in because it may be a value from the middle of the count, while
// the opponent's is read from the manager at that moment.
void UIFlashEventButton::ShowGauge(int score) {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    const int bot = manager ? manager->GetBotScore() : 0;
    if (progressBarImage) progressBarImage->FillAmount = GaugeFill(score, bot);
    Show(progressBarObject, true);
    if (iconAnimator) iconAnimator->Play(IconState(score, bot));
}

void UIFlashEventButton::DisplayState() {
    InitializeStateIfNeeded();
    if (animator) animator->maxValues = maxValues;
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    // Before joining, the badge is an invitation: only the time left, and a notification until the
    // onboarding popup has been shown in this session. The score, the gauge and the reward count
    // from an earlier entry are hidden.
    if (!state.IsParticipating) {
        Show(notificationGo, manager && !manager->HasOnboardingPopupBeenShownThisSession);
        Show(claimLabelGo, false);
        Show(finishedLabelGo, false);
        Show(timeLeftLabelGo, true);
        DisplayAvailableRewardsCount(0);
        if (scoreLabel) Show(scoreLabel->GetNode(), false);
        Show(progressBarObject, false);
        if (iconAnimator) iconAnimator->Play("Neutral");
        return;
    }
    Show(notificationGo, false);
    DisplayAvailableRewardsCount(state.AvailableRewardsCount);
    const bool claimable = state.AvailableRewardsCount > 0;
    switch (state.EndState) {
    case FlashEventEndStates::None:
        Show(finishedLabelGo, false);
        Show(timeLeftLabelGo, true);
        Show(claimLabelGo, false);
        break;
    case FlashEventEndStates::Won:
        Show(timeLeftLabelGo, false);
        Show(claimLabelGo, claimable);
        Show(finishedLabelGo, !claimable);
        break;
    case FlashEventEndStates::TimedOut: {
        Show(timeLeftLabelGo, false);
        // After a timeout the claim label shows if no level was played since a reward became
        // available, or once the window is over. With two rewards waiting, one level played and an
        // hour left, the badge reads finished; drawn again after the end time, it offers the
        // claim. The timer tick does not redraw this choice.
        const bool claimNow = claimable && manager &&
                              (manager->CurrentEntryLevelsPlayedSinceLastTimeRewardBecameAvailableCount() == 0 ||
                               FlashEventServices::ServerTime() >= state._endTimeUtc.Value());
        Show(claimLabelGo, claimNow);
        Show(finishedLabelGo, !claimNow);
        break;
    }
    }
    if (state.IsParticipatingInDuel) {
        if (scoreLabel) {
            scoreLabel->SetText(std::to_string(state.Score));
            Show(scoreLabel->GetNode(), true);
        }
        ShowGauge(state.Score);
    } else {
        if (scoreLabel) Show(scoreLabel->GetNode(), false);
        Show(progressBarObject, false);
        if (iconAnimator) iconAnimator->Play("Neutral");
    }
}

void UIFlashEventButton::DisplayNotificationGo(bool show) {
    Show(notificationGo, show);
}

// At 0 the whole counter is hidden and its text is left as it was.
void UIFlashEventButton::DisplayAvailableRewardsCount(int count) {
    Show(rewardsAvailableCountGo, count >= 1);
    if (count >= 1 && rewardsAvailableCountLabel) rewardsAvailableCountLabel->SetText(std::to_string(count));
}

// Picks the nearest deadline that concerns the player: the running duel, then the joined entry,
// then the open window. With none of them the label is emptied.
void UIFlashEventButton::UpdateTimerLabel(DateTime now) {
    InitializeStateIfNeeded();
    if (!timeLeftLabel) return;
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (state.IsParticipatingInDuel && state.DuelEndState == FlashEventDuelEndStates::None)
        return timeLeftLabel->SetText(MetaEventUtils::FormatTimeLeft(state._duelEndTimeUtc.Value(), now));
    if (state.IsParticipating) return timeLeftLabel->SetText(MetaEventUtils::FormatTimeLeft(state._endTimeUtc.Value(), now));
    // Connectivity is left out on purpose of the check's name, so an invitation keeps its
    // countdown offline. The index is tested before the end time is asked for, so that there is a
    // window to measure.
    if (manager && manager->IsEventAvailableWithoutConsideringConnectivity() && manager->GetEventIndex(now) >= 0)
        return timeLeftLabel->SetText(MetaEventUtils::FormatTimeLeft(manager->GetEventEndTime(now), now));
    timeLeftLabel->SetText({});
}

// Updates the label and the gauge for each step of the count without writing to `state`, which
// keeps the old score until the animation has finished.
void UIFlashEventButton::OnValueChangedDuringAnimation(int value) {
    if (scoreLabel) scoreLabel->SetText(std::to_string(value));
    ShowGauge(value);
}

void UIFlashEventButton::OnButtonClick() {
    if (IConnectivityManager* monitor = FlashEventServices::Connectivity();
        monitor && !monitor->PseudoinstantConnectivityTest())
        return Toast(LocalizedStringsDatabase::ZezevozUvavErrorNoConnection);
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager) return;
    // Taking part is tested before being late, so a player who has joined can still open the
    // progression screen when there is no time for another duel.
    if (manager->IsParticipating()) {
        UIProxy::OpenScreenByIdAsync(FlashEventScreenIds::Progression);
        return;
    }
    if (manager->IsLateForADuel(FlashEventServices::Clock()->UtcNow()))
        return Toast(LocalizedStringsDatabase::ZezevozUvavErrorTooLate);
    UIProxy::OpenScreenByIdAsync(FlashEventScreenIds::Onboarding);
}

// The start-game banner ----------------------------------------------------------------------------------------------

void UIFlashEventGameStartJoinReminder::Describe(Fields& fields) {
    fields("timeLeftLabel", timeLeftLabel);
    fields("joinPriceLabel", joinPriceLabel);
    fields("joinButton", joinButton);
    fields("joinWithPriceButton", joinWithPriceButton);
}

void UIFlashEventGameStartJoinReminder::OnEnable() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    const int price = manager ? manager->PricingCoins() : 0;
    // A player already in the event is asked only to start the next duel, which costs nothing
    // here, so the price is shown only to someone who has yet to join.
    const bool free = (manager && manager->IsParticipating()) || price < 1;
    if (joinButton) Show(joinButton->GetNode(), free);
    if (joinWithPriceButton) Show(joinWithPriceButton->GetNode(), !free);
    if (!free && joinPriceLabel) joinPriceLabel->SetText(std::to_string(price));
    TickWhileEnabled(*this, [this](DateTime now) { UpdateTimerLabel(now); });
}

void UIFlashEventGameStartJoinReminder::UpdateTimerLabel(DateTime now) {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!timeLeftLabel) return;
    if (manager && manager->IsParticipating())
        return timeLeftLabel->SetText(MetaEventUtils::FormatTimeLeft(manager->CurrentEntryEndTimeUtc(), now));
    if (manager && manager->IsEventAvailableWithoutConsideringConnectivity()) {
        // The window is looked up and its remaining time measured with one reading of the clock,
        // so both refer to the same moment.
        const DateTime t = FlashEventServices::Clock()->UtcNow();
        return timeLeftLabel->SetText(MetaEventUtils::FormatTimeLeft(manager->GetEventEndTime(t), t));
    }
    timeLeftLabel->SetText({});
}

// The base version has to be called, because it starts the timer labels. The update that follows
// then animates what changed since a duel view was last drawn.
void UIFlashEventGameStartParticipating::OnEnable() {
    UIFlashEventProgressionScreenBase::OnEnable();
    if (const Ref<FlashEventManager> manager = FlashEventServices::Manager())
        UpdateStateAndDisplayWithAnimation(*manager, {});
}

void UIFlashEventGameStartParticipating::DisplayState() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager) return;
    manager->InitializeStateIfNeeded();
    const FlashEventProgressionScreenState& snapshot = manager->ProgressionScreenState;
    // Between duels the duel's end state is not considered, so the label shows the length of a
    // duel rather than reading finished.
    const bool running = snapshot.EndState == FlashEventEndStates::None &&
                         (!snapshot.IsParticipatingInDuel || snapshot.DuelEndState == FlashEventDuelEndStates::None);
    Show(duelFinishedLabelGo, !running);
    Show(duelTimeLeftLabelGo, running);
    DisplayPlayers(snapshot, OpponentScaleInBanner);
    // The home button is redrawn along with the panel; this redraws its own snapshot and does not
    // bring it up to date.
    if (const Ref<UIFlashEventButton> button = FlashEventServices::Button()) button->DisplayState();
}

void UIZezevozUvavBanner::Describe(Fields& fields) {
    fields("joinReminder", joinReminder);
    fields("participatingReminder", participatingReminder);
    fields("_joinButtons", _joinButtons);
}

// The order sets the priority: a breaktime level shows nothing, a running duel comes before any
// invitation, and an invitation needs the manager to allow a join to the event or to a duel.
UIZezevozUvavBanner::Screens UIZezevozUvavBanner::GetScreenToShow(const FlashEventManager& manager) {
    if (IGameManager* const game = FlashEventServices::Game(); game && game->IsBreaktimeLevel) return Screens::None;
    if (manager.IsParticipating() && manager.CurrentEntryIsParticipatingInDuel()) return Screens::Participating;
    if (manager.CanPlayerJoin() || manager.CanPlayerJoinDuel()) return Screens::Join;
    return Screens::None;
}

bool UIZezevozUvavBanner::CanShow() const {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    return manager && FlashEventServices::IsOnline() && GetScreenToShow(*manager) != Screens::None;
}

// The banner is placed and stretched in its container before it is switched on, so its panels do
// not appear first in the old position.
Task<bool> UIZezevozUvavBanner::ShowAsync(Ref<RectTransform> container) {
    if (container) {
        GetNode()->SetParent(container->GetNode(), Keep::LocalPose);
        Get<RectTransform>()->Fill();
    }
    SetActive(true);
    co_return true;
}

Task<> UIZezevozUvavBanner::HideAsync() {
    SetActive(false);
    return {};
}

void UIZezevozUvavBanner::OnEnable() {
    FlashEventManager::CurrentDuelStateChanged.Subscribe(WhileEnabled(), [this] { Refresh(); });
    IConnectivityManager* connectivity = FlashEventServices::Connectivity();
    if (connectivity)
        connectivity->AddConnectivityListener(WhileEnabled(), [this](bool connected, const std::string&) {
            connected ? Refresh() : Display(Screens::None);
        });
    if (connectivity && connectivity->IsConnected()) {
        Refresh();
        const Ref<FlashEventManager> manager = FlashEventServices::Manager();
        // Has to come after Refresh, since it reads the panel that Refresh chose. An invitation is
        // reported only if the join panel was the one shown at this point.
        _needsToSendJoinAnalytics = manager && manager->IsEventAvailable() && _shown == Screens::Join;
    } else {
        Display(Screens::None);
    }
    _hasJoined = false;
}

// Sends one report for each showing that began as an invitation. _hasJoined is set by the click on
// a join button, so it tells that the player accepted, not that the join went through.
void UIZezevozUvavBanner::OnDisable() {
    if (!_needsToSendJoinAnalytics) return;
    _needsToSendJoinAnalytics = false;
    if (const Ref<FlashEventManager> manager = FlashEventServices::Manager())
        manager->TrackInvitation(_hasJoined, Invitation::StartLevel);
}

void UIZezevozUvavBanner::Refresh() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    Display(manager ? GetScreenToShow(*manager) : Screens::None);
}

// Showing the join panel also unlocks its buttons. Both outcomes of a join end in Refresh, so
// after a failed one the player can press again.
void UIZezevozUvavBanner::Display(Screens screen) {
    _shown = screen;
    if (screen == Screens::Join) SetJoinButtonsInteractable(true);
    Show(participatingReminder, screen == Screens::Participating);
    Show(joinReminder, screen == Screens::Join);
    if (const Ref<UIManager> ui = FlashEventServices::Screens(); ui && ui->StartGame)
        ui->StartGame->RefreshOffsetForBanner();
}

void UIZezevozUvavBanner::SetJoinButtonsInteractable(bool interactable) {
    for (const auto& button : _joinButtons)
        if (button) button->Interactable = interactable;
}

void UIZezevozUvavBanner::OnJoinButtonClicked() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager) return;
    if (manager->IsLateForADuel(FlashEventServices::Clock()->UtcNow()))
        return Toast(LocalizedStringsDatabase::ZezevozUvavErrorTooLate);
    // The buttons are locked before the manager is called, so a second press cannot send another
    // join. Locking them afterwards could also undo the unlock in Refresh if a callback ran
    // straight away.
    _hasJoined = true;
    SetJoinButtonsInteractable(false);
    const auto refresh = [this] { Refresh(); };
    // One button serves both cases: a participant starts the next duel, anyone else joins the
    // event for free.
    if (manager->IsParticipating())
        manager->JoinDuel(refresh, refresh);
    else
        manager->Join(refresh, refresh);
}

// Always joins the event and never a duel, which fits the panel: it shows this button only to
// players who do not take part yet.
void UIZezevozUvavBanner::OnJoinWithPriceButtonClicked() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager) return;
    const auto& sounds = ISoundManager::Sounds();
    if (manager->IsLateForADuel(FlashEventServices::Clock()->UtcNow())) {
        ISoundManager::PlaySFX(sounds.SFX_Menu_Events_OpenCloseMenu);
        return Toast(LocalizedStringsDatabase::ZezevozUvavErrorTooLate);
    }
    const int price = manager->PricingCoins();
    // Having exactly the price is enough: 100 coins pay for a price of 100. Nothing is taken at
    // this point, so a refusal costs nothing.
    if (PfdSaveGame::Get<PlayerState>().Coins() < price) {
        ISoundManager::PlaySFX(sounds.SFX_Menu_Events_OpenCloseMenu);
        return UIManager::ShowNotEnoughCoinsMessage();
    }
    ISoundManager::PlaySFX(sounds.SFX_Menu_Coin_CTA);
    _hasJoined = true;
    SetJoinButtonsInteractable(false);
    // The coins are consumed in the success callback, so a failed join is not charged. The price
    // is captured by value, so the amount taken is the one checked against the player's coins,
    // even if the manager's price changes while the join is under way.
    manager->Join(
        [this, price] {
            if (const auto& resources = FlashEventServices::Resources())
                resources->ConsumeGameResource(RewardType::Coin, price, FlashEventManager::ResourceSource,
                                               ResourceFlowReason::Other, {}, true);
            Refresh();
        },
        [this] { Refresh(); });
}

} // namespace pitfold
