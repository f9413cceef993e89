#pragma once

#include "core/object/Lifespan.h"
#include "game/mechanics/ICondition.h"

namespace pitfold {

/// Reports the opposite of its inner condition, apart from what that reports while it starts.
class InvertResultCondition final : public ICondition {
public:
    void Describe(Fields& fields) override { fields("_condition", _condition); }
    void StartCondition(Ref<EffectController> controller) override;
    void StopCondition() override;
    bool IsChecking() const override { return _condition && _condition->IsChecking(); }

    Ref<ICondition> Inner() const { return _condition.get(); }

private:
    void OnInnerValue(bool value) { ValueChanged.Raise(!value); }

    std::shared_ptr<ICondition> _condition;
    Lifespan _started;
};

/// Waits for a crab of its group to set it off.
class CrabCondition final : public PolledCondition {
public:
    void ValidateCondition() {
        if (_isChecking) ReportAndStop();
    }
};

} // namespace pitfold
