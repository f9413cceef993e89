/*
 * Turns or sways decorations, each component working alone on its own node or, for the compass, on
 * a chosen pivot. Some add a small turn every frame, scaled by the frame time, while others set
 * the whole pose or orientation afresh from a stored start or a target's position. The planet also
 * watches a node above it and stops itself once that node moves.
 */
#include "game/mechanics/decor/Rotations.h"

#include "core/math/Random.h"
#include "engine/render/Renderer.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/mechanics/decor/Decor.h"

namespace pitfold {

REGISTER_TYPE(PlanetRotation);

void PlanetRotation::Describe(Fields& fields) {
    fields("rotationEnabled", rotationEnabled);
    fields("rotationSpeed", rotationSpeed);
    fields("axisTiltX", axisTiltX);
    fields("axisTiltZ", axisTiltZ);
    fields("detectFalling", detectFalling);
    fields("movementThreshold", movementThreshold);
}

void PlanetRotation::SetAxisTilt(float tiltX, float tiltZ) {
    axisTiltX = Math::Clamp(tiltX, -90, 90);
    axisTiltZ = Math::Clamp(tiltZ, -180, 180);
}

// Takes the present position as the new baseline. DetectMovement is no longer called once movement
// was found, so the old lastPosition would be out of date and would count as a fresh move at once.
// Before a node to track has been chosen there is nothing to reset.
void PlanetRotation::ResetMovementDetection() {
    if (!objectToTrack) return;
    lastPosition = objectToTrack->Position();
    movementDetected = false;
    rotationEnabled = true;
}

void PlanetRotation::Start() {
    objectRenderer = Get<Renderer>();
    if (detectFalling) DetectMovement();
}

void PlanetRotation::DetectMovement() {
    // The first call just picks the node and records where it is, since there is no earlier
    // position to compare with. It prefers the item found from the parent, then the parent itself,
    // then this node.
    if (!objectToTrack) {
        const Ref<Node> parent = GetNode()->Parent();
        const Ref<FallingItem> item = parent ? parent->GetInParents<FallingItem>() : nullptr;
        objectToTrack = item ? item->GetNode() : parent ? parent : GetNode();
    } else if (glm::distance(objectToTrack->Position(), lastPosition) > movementThreshold * Time::Delta()) {
        movementDetected = true;
        rotationEnabled = false;
    }
    lastPosition = objectToTrack->Position();
}

void PlanetRotation::Update() {
    // Runs before the check below, because it may clear rotationEnabled and the planet should not
    // turn in the frame where movement is found.
    if (detectFalling && !movementDetected) DetectMovement();
    if (!rotationEnabled) return;
    // Turning about the centre of the bounds keeps a mesh in place even when its node's origin is
    // off centre.
    const Vec3 centerPoint = objectRenderer ? objectRenderer->WorldBounds().Center : GetNode()->Position();
    GetNode()->RotateAround(centerPoint, Math::Euler(axisTiltX, 0, axisTiltZ) * Math::Up,
                            rotationSpeed * Time::Delta());
}

REGISTER_TYPE(RouletteRotation);

void RouletteRotation::Describe(Fields& fields) {
    fields("rotationSpeed", rotationSpeed);
    fields("rotationAxis", rotationAxis);
    fields("TotalDuration", TotalDuration);
    fields("Pause", Pause);
    fields("RotationCurve", RotationCurve);
}

void RouletteRotation::Update() {
    // One timer serves both the spin and the rest, and starts from 0 at each change.
    timer += Time::Delta();
    if (!isPaused) {
        // Stretches the curve over TotalDuration. With the defaults, 0.24 s is 0.08 on the curve
        // and gives 1.3 times the speed, after a short backward turn while the curve is below 0;
        // from 0.6 s to 2.1 s the factor is 1.
        const float factor =
            RotationCurve.Evaluate(RotationCurve.EndTime() * Math::InverseLerp(0, TotalDuration, timer));
        // Normalizing the axis leaves rotationSpeed alone in charge of the speed, whatever the
        // axis's length.
        GetNode()->Rotate(Math::Normalized(rotationAxis) * factor * rotationSpeed * Time::Delta());
    }
    if (timer < (isPaused ? Pause : TotalDuration)) return;
    timer = 0;
    isPaused = !isPaused;
}

REGISTER_TYPE(ShipOnWater);

void ShipOnWater::Describe(Fields& fields) {
    fields("bobbingSpeed", bobbingSpeed);
    fields("bobbingAmount", bobbingAmount);
    fields("rotationSpeedX", rotationSpeedX);
    fields("rotationAmountX", rotationAmountX);
    fields("rotationSpeedZ", rotationSpeedZ);
    fields("rotationAmountZ", rotationAmountZ);
}

void ShipOnWater::Start() {
    startPosition = GetNode()->Position();
    startRotation = GetNode()->Rotation();
    // Offsets in seconds, one each for pitch, bob and roll, so that ships don't move in step.
    for (int axis = 0; axis < 3; ++axis)
        _randomOffset[axis] = Random::Range(-1000.0f, 1000.0f);
    // With a setting of 10 the result lies between 5 and 20. The bobbing speed is used as set.
    randomRotationSpeedX = Random::Range(0.5f, 2.0f) * rotationSpeedX;
    randomRotationSpeedZ = Random::Range(0.5f, 2.0f) * rotationSpeedZ;
}

void ShipOnWater::Update() {
    // Worked out per component: x drives the pitch, y the height and z the roll. At a bobbingSpeed
    // of 0.5 one bob takes 2π / 0.5, about 12.6 s.
    const Vec3 wave =
        glm::sin((Decor::Clock() + _randomOffset) * Vec3(randomRotationSpeedX, bobbingSpeed, randomRotationSpeedZ));
    // Sets a world pose from the stored start, so a parent that moves later doesn't carry the ship
    // along.
    GetNode()->SetPose(startPosition + Math::Up * bobbingAmount * wave.y,
                       startRotation * Math::Euler(rotationAmountX * wave.x, 0, rotationAmountZ * wave.z));
}

REGISTER_TYPE(SteadyRotation);
REGISTER_TYPE(CameraLookAt);

void CameraLookAt::Describe(Fields& fields) {
    fields("target", target, Mark::Optional);
}

void CameraLookAt::Update() {
    if (target) GetNode()->LookAt(target->Position());
}

REGISTER_TYPE(CompassNeedle);

void CompassNeedle::Describe(Fields& fields) {
    fields("needlePivot", needlePivot, Mark::Optional);
    fields("target", target, Mark::Optional);
    fields("rotationSpeed", rotationSpeed);
    fields("useParentUp", useParentUp);
}

void CompassNeedle::OnCreate() {
    if (!needlePivot) needlePivot = GetNode();
    // The search for the hole is made once, here. If it finds none, LateUpdate returns early and
    // the needle keeps its orientation.
    if (!target) target = Decor::HoleNode();
    if (!target) Log::Warning("No object with the 'Hole' script found in the scene.");
}

void CompassNeedle::LateUpdate() {
    if (!needlePivot || !target) return;
    const Vec3 up = useParentUp && needlePivot->Parent() ? needlePivot->Parent()->Up() : needlePivot->Up();
    Vec3 direction = target->Position() - needlePivot->Position();
    // Removes the part along up, so the needle stays in the plane of its dial. With up (0, 1, 0),
    // a direction of (3, 4, 0) becomes (3, 0, 0).
    direction -= up * glm::dot(direction, up);
    // A target straight above or below leaves no heading to turn to, so the needle stays as it is.
    if (Math::SquaredLength(direction) < 1e-6f) return;
    const Quat goal = Math::LookRotation(direction, up);
    // At 720 degrees per second a frame of 0.02 s turns the needle by at most 14.4 degrees. A
    // speed of 0 or less snaps it to the goal.
    needlePivot->SetRotation(
        rotationSpeed > 0 ? Math::RotateTowards(needlePivot->Rotation(), goal, rotationSpeed * Time::Delta()) : goal);
}

} // namespace pitfold
