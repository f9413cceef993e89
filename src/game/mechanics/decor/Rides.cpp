/*
 * Moves amusement ride decorations a little every frame. The bobbing and rocking ones remember a
 * rest pose and set rest plus a sine offset each time, so errors don't build up; the turning ones
 * hand their node to Decor::Spin. Except for RideCar, each looks up a node above it when it starts
 * or is enabled, and holds still while that node is tilted beyond its threshold.
 */
#include "game/mechanics/decor/Rides.h"

#include "core/math/Random.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/mechanics/decor/Decor.h"

namespace pitfold {

REGISTER_TYPE(KiddieRideMotion);

void KiddieRideMotion::Describe(Fields& fields) {
    fields("target", target, Mark::Optional);
    fields("amplitudeY", amplitudeY);
    fields("amplitudeZ", amplitudeZ);
    fields("frequencyY", frequencyY);
    fields("frequencyZ", frequencyZ);
    fields("tiltStopThreshold", tiltStopThreshold);
}

void KiddieRideMotion::Start() {
    // Returning here leaves isAnimating false, and that flag is what keeps Update from using a
    // null target.
    if (!target) return Log::Warning("[KiddieRideMotion] No target assigned!");
    startLocalPos = target->LocalPosition();
    startLocalRot = target->LocalRotation();
    cloneParent = Decor::CloneParent(GetNode());
    isAnimating = true;
}

void KiddieRideMotion::Update() {
    if (!isAnimating || Decor::Tilt(cloneParent) > tiltStopThreshold) return;
    // Time is added only while the ride runs, so after a tilt the motion goes on from the pose
    // where it stopped, without a jump.
    _time += Time::Delta();
    // The frequencies are in radians per second: at the default 2 one bob takes 2π / 2, about 3.1
    // s, and reaches 0.1 above and below the rest position.
    target->SetLocalPosition(startLocalPos + Math::Up * amplitudeY * std::sin(_time * frequencyY));
    target->SetLocalRotation(startLocalRot * Math::Euler(0, 0, amplitudeZ * std::sin(_time * frequencyZ)));
}

REGISTER_TYPE(MerryGoRound);

void MerryGoRound::Describe(Fields& fields) {
    fields("rotate", rotate, Mark::Optional);
    fields("rotationSpeed", rotationSpeed);
    fields("horse1", horse1, Mark::Optional);
    fields("horse2", horse2, Mark::Optional);
    fields("horse3", horse3, Mark::Optional);
    fields("amplitude", amplitude);
    fields("frequency", frequency);
    fields("useLocalSpace", useLocalSpace);
    fields("tiltStopThreshold", tiltStopThreshold);
}

void MerryGoRound::OnEnable() {
    cloneParent = Decor::CloneParent(GetNode());
    // The positions are stored in the same space in which Update writes them. A missing horse
    // still gets a zero entry, so that the indices match those of Horses().
    std::ranges::transform(Horses(), _basePositions.begin(), [&](Ref<Node> horse) {
        if (!horse) return Vec3();
        return useLocalSpace ? horse->LocalPosition() : horse->Position();
    });
}

void MerryGoRound::Update() {
    if (Decor::Tilt(cloneParent) > tiltStopThreshold) return;
    Decor::Spin(rotate, Math::Up, rotationSpeed);
    // Here the frequency is in cycles per second, hence the 2π. With the defaults the lift peaks
    // at 0.25 a quarter of the way through each one-second cycle, and a zero or negative setting
    // keeps the horses at their base height.
    const float lift =
        amplitude > 0 && frequency > 0 ? amplitude * std::sin(Decor::Clock() * 2 * Math::Pi * frequency) : 0;
    for (size_t i = 0; i < _basePositions.size(); ++i) {
        const Ref<Node> horse = Horses()[i];
        if (!horse) continue;
        // The middle horse goes the opposite way: when the first and third are 0.25 up, it is 0.25
        // down.
        const Vec3 position = _basePositions[i] + Math::Up * (i == 1 ? -lift : lift);
        if (useLocalSpace)
            horse->SetLocalPosition(position);
        else
            horse->SetPosition(position);
    }
}

REGISTER_TYPE(RideCar);

void RideCar::Describe(Fields& fields) {
    fields("target", target, Mark::Optional);
    fields("amplitudeX", amplitudeX);
    fields("amplitudeZ", amplitudeZ);
    fields("frequencyX", frequencyX);
    fields("frequencyZ", frequencyZ);
    fields("randomizePhase", randomizePhase);
}

void RideCar::Start() {
    if (!target) return Log::Warning("[RideCar] No target assigned!");
    startLocalRot = target->LocalRotation();
    // Set before the early return, so a car without random phases moves as well.
    isAnimating = true;
    if (!randomizePhase) return;
    // Separate phases keep several cars from rocking in step. A phase of π/2, for example, starts
    // that axis at its full amplitude.
    phaseOffsetX = Random::Range(0.0f, 2 * Math::Pi);
    phaseOffsetZ = Random::Range(0.0f, 2 * Math::Pi);
}

void RideCar::Update() {
    if (!isAnimating) return;
    _time += Time::Delta();
    // With the default frequencies of 1.5 and 1.2 the combined wobble repeats after about 21 s,
    // which is five swings about x and four about z.
    target->SetLocalRotation(startLocalRot * Math::Euler(amplitudeX * std::sin(_time * frequencyX + phaseOffsetX), 0,
                                                         amplitudeZ * std::sin(_time * frequencyZ + phaseOffsetZ)));
}

REGISTER_TYPE(TeaCupRide);

void TeaCupRide::Describe(Fields& fields) {
    fields("rotateChild", rotateChild, Mark::Optional);
    fields("rotationSpeed", rotationSpeed);
    fields("tiltStopThreshold", tiltStopThreshold);
}

void TeaCupRide::OnEnable() {
    if (!rotateChild) Log::Warning("[TeaCupRide] No rotateChild assigned.");
    cloneParent = Decor::CloneParent(GetNode());
}

void TeaCupRide::Update() {
    // A tilt of exactly the threshold still spins, as it does for the other rides that check it.
    if (Decor::Tilt(cloneParent) <= tiltStopThreshold) Decor::Spin(rotateChild, Math::Up, rotationSpeed);
}

REGISTER_TYPE(DiscoBallRotator);

void DiscoBallRotator::Describe(Fields& fields) {
    fields("_target", _target, Mark::Optional);
    fields("_speed", _speed);
    fields("_axis", _axis);
    fields("_tiltStopThreshold", _tiltStopThreshold);
}

void DiscoBallRotator::OnEnable() {
    // Without a set target, the component spins its own node.
    if (!_target) _target = GetNode();
    const Ref<FallingItem> item = GetInParents<FallingItem>();
    // Looked up again on each enable, and null when no FallingItem is found. The tilt is then read
    // from the item's node, not from the spinning target, whose own turning would otherwise count
    // as tilt.
    _rootObject = item ? item->GetNode() : nullptr;
}

void DiscoBallRotator::Update() {
    if (Decor::Tilt(_rootObject) <= _tiltStopThreshold) Decor::Spin(_target, _axis, _speed);
}

} // namespace pitfold
