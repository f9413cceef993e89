/*
 * Bobs and tilts a node about its rest pose, and fades that motion out while one of its colliders
 * is on the hole's layer. LateUpdate watches for that state to change, moves _blend towards 1 or
 * 0, and works out the goal position and the rotation from the rest pose each frame. Leaving the
 * hole starts Reactivate, which waits and then lets the hover blend in from 0.
 */
#include "game/mechanics/decor/BroomHoverPro.h"

#include "core/math/Random.h"
#include "core/text/Text.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layer.h"
#include "game/mechanics/decor/Decor.h"

namespace pitfold {

REGISTER_TYPE(BroomHoverPro);

void BroomHoverPro::Describe(Fields& fields) {
    fields("hoverEnabled", hoverEnabled);
    fields("baseUpOffset", baseUpOffset);
    fields("bobAmplitude", bobAmplitude);
    fields("bobFrequency", bobFrequency);
    fields("tiltAxis", tiltAxis);
    fields("tiltAmplitude", tiltAmplitude);
    fields("tiltFrequency", tiltFrequency);
    fields("blendInTime", blendInTime);
    fields("blendOutTime", blendOutTime);
    fields("worldSmoothTime", worldSmoothTime);
    fields("holeLayerName", holeLayerName);
    fields("exitHoldTime", exitHoldTime);
    fields("reactivateDelay", reactivateDelay);
    fields("applyLiftOnReactivate", applyLiftOnReactivate);
    fields("reactivateLiftWorld", reactivateLiftWorld);
    fields("autoFindRefParentByName", autoFindRefParentByName);
    fields("refParentNameContains", refParentNameContains);
    fields("referenceUpSource", referenceUpSource, Mark::Optional);
    fields("forceWorldUpDirection", forceWorldUpDirection);
    fields("captureRestPoseOnAwake", captureRestPoseOnAwake);
    fields("restLocalPosition", restLocalPosition);
    fields("restLocalEulerAngles", restLocalEulerAngles);
}

void BroomHoverPro::OnCreate() {
    _holeLayer = Layers::Index(holeLayerName);
    _restLocalPos = captureRestPoseOnAwake ? GetNode()->LocalPosition() : restLocalPosition;
    _restLocalRot = captureRestPoseOnAwake ? GetNode()->LocalRotation() : Math::Euler(restLocalEulerAngles);
    // Random phases, anywhere in a full turn, keep several copies from swaying together.
    _phaseMove = Random::Value() * 2 * Math::Pi;
    _phaseTilt = Random::Value() * 2 * Math::Pi;
    _blend = hoverEnabled ? 1 : 0;
    if (!hoverEnabled) PutAtRest();
    if (!autoFindRefParentByName) return;

    const std::string wanted = Text::ToLower(refParentNameContains);
    // The search replaces any source set in content, and may leave none, in which case ReferenceUp
    // uses the world's up. An empty name is handled apart because find would match it in the first
    // parent.
    referenceUpSource = wanted.empty() ? nullptr : GetNode()->Parent();
    while (referenceUpSource && Text::ToLower(referenceUpSource->Name()).find(wanted) == std::string::npos)
        referenceUpSource = referenceUpSource->Parent();
}

void BroomHoverPro::OnEnable() {
    // Makes IsInHole gather the colliders again, in case the children changed while this was
    // disabled.
    _selfCols.clear();
    if (IsInHole()) return;
    hoverEnabled = true;
    _blend = 0;
}

void BroomHoverPro::OnDisable() {
    StopAllRoutines();
    PutAtRest();
}

void BroomHoverPro::PutAtRest() {
    GetNode()->SetLocalPosition(_restLocalPos);
    GetNode()->SetLocalRotation(_restLocalRot);
}

bool BroomHoverPro::IsInHole() {
    // Gathered on first use and then kept, so colliders added later are not seen until the next
    // enable.
    if (_selfCols.empty()) _selfCols = GetAllInChildren<Collider>();
    return std::ranges::any_of(_selfCols,
                               [&](Ref<Collider> collider) { return collider && collider->Layer() == _holeLayer; });
}

Vec3 BroomHoverPro::ReferenceUp() const {
    const Vec3 up = referenceUpSource ? referenceUpSource->Up() : Math::Up;
    // A source that points down, such as (0, -1, 0), is flipped to (0, 1, 0), so that a positive
    // offset still lifts.
    return forceWorldUpDirection && up.y < 0 ? -up : up;
}

void BroomHoverPro::LateUpdate() {
    // The exchange stores the new state and yields the old, so the block runs only in a frame
    // where the two differ.
    if (const bool inHole = IsInHole(); inHole != std::exchange(_wasInHole, inHole)) {
        // Cancels a Reactivate still waiting, which would otherwise switch the hover on after the
        // node had gone back in.
        StopAllRoutines();
        if (inHole)
            hoverEnabled = false;
        else
            StartRoutine(Reactivate());
    }
    // The floor avoids dividing by zero. With 0.25 seconds and frames of 0.02, the blend moves
    // 0.08 a frame and takes 13 frames.
    const float blendSeconds = std::max(hoverEnabled ? blendInTime : blendOutTime, 0.0001f);
    _blend = Math::MoveTowards(_blend, hoverEnabled ? 1.0f : 0.0f, Time::Delta() / blendSeconds);

    const Ref<Node> node = GetNode();
    // The rest position is local and converted each frame, so the hover follows a moving parent.
    const Vec3 rest = node->Parent() ? node->Parent()->ToWorldPoint(_restLocalPos) : _restLocalPos;
    const float bob = _blend * bobAmplitude * std::sin(Decor::Clock() * bobFrequency + _phaseMove);
    // The bob already carries _blend, so it fades by the square: at 0.5 the base offset is at half
    // and the bob at a quarter.
    const Vec3 goal = rest + ReferenceUp() * (baseUpOffset + bob) * _blend;
    node->SetPosition(Math::SmoothDamp(node->Position(), goal, _worldVel, worldSmoothTime, Time::Delta()));

    const float tilt = _blend * tiltAmplitude * std::sin(Decor::Clock() * tiltFrequency + _phaseTilt);
    const std::array axes{Math::Right, Math::Up, Math::Forward};
    // Built from the rest rotation each time, so tilts do not add up. The array must keep the
    // order of Axis, whose value is the index.
    node->SetLocalRotation(_restLocalRot * Math::AngleAxis(tilt, axes.at(size_t(tiltAxis))));
}

Routine BroomHoverPro::Reactivate() {
    // The defaults give 0.25 + 1.5 = 1.75 seconds. A negative reactivateDelay counts as 0.
    co_await WaitSeconds(exitHoldTime + std::max(reactivateDelay, 0.0f));
    if (applyLiftOnReactivate) GetNode()->SetPosition(GetNode()->Position() + Math::Up * reactivateLiftWorld);
    hoverEnabled = true;
    _blend = 0;
}

} // namespace pitfold
