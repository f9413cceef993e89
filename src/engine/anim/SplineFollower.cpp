/*
 * Moves a node along a spline at a steady speed. Each update turns the speed into a share of the
 * path's length in the world and adds it to the distance travelled, which the wrap mode then maps
 * onto the path.
 */
#include "engine/anim/SplineFollower.h"

#include "engine/anim/Spline.h"

namespace pitfold {

REGISTER_TYPE(SplineFollower);

void SplineFollower::Describe(Fields& fields) {
    fields("spline", Path, Mark::Optional);
    fields("speed", Speed);
    fields("wrap", Wrap);
    fields("faceForward", FaceForward);
    fields("offset", Offset);
    fields("percent", _travelled);
}

float SplineFollower::Percent() const {
    if (Wrap == WrapMode::Clamp) return Math::Clamp01(_travelled);
    return Wrap == WrapMode::Loop ? Math::Repeat(_travelled, 1) : Math::PingPong(_travelled, 1);
}

void SplineFollower::Restart(float percent) {
    _travelled = Math::Clamp01(percent);
    if (Path) Place();
}

void SplineFollower::Update() {
    if (!Path || Path->Length() <= 0) return;
    _travelled += Speed * Time::Delta() / Path->Length();
    // The range of 2 suits both repeating modes: it is two rounds of a loop, or there and back. At
    // 1.5, `Loop` is halfway through its second round and `PingPong` halfway back.
    _travelled = Wrap == WrapMode::Clamp ? Math::Clamp01(_travelled) : Math::Repeat(_travelled, 2);
    Place();
}

void SplineFollower::Place() {
    if (Path->Points().empty()) return;
    GetNode()->SetPosition(Path->PositionAt(Percent()) + Offset);
    bool returning = Wrap == WrapMode::PingPong && _travelled > 1;
    // Looks backwards when just one of the two holds: a negative speed on the way back faces
    // forward again.
    float heading = returning != (Speed < 0) ? -1 : 1;
    if (FaceForward) GetNode()->SetRotation(Math::LookRotation(Path->DirectionAt(Percent()) * heading));
}

} // namespace pitfold
