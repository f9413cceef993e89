/*
 * Carries out the bonuses that act once at the start of a level. Each override of
 * `OnActivateBonus` calls the base first, which reports a booster use to the difficulty service,
 * then grants its amount, plays its sound and counts the use for analytics. The inventory is not
 * touched here: taking the bonus out is the separate `ConsumeBonus`.
 */
#include "game/levelplay/bonus/EatableGameBonus.h"

#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelplay/balance/DynamicDifficultyService.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/telemetry/IAnalyticsManager.h"
#include "game/telemetry/handlers/BoosterAnalyticsHandler.h"

namespace pitfold {

REGISTER_TYPE(EatableGameBonus_Chrono);
REGISTER_TYPE(EatableGameBonus_Lightning);

namespace {

void CountInventoryUse(const std::string& id) {
    // Analytics are optional: without a handler the bonus still works and merely goes uncounted.
    if (const auto analytics = IAnalyticsManager::GetHandler<BoosterAnalyticsHandler>())
        analytics->TryAddInventoryBoosterUsed(id);
}

} // namespace

void EatableGameBonus::Describe(Fields& fields) {
    GameBonus::Describe(fields);
    fields("AnimationDuration", AnimationDuration);
}

void EatableGameBonus::OnActivateBonus() {
    DynamicDifficultyService::Instance().BoosterUsed();
}

std::string EatableGameBonus_Chrono::GetDescriptionTuto() const {
    // Must read the same tunable as `OnActivateBonus`, so that a text promising 30 seconds goes
    // with a grant of 30.
    return DescriptionTuto.Format(ABTestManager::Instance->BoosterChronoTime_Home());
}

void EatableGameBonus_Chrono::OnActivateBonus() {
    EatableGameBonus::OnActivateBonus();
    IGameManager::Instance()->AddTime(ABTestManager::Instance->BoosterChronoTime_Home());
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Bonus_Chrono);
    CountInventoryUse("Chrono");
}

std::string EatableGameBonus_Lightning::GetDescriptionTuto() const {
    return DescriptionTuto.Format(ABTestManager::Instance->BoosterLightningXp_Home());
}

void EatableGameBonus_Lightning::OnActivateBonus() {
    EatableGameBonus::OnActivateBonus();
    // Uses the `_Home` amount, which is separate from the `_WinStreak` amount of the items
    // swallowed during play.
    LevelScene::Player()->AddBonusXp(ABTestManager::Instance->BoosterLightningXp_Home());
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Bonus_Lightning);
    CountInventoryUse("Lightning");
}

} // namespace pitfold
