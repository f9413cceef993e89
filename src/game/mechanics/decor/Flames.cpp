/*
 * Keeps flames upright by rotation and hides them by scale. FlameController caches a world
 * rotation that brings the flame's chosen axis onto the wanted direction, and Update eases the
 * node towards it; setters either mark that cache stale or recompute it and snap at once.
 * SparkLab_Flame leaves rotation alone and scales its flame node according to the tilt of an
 * ancestor.
 */
#include "game/mechanics/decor/Flames.h"

#include "game/mechanics/decor/Decor.h"

namespace pitfold {
namespace {

bool IsDirection(Vec3 direction) {
    // The limit is on the squared length, so vectors shorter than about 0.032 are refused before
    // anything normalizes them.
    return Math::SquaredLength(direction) >= 0.001f;
}

} // namespace

void FlameSettings::Describe(Fields& fields) {
    fields("worldUpDirection", worldUpDirection);
    fields("flameUpAxis", flameUpAxis);
    fields("stabilizationSpeed", stabilizationSpeed);
    fields("useSmoothStabilization", useSmoothStabilization);
}

REGISTER_TYPE(FlameController);

void FlameController::Describe(Fields& fields) {
    fields("flameSettings", flameSettings);
}

void FlameController::ForceReorient() {
    ComputeTarget();
    GetNode()->SetRotation(cachedTargetRotation);
}

void FlameController::SetWorldUpDirection(Vec3 direction) {
    if (!IsDirection(direction)) return;
    flameSettings.worldUpDirection = Math::Normalized(direction);
    // The new target is worked out at the next Update, unless ForceReorient does it sooner.
    targetDirty = true;
}

void FlameController::PointTowards(Vec3 worldDirection) {
    // Checked here as well, because SetWorldUpDirection returns silently and the flame would still
    // snap to the old direction.
    if (!IsDirection(worldDirection)) return;
    SetWorldUpDirection(worldDirection);
    ForceReorient();
}

void FlameController::SetFlameAxis(FlameAxis axis) {
    flameSettings.flameUpAxis = axis;
    ForceReorient();
}

Vec3 FlameController::GetCurrentDirection() const {
    // The order must match FlameAxis, whose value is the index; at() throws for a value outside
    // the list.
    const std::array axes{Math::Up, Math::Forward, Math::Right, -Math::Up, -Math::Forward, -Math::Right};
    return GetNode()->ToWorldDirection(axes.at(size_t(flameSettings.flameUpAxis)));
}

void FlameController::ComputeTarget() {
    cachedTargetWorldUp = Math::Normalized(flameSettings.worldUpDirection);
    // The correction is multiplied on the left because it is a world-space turn applied over the
    // present rotation. An axis pointing to world right with a target of up gives a 90 degree
    // turn.
    cachedTargetRotation = Math::FromToRotation(GetCurrentDirection(), cachedTargetWorldUp) * GetNode()->Rotation();
    targetDirty = false;
}

void FlameController::Update() {
    if (targetDirty) ComputeTarget();
    // At speed 10 a 0.02 s frame turns 0.2 of the way. A long frame of 0.15 s would give 1.5,
    // which the clamp below holds at 1 to prevent overshoot.
    const float share = flameSettings.useSmoothStabilization ? flameSettings.stabilizationSpeed * Time::Delta() : 1;
    GetNode()->SetRotation(Math::Slerp(GetNode()->Rotation(), cachedTargetRotation, Math::Clamp01(share)));
}

Ref<FlameController> FlameControllerExtensions::AddFlameController(Ref<Node> node) {
    return node->GetOrAdd<FlameController>();
}

Ref<FlameController> FlameControllerExtensions::SetupUpwardFlame(Ref<FlameController> controller, FlameAxis axis,
                                                                 float stabilizationSpeed) {
    controller->SetWorldUpDirection(Math::Up);
    controller->SetStabilizationSpeed(stabilizationSpeed);
    // Set last because it reorients at once, using the up direction stored above.
    controller->SetFlameAxis(axis);
    return controller;
}

REGISTER_TYPE(SparkLab_Flame);

void SparkLab_Flame::Describe(Fields& fields) {
    fields("upsideDownThreshold", upsideDownThreshold);
    fields("scaleLerpSpeed", scaleLerpSpeed);
    fields("flameObject", flameObject, Mark::Optional);
}

void SparkLab_Flame::OnCreate() {
    if (!flameObject) flameObject = GetNode()->Find("Flame");
    if (!flameObject) return Log::Warning("[SparkLab_Flame] No Flame object found for {}", NodeName());
    _originalScale = flameObject->LocalScale();
    _cloneParent = Decor::CloneParent(GetNode());
    if (!_cloneParent) Log::Warning("[SparkLab_Flame] No parent with '(Clone)' found for {}", NodeName());
    flameObject->SetActive(true);
}

void SparkLab_Flame::Update() {
    if (!flameObject || !_cloneParent) return;
    // The parent's up.y is 1 upright, 0 on its side and -1 upside down, so a threshold of 0
    // shrinks the flame once it tips past 90 degrees.
    const Vec3 goal = _cloneParent->Up().y < upsideDownThreshold ? Vec3(0) : _originalScale;
    flameObject->SetLocalScale(Math::Lerp(flameObject->LocalScale(), goal, Time::Delta() * scaleLerpSpeed));
}

} // namespace pitfold
