/*
 * Reaches the manager through two hooks in a function-local static; an unset `current` reads as
 * null, while `getOrCreate` goes through `Require`.
 */
#include "game/registry/IFeatureManager.h"

namespace pitfold {

IFeatureManager::Hooks& IFeatureManager::Filled() {
    static Hooks hooks;
    return hooks;
}

IFeatureManager* IFeatureManager::Current() {
    return Filled().current ? Filled().current() : nullptr;
}

IFeatureManager& IFeatureManager::GetOrCreate() {
    return Require(Filled().getOrCreate, "the feature manager")();
}

} // namespace pitfold
