/*
 * Registers the component and binds its two values to the field names "time" and "xp".
 */
#include "game/levelplay/bonus/DiceBoosterParameters.h"

namespace pitfold {

REGISTER_TYPE(DiceBoosterParameters);

void DiceBoosterParameters::Describe(Fields& fields) {
    fields("time", Time);
    fields("xp", Xp);
}

} // namespace pitfold
