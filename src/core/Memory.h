#pragma once

namespace pitfold::Memory {

/// Hands freed pages back to the system, which the allocator does not do by itself for the middle of its heap.
void ReturnFreed();

} // namespace pitfold::Memory
