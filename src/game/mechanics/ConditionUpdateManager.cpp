/*
 * Polls conditions in played frames, from an ordered list with a map of flags beside it. A polled
 * condition enters on its start; its stop only lowers the flag, and the next pass drops it. A
 * check may therefore start or stop conditions without upsetting the loop that called it.
 */
#include "game/mechanics/ConditionUpdateManager.h"

#include "game/mechanics/ICondition.h"
#include "game/mechanics/MechanicsWorld.h"

namespace pitfold {

REGISTER_TYPE(ConditionUpdateManager);

void ConditionUpdateManager::OnCreate() {
    if (_instance) return Remove();
    _instance = this;
}

void PolledCondition::StartCondition(Ref<EffectController>) {
    _isChecking = true;
    ConditionUpdateManager::Instance()->RegisterCondition(this);
}

void PolledCondition::StopCondition() {
    _isChecking = false;
    if (const auto manager = ConditionUpdateManager::Instance()) manager->UnRegisterCondition(this);
}

void ConditionUpdateManager::RegisterCondition(Ref<ICondition> condition) {
    // Only a new key counts as inserted, so registering again before the sweep just raises the
    // flag and adds no second entry.
    if (_registered.insert_or_assign(condition, true).second) _conditions.push_back(condition);
}

void ConditionUpdateManager::UnRegisterCondition(Ref<ICondition> condition) {
    if (const auto entry = _registered.find(condition); entry != _registered.end()) entry->second = false;
}

void ConditionUpdateManager::Update() {
    if (!MechanicsWorld::IsBeingPlayed()) return;
    std::erase_if(_conditions, [this](Ref<ICondition> condition) {
        return (!condition || !_registered.at(condition)) && _registered.erase(condition) > 0;
    });
    // The count is fixed beforehand and each entry is copied, so a check that makes the list grow
    // neither lengthens this pass nor leaves a dangling reference.
    for (size_t i = 0, count = _conditions.size(); i < count; ++i)
        if (const Ref<ICondition> condition = _conditions[i]; condition && _registered.at(condition))
            Log::Guarded([&] { condition->CheckCondition(); }, "In an item's condition");
}

} // namespace pitfold
