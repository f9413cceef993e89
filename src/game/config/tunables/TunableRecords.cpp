/*
 * Ties the badge position's lower-case keys to its capitalised members.
 */
#include "game/config/tunables/TunableRecords.h"

namespace pitfold {

void MetaFeatureBadgePosition::Describe(Fields& fields) {
    fields("column", Column);
    fields("priority", Priority);
}

} // namespace pitfold
