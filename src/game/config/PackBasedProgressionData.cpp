/*
 * Describes a pack's progress by field name; `CompletedAtLeastOnce` is derived, not described.
 */
#include "game/config/PackBasedProgressionData.h"

namespace pitfold {

void PackBasedProgressionData::Describe(Fields& fields) {
    fields("PackId", PackId);
    fields("CurrentLevel", CurrentLevel);
    fields("Completed", Completed);
}

} // namespace pitfold
