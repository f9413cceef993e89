#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// Distances from the four edges. In content: one number, `[horizontal, vertical]` or `[left, top, right, bottom]`.
struct Edges {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;

    Vec2 Total() const { return {Left + Right, Top + Bottom}; }
    Rect Shrink(const Rect& rect) const;
    bool operator==(const Edges&) const = default;
};
PITFOLD_DECLARE_VALUE(Edges);

} // namespace pitfold
