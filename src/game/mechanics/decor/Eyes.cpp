/*
 * Animates decorative eyes in two ways: routines started once that then loop, and per-frame
 * updates. Blinking rewrites the lid vertices of the renderer's own mesh from a saved rest copy,
 * while the pupil and orbit components move whole nodes. BookEyeFollower and BookEyeMovement both
 * remember the node's starting local position as the rest point and both write that same position,
 * so on one node they would overwrite each other.
 */
#include "game/mechanics/decor/Eyes.h"

#include "core/math/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/mechanics/decor/Decor.h"

namespace pitfold {

REGISTER_TYPE(BookEyeBlink);

void BookEyeBlink::Describe(Fields& fields) {
    fields("blinkDuration", blinkDuration);
    fields("minBlinkInterval", minBlinkInterval);
    fields("maxBlinkInterval", maxBlinkInterval);
    fields("upperLidColor", upperLidColor);
    fields("lowerLidColor", lowerLidColor);
    fields("colorTolerance", colorTolerance);
    fields("squeezeAmount", squeezeAmount);
}

void BookEyeBlink::Start() {
    _renderer = Get<MeshRenderer>();
    // A missing renderer, a missing mesh and an unpainted mesh all end up as an empty list here,
    // so the one check below covers the three cases.
    const std::vector<Color> colors =
        _renderer && _renderer->GetMesh() ? _renderer->OwnMesh().Colors() : std::vector<Color>();
    if (colors.empty()) return Log::Error("Le mesh n'a pas de vertex colors.");
    baseVertices = _renderer->OwnMesh().Positions();

    // Compares red, green and blue separately and drops alpha. The test is strict: with a
    // tolerance of 0.1, a red of 0.95 matches a mark of 1, 0.85 does not, and a tolerance of 0
    // matches nothing.
    const auto matches = [&](Color color, Color mark) {
        return glm::all(glm::lessThan(glm::abs(Vec3((color - mark).ToVec4())), Vec3(colorTolerance)));
    };
    for (size_t i = 0; i < colors.size(); ++i)
        if (matches(colors[i], upperLidColor) || matches(colors[i], lowerLidColor)) _lidIndices.push_back(i);
    // Averages the lids' z as the line they close on: 0.2 and -0.1 give 0.1 - 0.05 = 0.05. Without
    // lid vertices the loop doesn't run, so nothing is divided by zero.
    for (size_t i : _lidIndices)
        centerZ += baseVertices[i].z / float(_lidIndices.size());
    StartRoutine(Blink());
}

Routine BookEyeBlink::Blink() {
    while (true) {
        co_await WaitSeconds(Random::Range(minBlinkInterval, maxBlinkInterval));
        // The ping-pong closes the lids in one blinkDuration and opens them in the next. At 0.12 s
        // the squeeze is half at 0.06, full at 0.12 and half again at 0.18. A duration of 0 skips
        // the loop and so its division.
        for (float elapsed = Time::Delta(); elapsed < 2 * blinkDuration; elapsed += Time::Delta()) {
            Squeeze(squeezeAmount * Math::SmoothStep(0, 1, Math::PingPong(elapsed / blinkDuration, 1)));
            co_await NextFrame();
        }
        // The loop ends without landing on exactly zero, so the rest shape is restored explicitly
        // before the next wait.
        Squeeze(0);
    }
}

void BookEyeBlink::Squeeze(float amount) {
    // Starting from the rest positions instead of the current mesh keeps repeated blinks from
    // adding up, and makes an amount of 0 an exact restore.
    std::vector<Vec3> workVertices = baseVertices;
    for (size_t i : _lidIndices)
        workVertices[i].z = Math::Lerp(baseVertices[i].z, centerZ, amount);
    Mesh& mesh = _renderer->OwnMesh();
    mesh.SetPositions(workVertices);
    mesh.RecalculateNormals();
}

REGISTER_TYPE(BookEyeFollower);

void BookEyeFollower::Describe(Fields& fields) {
    fields("target", target, Mark::Optional);
    fields("movePlane", movePlane);
    fields("maxOffsetAxis1", maxOffsetAxis1);
    fields("maxOffsetAxis2", maxOffsetAxis2);
    fields("followSpeed", followSpeed);
    fields("recenterSpeed", recenterSpeed);
    fields("sensitivity", sensitivity);
    fields("maxFollowDistance", maxFollowDistance);
    fields("deadZone", deadZone);
}

void BookEyeFollower::OnCreate() {
    _originLocal = GetNode()->LocalPosition();
    // Only an unset target falls back to the hole; if that is missing too, LateUpdate eases the
    // pupil back to its origin.
    if (!target) target = Decor::HoleNode();
}

Vec3 BookEyeFollower::OffsetTowards(Vec3 point) const {
    const Vec3 toPoint = GetNode()->ToLocalDirection(point - GetNode()->Position());
    // The range is measured in all three dimensions, before the axis outside movePlane is dropped.
    if (glm::length(toPoint) > maxFollowDistance) return {};
    // XY picks axes 0 and 1, XZ picks 0 and 2, and YZ picks 1 and 2.
    const int first = movePlane == LocalPlane::YZ ? 1 : 0;
    const int second = movePlane == LocalPlane::XY ? 1 : 2;
    const Vec2 projected(toPoint[first], toPoint[second]);
    // Distance sets how far the pupil goes, up to full reach. With a sensitivity of 0.35, a target
    // 2 units away in the plane gives 0.7, and one beyond about 2.86 units gives 1.
    const Vec2 look = Math::Normalized(projected) * Math::Clamp01(glm::length(projected) * sensitivity);
    Vec3 offset;
    offset[first] = look.x * maxOffsetAxis1;
    offset[second] = look.y * maxOffsetAxis2;
    return glm::length(offset) < deadZone ? Vec3() : offset;
}

void BookEyeFollower::LateUpdate() {
    const Vec3 goal = _originLocal + (target ? OffsetTowards(target->Position()) : Vec3());
    // The exponential makes the easing independent of frame rate: at speed 10, a 0.02 s frame
    // covers about 18% of the gap, the same as two 0.01 s frames. recenterSpeed applies only
    // without a target; one that is out of range recentres at followSpeed.
    const float share = 1 - std::exp(-(target ? followSpeed : recenterSpeed) * Time::Delta());
    GetNode()->SetLocalPosition(Math::Lerp(GetNode()->LocalPosition(), goal, share));
}

REGISTER_TYPE(BookEyeMovement);

void BookEyeMovement::Describe(Fields& fields) {
    fields("amplitude", amplitude);
    fields("moveDuration", moveDuration);
    fields("minPause", minPause);
    fields("maxPause", maxPause);
    fields("minPauseCenter", minPauseCenter);
    fields("maxPauseCenter", maxPauseCenter);
}

Routine BookEyeMovement::Glance(Vec3 origin) {
    while (true) {
        co_await MoveTo(origin + NextDirection() * amplitude);
        co_await WaitSeconds(Random::Range(minPause, maxPause));
        // Returning to the origin between glances means that offsets are measured from rest and
        // don't accumulate.
        co_await MoveTo(origin);
        co_await WaitSeconds(Random::Range(minPauseCenter, maxPauseCenter));
    }
}

Routine BookEyeMovement::MoveTo(Vec3 point) {
    const Vec3 start = GetNode()->LocalPosition();
    for (float elapsed = 0; elapsed < moveDuration; elapsed += Time::Delta()) {
        GetNode()->SetLocalPosition(Math::Lerp(start, point, Math::SmoothStep(0, 1, elapsed / moveDuration)));
        co_await NextFrame();
    }
    // The last step in the loop falls short of the goal, so the end is set exactly. A moveDuration
    // of 0 skips the loop and jumps here.
    GetNode()->SetLocalPosition(point);
}

Vec3 BookEyeMovement::NextDirection() {
    const Vec3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1}};
    int next = 0;
    // Redraws only when the pick equals a direction already used twice in a row. Drawing 3, 3, 3
    // accepts the first two and rejects the third. The initial lastDirection of -1 matches no
    // index, so the first draw stands.
    do
        next = Random::Range(0, int(std::size(directions)));
    while (next == lastDirection && repeatCount > 1);
    repeatCount = std::exchange(lastDirection, next) == next ? 2 : 1;
    // Normalizing gives diagonals the same reach as straight glances: (1, 0, 1) becomes about
    // (0.71, 0, 0.71).
    return Math::Normalized(directions[next]);
}

REGISTER_TYPE(BottleEyesRotation);

void BottleEyesRotation::Describe(Fields& fields) {
    fields("rotationSpeed", rotationSpeed);
}

void BottleEyesRotation::Start() {
    rotationAxis = Random::OnUnitSphere();
}

void BottleEyesRotation::Update() {
    Decor::Spin(GetNode(), rotationAxis, rotationSpeed);
}

REGISTER_TYPE(EyesOrbitManager);

void EyesOrbitManager::Describe(Fields& fields) {
    fields("eyes", eyes);
    fields("bottleCenter", bottleCenter, Mark::Optional);
    fields("minOrbitRadius", minOrbitRadius);
    fields("maxOrbitRadius", maxOrbitRadius);
    fields("fluctuationSpeed", fluctuationSpeed);
    fields("rotationSpeed", rotationSpeed);
}

void EyesOrbitManager::Update() {
    constexpr float PhaseBetweenEyes = 1.32f;
    if (!bottleCenter) return;
    // Wrapping at 360 keeps the angle small, so float precision doesn't fade over a long run.
    _angle = std::fmod(_angle + rotationSpeed * Time::Delta(), 360.0f);
    for (size_t i = 0; i < eyes.size(); ++i) {
        const float angle = (_angle + float(i) * 360 / float(eyes.size())) * Math::DegToRad;
        // The phase step keeps the eyes from drifting in unison. The sine is mapped to 0..1, so a
        // sine of 0 gives the middle radius, 0.45 between 0.3 and 0.6.
        const float drift = std::sin(float(i) * PhaseBetweenEyes + Decor::Clock() * fluctuationSpeed) * 0.5f + 0.5f;
        const float radius = Math::Lerp(minOrbitRadius, maxOrbitRadius, drift);
        eyes[i]->SetPosition(bottleCenter->Position() + Vec3(std::cos(angle), 0, std::sin(angle)) * radius);
    }
}

} // namespace pitfold
