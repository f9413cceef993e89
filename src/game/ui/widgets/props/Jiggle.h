#pragma once

#include "engine/scene/Component.h"
#include "game/ui/widgets/BoundEvent.h"

namespace pitfold {

/// Shakes its node now and then.
class Jiggle final : public Component {
public:
    void Describe(Fields& fields) override;

    /// "_amount" in content; 0 keeps it still.
    float Amount = 0.1f;
    BoundEvent OnJiggle;

private:
    void OnEnable() override { StartRoutine(Run()); }
    void OnDisable() override { StopAllRoutines(); }
    Routine Run();

    float _time = 0.1f;
    float _pauseMin = 0.1f;
    float _pauseMax = 0.1f;
    bool _first = true;
};

} // namespace pitfold
