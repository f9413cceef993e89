#pragma once

namespace pitfold {

/// Whether the saves are being turned down for want of disk space, for the notice that tells the player. Safe on any
/// thread.
namespace SaveSpaceReport {

/// A state could not be written: the disk is full.
void NoDiskSpace();
/// A save wrote everything that it had.
void Written();
/// Since the last full save, one has failed for want of space.
bool IsShortOfSpace();

} // namespace SaveSpaceReport
} // namespace pitfold
