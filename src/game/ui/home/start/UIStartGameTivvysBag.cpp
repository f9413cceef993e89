/*
 * Shows the bonus bag in one of three states: hidden when the feature is off, locked until the
 * player reaches the unlock level, or unlocked with the current streak. UpdateBagDisplay picks the
 * state from the settings and the saved player each time it is called, and passes the locked case
 * to SetOnboardingActive.
 */
#include "game/ui/home/start/UIStartGameTivvysBag.h"

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IApp.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

REGISTER_TYPE(UIStartGameTivvysBag);

void UIStartGameTivvysBag::Describe(Fields& fields) {
    fields("_tivvysBagProgressBar", _tivvysBagProgressBar);
    fields("_tivvysBagProgressText", _tivvysBagProgressText);
    fields("_tivvysBagImage", _tivvysBagImage);
    fields("_tivvyFillBagTiersSprites", _tivvyFillBagTiersSprites);
    fields("_tivvysBagUnlockLevelText", _tivvysBagUnlockLevelText);
    fields("_tivvyLockedObject", _tivvyLockedObject);
    fields("_tivvyUnlockedObject", _tivvyUnlockedObject);
    fields("_tivvyRays", _tivvyRays);
}

void UIStartGameTivvysBag::UpdateBagDisplay() {
    const GameSettings& settings = IApp::Settings();
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    // Both looks are hidden first, so that the early return for a disabled feature leaves neither
    // on screen.
    _tivvyLockedObject->SetActive(false);
    _tivvyUnlockedObject->SetActive(false);
    if (FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::BonusBag)) return;
    // With an unlock level of 10, a Level() of 8 still shows the lock, since 9 is below 10, and a
    // Level() of 9 opens the bag.
    if (player.Level() + 1 < settings.UnlockCrownLevel) return SetOnboardingActive(settings.UnlockCrownLevel);

    // With a maximum of 3, a streak of 5 is shown as "3/3" with a full bar.
    const int streak = Math::Clamp(player.WinStreak, 0, settings.MaxWinStreak);
    _tivvyUnlockedObject->SetActive(true);
    _tivvysBagProgressText->SetText(fmt::format("{}/{}", streak, settings.MaxWinStreak));
    // The divisor is at least 1, so a maximum of zero gives an empty bar and no division by zero.
    _tivvysBagProgressBar->SetValue(float(streak) / float(std::max(settings.MaxWinStreak, 1)));
    // The streak is the index into the sprites. If the list is too short for it, the previous
    // picture stays.
    if (size_t(streak) < _tivvyFillBagTiersSprites.size())
        _tivvysBagImage->SetSprite(_tivvyFillBagTiersSprites[size_t(streak)]);
    _tivvyRays->SetActive(streak > 1);
}

void UIStartGameTivvysBag::SetOnboardingActive(int unlockLevel) {
    _tivvyLockedObject->SetActive(true);
    // Hidden here as well, so that a direct call gives the locked look whatever was showing
    // before.
    _tivvyUnlockedObject->SetActive(false);
    _tivvysBagUnlockLevelText->SetText(LocalizedStringsDatabase::TivvyBagUnlock.Format(unlockLevel));
}

} // namespace pitfold
