/*
 * Ties the migration version to its key in the save.
 */
#include "game/save/states/SaveMigrationsState.h"

namespace pitfold {

void SaveMigrationsState::Describe(Fields& fields) {
    fields("AppliedMigrationsVersion", AppliedMigrationsVersion);
}

} // namespace pitfold
