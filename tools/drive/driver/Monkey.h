#pragma once

#include "core/math/Random.h"

namespace pitfold {

/// Does random things. It has a generator of its own, so that it does not disturb the game's.
class Monkey {
public:
    explicit Monkey(int seed) : _random(seed) {}

    void Run(int steps);

private:
    void Step();
    Vec2 AnyPoint();
    float Between(float min, float max);

    SeededRandom _random;
};

} // namespace pitfold
