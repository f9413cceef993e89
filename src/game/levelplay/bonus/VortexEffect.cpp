/*
 * Draws the rigid bodies of the listed targets towards this node and destroys what reaches its
 * centre. `Start` adds a trigger box there, `FixedUpdate` applies `Pull` to each body under each
 * target on every physics step, and `OnTriggerEnter` removes colliders that enter the box.
 */
#include "game/levelplay/bonus/VortexEffect.h"

#include "core/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace pitfold {

REGISTER_TYPE(VortexEffect);

void VortexEffect::TravelTimeModule::Describe(Fields& fields) {
    fields("constant", constant);
    fields("useRandom", useRandom);
    fields("randomMin", randomMin);
    fields("randomMax", randomMax);
}

void VortexEffect::Describe(Fields& fields) {
    fields("travelTime", travelTime);
    fields("radius", radius);
    fields("colliderSize", colliderSize);
    fields("maxDistance", maxDistance);
    fields("rotationX", rotationX);
    fields("rotationY", rotationY);
    fields("rotationZ", rotationZ);
    fields("targetObjects", targetObjects);
}

void VortexEffect::Start() {
    const Ref<BoxCollider> centre = GetNode()->Add<BoxCollider>();
    // As a trigger the box reports contacts without blocking the bodies that are drawn in.
    centre->SetTrigger(true);
    centre->SetSize(colliderSize);
    // Only with random travel times are targets given a body if they lack one, and brought to
    // rest. With a constant time they keep the bodies and motion they have.
    if (!travelTime.useRandom) return;
    for (const Ref<Node>& target : targetObjects) {
        if (!target) continue;
        const Ref<Rigidbody> body = target->GetOrAdd<Rigidbody>();
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

void VortexEffect::FixedUpdate() {
    for (const Ref<Node>& target : targetObjects) {
        // Entries are not removed from the list when their node is destroyed, so empty ones have
        // to be skipped.
        if (!target) continue;
        for (const Ref<Rigidbody>& body : target->GetAllInChildren<Rigidbody>())
            Pull(*body);
    }
}

void VortexEffect::Pull(Rigidbody& body) const {
    constexpr float dragBackShare = 0.1f;
    const Vec3 position = body.Position();
    const Vec3 offset = position - GetNode()->Position();
    const float distance = glm::length(offset);
    // Bodies beyond the radius are left alone entirely; one exactly at the radius is still pulled.
    if (distance > radius) return;

    // In random mode a new time is drawn for each body on each step, so the pull varies from step
    // to step.
    const float seconds =
        travelTime.useRandom ? Random::Range(travelTime.randomMin, travelTime.randomMax) : travelTime.constant;
    // Solves distance = a * t * t / 2 for a, the motion from rest: 4 units in 2 s need 2 * 4 / 4 =
    // 2. The time must not be zero.
    const float magnitude = 2 * distance / (seconds * seconds);
    const Vec3 inwards = -Math::Normalized(offset);
    const Vec3 acceleration = inwards * magnitude;
    // Acceleration mode leaves mass out, so light and heavy bodies are drawn alike.
    body.AddForce(acceleration, ForceMode::Acceleration);
    body.SetAngularVelocity(Vec3(rotationX, rotationY, rotationZ) * Math::DegToRad * Time::FixedDelta());
    // Moves the body back by a tenth of its excess on each step: at distance 10 with a
    // `maxDistance` of 8, that is 0.2 inwards. It matters only while `maxDistance` is below
    // `radius`.
    if (distance > maxDistance) body.MovePosition(position + inwards * (distance - maxDistance) * dragBackShare);

    Log::Info("Object at {}, Acceleration: {}, Travel Time: {}, Distance: {}, Accel Magnitude: {}",
              ToJson(position).Dump(), ToJson(acceleration).Dump(), seconds, distance, magnitude);
}

void VortexEffect::OnTriggerEnter(Ref<Collider> other) {
    // Applies to any collider with a body, listed as a target or not, except on the "Ignore
    // Raycast" layer. The collider's own node is destroyed, which may be a child of the node that
    // holds the body.
    if (other->AttachedRigidbody() && Layers::Name(other->Layer()) != "Ignore Raycast") other->GetNode()->Destroy();
}

} // namespace pitfold
