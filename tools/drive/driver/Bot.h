#pragma once

#include "core/math/Math.h"
#include "core/object/Ref.h"

namespace pitfold {

class FallingItem;
class Hole;

/// Plays a level by the joystick alone: it goes for whatever is worth most for the way there, round walls and bombs.
class Bot {
public:
    /// Where to push the stick in this frame.
    Vec2 Steer();

private:
    void Look(const Hole& hole);
    void GiveUpWhatLiesHere(const Hole& hole);
    /// The most rewarding first.
    std::vector<Ref<FallingItem>> Candidates(const Hole& hole) const;

    Ref<FallingItem> _target;
    Vec3 _nextStop;
    /// Items that would not go in or could not be reached, and when to try them again.
    std::unordered_map<Ref<FallingItem>, double> _givenUpUntil;
    int _timesStuck = 0;
    size_t _itemsLeft = 0;
    /// When the hole came near the target, or last swallowed something there.
    double _arrivedAt = 0;
    double _lastSwallowAt = 0;
    double _lastLook = -1;
};

} // namespace pitfold
