#pragma once

#include <cstdint>

namespace pitfold {

/// A number that no earlier call gave, from any thread, so that what changes (a mesh's vertices, a texture's pixels)
/// can tell its states apart from those of anything that once lived at its address.
uint64_t NextRevision();

} // namespace pitfold
