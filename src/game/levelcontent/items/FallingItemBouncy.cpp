/*
 * Turns a collision at sufficient speed into a short scale tween on the model; the rigidbody is
 * only read for its velocity.
 */
#include "game/levelcontent/items/FallingItemBouncy.h"

#include "core/math/Random.h"
#include "engine/physics/Rigidbody.h"

namespace pitfold {

REGISTER_TYPE(FallingItemBouncy);

namespace {

// Compared with a squared length, which saves a square root: 5 means a speed of about 2.24.
constexpr float MinSquaredSpeed = 5;
constexpr float MaxStretch = 1.2f;
constexpr float StepSeconds = 0.1f;

Vec3 RandomStretch() {
    return {Random::Range(1.0f, MaxStretch), Random::Range(1.0f, MaxStretch), Random::Range(1.0f, MaxStretch)};
}

} // namespace

void FallingItemBouncy::Describe(Fields& fields) {
    fields("_rendererTransform", _rendererTransform);
    fields("_rigidbody", _rigidbody);
}

void FallingItemBouncy::OnCollisionEnter(const Collision&) {
    const float squaredSpeed = Math::SquaredLength(_rigidbody->Velocity());
    if (_bounce || squaredSpeed < MinSquaredSpeed) return;
    Log::Info("{}", squaredSpeed);

    // The factors multiply the scale found here, and the last one is 1, so the model returns to
    // it. A second sequence begun midway would take a stretched scale as its rest, hence the check
    // of `_bounce` above.
    const Vec3 rest = _rendererTransform->LocalScale();
    _bounce = Tween::Sequence(this);
    for (const Vec3& stretch : {RandomStretch(), RandomStretch(), Vec3(1)})
        _bounce.Append(Tween::Scale(_rendererTransform, rest * stretch, StepSeconds).Ease(Ease::Linear));
}

} // namespace pitfold
