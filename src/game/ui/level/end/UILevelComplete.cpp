/*
 * Runs the celebration after a win as one cancellable coroutine and then hands over to the next
 * level. Opening starts Celebrate, which shows the logo, swaps it for the reward screen, fills in
 * stars, time and coins, and finally moves the bar towards the next pack. The star count set by
 * SetInfo drives both the star animation and the wait before the bar, so SetInfo has to run first.
 * Continuing cancels the token, and the coroutine stops at its next check of it. The results come
 * from static fields of the game manager and, for coin levels, from the live level.
 */
#include "game/ui/level/end/UILevelComplete.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabConfigs.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/config/AssetsManager.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/progression/ProgressionService.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/level/end/PackProgressStep.h"
#include "game/ui/level/end/UIInGameLeaderboard.h"
#include "game/ui/level/end/UIWorldUnlock.h"
#include "game/ui/widgets/effects/Fireworks.h"
#include "game/ui/widgets/progress/ProgressBar.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

// Used both to stagger the stars and to work out when the bar may start, so the two stay in step.
constexpr float SecondsBetweenStars = 0.2f;
constexpr const char* NothingCollectedTitleKey = "level_complete_no_coins";

/// What goes with the first, second and third star.
struct StarLook {
    const char* titleKey;
    AudioData SoundParameters::* sound;
    VibrationType vibration;
};
constexpr std::array<StarLook, 3> StarLooks = {{
    {"level_complete_normal", &SoundParameters::SFX_Game_End_Star1, VibrationType::Light},
    {"EOL_SUCCESS_2_STARS", &SoundParameters::SFX_Game_End_Star2, VibrationType::Medium},
    {"level_complete_vaskor", &SoundParameters::SFX_Game_End_Star3, VibrationType::Hard},
}};

bool IsOnWeeklyLeaderboard() {
    // Below the configured level the board stays hidden, whatever event data is stored.
    if (PfdSaveGame::Get<PlayerState>().Level() < ABTestManager::Instance->WeeklyLeaderboardLevelAppearance())
        return false;
    const auto& events = PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData;
    auto found = events.find(IPlayfabConfigs::PoolLeaderboardEventKey);
    // An event without any players counts as no leaderboard, so an empty list is never shown.
    return found != events.end() && found->second && !found->second->PlayersData.empty();
}

} // namespace

REGISTER_TYPE(UILevelComplete);
REGISTER_HANDLER(UILevelComplete, NextLevel);

void UILevelComplete::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("VictoryLogoContainer", _victoryLogoContainer);
    fields("VictoryLogoOnlyTransform", _victoryLogoOnlyTransform);
    fields("RewardContainer", _rewardContainer);
    fields("_starObjects", _starObjects);
    fields("_titleText", _titleText);
    fields("_UIInGameLeaderboard", _inGameLeaderboard);
    fields("_continueButton", _continueButton);
    fields("TimerContainer", _timerContainer);
    fields("_timerText", _timerText);
    fields("CoinsContainer", _coinsContainer);
    fields("_coinsText", _coinsText);
    fields("_progressionContainer", _progressionContainer);
    fields("_barprogtext", _barprogtext);
    fields("_worldIcon", _worldIcon);
    fields("_progressBar", _progressBar);
    fields("_uiWorldUnlock", _uiWorldUnlock);
    fields("_packOpening", _packOpening);
    fields("_packLock", _packLock);
}

void UILevelComplete::OnOpening() {
    UIPopup::OnOpening();
    // NextLevelAsync cancels the source for good, so each opening needs a fresh one; with the old
    // one Celebrate would stop at its first check.
    _continueTokenSource = {};
    Celebrate(_continueTokenSource.Token());
}

Task<> UILevelComplete::Celebrate(CancellationToken token) {
    constexpr float LogoSeconds = 2.5f;
    constexpr float ShrinkSeconds = 0.2f;
    constexpr float PauseAfterStars = 0.5f;
    if (Ref<Fireworks> fireworks = Fireworks::Instance()) {
        // The screen still opens without the fireworks; their absence is only logged.
        if (!CollectedNothing()) fireworks->Show();
    } else {
        Log::Error("[UILevelComplete.OnOpening] Fireworks.Instance is null");
    }
    _victoryLogoContainer->SetActive(true);
    _rewardContainer->SetActive(false);
    // The last opening shrank the logo to zero, so its scale is restored before it is shown again.
    _victoryLogoOnlyTransform->SetLocalScale(1);
    // The logo stands for 2.5 seconds and shrinks in 0.2, so the rewards come after 2.7. The tween
    // does not take the token, which is why it is checked right after.
    co_await Tween::Scale(_victoryLogoOnlyTransform, 0.0f, ShrinkSeconds).Delay(LogoSeconds);
    token.ThrowIfCancelled();

    PrepareRewardScreen();
    SetInfo();
    AnimateStars();
    ShowLeaderboard();
    // Three stars give 3 * 0.2 + 0.5 = 1.1 seconds, just after the third has landed at 1.0; with
    // no stars the wait is 0.5.
    co_await ShowWorldProgression(float(_nbStars) * SecondsBetweenStars + PauseAfterStars, token);
}

void UILevelComplete::PrepareRewardScreen() {
    constexpr float Dimming = 253.0f / 255;
    if (Ref<Fireworks> fireworks = Fireworks::Instance())
        fireworks->Hide();
    else
        Log::Error("[UILevelComplete.PrepareRewardScreen] Fireworks.Instance is null");
    _victoryLogoContainer->SetActive(false);
    _rewardContainer->SetActive(true);
    _background->Tint.a = Dimming;
}

bool UILevelComplete::CollectedNothing() {
    IGameManager* const game = IGameManager::Instance();
    const Ref<LevelManager> level = LevelManager::Instance();
    // Without a game or level manager the answer is false, so a missing manager never takes the
    // praise away.
    return game && game->IsBreaktimeLevel && level && level->Coins() == 0;
}

void UILevelComplete::SetInfo() {
    int stars = IGameManager::LastWonStars;
    // A value outside 1 to 3 becomes 0, which keeps the lookups in StarLooks within its bounds.
    _nbStars = stars >= 1 && stars <= int(StarLooks.size()) ? stars : 0;
    // A coin level is booked with three stars however it went; one that gathered nothing is not praised for it.
    if (CollectedNothing()) {
        _nbStars = 0;
        _titleText->SetKey(NothingCollectedTitleKey);
    }
    // The table starts at 0, so two stars read entry 1, "EOL_SUCCESS_2_STARS". With none, a title
    // set above for an empty coin level stays.
    if (_nbStars > 0) _titleText->SetKey(StarLooks[_nbStars - 1].titleKey);

    int seconds = IGameManager::LastWonLevelDuration;
    bool isBreaktime = IGameManager::Instance()->IsBreaktimeLevel;
    _timerContainer->SetActive(!isBreaktime);
    // The seconds are padded to two digits: 125 seconds read "2:05".
    _timerText->SetText(fmt::format("{}:{:02}", seconds / 60, seconds % 60));
    // A normal level shows the coins it earned beside its time.
    _coinsContainer->SetActive(isBreaktime || IGameManager::LastWonCoins > 0);
    // A coin level counts the coins still held by the running level, a normal one those booked
    // with the win.
    _coinsText->SetText(
        fmt::format("x {}", isBreaktime ? LevelManager::Instance()->Coins() : IGameManager::LastWonCoins));
}

void UILevelComplete::AnimateStars() {
    constexpr float FirstDelay = 0.3f;
    constexpr float StartScale = 1.5f;
    constexpr float LandSeconds = 0.3f;
    // All stars are hidden first, as an earlier win may have shown more of them than this one.
    for (Ref<Node> star : _starObjects)
        star->SetActive(false);
    for (int i = 0; i < _nbStars; ++i) {
        Ref<Node> star = _starObjects.at(i);
        StarLook look = StarLooks[i];
        star->SetLocalScale(StartScale);
        // Star i starts after 0.3 + i * 0.2 seconds and lands 0.3 later: the third starts at 0.7
        // and lands at 1.0. It turns visible only at its start, so it is not seen waiting at its
        // larger scale. Star and look are captured by value because the callbacks run long after
        // the loop.
        Tween::Scale(star, 1.0f, LandSeconds)
            .Ease(Ease::InOutBack)
            .Delay(FirstDelay + float(i) * SecondsBetweenStars)
            .OnStart([star, look] {
                star->SetActive(true);
                ISoundManager::PlaySFX(ISoundManager::Sounds().*look.sound);
            })
            .OnComplete([look] { VibrationsManager::VibrateHaptic(look.vibration); });
    }
}

void UILevelComplete::ShowLeaderboard() {
    // The board is activated before Show. It is not awaited, so the bar need not wait for the
    // board.
    _inGameLeaderboard->SetActive(IsOnWeeklyLeaderboard());
    if (_inGameLeaderboard->IsActive()) _inGameLeaderboard->Show();
}

Task<> UILevelComplete::ShowWorldProgression(float delay, CancellationToken token) {
    constexpr float UnlockDelay = 0.75f;
    // Hidden until the icon is there and the bar stands at its old value; with no step ahead it
    // stays hidden.
    _progressionContainer->SetActive(false);
    auto step = PackProgressStep::Of(PfdSaveGame::Get<PlayerState>(), *ProgressionService::Instance());
    if (!step) co_return;

    AssetRef<Sprite> icon = co_await AssetsManager::LoadLevelBoundAssetAsync<Sprite>(step->NextPack->Icon);
    // The screen may have been left while the icon was loading, so the token is checked before
    // anything is touched.
    token.ThrowIfCancelled();
    _worldIcon->SetSprite(icon);
    _worldIcon->SetActive(bool(icon));
    // The bar starts from before this win: for step 3 of 10 it reads "2/10" and stands at 0.2, and
    // FillBar then takes it to 0.3.
    _barprogtext->SetText(fmt::format("{}/{}", step->Done - 1, step->Total));
    _progressBar->SetValue(step->FractionBefore());
    _progressionContainer->SetActive(true);
    // The pack's last level: the banner of the next pack comes first, and then takes the tap that continues. Until it
    // comes, the place of the button says what is on its way, and the lock shakes loose once the bar is full.
    const bool unlocks = step->UnlocksNextPack();
    _continueButton->SetActive(!unlocks);
    _packOpening->SetActive(unlocks);
    // ShakeLockLoose scaled the lock to zero the last time, so it is shown at full size again.
    _packLock->SetActive(true);
    _packLock->SetLocalScale(1);

    co_await WaitSeconds(delay, token);
    FillBar(*step);
    if (!unlocks) co_return;
    ShakeLockLoose(UnlockDelay);
    // The banner gets the same 0.75 seconds that the lock takes to shake and vanish, so one
    // follows the other.
    _uiWorldUnlock->ShowLevelPackUnlock(icon, step->NextPack->PackId, UnlockDelay);
}

void UILevelComplete::ShakeLockLoose(float seconds) {
    constexpr float PopSeconds = 0.15f;
    Tween::Kill(_packLock);
    // Shake and pop add up to the given time: of 0.75 seconds, 0.6 go to the shake and 0.15 to the
    // pop.
    Tween::Sequence(_packLock)
        .Append(Tween::ShakeRotation(_packLock, seconds - PopSeconds, Vec3(0, 0, 25), 14))
        .Append(Tween::Scale(_packLock, 0.0f, PopSeconds).Ease(Ease::InBack));
}

void UILevelComplete::FillBar(const PackProgressStep& step) {
    constexpr float Seconds = 0.5f;
    constexpr float Punch = 0.1f;
    Tween::PunchScale(_progressionContainer, Vec3(Punch), Seconds, 1, 0.5f);
    // The step is copied into the callback, since the tween runs on after the caller's own step
    // may be gone.
    _progressBar->DOValue(step.Fraction(), Seconds).Ease(Ease::OutBack).OnUpdate(Guard(WhileOpen(), [this, step] {
        if (_progressBar->Value() >= (step.Fraction() - step.FractionBefore()) / 2)
            _barprogtext->SetText(fmt::format("{}/{}", step.Done, step.Total));
    }));
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_TreasureItem_FillBarReward_P1);
}

void UILevelComplete::NextLevel() {
    // The button handler only starts the task and does not wait for it.
    NextLevelAsync();
}

Task<> UILevelComplete::NextLevelAsync() {
    // A second tap during the closing ends here, so the level cannot be restarted twice.
    if (!TakesInput()) co_return;
    onCloseAndContinueFlow.Raise(true);
    Close();
    _uiWorldUnlock->Close();
    // Undoes what a pack's last level changed, so the next opening does not start with the button
    // hidden.
    _continueButton->SetActive(true);
    _packOpening->SetActive(false);
    // Stops a celebration that is still waiting, so it cannot fill the bar or open the unlock
    // banner on a screen already left.
    _continueTokenSource.Cancel();
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    // The hooks run one after another, each awaited to its end, and the restart waits for them
    // all.
    for (const auto& completed : FeatureHooks(&FeatureRegistration::LevelCompleted)) {
        try {
            co_await completed();
        } catch (const TaskCancelled&) {
            // Cancellation is no failure of a single hook: it leaves the whole task, and the level
            // is not restarted from here.
            throw;
        } catch (const std::exception& error) {
            // The next level starts all the same.
            Log::Exception(error);
        }
    }
    IGameManager::Instance()->RestartLevel();
}

} // namespace pitfold
