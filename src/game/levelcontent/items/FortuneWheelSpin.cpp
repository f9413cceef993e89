/*
 * Runs a three-phase cycle on one wheel node: a random wait, an eased spin that overshoots, and a
 * short roll back to the final angle. OnEnable starts the cycle, Update advances the current phase
 * by the frame's time, and Animate tells it when to go on to the next. The leaning check comes
 * before any timer is touched, so a tilted item freezes in mid-phase and resumes from the same
 * point.
 */
#include "game/levelcontent/items/FortuneWheelSpin.h"

#include "core/math/Random.h"
#include "game/levelcontent/items/FallingItem.h"

namespace pitfold {
namespace {

constexpr float DegreesPerRadian = 57.29578f;

float EaseOutCubic(float t) {
    const float rest = 1 - t;
    return 1 - rest * rest * rest;
}

} // namespace

REGISTER_TYPE(FortuneWheelSpin);

void FortuneWheelSpin::Describe(Fields& fields) {
    fields("target", target, Mark::Optional);
    fields("spinCount", spinCount);
    fields("spinDuration", spinDuration);
    fields("randomizeFinalAngle", randomizeFinalAngle);
    fields("kickbackAngle", kickbackAngle);
    fields("kickbackDuration", kickbackDuration);
    fields("minInterval", minInterval);
    fields("maxInterval", maxInterval);
    fields("tiltStopThreshold", tiltStopThreshold);
}

void FortuneWheelSpin::OnEnable() {
    if (!target) {
        Log::Warning("[FortuneWheelSpin] No target assigned.");
        return;
    }
    const Ref<FallingItem> item = GetNode()->GetInParents<FallingItem>();
    // Without an item above the wheel there is nothing to lean, and IsTilted stays false.
    rootObject = item ? item->GetNode() : Ref<Node>();
    currentZAngle = target->LocalEuler().z;
    _running = true;
    StartWait();
}

void FortuneWheelSpin::OnDisable() {
    _running = false;
    isSpinning = false;
}

void FortuneWheelSpin::StartWait() {
    _phase = Phase::Waiting;
    _waitLeft = Random::Range(minInterval, maxInterval);
}

bool FortuneWheelSpin::IsTilted() const {
    if (!rootObject) return false;
    const Vec3 up = rootObject->Up();
    const float lengths = glm::length(up) * glm::length(Math::Up);
    // An up vector of no length counts as an angle of 0, which only a negative threshold lies
    // below.
    if (lengths < 1e-15f) return tiltStopThreshold < 0;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    const float cosine = std::clamp(glm::dot(up, Math::Up) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * DegreesPerRadian > tiltStopThreshold;
}

void FortuneWheelSpin::SetAngle(float degrees) {
    currentZAngle = degrees;
    const Vec3 euler = target->LocalEuler();
    target->SetLocalEuler({euler.x, euler.y, degrees});
}

bool FortuneWheelSpin::Animate(float from, float to, float duration, float delta) {
    _elapsed += delta;
    if (_elapsed >= duration) {
        // Lands on the exact end angle, so the next phase starts without an easing error. A
        // duration of 0 gets here on the first call.
        SetAngle(to);
        return true;
    }
    const float t = std::clamp(duration > 0 ? _elapsed / duration : 1.0f, 0.0f, 1.0f);
    SetAngle(from + (to - from) * EaseOutCubic(t));
    return false;
}

void FortuneWheelSpin::Update() {
    if (!_running || !target || IsTilted()) return;
    const float delta = Time::Delta();
    switch (_phase) {
    case Phase::Waiting:
        _waitLeft -= delta;
        if (_waitLeft > 0) return;
        _phase = Phase::Spinning;
        isSpinning = true;
        _start = currentZAngle;
        // A start of 10 with 3 spins and a random part of 90 gives a turn of 1170: with a kickback
        // of 8 the wheel eases to 1188, then settles at 1180.
        _turn = float(spinCount) * 360 + (randomizeFinalAngle ? Random::Range(0.0f, 360.0f) : 0.0f);
        _elapsed = 0;
        return;
    case Phase::Spinning:
        if (!Animate(_start, _start + _turn + kickbackAngle, spinDuration, delta)) return;
        _phase = Phase::Settling;
        _elapsed = 0;
        return;
    case Phase::Settling:
        if (!Animate(_start + _turn + kickbackAngle, _start + _turn, kickbackDuration, delta)) return;
        isSpinning = false;
        StartWait();
        return;
    }
}

} // namespace pitfold
