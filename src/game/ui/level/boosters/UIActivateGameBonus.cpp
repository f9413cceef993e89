/*
 * Runs one booster tile during a level, from binding a booster to a tap and the timer that
 * follows. Binding fills in the icon, the lock and the count. A tap then activates the booster, or
 * opens the shop when the count is zero. The ordinary tap and the free onboarding tap both end in
 * DelayedActivateBonus, which raises the timer that Update drains and later folds away. The count
 * is redrawn through OnInventoryChanged, whether the save's event or UpdateBonusCount asks for it.
 */
#include "game/ui/level/boosters/UIActivateGameBonus.h"

#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/levelplay/bonus/ActivableGameBonus.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/level/boosters/BoosterGift.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/onboarding/OnboardingPopup.h"
#include "game/ui/widgets/props/Jiggle.h"

namespace pitfold {
namespace {

constexpr float TimerScaleSeconds = 0.3f;

} // namespace

REGISTER_TYPE(UIActivateGameBonus);
REGISTER_HANDLER(UIActivateGameBonus, ActivateBonus);
REGISTER_HANDLER(UIActivateGameBonus, ActivateOnboardingBonus);

void UIActivateGameBonus::Describe(Fields& fields) {
    fields("_button", _button);
    fields("_lockedObject", _lockedObject);
    fields("_unlockLevelText", _unlockLevelText);
    fields("_unlockedObject", _unlockedObject);
    fields("_timerObject", _timerObject);
    fields("_timerImage", _timerImage);
    fields("_iconJiggle", _iconJiggle);
    fields("_iconImage", _iconImage);
    fields("_countText", _countText);
    fields("_zeroCountObject", _zeroCountObject);
    fields("_countObject", _countObject);
    fields("_onboarding", _onboarding, Mark::Optional);
    fields("_onboardingText", _onboardingText, Mark::Optional);
}

void UIActivateGameBonus::OnEnable() {
    if (auto player = PfdSaveGame::TryGet<PlayerState>())
        player->BonusInventoryChanged.Subscribe(WhileEnabled(), this, &UIActivateGameBonus::OnInventoryChanged);
}

void UIActivateGameBonus::SetActivableBonus(Ref<ActivableGameBonus> bonus) {
    _bonus = bonus;
    _button->GetNode()->SetName("booster" + bonus->Id);
    for (Ref<Image> icon : _iconImage)
        icon->SetSprite(bonus->Icon);
    _unlockLevelText->SetKey("level_unlock", bonus->UnlockAtLevel);
    if (_onboardingText) _onboardingText->SetText(bonus->GetDescriptionTuto());
    UpdateBonusCount();
}

void UIActivateGameBonus::UpdateBonusCount() {
    if (!_bonus) return;
    // The lock comes from the booster and not from the count, so a booster in stock stays
    // untappable until it is unlocked.
    SetLocked(!_bonus->IsUnlocked());
    OnInventoryChanged(_bonus->Id, _bonus->GetCount());
}

void UIActivateGameBonus::SetLocked(bool locked) {
    _lockedObject->SetActive(locked);
    _unlockedObject->SetActive(!locked);
    _button->Interactable = !locked;
}

void UIActivateGameBonus::OnInventoryChanged(const std::string& id, int count) {
    // The event names a booster by id, so a tile has to ignore changes to the others, and all
    // changes before it is bound.
    if (!_bonus || id != _bonus->Id) return;
    _countText->SetText(count < 1 ? "+" : std::to_string(count));
    _zeroCountObject->SetActive(count < 1);
    _countObject->SetActive(count > 0);
}

void UIActivateGameBonus::ActivateBonus() {
    // Before the game has started, or while this booster is running, a tap does nothing; it does
    // not open the shop either.
    if (!IGameManager::Instance()->HasGameStarted || _bonus->IsActivated) return;
    if (_bonus->GetCount() > 0) return DelayedActivateBonus(false);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Popup_OpenCloseMenu);
    UIManager::Instance()->Game->OpenBonusShop(_bonus);
}

void UIActivateGameBonus::DelayedActivateBonus(bool isFree) {
    _bonus->OnActivateBonus(isFree);
    // Read after the activation, so that the tile shows the count which the activation left.
    UpdateBonusCount();
    // The shrink from the last run may still be playing, and its completion would hide the timer
    // that is being shown here.
    Tween::Kill(_timerObject);
    _timerObject->SetActive(true);
    _timerObject->SetLocalScale(0);
    Tween::Scale(_timerObject, 1.0f, TimerScaleSeconds).Ease(Ease::OutBack);
    _isTimerActive = true;
    _iconJiggle->SetEnabled(true);
}

void UIActivateGameBonus::Update() {
    if (!_bonus) return;
    // Covers half of the remaining gap each frame: from 1.0 towards 0.6 the fill goes to 0.8, 0.7,
    // then 0.65.
    if (_bonus->IsActivated) _timerImage->FillAmount = Math::Lerp(_timerImage->FillAmount, _bonus->Percent, 0.5f);
    // The flag lets the folding below start once per activation, although Percent stays at zero on
    // later frames.
    if (!_isTimerActive || _bonus->Percent > 0) return;
    _isTimerActive = false;
    _iconJiggle->SetEnabled(false);
    Tween::Scale(_timerObject, 0.0f, TimerScaleSeconds).Ease(Ease::InBack).OnComplete([timer = _timerObject] {
        timer->SetActive(false);
    });
}

void UIActivateGameBonus::ShowOnboardingIfNeeded() {
    // TryShowOnboarding stands last because it has effects: it must not run for a tile that is
    // unbound or locked.
    _offersFreeUse = _bonus && _button->Interactable && BoosterGift::TryShowOnboarding(*_bonus, _onboarding);
    if (_offersFreeUse) _countObject->SetActive(false);
}

void UIActivateGameBonus::ActivateOnboardingBonus() {
    // Clears the offer as it reads it, so a second tap while the popup is hiding cannot take the
    // free use twice.
    if (!std::exchange(_offersFreeUse, false)) return;
    BoosterGift::CompleteOnboarding(*_bonus);
    // Undoes the hiding in ShowOnboardingIfNeeded whatever the count is; UpdateBonusCount sets it
    // by the real count when the callback runs.
    _countObject->SetActive(true);
    _onboarding->Hide(this, [this] { DelayedActivateBonus(true); });
}

} // namespace pitfold
