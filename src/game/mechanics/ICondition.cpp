#include "game/mechanics/ICondition.h"

#include "game/mechanics/ConditionUpdateManager.h"

namespace pitfold {

void PolledCondition::StartCondition(Ref<EffectController>) {
    _isChecking = true;
    ConditionUpdateManager::Instance()->RegisterCondition(this);
}

void PolledCondition::StopCondition() {
    _isChecking = false;
    if (const auto manager = ConditionUpdateManager::Instance()) manager->UnRegisterCondition(this);
}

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
