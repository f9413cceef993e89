/*
 * Ties the last weekly rank to its name in the save.
 */
#include "game/save/states/MetaState.h"

namespace pitfold {

void MetaState::Describe(Fields& fields) {
    fields("LastWeeklyRank", LastWeeklyRank);
}

} // namespace pitfold
