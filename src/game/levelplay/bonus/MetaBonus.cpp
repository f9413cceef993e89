/*
 * Looks up boosters in one of two lists and announces those that the current level unlocks. Every
 * query goes through `ListInUse`, so all of them follow the same choice between the default and
 * the alternative list. `CheckUnlockBonus` finds the new bonus, claims its popup flag and either
 * shows the popup or carries on with the callback. Two constants initialised at load time also
 * install hooks that let the tunables and the analytics reach types defined here.
 */
#include "game/levelplay/bonus/MetaBonus.h"

#include "game/config/IGameManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/levelplay/bonus/ActivableGameBonus.h"
#include "game/levelplay/bonus/BoosterTunables.h"
#include "game/levelplay/bonus/EatableGameBonus.h"
#include "game/levelplay/level/LevelScreens.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/telemetry/handlers/BoosterAnalyticsHandler.h"

namespace pitfold {

REGISTER_TYPE(BonusListParameters);
REGISTER_TYPE(MetaBonus);

namespace {

// The tunables name the boosters that testers get instead, whose type is ours.
[[maybe_unused]] const bool TunablesDescribed = (
    ABTestParameters::DescribeBoostersAlternative =
        [](ABTestParameters& parameters, Fields& fields) {
            // The enclosing constant exists for its side effect: the comma expression installs
            // this function during static initialisation and then yields true.
            fields("boostersAlternative", parameters.boostersAlternative);
        },
    true);

// The boosters' analytics report a balance only for a booster that the running game has unlocked.
[[maybe_unused]] const bool UnlockedToldToAnalytics = (
    BoosterAnalyticsHandler::BoosterUnlocked() =
        [](const std::string& id) {
            IGameManager* const game = IGameManager::Instance();
            // The analytics may ask while no game, or no catalogue, exists; the bonus is then null
            // and the answer is false.
            const Ref<GameBonus> bonus = game && game->MetaBonus ? game->MetaBonus->GetBonusById(id) : nullptr;
            return bonus && bonus->IsUnlocked();
        },
    true);

// Gives the prefabs' originals, in list order and without instantiating them. A change made
// through one of these would therefore change the template itself.
template <class Bonus>
std::vector<Ref<Bonus>> OriginalsOf(const std::vector<Prefab<Bonus>>& prefabs) {
    std::vector<Ref<Bonus>> originals;
    for (const Prefab<Bonus>& prefab : prefabs)
        originals.push_back(prefab.Original());
    return originals;
}

} // namespace

void BonusListParameters::Describe(Fields& fields) {
    fields("ActivableBonus", ActivableBonus);
    fields("EatableGameBonus", EatableGameBonus);
}

void MetaBonus::Describe(Fields& fields) {
    fields("_parameters", _parameters);
}

const BonusListParameters& MetaBonus::ListInUse() const {
    const ABTestManager& tunables = *ABTestManager::Instance;
    // The alternative needs both the switch and an assigned list; with either missing, the default
    // list is used. The choice is made anew on each call, so results from before a change of the
    // switch may come from the other list.
    return BoosterTunables::UseNewBoosters(tunables) && BoosterTunables::BoostersAlternative(tunables)
               ? *BoosterTunables::BoostersAlternative(tunables)
               : *_parameters;
}

std::vector<Ref<ActivableGameBonus>> MetaBonus::ActivableGameBonus() const {
    return OriginalsOf(ListInUse().ActivableBonus);
}

std::vector<Ref<EatableGameBonus>> MetaBonus::EatableGameBonus() const {
    return OriginalsOf(ListInUse().EatableGameBonus);
}

std::vector<Ref<GameBonus>> MetaBonus::AllBonuses() const {
    std::vector<Ref<GameBonus>> all;
    // Activable bonuses come first, so if an id were in both lists, `GetBonusById` would return
    // the activable one.
    std::ranges::copy(ActivableGameBonus(), std::back_inserter(all));
    std::ranges::copy(EatableGameBonus(), std::back_inserter(all));
    return all;
}

Ref<GameBonus> MetaBonus::GetBonusById(std::string_view id) const {
    // The list is built for this call, but the reference is returned by value and so outlasts it.
    for (const Ref<GameBonus>& bonus : AllBonuses())
        if (bonus->Id == id) return bonus;
    return nullptr;
}

Ref<GameBonus> MetaBonus::GetBonusToUnlock(GameBonus::TYPE type) const {
    // Goes by the bonus's own `Type`, not by the list that holds it. If several unlock at the same
    // level, the first is taken.
    for (const Ref<GameBonus>& bonus : AllBonuses())
        if (bonus->Type == type && bonus->UnlocksNow()) return bonus;
    return nullptr;
}

void MetaBonus::CheckUnlockBonus(GameBonus::TYPE type, Action callback) {
    const Ref<GameBonus> bonus = GetBonusToUnlock(type);
    // The order matters: `ClaimPopup` sets the flag, so it may run only once a bonus has been
    // found. A second call at the same level finds the flag set and goes straight to the callback.
    if (bonus && bonus->ClaimPopup()) {
        // Reports the count that the player holds at the unlock as coming from the "Starter"
        // source; it grants nothing itself.
        IGameResourcesManager::Instance->TrackSourceResource(PlayerBonusesHelper::GetBonusRewardTypeById(bonus->Id),
                                                             bonus->GetCount(), "Starter");
        LevelScreens::ShowUnlockedBonus(bonus, std::move(callback));
    } else if (callback) {
        callback();
    }
}

} // namespace pitfold
