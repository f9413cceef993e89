/*
 * Keeps one atomic flag for the whole process, raised by a failed write and lowered by a full
 * save.
 */
#include "game/save/monitoring/SaveSpaceReport.h"

#include <atomic>

namespace pitfold::SaveSpaceReport {
namespace {

std::atomic<bool> shortOfSpace = false;

} // namespace

void NoDiskSpace() {
    shortOfSpace = true;
}

void Written() {
    shortOfSpace = false;
}

bool IsShortOfSpace() {
    return shortOfSpace;
}

} // namespace pitfold::SaveSpaceReport
