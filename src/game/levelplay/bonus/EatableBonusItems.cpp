/*
 * Turns a swallowed item into its effect, chosen by the item's id and, for dice, by a component on
 * it. `Apply` sends maluses one way and "Bonus_" items the other. Timed effects are handed to
 * `BonusManager`, which ends them later; time, xp, explosions and scaling act at once on the game,
 * the player or the level. Nothing is stored here, so each call depends only on the item, the
 * settings and the running level.
 */
#include "game/levelplay/bonus/EatableBonusItems.h"

#include "game/config/IApp.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/ItemIds.h"
#include "game/levelplay/bonus/BonusManager.h"
#include "game/levelplay/bonus/DiceBoosterParameters.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/levelplay/superhole/SuperBlackHole.h"
#include "game/telemetry/IAnalyticsManager.h"
#include "game/telemetry/handlers/BoosterAnalyticsHandler.h"
#include "game/telemetry/handlers/ResourcesFlowAnalyticsHandler.h"

namespace pitfold {
namespace {

// Shared by the chrono item and the chrono die, so both give the same sound whatever the amount.
void AddTime(int seconds) {
    IGameManager::Instance()->AddTime(seconds);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Bonus_Chrono);
}

void AddXp(int xp) {
    LevelScene::Player()->AddBonusXp(xp);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Bonus_Lightning);
}

// The two handlers are looked up and tested separately, so if one is absent the other still counts
// the use.
void CountBagUse(const std::string& boosterId, RewardType type) {
    if (const auto boosters = IAnalyticsManager::GetHandler<BoosterAnalyticsHandler>())
        boosters->AddAnalyticsBoosterUsed(BoosterAnalyticsConstants::ToTivvysBagUsedId(boosterId));
    if (const auto resources = IAnalyticsManager::GetHandler<ResourcesFlowAnalyticsHandler>())
        resources->AddTivvysBagUsage(type);
}

void Activate(const char* bonusId, float seconds) {
    // `Forever` stands in for an owner, since the item is being swallowed and no completion is
    // passed that would need one.
    BonusManager::Instance()->ActivateBonus(Forever, bonusId, seconds);
}

void ApplyDice(const std::string& id, const DiceBoosterParameters& dice) {
    // Dice take their strength from their own component and not from the tunables that the plain
    // items use. An id that matches none of these lines does nothing.
    if (id == "Bonus_LuckyDice_Freeze") return Activate(BonusIds::TimeFreeze, dice.Time);
    if (id == "Bonus_LuckyDice_Magnet") return Activate(BonusIds::Magnet, dice.Time);
    if (id == "Bonus_LuckyDice_Compass") return Activate(BonusIds::Compass, dice.Time);
    // `AddTime` takes whole seconds, so a `Time` of 4.6 gives 5. For the timed dice above, the
    // same field is the effect's length and keeps its fraction.
    if (id == "Bonus_LuckyDice_Chrono") return AddTime(Math::RoundToInt(dice.Time));
    if (id == "Bonus_LuckyDice_Lightning") return AddXp(Math::RoundToInt(dice.Xp));
}

void ApplyToSuperHole(const std::string& id, SuperBlackHole& superHole) {
    if (id == "Bonus_BlackHole") return superHole.ActivateSuperBlackHole();
    if (id == "Bonus_MiniMagnet") return superHole.ActivateMiniMagnet();
    if (id == "Bonus_MiniEnlarge") return superHole.ActivateMiniEnlarge();
}

void ApplyBonus(const FallingItem& item, LevelManager& level) {
    const std::string& id = item.Id();
    const ABTestManager& tunables = *ABTestManager::Instance;
    const GameSettings& settings = IApp::Settings();
    if (id == "Bonus_Freeze") return Activate(BonusIds::TimeFreeze, float(tunables.BoosterTimeFreezeDuration()));
    if (id == "Bonus_Magnet") return Activate(BonusIds::Magnet, float(tunables.BoosterMagnetDuration()));
    if (id == "Bonus_Compass") return Activate(BonusIds::Compass, float(tunables.BoosterCompassDuration()));
    // Shares the distance setting of the gigantism malus but passes its own scale negated: a
    // setting of 0.5 arrives as -0.5, the opposite direction to the malus.
    if (id == "Bonus_Dwarfism")
        return level.EnlargeSurroundingItems(settings.MalusGigantismDistanceScale, -settings.BonusDwarfismScale);

    if (id == ItemIds::Chrono) {
        // Chrono and lightning use the win-streak amounts and are counted as bag uses. The other
        // branches, dice included, are not counted.
        AddTime(tunables.BoosterChronoTime_WinStreak());
        CountBagUse("Chrono", RewardType::Bonus_Chrono);
    } else if (id == ItemIds::Lightning) {
        AddXp(tunables.BoosterLightningXp_WinStreak());
        CountBagUse("Lightning", RewardType::Bonus_Lightning);
    } else if (const Ref<DiceBoosterParameters> dice = item.Get<DiceBoosterParameters>()) {
        // Dice are recognised by their component. An item that carries it never reaches the
        // super-hole branch, even when its id is not a known die.
        ApplyDice(id, *dice);
    } else if (const Ref<SuperBlackHole> superHole = LevelScene::Player()->SuperBlackHole()) {
        // Reached only when the player's hole has a super hole; otherwise these ids have no
        // effect.
        ApplyToSuperHole(id, *superHole);
    }
}

void ApplyMalus(FallingItem& item, LevelManager& level) {
    const GameSettings& settings = IApp::Settings();
    if (item.Id() == ItemIds::Bomb) {
        level.PlayerExplode();
        ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Malus_Bomb);
        // Only the bomb is switched off here; the other two maluses leave the item's state as it
        // was.
        item.SetActive(false);
    } else if (item.Id() == "Malus_Gigantism") {
        level.EnlargeSurroundingItems(settings.MalusGigantismDistanceScale, settings.MalusGigantismScale);
        ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Malus_RadioactiveBarrel);
    } else if (item.Id() == "Malus_Antichrono") {
        IGameManager::Instance()->RemoveTime(settings.MalusAntiChronoTimeInGame);
    }
}

} // namespace

void EatableBonusItems::Apply(FallingItem& item, LevelManager& level) {
    // The malus test comes first, so an item that reports itself as a malus is never matched
    // against the "Bonus_" prefix.
    if (item.IsMalusItem())
        ApplyMalus(item, level);
    else if (item.Id().starts_with("Bonus_"))
        ApplyBonus(item, level);
}

} // namespace pitfold
