#pragma once

#include "core/data/Fields.h"

namespace pitfold {

enum class ColumnType { Left, Right };
ENUM_NAMES(ColumnType, Left, Right)

/// Where a feature's badge stands on the home screen.
struct MetaFeatureBadgePosition {
    ColumnType Column = ColumnType::Left;
    int Priority = 0;

    void Describe(Fields& fields);
};

} // namespace pitfold
