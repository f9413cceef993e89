/*
 * Pairs the coin counts with their document keys, which are spelled unlike the members.
 */
#include "game/config/tunables/CoinsPerLevelType.h"

#include "core/data/Fields.h"

namespace pitfold {

void CoinsPerLevelType::Describe(Fields& fields) {
    fields("normal", Normal);
    fields("hard", Hard);
    fields("extra_hard", ExtraHard);
    fields("break_time", BreakTime);
}

} // namespace pitfold
