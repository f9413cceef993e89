#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// A range. Nothing checks that its ends are in order.
struct MinMaxFloat {
    float Min = 0;
    float Max = 0;

    void Describe(Fields& fields);
};

struct MinMaxInt {
    int Min = 0;
    int Max = 0;

    void Describe(Fields& fields);
};

} // namespace pitfold
