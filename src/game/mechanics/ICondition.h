#pragma once

#include "core/data/Fields.h"
#include "core/object/Event.h"

namespace pitfold {

class EffectController;

/// Watches one fact about an item, the hole or the game. Content names its class by "$type".
class ICondition : public Object, public Described {
public:
    virtual void StartCondition(Ref<EffectController> controller) = 0;
    virtual void StopCondition() {}
    virtual bool IsChecking() const = 0;
    /// Once in every played frame, while it is registered with the `ConditionUpdateManager`.
    virtual void CheckCondition() {}

    Event<bool> ValueChanged;
};

/// A condition that is registered from its start to its stop.
class PolledCondition : public ICondition {
public:
    void StartCondition(Ref<EffectController> controller) override;
    void StopCondition() override;
    bool IsChecking() const override { return _isChecking; }

protected:
    /// Raises `ValueChanged` if `value` differs from the last one, which is false at first.
    bool ReportChange(bool value);
    void ReportAndStop();

    bool _isChecking = false;
    bool _lastValue = false;
};

} // namespace pitfold
