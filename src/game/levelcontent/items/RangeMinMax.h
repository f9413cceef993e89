#pragma once

#include "core/data/Fields.h"

namespace pitfold {

struct RangeMinMax {
    float Min = 0;
    float Max = 0;

    /// Both ends included.
    float Random() const;
    void Describe(Fields& fields);
};

struct RangeMinMaxInt {
    int Min = 0;
    int Max = 0;

    /// A whole number below `Max`.
    float Random() const;
    void Describe(Fields& fields);
};

} // namespace pitfold
