/*
 * Runs the home page: it shows the lives, coins, avatar and notification pins, and decides what a
 * press on Play leads to. `OnEnable` copies the saved state into the widgets and then follows its
 * change events. The static pending counts of `HomePending` are taken off the shown lives and
 * timer, so a reward still in flight is not counted early. `_startLocked` and any running
 * `HomeSequence` together decide, in `RefreshStartButtonLock`, what can be pressed. Play passes
 * through `OpenStartGamePopup`, which either waits for home's checks, lets a feature step in, or
 * goes on to `DoOpenStartGamePopup`.
 */
#include "game/ui/home/UIHome.h"

#include "core/async/Wait.h"
#include "core/text/Text.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/IApp.h"
#include "game/config/IGameManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelplay/bonus/MetaBonus.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/ApplicationState.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/ScreenTunables.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/HomeOnboarding.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/home/collect/UINotificationPin.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/home/profile/UIProfile.h"
#include "game/ui/home/start/UIPlayHomeButton.h"
#include "game/ui/level/InfoPopups.h"
#include "game/ui/level/UINoMoreLives.h"
#include "game/ui/level/UIRefillLives.h"
#include "game/ui/level/boosters/UIBonusUnlockedPopup.h"
#include "game/ui/screens/HomeSequence.h"
#include "game/ui/screens/UIAnimationQueue.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIScreensTracker.h"
#include "game/ui/settings/UISettingsPopup.h"
#include "game/ui/widgets/onboarding/OnboardingConstants.h"
#include "game/ui/widgets/rewards/UiCoinsCounterWidget.h"
#include "game/util/ITime.h"
#include "game/util/TimeSpanUtils.h"

namespace pitfold {
namespace {

/// A player this far who still has no name is asked for one again.
constexpr int LateProfileOnboardingLevel = 500;

void Bump(Ref<Node> icon) {
    // A bump still running would go on writing the scale, so it is stopped before the icon jumps
    // to 1.2 and eases back to 1.
    Tween::Kill(icon);
    icon->SetLocalScale(1.2f);
    Tween::Scale(icon, 1, 0.15f);
}

} // namespace

REGISTER_TYPE(UIHome);
REGISTER_HANDLER(UIHome, OpenStartGamePopup);
REGISTER_HANDLER(UIHome, OnClickLivesBar);
REGISTER_HANDLER(UIHome, OnClickCoinsBar);
REGISTER_HANDLER(UIHome, OnClickProfile);
REGISTER_HANDLER(UIHome, ToggleSettings);

void UIHome::Describe(Fields& fields) {
    fields("_startButton", _startButton);
    fields("_raycastBlockerObject", _raycastBlockerObject);
    fields("_sequenceBlockerObject", _sequenceBlockerObject);
    fields("_badgeManager", _badgeManager);
    fields("_topContainer", _topContainer);
    fields("_bottomContainer", _bottomContainer);
    fields("_avatar", _avatar);
    fields("_profileNotificationPin", _profileNotificationPin);
    fields("_livesText", _livesText);
    fields("_livesTimerText", _livesTimerText);
    fields("_infiniteLivesObject", _infiniteLivesObject);
    fields("_refillLivesButtonIcon", _refillLivesButtonIcon);
    fields("_livesIconTransform", _livesIconTransform);
    fields("_livesBankPin", _livesBankPin);
    fields("_coinTransform", _coinTransform);
    fields("_coinsCounterWidget", _coinsCounterWidget);
    fields("_settingsNotificationObject", _settingsNotificationObject);
    fields("_profileOnboarding", _profileOnboarding);
}

// The widgets are filled by hand first and then kept up to date by the events, for as long as the
// page is enabled. If the save holds no player or account state, that part is passed over and the
// widgets stay as they were.
void UIHome::OnEnable() {
    if (const auto player = PfdSaveGame::TryGet<PlayerState>()) {
        SetLives(player->Lives());
        player->LivesChanged.Subscribe(WhileEnabled(), this, &UIHome::SetLives);
        // Until the first tick of the lives timer, a stock that is short must not read as full.
        if (player->Lives() < IApp::Settings().MaxLives() && !PlayerBonusesHelper::HasInfiniteLives())
            SetLivesTimer(
                std::max(Math::TruncateToInt((player->LivesTimer - ITime::Default->UtcNow()).TotalSeconds()), 0));
    }
    if (const auto account = PfdSaveGame::TryGet<AccountState>()) {
        account->AvatarPictureIdChanged.Subscribe(WhileEnabled(), this, &UIHome::SetAvatarPictureId);
        account->AvatarFrameIdChanged.Subscribe(WhileEnabled(), this, &UIHome::SetAvatarPictureFrameId);
        _avatar->SetAvatar(account->AvatarPictureId(), account->AvatarFrameId());
    }
}

void UIHome::Show(LevelDifficulty levelType) {
    _topContainer->SetActive(true);
    _bottomContainer->SetActive(true);
    _coinsCounterWidget->Initialize();
    SetActive(true);
    _startButton->SetLevelType(levelType);
    _profileNotificationPin->SetCount(0);
    RefreshSettingsSocialNotification();
    SetPendingLivesNotification(int(PfdSaveGame::Get<PlayFabTeamState>().PendingTeamHelp.size()));
}

// Only the two containers are switched off. The page's own node is left alone here, so what
// `OnEnable` subscribed to goes on updating the hidden widgets.
void UIHome::Hide() {
    _topContainer->SetActive(false);
    _bottomContainer->SetActive(false);
}

void UIHome::LockStartButton(bool locked) {
    _startLocked = locked;
    RefreshStartButtonLock();
}

// Locked with no sequence, the full blocker is up and Play is dead. With a sequence running,
// locked or not, the blocker below Play is up and Play can be pressed, which `OpenStartGamePopup`
// turns into a waiting press. With neither, everything is free.
void UIHome::RefreshStartButtonLock() {
    const bool sequence = HomeSequence::IsAnyRunning();
    _raycastBlockerObject->SetActive(_startLocked && !sequence);
    _sequenceBlockerObject->SetActive(sequence);
    _startButton->GetButton()->Interactable = !_startLocked || sequence;
    // The forced lock is a single flag apart from the footer's named locks: each call here
    // overwrites it, and named locks held elsewhere stay in place.
    UIManager::Instance()->Footer->ForceFooterLock(_startLocked || sequence);
}

void UIHome::SetCoins(int coins, int) {
    _coinsCounterWidget->SetCoins(coins);
}

// With 5 lives saved and 2 still pending the label reads 3, and it never drops below 0. The refill
// icon goes by the saved number instead, so it does not appear merely because a heart has yet to
// land.
void UIHome::SetLives(int lives) {
    _livesText->SetText(fmt::to_string(std::max(lives - PendingLives, 0)));
    const bool isUnlimited = _infiniteLivesObject->IsActiveSelf();
    _refillLivesButtonIcon->SetActive(!isUnlimited && lives >= 0 && lives < IApp::Settings().MaxLives());
}

// `SetLives` reads the unlimited state back from this object's active flag, so when both change,
// this has to be called first.
void UIHome::SetUnlimitedLives(bool unlimited) {
    _infiniteLivesObject->SetActive(unlimited);
    _livesText->SetActive(!unlimited);
    _refillLivesButtonIcon->SetActive(!unlimited);
}

// With 3600 seconds left and 1800 pending, the label counts from 30 minutes. A negative result
// reads as full, while exactly 0 is still shown as a countdown.
void UIHome::SetLivesTimer(int seconds) {
    const int shown = seconds - PendingLivesTimer;
    _livesTimerText->SetText(shown < 0 ? LocalizedStringsDatabase::FullLivesString.Get()
                                       : TimeSpanUtils::ToCountdownTimerString(TimeSpan::FromSeconds(shown)));
}

void UIHome::DoBumpLives() {
    Bump(_livesIconTransform);
}

void UIHome::DoBumpCoins() {
    Bump(_coinTransform);
}

void UIHome::SetPendingLivesNotification(int count) {
    _livesBankPin->SetCount(count);
}

void UIHome::RefreshSettingsSocialNotification() {
    const ApplicationState& state = PfdSaveGame::Get<ApplicationState>();
    // Any one of the four flags is enough to retire the pin for good, and before the configured
    // level it stays off whatever the flags say.
    const bool hasSeenButtons = state.HasOpenedSettingsAfterSocialButtonUpdate || state.HasLikedFacebook ||
                                state.HasLikedFacebookMainPage || state.HasLikedInstagramPage;
    _settingsNotificationObject->SetActive(!hasSeenButtons && HomeFeedback::NextLevel() >=
                                                                  IApp::Settings().FacebookGroupLikeAppearanceLevel);
}

void UIHome::SetAvatarPictureId(const std::string& id) {
    _avatar->SetPicture(id);
}

void UIHome::SetAvatarPictureFrameId(const std::string& id) {
    _avatar->SetFrame(id);
}

// Only the first two words are looked at: "Player 123" matches and so does "Player 123 x", but
// "Player" alone and "Player Bob" do not.
bool UIHome::IsDefaultName(std::string_view name) {
    const std::vector<std::string> words = Text::Split(name, ' ');
    return words.size() >= 2 && words[0] == "Player" && Text::ParseInt(words[1]);
}

bool UIHome::HasOpenedProfile() {
    return PfdSaveGame::Get<PlayerState>().HasFlag(OnboardingConstants::ONBOARDING_PROFILE);
}

// The configured level must match exactly, so a player who passes it is not asked again until
// level 501. Both cases also need a default name and a profile that has never been opened.
bool UIHome::HasProfileOnboarding() const {
    const int level = HomeFeedback::NextLevel();
    const bool isDue = level > LateProfileOnboardingLevel || level == IApp::Settings().MandatoryProfileOnboarding;
    return isDue && IsDefaultName(PfdSaveGame::Get<AccountState>().DisplayName()) && !HasOpenedProfile();
}

Task<bool> UIHome::CheckProfileOnboarding() {
    // The pending flag is set here and not cleared in this class, so the onboarding is queued at
    // most once for each instance. Whether it is due is not tested here; that is what
    // `HasProfileOnboarding` answers.
    if (HasOpenedProfile() || std::exchange(_hasProfileOnboardingPending, true)) co_return false;

    // The queue's callbacks run after this coroutine has suspended. They hold their own copies of
    // the source, and whichever ending comes resumes it.
    const CompletionSource<> followed;
    const Ref<UIAnimationQueue> queue = UIManager::Instance()->AnimationQueue;
    queue->AddInterval(0.1f);
    queue->AddCallback(this, "Profile onboarding", [this, followed](Action end) {
        const auto onHidden = [this, followed, end] {
            // The profile is opened before the step ends, so the queue cannot start its next step
            // ahead of it.
            OnClickProfile();
            end();
            followed.SetResult();
        };
        // Unanswered, it ends the step without leading to the profile.
        const auto onGone = [end, followed] {
            end();
            followed.SetResult();
        };
        HomeOnboarding::Show(
            _profileOnboarding, _avatar->GetNode(), onHidden,
            [] { HomeFeedback::AddFlag(OnboardingConstants::ONBOARDING_PROFILE); }, {}, onGone);
    });
    co_await followed.GetTask();
    // Both endings lead here, so the result is true even when the popup went unanswered.
    co_return true;
}

// Not a coroutine itself: it queues the steps and returns at once with a task that completes when
// the queue reaches the last of them.
Task<> UIHome::UnlockBonusAsync(GameBonusType type) {
    const CompletionSource<> unlocked;
    const Ref<UIAnimationQueue> queue = UIManager::Instance()->AnimationQueue;
    queue->AddInterval(0.25f);
    queue->AddCallback("Unlock Bonus", [type](Action end) {
        IGameManager::Instance()->MetaBonus->CheckUnlockBonus(type, std::move(end));
    });
    // This step is only a marker. Its turn comes after the unlock step has called its `end`, and
    // it frees the queue before it wakes whoever awaits the task.
    queue->AddCallback("Unlock Bonus After Reward", [unlocked](Action end) {
        end();
        unlocked.SetResult();
    });
    return unlocked.GetTask();
}

void UIHome::OpenUnlockBonusPopup(Ref<GameBonus> bonus, Action callback) {
    const Ref<UIBonusUnlockedPopup> popup = UIManager::Instance()->BonusUnlockedPopup;
    popup->SetBonus(bonus, std::move(callback), {});
    popup->Open();
}

void UIHome::ShowSBHActivated(Action onComplete) {
    const Ref<UISBHActivatedPopup> popup = UIManager::Instance()->SBHActivatedPopup;
    popup->Open();
    // The subscription lasts only while the popup is open, so the callback of one opening is not
    // carried over to the next.
    if (onComplete) popup->OnClose.Subscribe(popup->WhileOpen(), std::move(onComplete));
}

// While home is busy the press is handed to `PlayAfterHomeChecks`, which calls back here once it
// is quiet. Otherwise the first switched-on feature whose `PlayTapped` returns true takes the
// press over. The `play` it was given skips this loop, so no feature is asked twice.
void UIHome::OpenStartGamePopup() {
    IGameManager* const game = IGameManager::Instance();
    if (HomeSequence::IsAnyRunning() || game->IsInHomeAnimationsLoop()) {
        PlayAfterHomeChecks();
        return;
    }
    // A feature may ask the player something first; the player then plays on from its question.
    const Action play = Guard(this, [this] { DoOpenStartGamePopup(); });
    FeatureRegistry& features = FeatureRegistry::Global();
    for (const FeatureRegistration& feature : features.Features())
        if (feature.PlayTapped && features.IsSwitchedOn(feature) && feature.PlayTapped(play)) return;
    DoOpenStartGamePopup();
}

/// Play is green between home's checks, and a press then must not be lost: what home is paying out ends at once, the
/// checks have their turn, what they bring over home is answered first, and the press then opens the level's start
/// without a second one. It lapses once the level's start has shown meanwhile, as an event's screen may open it, if a
/// level begins, or if the player has turned to another page.
Task<> UIHome::PlayAfterHomeChecks() {
    // Further presses during the wait are dropped here, so several taps open the level's start
    // only once.
    if (std::exchange(_playPressWaits, true)) co_return;
    const Ref<UIHome> self = this;
    // A sequence already hurrying is not hurried again; the wait below covers it.
    if (HomeSequence::IsAnyRunning() && !HomeSequence::IsHurrying()) co_await HomeSequence::HurryToEnd();
    IGameManager* const game = IGameManager::Instance();
    const Ref<UIStartGame> start = UIManager::Instance()->StartGame;
    bool answered = false;
    // `answered` is sticky: a start screen that was opened and closed again during the wait still
    // uses up the press.
    const auto isOver = [&] {
        answered = answered || (start && start->IsActive());
        return answered || !game || game->IsGameStarting || game->HasGameStarted;
    };
    const auto waitsItsTurn = [game] {
        return HomeSequence::IsAnyRunning() || game->IsInHomeAnimationsLoop() ||
               UIScreensTracker::OpenedScreensCount() > 0;
    };
    // `isOver` has to be asked first. It is true when there is no game manager, which keeps
    // `waitsItsTurn` from using a null pointer.
    co_await WaitUntil([&] { return isOver() || !waitsItsTurn(); });
    // The page may be gone after the wait, so no member is touched before this test.
    if (!self) co_return;
    // Cleared before the lapse test below, or a press that lapsed would leave Play deaf to later
    // ones.
    self->_playPressWaits = false;
    if (isOver() || UIManager::Instance()->Footer->SelectedPage() != MenuPage::Home) co_return;
    self->OpenStartGamePopup();
}

void UIHome::DoOpenStartGamePopup() {
    IGameManager* const game = IGameManager::Instance();
    // Either the test group or the player's level brings up the popup. Without it the level starts
    // directly, once the lives have been checked.
    const bool hasPopup = ScreenTunables::StartGamePopupBeforeBoosters(*ABTestManager::Instance) ||
                          HomeFeedback::NextLevel() >= IApp::Settings().UnlockStartGamePopup;
    if (hasPopup) return UIManager::Instance()->StartGame->Open();
    game->CheckLivesAndStartGame();
    HomeFeedback::Pulse();
}

// With a maximum of 5, for example, 5 lives and unlimited time show the gift bank, 5 without
// unlimited time or 3 open the refill popup, and 0 opens the popup for no lives.
void UIHome::OnClickLivesBar() {
    const Ref<UIManager> ui = UIManager::Instance();
    const int lives = PfdSaveGame::Get<PlayerState>().Lives();
    // Full and unlimited, there is nothing to refill: the bank of the team's gifts is all that is left to show.
    if (lives >= IApp::Settings().MaxLives() && PlayerBonusesHelper::HasInfiniteLives())
        PlayfabManager::Instance()->TeamModule->ShowPendingLives();
    else if (lives != 0)
        ui->RefillLivesPopup->Open();
    else
        ui->NoMoreLivesPopup->Open();
}

void UIHome::OnClickCoinsBar() {
    // The footer ignores this while it is locked, but the sound plays either way.
    UIManager::Instance()->Footer->MoveToIAP();
    HomeFeedback::Play(&SoundParameters::SFX_Menu_MainHome_OpenCloseMenu);
}

void UIHome::OnClickProfile() {
    // Set on every visit, so a player who finds the profile unprompted is no longer due for its
    // onboarding.
    HomeFeedback::AddFlag(OnboardingConstants::ONBOARDING_PROFILE);
    UIManager::Instance()->Profile->Show();
}

void UIHome::ToggleSettings() {
    UIManager::Instance()->Settings->Open();
}

} // namespace pitfold
