/*
 * Lets the player choose a booster ahead of a level, and keeps that choice as an id in the
 * player's saved state. SetGameBonus draws the whole tile; inventory events and a repeating timer
 * callback then keep it current. The badge shows one of four states, which SetState switches,
 * while selection is drawn separately by SetSelected. Presses go through ToggleBonus, which
 * selects, deselects or opens the shop, while the onboarding press selects directly.
 */
#include "game/ui/level/boosters/UIEatableGameBonus.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/ISoundManager.h"
#include "game/levelplay/bonus/EatableGameBonus.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/level/boosters/BoosterGift.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/buttons/AnalyticsButton.h"
#include "game/ui/widgets/onboarding/OnboardingPopup.h"
#include "game/util/TimeSpanUtils.h"

namespace pitfold {

REGISTER_TYPE(UIEatableGameBonus);
REGISTER_HANDLER(UIEatableGameBonus, OnPress);
REGISTER_HANDLER(UIEatableGameBonus, OnPressOnboarding);

void UIEatableGameBonus::Describe(Fields& fields) {
    fields("_icons", _icons);
    fields("_button", _button);
    fields("_lockedObject", _lockedObject);
    fields("_unlockLevelText", _unlockLevelText);
    fields("_unlockedObject", _unlockedObject);
    fields("_countObject", _countObject);
    fields("_countText", _countText);
    fields("_emptyObject", _emptyObject);
    fields("_freeObject", _freeObject);
    fields("_infiniteObject", _infiniteObject);
    fields("_infiniteTimerText", _infiniteTimerText);
    fields("_onObjects", _onObjects);
    fields("_offObjects", _offObjects);
    fields("_onboarding", _onboarding, Mark::Optional);
    fields("_onboardingText", _onboardingText, Mark::Optional);
}

void UIEatableGameBonus::OnEnable() {
    if (auto player = PfdSaveGame::TryGet<PlayerState>())
        player->BonusInventoryChanged.Subscribe(WhileEnabled(), this, &UIEatableGameBonus::OnInventoryChanged);
    if (IPlayfabManager::HasInstance())
        IPlayfabManager::Instance()->RegisterTimerCallback(WhileEnabled(), [this](DateTime) { CheckUnlimitedTimer(); });
    // The tile can be enabled before it has a booster; SetGameBonus draws it later.
    if (!_gameBonus) return;
    // Records the present state, so that the first timer check does not take an unlimited period
    // already running for a change.
    _previousState = HasInfiniteBonus();
    // An unlimited booster is selected without a press, since SetGameBonus disables the button for
    // as long as it lasts.
    if (_previousState) Choose(true);
}

bool UIEatableGameBonus::HasInfiniteBonus() const {
    return PlayerBonusesHelper::HasInfiniteBonus(_gameBonus->Id);
}

bool UIEatableGameBonus::IsChosen() const {
    return std::ranges::count(PfdSaveGame::Get<PlayerState>().EnabledStartEatableBonus, _gameBonus->Id) > 0;
}

// Changes the saved list and the visuals together. Erasing removes all copies of the id, and the
// check before adding keeps it from being listed twice.
void UIEatableGameBonus::Choose(bool chosen) {
    std::vector<std::string>& ids = PfdSaveGame::Get<PlayerState>().EnabledStartEatableBonus;
    if (!chosen) std::erase(ids, _gameBonus->Id);
    if (chosen && !IsChosen()) ids.push_back(_gameBonus->Id);
    SetSelected(chosen);
}

void UIEatableGameBonus::SetGameBonus(Ref<EatableGameBonus> bonus) {
    _gameBonus = bonus;
    for (Ref<Image> icon : _icons)
        icon->SetSprite(bonus->Icon);
    _button->GetNode()->SetName("booster" + bonus->Id);
    _button->GetNode()->GetOrAdd<AnalyticsButton>()->AnalyticsId = "StartGameBoostertSelection_" + bonus->Id;
    _unlockLevelText->SetText(fmt::format("Lv.{}", bonus->UnlockAtLevel));
    if (_onboardingText) _onboardingText->SetText(bonus->GetDescriptionTuto());
    _lockedObject->SetActive(!bonus->IsUnlocked());
    _unlockedObject->SetActive(bonus->IsUnlocked());
    // Disabled during an unlimited period, so a press cannot drop the selection made in OnEnable.
    _button->Interactable = bonus->IsUnlocked() && !HasInfiniteBonus();
    OnInventoryChanged(bonus->Id, bonus->GetCount());
    // Has to follow OnInventoryChanged, which sets one of the other three states and would
    // overwrite Free.
    if (_button->Interactable && BoosterGift::IsUntouched(*bonus)) SetState(AvailableState::Free);
}

void UIEatableGameBonus::UpdateBonus() {
    if (_gameBonus) SetGameBonus(_gameBonus);
}

void UIEatableGameBonus::OnInventoryChanged(const std::string& id, int count) {
    if (!_gameBonus || id != _gameBonus->Id) return;
    _countText->SetText(std::to_string(count));
    SetSelected(IsChosen());
    // An unlimited period outranks the count: a count of 0 shows Unlimited while it runs and Empty
    // once it is over, and a count of 2 then shows Normal.
    SetState(HasInfiniteBonus() ? AvailableState::Unlimited
             : count < 1        ? AvailableState::Empty
                                : AvailableState::Normal);
}

void UIEatableGameBonus::SetState(AvailableState state) {
    _availableState = state;
    _countObject->SetActive(state == AvailableState::Normal);
    _emptyObject->SetActive(state == AvailableState::Empty);
    _freeObject->SetActive(state == AvailableState::Free);
    _infiniteObject->SetActive(state == AvailableState::Unlimited);
}

void UIEatableGameBonus::SetSelected(bool selected) {
    for (Ref<Node> node : _onObjects)
        node->SetActive(selected);
    for (Ref<Node> node : _offObjects)
        node->SetActive(!selected);
}

void UIEatableGameBonus::CheckUnlimitedTimer() {
    if (!_gameBonus) return;
    bool running = HasInfiniteBonus();
    // Set at each check, while the full redraw below waits for a change.
    _infiniteObject->SetActive(running);
    if (running) {
        TimeSpan left = PlayerBonusesHelper::GetInfiniteBonusTimer(_gameBonus->Id);
        _infiniteTimerText->SetText(TimeSpanUtils::ToCountdownTimerString(left));
    }
    // Stores the new reading and compares it with the old one. True followed by true stops here;
    // true followed by false goes on, because the period has just ended.
    if (std::exchange(_previousState, running) == running) return;
    // When the period ends with nothing in stock, the selection has nothing behind it and is
    // dropped. With at least one in stock it stays.
    if (!running && _gameBonus->GetCount() < 1) Choose(false);
    // Binding the same booster again also brings the button's Interactable up to date, which
    // OnInventoryChanged alone would not do.
    UpdateBonus();
}

void UIEatableGameBonus::ToggleBonus() {
    // A count of zero is no obstacle while the booster is unlimited.
    if (_gameBonus->GetCount() < 1 && !HasInfiniteBonus())
        return UIManager::Instance()->Game->OpenBonusShop(_gameBonus);
    // A gift cannot be put back.
    Choose(!IsChosen() || _availableState == AvailableState::Free);
}

void UIEatableGameBonus::OnPress() {
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Game_SelectBonus);
    ToggleBonus();
}

void UIEatableGameBonus::ShowOnboardingIfNeeded() {
    // The result is stored even when it is false, so an earlier offer does not survive a later
    // call that shows nothing.
    _isOnboarding = _gameBonus && _button->Interactable && BoosterGift::TryShowOnboarding(*_gameBonus, _onboarding);
}

void UIEatableGameBonus::OnPressOnboarding() {
    // Accepts one press for each lesson shown; later presses are ignored.
    if (!std::exchange(_isOnboarding, false)) return;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Game_SelectBonus);
    // Selects instead of toggling, so a booster that is already chosen stays chosen.
    Choose(true);
    _onboarding->Hide();
}

} // namespace pitfold
