/*
 * Names the ends of both ranges for whatever walks their fields.
 */
#include "game/util/MinMax.h"

namespace pitfold {

void MinMaxFloat::Describe(Fields& fields) {
    fields("Min", Min);
    fields("Max", Max);
}

void MinMaxInt::Describe(Fields& fields) {
    fields("Min", Min);
    fields("Max", Max);
}

} // namespace pitfold
