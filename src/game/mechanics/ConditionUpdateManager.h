#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class ICondition;

/// Checks every registered condition once in each played frame, in the order of registering.
class ConditionUpdateManager final : public Component {
public:
    static Ref<ConditionUpdateManager> Instance() { return _instance; }

    /// Registering twice changes nothing. One that is registered during a pass waits for the next.
    void RegisterCondition(Ref<ICondition> condition);
    void UnRegisterCondition(Ref<ICondition> condition);

private:
    void OnCreate() override;
    void Update() override;

    static inline Ref<ConditionUpdateManager> _instance;

    std::vector<Ref<ICondition>> _conditions;
    /// For each condition in the list, whether it is still wanted.
    std::unordered_map<Ref<ICondition>, bool> _registered;
};

} // namespace pitfold
