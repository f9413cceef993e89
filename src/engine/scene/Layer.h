#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// Nodes are sorted into up to 32 layers for collisions, queries and cameras. A layer exists from the first time that
/// its name is used; 0 is "Default". Store names, never numbers.
namespace Layers {
inline constexpr int Count = 32;
int Index(std::string_view name);
const std::string& Name(int layer);
} // namespace Layers

/// A set of layers. In content: a list of names, or "all".
struct LayerMask {
    uint32_t Bits = 0;

    static constexpr LayerMask All() { return {~0u}; }
    static LayerMask Of(std::initializer_list<std::string_view> names);
    bool Contains(int layer) const { return (Bits >> layer & 1) != 0; }
    bool operator==(const LayerMask&) const = default;
};
PITFOLD_DECLARE_VALUE(LayerMask);

} // namespace pitfold
