#pragma once

#include "core/math/Math.h"
#include "core/object/Ref.h"

namespace pitfold {

class FallingItem;
class Hole;

/// Plays a level by the joystick alone.
class Bot {
public:
    /// Where to push the stick in this frame.
    Vec2 Steer();

private:
    void ChooseTarget(const Hole& hole);

    Ref<FallingItem> _target;
    /// Items that would not go in, and when to try them again.
    std::unordered_map<Ref<FallingItem>, double> _givenUpUntil;
    double _chosenAt = 0;
    double _lastLook = -1;
};

} // namespace pitfold
