/*
 * Draws the ladder on the home screen and the claim moment shown when a step pays, while
 * LadderManager owns the progress, rewards and dates. The button subscribes to the manager's
 * Changed signal and redraws from its state through Refresh, and a backend timer callback drives
 * the countdown. When a step fills, the manager awaits StartRewardAnimationAsync, which calls the
 * manager's GetReward, and that comes back to SendRewardToFinalLocation (for non-coin rewards) and
 * PlaceNewReward. The claim object keeps its own state: Init has to come before ShowAsync, whose
 * task ends when the hide animation does.
 */
#include "game/meta/ladder/LadderHomeButton.h"

#include "core/math/Math.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/RewardType.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/meta/ladder/LadderManager.h"
#include "game/meta/ladder/LadderPanel.h"
#include "game/meta/ladder/LadderServices.h"
#include "game/meta/ladder/LadderTunables.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/home/badges/UILockedBadgeHint.h"
#include "game/ui/home/start/UIPlayHomeButton.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/effects/GameVFX_ParticleImagePool.h"
#include "game/ui/widgets/onboarding/OnboardingConstants.h"
#include "game/ui/widgets/progress/ProgressBar.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

constexpr float HideSeconds = 0.25f;
constexpr float ShowSeconds = 0.35f;
/// The reward stays up this long unless the player takes it first.
constexpr float ShownSeconds = 2.5f;

LadderManager* Manager() {
    return LadderServices::Manager();
}

// Takes a member of SoundParameters rather than a clip, so the clip is looked up in the current
// sound set at the moment it plays.
void Play(const AudioData SoundParameters::* clip) {
    ISoundManager::PlaySFX(ISoundManager::Sounds().*clip);
}

void Light() {
    VibrationsManager::VibrateHaptic(VibrationType::Light);
}

// Does nothing while the home collect animations or their pool are not there, so callers need no
// check of their own.
void BurstAt(Ref<Node> target) {
    const Ref<UIManager> screens = LadderServices::Screens();
    if (!screens || !screens->HomeCollectAnimations || !screens->HomeCollectAnimations->MainCollectParticlePool())
        return;
    const Ref<UiParticles> burst = screens->HomeCollectAnimations->MainCollectParticlePool()->Get();
    burst->GetNode()->SetPosition(target->Position());
    burst->Play();
}

} // namespace

REGISTER_TYPE(LadderClaimRewardAnim);
REGISTER_TYPE(LadderHomeButton);
REGISTER_HANDLER(LadderClaimRewardAnim, Hide);
REGISTER_HANDLER(LadderHomeButton, OnClick);

void LadderClaimRewardAnim::Describe(Fields& fields) {
    fields("rewardIcon", rewardIcon);
    fields("rewardAmount", rewardAmount);
    fields("coins", coins);
    fields("content", content);
}

void LadderClaimRewardAnim::OnCreate() {
    _instance = this;
    if (!isShowing) SetActive(false);
}

// The instance is cleared only if it is still this one, so a newer claim object that has
// registered itself is kept.
void LadderClaimRewardAnim::OnDestroy() {
    PutPlayBack();
    if (_instance == this) _instance = {};
}

void LadderClaimRewardAnim::LiftPlay() {
    const Ref<UIManager> screens = LadderServices::Screens();
    // Once lifted, a second call must stop here: it would save the lifted sorting as the one to
    // restore, and Play would stay on top for good.
    if (_liftedPlay || !screens || !screens->Home || !screens->Home->PlayButton()) return;
    _liftedPlay = screens->Home->PlayButton()->GetNode()->GetOrAdd<Canvas>();
    _playOverrodeSorting = _liftedPlay->OverrideSorting();
    _playSortingOrder = _liftedPlay->SortingOrder();
    _liftedPlay->SetOverrideSorting(true);
    // With the claim's canvas at order 10, Play goes to 11.
    _liftedPlay->SetSortingOrder(Canvas::OrderOf(GetNode()) + 1);
}

void LadderClaimRewardAnim::PutPlayBack() {
    // Emptying the member first makes a second call harmless; both the end of the hide animation
    // and OnDestroy come here.
    const Ref<Canvas> lifted = std::exchange(_liftedPlay, {});
    if (!lifted) return;
    lifted->SetOverrideSorting(_playOverrodeSorting);
    lifted->SetSortingOrder(_playSortingOrder);
}

void LadderClaimRewardAnim::Init(const RewardSettings& reward) {
    rewardInfos = reward;
    rewardIcon->SetSprite(IApp::Settings().GetRewardSprite(RewardTypeOf(reward)));
    rewardAmount->SetText(RewardQuantityTextHelper::GetRewardQuantityText(reward));
}

Task<> LadderClaimRewardAnim::ShowAsync() {
    // A call made while the reward is up returns at once and does not wait for it to hide.
    if (isShowing) co_return;
    _animationFinishedSource.emplace();
    // The task is taken now because OnEndOfHideAnim empties the source before it sets the result.
    const Task<bool> finished = _animationFinishedSource->GetTask();
    SetActive(true);
    isShowing = true;
    LiftPlay();
    coins->SetActive(rewardInfos.Type() == RewardType::Coin);
    content->SetLocalScale(0.2f);
    Tween::Scale(content, 1, ShowSeconds).Ease(Ease::OutBack).OnComplete([this] {
        LightHaptic();
        // The wait starts once the content has grown in, so an untouched reward begins to hide
        // about 0.35 + 2.5 = 2.85 seconds after it is shown.
        Tween::After(this, ShownSeconds, [this] { Hide(); });
    });
    co_await finished;
}

void LadderClaimRewardAnim::Hide() {
    // Both the player's press and the timer end up here; the first one clears the flag and the
    // other finds nothing to do.
    if (!std::exchange(isShowing, false)) return;
    Tween::Scale(content, 0, HideSeconds).Ease(Ease::InBack).OnComplete([this] { OnEndOfHideAnim(); });
}

void LadderClaimRewardAnim::OnEndOfHideAnim() {
    PutPlayBack();
    if (auto finished = std::exchange(_animationFinishedSource, std::nullopt)) finished->SetResult(true);
    SetActive(false);
}

void LadderClaimRewardAnim::LightHaptic() {
    Light();
}

void LadderHomeButton::Describe(Fields& fields) {
    fields("featureLockedGo", featureLockedGo);
    fields("featureLockedText", featureLockedText);
    fields("featureUnlockedGo", featureUnlockedGo);
    fields("rewardIconContainer", rewardIconContainer);
    fields("rewardImage", rewardImage);
    fields("rewardAmountTmp", rewardAmountTmp);
    fields("treasureItemIconsContainer", treasureItemIconsContainer);
    fields("allUnlockedGo", allUnlockedGo);
    fields("unlimitedLivesTarget", unlimitedLivesTarget);
    fields("bonusTarget", bonusTarget);
    fields("rewardIconTarget", rewardIconTarget);
    fields("timerTmp", timerTmp);
    fields("progressText", progressText);
    fields("fillProgressBar", fillProgressBar);
    fields("defaultButton", defaultButton);
    fields("onboarding", onboarding);
}

void LadderHomeButton::Start() {
    _started = true;
    // With the ladder switched off the button neither subscribes nor registers a timer.
    if (!LadderManager::IsEnabled()) return SetShouldBeVisible(false);
    SetShouldBeVisible(true);
    _isEventAvailable = LadderManager::IsUnlocked();
    // Called directly, since SetIsEventAvailable returns early when the value is unchanged: a
    // locked ladder would go from false to false and never get its locked view.
    SetAvailable(_isEventAvailable);
    if (Manager()) Manager()->Changed.Subscribe(this, [this] { Refresh(); });
    Refresh();
}

Ref<Node> LadderHomeButton::TreasureItemTransform() const {
    return treasureItemIconsContainer.empty() ? GetNode() : treasureItemIconsContainer.front()->GetNode();
}

void LadderHomeButton::SetIsEventAvailable(bool available) {
    if (available == _isEventAvailable) return;
    _isEventAvailable = available;
    SetAvailable(available);
}

// Exactly one of the three views is left active: locked when not available, otherwise the step
// view or the all-unlocked view, depending on everythingUnlocked.
void LadderHomeButton::SetAvailable(bool available) {
    featureLockedGo->SetActive(!available);
    featureUnlockedGo->SetActive(available && !everythingUnlocked);
    allUnlockedGo->SetActive(available && everythingUnlocked);
    if (!available) {
        const int level = LadderTunables::LevelAppearance(*LadderServices::Tunables());
        featureLockedText->SetText(LocalizedStringsDatabase::TivvyBagUnlock.Format(level));
        UILockedBadgeHint::SetLevel(featureLockedGo, level);
        return;
    }
    if (IPlayfabManager* backend = LadderServices::Backend()) {
        // Unregistering first keeps one callback per button, however often this runs.
        backend->UnregisterTimerCallback(this);
        backend->RegisterTimerCallback(this, [this](DateTime) { UpdateTimerEachSecond(); });
    }
    // Fills in the time at once rather than leaving the label stale until the first tick.
    UpdateTimerEachSecond();
}

// Does not check the player's level itself; ExecuteHomeAnimation has checked that the ladder is
// enabled and unlocked before it calls this.
void LadderHomeButton::ShowForHomeSequence() {
    if (!IsActive()) SetActive(true);
    if (!ShouldBeVisible()) SetShouldBeVisible(true);
    SetIsEventAvailable(true);
}

void LadderHomeButton::Refresh() {
    LadderManager* manager = Manager();
    if (!manager || !_isEventAvailable) return;
    if (const auto item = manager->CurrentSpecialItem())
        SetTreasureItemIcon(item->IconSDF ? item->IconSDF : item->Icon);
    // Past the last step there is no current reward, so the reward and bar are left alone.
    if (manager->HasReachedMaxSteps()) return EnableAllUnlockedView();
    if (const RewardSettings* reward = manager->CurrentReward()) UpdateReward(*reward);
    InstantUpdateProgress(manager->CurrentItemsProgress());
}

void LadderHomeButton::SetTreasureItemIcon(AssetRef<Sprite> icon) {
    for (const Ref<Image>& holder : treasureItemIconsContainer)
        holder->SetSprite(icon);
}

void LadderHomeButton::OnClick() {
    const Ref<LadderPanel> panel = LadderServices::Panel();
    if (!panel || !Manager() || !_isEventAvailable) return;
    panel->Open();
    // Pressing hides the hint but does not finish the onboarding: the saved flag and the held
    // callback wait for CompleteTreasureItemOnboardingIfVisible.
    if (onboarding) onboarding->SetActive(false);
}

void LadderHomeButton::UpdateTimerEachSecond() {
    LadderManager* manager = Manager();
    if (!manager) return;
    // This tick also moves an ended ladder on to the next one, unless a game is running. It comes
    // before the text is read, so the label shows the new ladder's time.
    manager->CheckExpiry();
    timerTmp->SetText(manager->GetFormattedTimeUntilEndOfLadder());
}

void LadderHomeButton::UpdateReward(const RewardSettings& reward) {
    rewardImage->SetSprite(IApp::Settings().GetRewardSprite(RewardTypeOf(reward)));
    rewardAmountTmp->SetText(RewardQuantityTextHelper::GetRewardQuantityText(reward));
}

void LadderHomeButton::SetProgressValueForText(int value) {
    progressValueForText = value;
    const int target = Manager() ? Manager()->CurrentSpecialNumberOfItemsToGet() : 0;
    progressText->SetText(fmt::format("{}/{}", value, target));
}

void LadderHomeButton::InstantUpdateProgress(int progress) {
    const int target = Manager() ? Manager()->CurrentSpecialNumberOfItemsToGet() : 0;
    // Progress 3 of 12 gives 0.25 and the text "3/12". A target of 0, from a missing manager or a
    // ladder without steps, shows a full bar instead of dividing by zero.
    fillProgressBar->SetValue(target > 0 ? float(progress) / float(target) : 1.0f);
    SetProgressValueForText(progress);
}

void LadderHomeButton::UpdateProgress(int progress, float timeToFill) {
    const int target = Manager() ? Manager()->CurrentSpecialNumberOfItemsToGet() : 0;
    if (target <= 0) return;
    // Ends an earlier fill, so that two tweens do not pull the bar to different values.
    fillProgressBar->DOKill();
    fillProgressBar->DOValue(float(progress) / float(target), timeToFill).Ease(Ease::InOutQuad);
    // The last count is shared so that it survives from one tween step to the next. The sound
    // follows whole items, not frames: with a target of 10, a bar going from 0.21 to 0.24 stays at
    // 2 and is silent, and at 0.26 it reaches 3 and ticks.
    auto last = std::make_shared<int>(Math::RoundToInt(fillProgressBar->Value() * float(target)));
    Tween::Value<int>(this, progressValueForText, progress, timeToFill, [this, last, target](int shown) {
        SetProgressValueForText(shown);
        const int reached = Math::RoundToInt(fillProgressBar->Value() * float(target));
        if (reached != *last) Play(&SoundParameters::SFX_Menu_Progression_BarFill);
        *last = reached;
    }).Ease(Ease::InOutQuad);
}

void LadderHomeButton::EnableAllUnlockedView() {
    featureLockedGo->SetActive(false);
    featureUnlockedGo->SetActive(false);
    allUnlockedGo->SetActive(true);
    // Remembered so that a later SetAvailable(true) picks this view again.
    everythingUnlocked = true;
}

void LadderHomeButton::SetInteractableOrNot(bool interactable) {
    defaultButton->Interactable = interactable;
}

// Answers false at once when the ladder is disabled; otherwise the callback is held until
// CompleteTreasureItemOnboardingIfVisible answers true.
void LadderHomeButton::ShowTreasureItemOnboarding(std::function<void(bool)> onComplete) {
    if (!LadderManager::IsEnabled()) {
        if (onComplete) onComplete(false);
        return;
    }
    SetInteractableOrNot(true);
    if (onboarding) onboarding->SetActive(true);
    _onboardingDone = std::move(onComplete);
}

void LadderHomeButton::CompleteTreasureItemOnboardingIfVisible() {
    if (onboarding) onboarding->SetActive(false);
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    // Without a player state nothing is recorded, and the callback stays held for a later call.
    if (!player) return;
    if (!player->HasFlag(OnboardingConstants::ONBOARDING_TREASURE_ITEMS)) {
        player->Flags.emplace_back(OnboardingConstants::ONBOARDING_TREASURE_ITEMS);
        PfdSaveGame::SetDirty<PlayerState>();
    }
    // Taken out of the member before it runs, so it is called once and may itself start another
    // onboarding.
    if (auto done = std::exchange(_onboardingDone, nullptr)) done(true);
}

Task<> LadderHomeButton::StartRewardAnimationAsync() {
    Play(&SoundParameters::SFX_Menu_TreasureItem_FillBarReward_P1);
    BurstAt(rewardIconTarget);
    co_await Tween::Move(rewardIconContainer, rewardIconTarget->Position(), 0.4f);
    Light();
    Play(&SoundParameters::SFX_Menu_TreasureItem_FillBarReward_P2);
    if (const Ref<LadderPanel> panel = LadderServices::Panel()) co_await panel->ShowRewardAnimationAsync();
    // The reward is granted here, not earlier. Until then the step stays saved as full, so a game
    // closed during the animations above still pays it next time.
    if (Manager()) co_await Manager()->GetReward();
}

// The reward is passed in because the manager has already moved to the next step by now, and its
// CurrentReward no longer names the one in flight.
Task<> LadderHomeButton::SendRewardToFinalLocation(HeldReward reward) {
    rewardIconContainer->SetLocalEuler(Vec3(0));
    rewardIconContainer->SetActive(true);
    const Ref<Node> target = reward.Type() == RewardType::UnlimitedLives ? unlimitedLivesTarget : bonusTarget;
    co_await Tween::Move(rewardIconContainer, target->Position(), 0.35f).Ease(Ease::InSine);
    Light();
    const Ref<UIManager> screens = LadderServices::Screens();
    if (reward.Type() == RewardType::UnlimitedLives) {
        // A quantity of 30 takes 30 * 60 = 1800 off the pending timer as the icon lands, whether
        // or not the home screen is there to bump.
        UIHome::PendingLivesTimer -= reward.Quantity() * 60;
        if (screens && screens->Home) screens->Home->DoBumpLives();
    } else if (screens && screens->Home && screens->Home->PlayButton()) {
        screens->Home->PlayButton()->Bump();
    }
    rewardIconContainer->SetActive(false);
}

Task<> LadderHomeButton::PlaceNewReward() {
    Light();
    Play(&SoundParameters::SFX_Menu_TreasureItem_IconSpawn);
    // Loads the next step's reward into the icon before it grows back into view. After the last
    // step this switches to the all-unlocked view instead.
    Refresh();
    rewardIconContainer->SetPosition(rewardIconTarget->Position());
    rewardIconContainer->SetLocalEuler(Vec3(0));
    rewardIconContainer->SetActive(true);
    rewardIconContainer->SetLocalScale(0);
    // The icon overshoots to 1.43 in 0.5 seconds, holds for 0.25 and settles to 1 in 0.3, about
    // 1.05 seconds in all.
    co_await Tween::Scale(rewardIconContainer, 1.43f, 0.5f).Ease(Ease::OutBack);
    Play(&SoundParameters::SFX_Menu_Progression_IconJump_P1);
    co_await Tween::Scale(rewardIconContainer, 1, 0.3f).Delay(0.25f).Ease(Ease::Linear);
    Light();
    Play(&SoundParameters::SFX_Menu_Progression_IconJump_P2);
    // A pulse still running is stopped and its scale reset; otherwise the new yoyo would start
    // from, and return to, a half-grown size.
    Tween::Kill(rewardIconTarget);
    rewardIconTarget->SetLocalScale(1);
    Tween::Scale(rewardIconTarget, 1.5f, 0.15f).Loops(2, LoopType::Yoyo).Ease(Ease::OutQuad);
    // Asks ExecuteHomeAnimation for another pass of its loop, which picks up items left pending
    // meanwhile.
    LadderManager::CheckAnimationsAgain = true;
    BurstAt(rewardIconTarget);
}

} // namespace pitfold
