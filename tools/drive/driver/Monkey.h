#pragma once

#include "core/math/Random.h"

namespace pitfold {

/// Does random things. It has a generator of its own, so that it does not disturb the game's. Now and then it plays a
/// level properly for a few seconds, or leaves it alone, so that levels end both ways and their screens show too.
class Monkey {
public:
    explicit Monkey(int seed) : _random(seed) {}

    void Run(int steps);

private:
    void Step();
    void StayInTheLevel(double seconds, bool steers);
    Vec2 AnyPoint();
    float Between(float min, float max);

    SeededRandom _random;
};

} // namespace pitfold
