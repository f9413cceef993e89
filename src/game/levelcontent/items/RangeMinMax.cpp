/*
 * Draws random values from a float range or a whole-number range.
 */
#include "game/levelcontent/items/RangeMinMax.h"

#include "core/math/Random.h"

namespace pitfold {

float RangeMinMax::Random() const {
    // Name lookup before `::` ignores functions, so this `Random` is not the method itself.
    return Random::Range(Min, Max);
}

void RangeMinMax::Describe(Fields& fields) {
    fields("Min", Min);
    fields("Max", Max);
}

float RangeMinMaxInt::Random() const {
    return float(Random::Range(Min, Max));
}

void RangeMinMaxInt::Describe(Fields& fields) {
    fields("Min", Min);
    fields("Max", Max);
}

} // namespace pitfold
