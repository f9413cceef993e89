/*
 * Saves the template's fields through the base, then the feature's own by name.
 */
#include "features/testfeature/TestFeatureState.h"

namespace pitfold {

void TestFeatureState::Describe(Fields& fields) {
    MetaFeatureState::Describe(fields);
    fields("Stars", Stars);
    fields("Flowers", Flowers);
    fields("FlowersDuringLevel", FlowersDuringLevel);
}

} // namespace pitfold
