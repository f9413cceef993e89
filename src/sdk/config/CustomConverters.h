#pragma once

#include "core/data/Fields.h"
#include "engine/render/Bitmap.h"

// The JSON shapes of the small values that core/data/Fields.h does not cover. Like those, they are read leniently:
// a member that is missing or of the wrong kind keeps its value.

namespace pitfold {

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

/// "#RRGGBBAA"; also read from {"r", "g", "b", "a"}.
PITFOLD_DECLARE_VALUE(Color32);
/// {"x", "y", "w", "h"}
PITFOLD_DECLARE_VALUE(RectInt);
/// {"top", "bottom", "right", "left"}
PITFOLD_DECLARE_VALUE(RectOffset);

} // namespace pitfold
