/*
 * Adds up unscaled time and turns it into a sine swing, from which Pose sets the transform.
 */
#include "engine/ui/IdleMotion.h"

#include "engine/scene/MotionHold.h"

namespace pitfold {

REGISTER_TYPE(IdleMotion);

void IdleMotion::Describe(Fields& fields) {
    fields("spin", _spin);
    fields("pulse", _pulse);
    fields("rock", _rock);
    fields("bob", _bob);
    fields("period", _period);
}

void IdleMotion::OnDisable() {
    _seconds = 0;
    // With the time at zero as well, this levels the rotation and scale and takes back the last
    // bob.
    Pose(0);
}

void IdleMotion::Update() {
    if (MotionHold::IsHeld(*GetNode())) return;
    _seconds += Time::UnscaledDelta();
    Pose(_period > 0 ? std::sin(_seconds / _period * 2 * Math::Pi) : 0);
}

void IdleMotion::Pose(float swing) {
    Node& node = *GetNode();
    if (_spin != 0 || _rock != 0) node.SetLocalEuler({0, 0, _spin * _seconds + _rock * swing});
    if (_pulse != 0) node.SetLocalScale(1 + _pulse * swing);
    // Moves by the change only, so other movement survives: from offset 5 to 8 is a step of 3.
    const Vec2 step = _bob * swing - std::exchange(_offset, _bob * swing);
    if (step != Vec2()) node.SetLocalPosition(node.LocalPosition() + Vec3(step, 0));
}

} // namespace pitfold
