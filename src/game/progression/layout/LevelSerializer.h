#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// The JSON rules of layouts, grounds and extra item data: nulls and declared defaults are neither read nor written.
namespace LevelSerializer {

inline ReadSettings Reading() {
    return {.IgnoreNulls = true, .SkipDefaults = true};
}

inline constexpr WriteSettings Writing{.OmitNulls = true, .SkipDefaults = true};

} // namespace LevelSerializer

} // namespace pitfold
