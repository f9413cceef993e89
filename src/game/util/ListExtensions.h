#pragma once

#include "core/math/Random.h"

namespace pitfold {

namespace ListExtensions {

/// A default value for an empty list.
template <class T>
T Random(const std::vector<T>& list) {
    return list.empty() ? T{} : pitfold::Random::Pick(list);
}

template <class T>
std::vector<T> ReverseList(const std::vector<T>& list) {
    return {list.rbegin(), list.rend()};
}

/// Stored seeds are replayed, so the order of the draws must never change.
template <class T>
std::vector<T>& Shuffle(std::vector<T>& list, SeededRandom& generator) {
    for (int count = int(list.size()); count > 1; --count)
        std::iter_swap(list.begin() + generator.Next(count), list.begin() + count - 1);
    return list;
}

template <class T>
std::vector<T>& Shuffle(std::vector<T>& list, int seed) {
    SeededRandom generator(seed);
    return Shuffle(list, generator);
}

} // namespace ListExtensions

namespace RandomUtils {

inline float NextFloat(SeededRandom& generator, float min, float max) {
    return float(generator.NextDouble() * (max - min) + min);
}

} // namespace RandomUtils

/// Sorts the largest first.
using ReversedIntComparer = std::greater<int>;

} // namespace pitfold
