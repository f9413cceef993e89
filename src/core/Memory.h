#pragma once

namespace pitfold::Memory {

/// Hands freed pages back to the system, which the allocator does not do by itself for the middle of its heap.
void ReturnFreed();

/// Has the allocator keep the memory that is freed, for what is asked for next, instead of giving it back to the system
/// as it goes; large requests come from that memory too.
void KeepFreed();

/// Has the allocator take its memory in large pages where the system offers them, by starting the program again,
/// once, before it has done anything. Returns where that is not needed or not possible.
void UseLargePages(char** argv);

} // namespace pitfold::Memory
