/*
 * Registers the state that keeps the player's last weekly rank, together with a migration that
 * reads the rank from the older preferences and falls back to 10 when none was stored there.
 */
#include "game/backend/hosted/states/MetaState.h"

#include "game/registry/FeatureRegistration.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"

namespace pitfold {
namespace {

void MigrateMeta() {
    namespace Older = MigrateFromPreferencesToGameStates::OlderKeys;
    MigrateFromPreferencesToGameStates::StateToFill<MetaState>().LastWeeklyRank =
        Older::Int("LastWeeklyRank", MetaState::NoWeeklyRank);
}

const FeatureRegistrar registered(FeatureRegistration::GameState("Meta", StateType::Of<MetaState>(), MigrateMeta));

} // namespace

void MetaState::Describe(Fields& fields) {
    fields("LastWeeklyRank", LastWeeklyRank);
}

} // namespace pitfold
