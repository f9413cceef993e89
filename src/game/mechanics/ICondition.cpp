#include "game/mechanics/ICondition.h"

namespace pitfold {

// Starting and stopping a polled condition is in ConditionUpdateManager.cpp, beside the manager that polls it.

bool PolledCondition::ReportChange(bool value) {
    if (std::exchange(_lastValue, value) == value) return false;
    ValueChanged.Raise(value);
    return true;
}

void PolledCondition::ReportAndStop() {
    ValueChanged.Raise(true);
    StopCondition();
}

} // namespace pitfold
