/*
 * Fills the screen of a lost level and takes the player out of it by one of two buttons.
 * SetWinStreak and AddGameBonus hand in the data; OnOpening then decides from it and from the
 * saved level what to show, and OnOpened plays the bag running empty. SetWinStreak has to come
 * before the opening, since OnOpening reads the stored streak to decide whether the bag shows.
 * Both buttons end in Leave, which closes the popup and restarts the level or opens the popup for
 * missing lives.
 */
#include "game/ui/level/UIGameOver.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IApp.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/levelplay/bonus/EatableGameBonus.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/level/UINoMoreLives.h"
#include "game/ui/level/boosters/UIEatableGameBonus.h"
#include "game/ui/level/end/LossInfoList.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/progress/ProgressBar.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

constexpr int FullBag = 3;

} // namespace

REGISTER_TYPE(UIGameOver);
REGISTER_HANDLER(UIGameOver, RestartLevel);
REGISTER_HANDLER(UIGameOver, BackToHome);

void UIGameOver::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_eatableGameBonusTemplate", _eatableGameBonusTemplate);
    fields("_eatableGameBonusContainer", _eatableGameBonusContainer);
    fields("_pickBoostersText", _pickBoostersText);
    fields("_homeButton", _homeButton);
    fields("_retryButton", _retryButton);
    fields("_tivvysBag", _tivvysBag);
    fields("_tivvysGiftProgressBar", _tivvysGiftProgressBar);
    fields("_tivvyFillText", _tivvyFillText);
    fields("_tivvyBagImage", _tivvyBagImage);
    fields("_tivvyFillBagTiersSprites", _tivvyFillBagTiersSprites);
    fields("_heartImage", _heartImage);
    fields("_lifeLostSprite", _lifeLostSprite);
    fields("_lifeKeptSprite", _lifeKeptSprite);
}

void UIGameOver::SetWinStreak(int winStreak) {
    _currentWinStreak = winStreak;
    ShowFill(winStreak);
    // A streak may be longer than the bag has tiers, so the index is clamped: 5 wins take sprite
    // 3. The list needs FullBag + 1 sprites, or at() throws.
    _tivvyBagImage->SetSprite(_tivvyFillBagTiersSprites.at(Math::Clamp(winStreak, 0, FullBag)));
    // The cast keeps the fraction: 2 wins fill 0.67 of the bar, where whole numbers would give 0.
    _tivvysGiftProgressBar->SetValue(float(winStreak) / FullBag);
}

void UIGameOver::ShowFill(int wins) {
    _tivvyFillText->SetText(fmt::format("{}/{}", wins, FullBag));
}

void UIGameOver::AddGameBonus(Ref<EatableGameBonus> bonus) {
    // A bonus whose id already has a tile replaces the one on it, so adding it again does not
    // lengthen the row.
    for (Ref<UIEatableGameBonus> tile : _bonusItems)
        if (tile->Bonus()->Id == bonus->Id) return tile->SetGameBonus(bonus);
    _bonusItems.emplace_back(_eatableGameBonusTemplate.Instantiate(_eatableGameBonusContainer))->SetGameBonus(bonus);
}

void UIGameOver::UpdateGameBonus() {
    for (Ref<UIEatableGameBonus> tile : _bonusItems)
        tile->UpdateBonus();
}

void UIGameOver::OnOpening() {
    UIPopup::OnOpening();
    // The first levels start again for nothing, as their warnings say.
    const bool lostALife = IGameManager::LastLevelSpentALife && !LossInfoList::IsReplayedAtOnce();
    _heartImage->SetSprite(lostALife ? _lifeLostSprite : _lifeKeptSprite);
    // The saved level is one behind the number in the settings: with an unlock level of 10, a
    // saved 9 is enough.
    bool knowsTheBag = PfdSaveGame::Get<PlayerState>().Level() + 1 >= IApp::Settings().UnlockCrownLevel;
    _tivvysBag->SetActive(knowsTheBag && _currentWinStreak > 0);
    UpdateGameBonus();
    // Locked tiles alone offer nothing to pick.
    const bool anyToPick =
        std::ranges::any_of(_bonusItems, [](Ref<UIEatableGameBonus> tile) { return tile->Bonus()->IsUnlocked(); });
    _pickBoostersText->SetActive(anyToPick);
    _eatableGameBonusContainer->SetActive(anyToPick);
    // The first levels have no home to go to: leaving would only start the level again.
    const bool leads = !LossInfoList::IsReplayedAtOnce();
    _homeButton->SetActive(leads);
    // Without a way home, Escape and B take the one way on, the retry, which costs nothing in these levels.
    _retryButton->IsBack = !leads;
    ISoundManager::PlayMusic(ISoundManager::Sounds().Music_Game_Lost_P2);
}

void UIGameOver::OnOpened() {
    constexpr float DrainSeconds = 1;
    /// Keeps a number up until most of its share of the bar has gone.
    constexpr float Lag = 0.3f;
    UIPopup::OnOpened();
    _tivvyBagImage->SetSprite(_tivvyFillBagTiersSprites.at(0));
    _tivvysGiftProgressBar->DOValue(0, DrainSeconds).OnUpdate(Guard(WhileOpen(), [this] {
        // With the bar at 0.6 this is 0.6 * 3 + 0.3 = 2.1, so the text still says 2; it falls to 1
        // below about 0.567. An empty bar gives 0.3, which floors to 0.
        ShowFill(Math::FloorToInt(_tivvysGiftProgressBar->Value() * FullBag + Lag));
    }));
}

void UIGameOver::Leave(bool retry) {
    if (!TakesInput()) return;
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    // Written for both buttons, so that going home also clears a true left by an earlier retry.
    player.StartWithoutHome = retry;
    Close();
    // Only a retry is checked for lives. Without one, the other popup takes over and restarts the
    // level itself after a refill.
    if (retry && player.Lives() < 1 && !PlayerBonusesHelper::HasInfiniteLives())
        UIManager::Instance()->NoMoreLivesPopup->Open();
    else
        IGameManager::Instance()->RestartLevel();
}

} // namespace pitfold
