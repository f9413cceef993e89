#include "game/backend/hosted/states/MetaState.h"

#include "game/save/PlacedState.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"

namespace pitfold {
namespace {

void CopyFromPreferences() {
    namespace Older = MigrateFromPreferencesToGameStates::OlderKeys;
    MigrateFromPreferencesToGameStates::StateToFill<MetaState>().LastWeeklyRank =
        Older::Int("LastWeeklyRank", MetaState::NoWeeklyRank);
}

const PlacedState placed("Meta", StateType::Of<MetaState>(), CopyFromPreferences);

} // namespace

void MetaState::Describe(Fields& fields) {
    fields("LastWeeklyRank", LastWeeklyRank);
}

} // namespace pitfold
