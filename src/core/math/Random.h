#pragma once

#include <array>
#include <cstdint>
#include <ranges>
#include <stdexcept>

#include "core/math/Math.h"

namespace pitfold {

/// The generator that the whole game shares. It starts from a random seed. Safe on any thread; not for secrets.
namespace Random {

void InitState(int seed);
/// `max` is left out; an empty range gives `min`.
int Range(int min, int max);
/// Both ends may come up.
float Range(float min, float max);
/// From 0 to 1.
float Value();
uint64_t NextBits();

Vec2 InsideUnitCircle();
Vec3 InsideUnitSphere();
Vec3 OnUnitSphere();
Quat Rotation();

/// Throws for an empty list.
template <class List>
decltype(auto) Pick(List& list) {
    return list.at(size_t(Range(0, int(list.size()))));
}

template <class List>
void Shuffle(List& list) {
    for (int last = int(list.size()) - 1; last > 0; --last)
        std::ranges::iter_swap(list.begin() + last, list.begin() + Range(0, last + 1));
}

} // namespace Random

/// A subtractive generator whose seed gives the same sequence on every machine, for whatever all devices must agree on.
class SeededRandom {
public:
    /// Seeded from the shared generator.
    SeededRandom();
    explicit SeededRandom(int seed);

    /// Each leaves out its upper end, which is `INT_MAX` for the first. A reversed range throws `std::out_of_range`.
    int Next();
    int Next(int max);
    int Next(int min, int max);
    /// From 0 up to, but not including, 1.
    double NextDouble();

private:
    std::array<int, 56> _state{};
    int _head = 0;
    int _tail = 21;
};

} // namespace pitfold
