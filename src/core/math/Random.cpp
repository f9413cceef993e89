/*
 * Provides two generators: a shared one, whose state is a single atomic counter, and a seeded one
 * that carries its own table. Shared draws all go through `NextBits`, which the range, shape and
 * rotation functions build on. The seeded class fills and mixes its table on construction, and
 * each draw then changes it, so equal results need equal seeds and the same order of calls.
 */
#include "core/math/Random.h"

#include <climits>
#include <random>

namespace pitfold {
namespace Random {
namespace {

// Created on first use, so static objects elsewhere can draw during their own construction.
std::atomic<uint64_t>& State() {
    static std::atomic<uint64_t> state = uint64_t{std::random_device()()} << 32 | std::random_device()();
    return state;
}

// Draws from the enclosing cube until a point falls inside the ball, which keeps the spread even.
// The lower bound leaves callers a length to normalise by.
template <class Vector>
Vector InsideUnitBall() {
    while (true) {
        Vector point;
        for (int axis = 0; axis < Vector::length(); ++axis)
            point[axis] = Range(-1.0f, 1.0f);
        const float squaredLength = glm::dot(point, point);
        if (squaredLength <= 1 && squaredLength > 1e-12f) return point;
    }
}

} // namespace

void InitState(int seed) {
    State() = uint64_t(seed);
}

// A counter run through a mixing function: the only shared step is one atomic addition.
uint64_t NextBits() {
    // The addition returns the new count, so concurrent callers mix different values.
    uint64_t bits = State() += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
}

int Range(int min, int max) {
    if (min == max) return min;
    // 64 bits hold even the full span of `int`. A reversed range counts down: from 5 to 2 gives 5,
    // 4 or 3.
    const int64_t width = int64_t{max} - min;
    const auto step = int64_t(NextBits() % uint64_t(std::abs(width)));
    return int(width > 0 ? min + step : min - step);
}

float Range(float min, float max) {
    return std::lerp(min, max, Value());
}

float Value() {
    // 24 bits fit a float exactly, and the largest value divides to exactly 1.
    constexpr uint64_t steps = (1 << 24) - 1;
    return float(NextBits() & steps) / steps;
}

Vec2 InsideUnitCircle() {
    return InsideUnitBall<Vec2>();
}
Vec3 InsideUnitSphere() {
    return InsideUnitBall<Vec3>();
}
Vec3 OnUnitSphere() {
    return glm::normalize(InsideUnitSphere());
}

Quat Rotation() {
    const Vec4 unit = glm::normalize(InsideUnitBall<Vec4>());
    return {unit.w, unit.x, unit.y, unit.z};
}

} // namespace Random

namespace {

constexpr int Lag = 55;
/// The first digits of the golden ratio, as in Knuth's description of the method.
constexpr int SeedBase = 161'803'398;

/// The difference modulo `INT_MAX`. Large seeds overflow on the way, which must wrap alike everywhere.
int Subtract(int a, int b) {
    const auto difference = int(unsigned(a) - unsigned(b));
    return difference < 0 ? difference + INT_MAX : difference;
}

} // namespace

// Takes one draw from the shared generator, which shifts its later results.
SeededRandom::SeededRandom() : SeededRandom(Random::Range(0, INT_MAX)) {}

SeededRandom::SeededRandom(int seed) {
    // `INT_MIN` has no positive counterpart. A seed and its negative give the same sequence.
    int previous = SeedBase - (seed == INT_MIN ? INT_MAX : std::abs(seed));
    int current = 1;
    _state[Lag] = previous;
    for (int i = 1; i < Lag; ++i) {
        // 21 and 55 share no factor, so the steps reach each slot from 1 to 54 once; slot 0 stays
        // unused.
        _state[21 * i % Lag] = current;
        previous = std::exchange(current, Subtract(previous, current));
    }
    for (int pass = 0; pass < 4; ++pass)
        for (int i = 1; i <= Lag; ++i)
            _state[i] = Subtract(_state[i], _state[1 + (i + 30) % Lag]);
}

int SeededRandom::Next() {
    _head = _head % Lag + 1;
    _tail = _tail % Lag + 1;
    // The cap keeps `NextDouble` below 1, and the capped value is also what later draws use.
    return _state[_head] = std::min(Subtract(_state[_head], _state[_tail]), INT_MAX - 1);
}

int SeededRandom::Next(int max) {
    return Next(0, max);
}

int SeededRandom::Next(int min, int max) {
    if (min > max) throw std::out_of_range(fmt::format("The range from {} to {} is reversed.", min, max));
    // Truncates before adding `min`, so negative ranges stay even: from -5 to 5, 0.37 gives 3 - 5
    // = -2.
    return int(int64_t(NextDouble() * double(int64_t{max} - min)) + min);
}

double SeededRandom::NextDouble() {
    return Next() * (1.0 / INT_MAX);
}

} // namespace pitfold
