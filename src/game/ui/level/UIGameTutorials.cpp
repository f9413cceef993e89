/*
 * Runs the tutorials at the start of a level and the steps of the first level's own tutorial.
 * ShowAnyTutorial queues the checks, and each is handed an end to call, which it must do even with
 * nothing to show, or the steps behind it would wait. The joystick comes last in the queue. The
 * FirstTuto methods follow the player's progress instead, and share the bubbles, the gray area and
 * TutoHasCollectAll.
 */
#include "game/ui/level/UIGame.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/Joystick.h"
#include "game/config/IApp.h"
#include "game/config/IGameManager.h"
#include "game/levelplay/bonus/MetaMalus.h"
#include "game/levelplay/level/GameMechanicsTutorialManager.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/screens/UIAnimationQueue.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

constexpr float FadeSeconds = 0.3f;

void ShowBubbleTutorial(Ref<Node> bubble, Action onComplete = {}) {
    bubble->SetActive(true);
    bubble->SetLocalScale(0);
    Tween::Scale(bubble, 1.0f, FadeSeconds).Ease(Ease::OutBack).OnComplete(std::move(onComplete));
}

void HideBubbleTuto(Ref<Node> bubble, float delay = 0) {
    // A bubble that is not active is left alone, so callers need not check whether this level
    // showed it.
    if (!bubble->IsActiveSelf()) return;
    Tween::Scale(bubble, 0.0f, FadeSeconds).Ease(Ease::InBack).Delay(delay).OnComplete([bubble] {
        bubble->SetActive(false);
    });
}

Tween FadeIn(Ref<CanvasGroup> hint) {
    hint->SetActive(true);
    hint->Alpha = 0;
    return UiTween::Fade(hint, 1, FadeSeconds);
}

void FadeOut(Ref<CanvasGroup> hint, float delay) {
    // Alpha 0 alone would leave an unseen node active, so it is switched off once the fade is
    // over.
    UiTween::Fade(hint, 0, FadeSeconds).Delay(delay).OnComplete([hint] { hint->SetActive(false); });
}

void ShowTutoSpecial(Ref<CanvasGroup> hint, Action end) {
    constexpr float ReadingSeconds = 3;
    FadeIn(hint).OnComplete([=] {
        // The queue goes on as soon as the hint is fully visible, while the hint itself stays for
        // three more seconds.
        end();
        FadeOut(hint, ReadingSeconds);
    });
}

} // namespace

void UIGame::ShowAnyTutorial() {
    // The step is taken as auto because the methods differ in type: most return void, one returns
    // a Task.
    auto queue = [this](const char* name, auto step) {
        UIManager::Instance()->AnimationQueue->AddCallback(this, name,
                                                           [this, step](Action end) { (this->*step)(end); });
    };
    queue("Bonus Tutorial UI", &UIGame::CheckBonus);
    queue("Malus Tutorial UI", &UIGame::CheckMalus);
    queue("GameMechanic Tutorials UI", &UIGame::CheckGameMechanicTutorials);
    queue("Tutorial UI", &UIGame::CheckNewPlayerTutorial);
    queue("Enable Joystick", &UIGame::EnableJoystick);
}

void UIGame::CheckMalus(Action end) {
    Ref<MetaMalus> maluses = IGameManager::Instance()->MetaMalus;
    maluses->GetMalusToUnlock() ? maluses->CheckUnlockMalus(std::move(end)) : end();
}

Task<> UIGame::CheckGameMechanicTutorials(Action end) {
    // The step counts as done only when the awaited tutorials are through, so end comes after the
    // wait.
    co_await UIManager::Instance()->MechanicsTutorialManager->CheckTutorials(
        LevelManager::Instance()->LevelState()->PossibleGameItemTutorials);
    end();
}

void UIGame::CheckNewPlayerTutorial(Action end) {
    int level = PfdSaveGame::Get<PlayerState>().Level() + 1;
    // The first match wins: a breaktime level that also unlocks a special shows the hint for the
    // special, not the one for coins.
    if (level == 1) {
        // Noted for FirstTutoPlayerHasMoved, which gives the bubble its shortest stay from this
        // moment.
        _popupMoveTimeShown = Time::Now();
        ShowBubbleTutorial(_tutorialLevelMove, std::move(end));
    } else if (level == 2) {
        ShowBubbleTutorial(_tutorialLevelUp, std::move(end));
    } else if (level == IApp::Settings().UnlockInGameLightningSpecialLevel) {
        ShowTutoSpecial(_tutoLevelSpecialLightning, std::move(end));
    } else if (level == IApp::Settings().UnlockInGameChronoSpecialLevel) {
        ShowTutoSpecial(_tutoLevelSpecialChrono, std::move(end));
    } else if (IGameManager::Instance()->IsBreaktimeLevel) {
        // Its short clock is red from the start; without a word the player would think something is wrong.
        ShowTutoSpecial(_coinLevelHint, std::move(end));
    } else {
        end();
    }
}

void UIGame::EnableJoystick(Action end) {
    _joystickObject->SetActive(true);
    end();
}

void UIGame::FirstTutoPlayerHasMoved() {
    constexpr double ShortestStay = 0.5;
    constexpr float Dimming = 230.0f / 255;
    constexpr float GapSeconds = 0.15f;
    // A bubble shown 0.2 seconds ago stays 0.3 more. After half a second the difference is
    // negative, and max turns it into no delay.
    const float stay = std::max(0.0f, float(_popupMoveTimeShown + ShortestStay - Time::Now()));
    HideBubbleTuto(_tutorialLevelMove, stay);
    // The next bubble waits until this one has gone: two at once over the hand read as neither.
    CallAfter(this, stay + FadeSeconds + GapSeconds, [this] {
        // Slices right beside the start may all be gone before the hole has travelled far enough.
        if (TutoHasCollectAll) return;
        ShowBubbleTutorial(_tutorialLevel1);
        _tutoLevel1GrayArea->SetActive(true);
        _tutoLevel1GrayArea->Tint = Color::Clear();
        UiTween::Fade(_tutoLevel1GrayArea, Dimming, FadeSeconds);
    });
}

void UIGame::FirstTutoPlayerHasLevelUp() {
    HideBubbleTuto(_tutorialLevelUp);
}

void UIGame::FirstTutoPlayerHasCollectAll() {
    // If this bubble is still waiting for its turn, there is nothing to hide; the flag set further
    // down the chain then stops it from coming up.
    HideBubbleTuto(_tutorialLevel1);
    FirstTutoShowGoals();
}

void UIGame::FirstTutoShowGoals() {
    // A dimming that is still running would work against the fade to 0, so it is ended first.
    Tween::Kill(_tutoLevel1GrayArea);
    UiTween::Fade(_tutoLevel1GrayArea, 0, FadeSeconds);
    _joystickObject->Release();
    // Both fades take FadeSeconds, so the gray area is already clear when it is switched off.
    FadeIn(_tutorialGoalItems).OnComplete([grayArea = _tutoLevel1GrayArea] { grayArea->SetActive(false); });
    FirstTutoPlayerHasLearnedGoals();
}

void UIGame::FirstTutoPlayerHasLearnedGoals() {
    constexpr float ReadingSeconds = 5;
    // Set at once and not after the fade, because the delayed callback in FirstTutoPlayerHasMoved
    // reads it.
    TutoHasCollectAll = true;
    _joystickObject->SetActive(true);
    // The delay counts from now, with the fade in still running, so the goals are fully visible
    // for about 4.7 seconds.
    FadeOut(_tutorialGoalItems, ReadingSeconds);
}

} // namespace pitfold
