/*
 * Collapses two screens into their spawn points as the hole approaches and plays the same motion
 * backwards as it leaves. Start fills in missing curves and hangs each screen from a pivot,
 * recording the pivot's rest position and scale. Update then moves one shared currentProgress
 * between 0, at rest, and 1, collapsed, and reads all three curves at that value to place and
 * scale the pivots.
 */
#include "game/mechanics/decor/SparkLabComputer.h"

#include "core/text/Text.h"
#include "engine/render/Renderer.h"
#include "game/mechanics/decor/Decor.h"

namespace pitfold {
namespace {

/// The spawned copy, whatever the case of its "(Clone)" mark.
Ref<Node> FindCloneParent(Ref<Node> node) {
    // The node itself is tested first, then its ancestors, so the nearest match wins; the result
    // is null if none matches.
    while (node && Text::ToLower(node->Name()).find("(clone)") == std::string::npos)
        node = node->Parent();
    return node;
}

} // namespace

REGISTER_TYPE(SparkLabComputer);

void SparkLabComputer::Describe(Fields& fields) {
    fields("screenLeft", screenLeft, Mark::Optional);
    fields("screenRight", screenRight, Mark::Optional);
    fields("spawnPointLeft", spawnPointLeft, Mark::Optional);
    fields("spawnPointRight", spawnPointRight, Mark::Optional);
    fields("detectionRange", detectionRange);
    fields("minHeightDifference", minHeightDifference);
    fields("animationDuration", animationDuration);
    fields("movementCurve", movementCurve);
    fields("scaleYCurve", scaleYCurve);
    fields("scaleXZCurve", scaleXZCurve);
    fields("tiltStopThreshold", tiltStopThreshold);
    fields("holeTriggerTransform", holeTriggerTransform, Mark::Optional);
}

void SparkLabComputer::Start() {
    using Keys = std::vector<Curve::Key>;
    const Keys& heights = scaleYCurve.Keys();
    // Also replaces a curve that rises from 0 to 1, since it would give the screens no height at
    // rest. The new curve squashes the height to 0.02 by progress 0.15 while the default width
    // stays full until 0.2, leaving a thin line that then shrinks. With a duration of 0.5 s the
    // line is there after 0.075 s.
    if (heights.size() < 2 || (heights[0].Value == 0 && heights[1].Value == 1))
        scaleYCurve = Curve(Keys{{0, 1}, {0.15f, 0.02f}, {1, 0}});
    if (scaleXZCurve.Keys().size() < 2) scaleXZCurve = Curve(Keys{{0, 1}, {0.2f, 1}, {1, 0}});
    if (movementCurve.Keys().size() < 2) movementCurve = Curve(Keys{{0, 0}, {0.2f, 0}, {1, 1}});
    AddScreen(screenLeft, spawnPointLeft, "AutoPivot_Left");
    AddScreen(screenRight, spawnPointRight, "AutoPivot_Right");
}

void SparkLabComputer::OnEnable() {
    cloneParent = FindCloneParent(GetNode());
}

void SparkLabComputer::AddScreen(Ref<Node> screen, Ref<Node> spawnPoint, std::string pivotName) {
    if (!screen) return;
    const Ref<Renderer> renderer = screen->GetInChildren<Renderer>();
    const Ref<Node> pivot = Node::Create(std::move(pivotName), screen->Parent());
    // The pivot is posed before the screen is hung on it; moving it afterwards would carry the
    // screen along. At the visual centre, scaling shrinks the screen evenly from all sides instead
    // of towards its origin.
    pivot->SetPose(renderer ? renderer->WorldBounds().Center : screen->Position(), screen->Rotation());
    screen->SetParent(pivot);
    _screens.push_back({pivot, spawnPoint, pivot->LocalPosition(), pivot->LocalScale()});
}

bool SparkLabComputer::IsHoleNear() {
    // Tried again on each call until a hole is found.
    if (!holeTriggerTransform) holeTriggerTransform = Decor::HoleNode();
    if (!holeTriggerTransform) return false;
    const Vec3 toHole = holeTriggerTransform->Position() - GetNode()->Position();
    // The range is measured without height, which has its own limit. With the defaults, an offset
    // of (0.6, -0.3, 0.8) is near: 1.0 is within 1.2, and -0.3 is above -0.5.
    return glm::length(Math::Flat(toHole)) <= detectionRange && toHole.y >= minHeightDifference;
}

void SparkLabComputer::Update() {
    if (Decor::Tilt(cloneParent) > tiltStopThreshold) {
        // Starting over from 0 means that a collapse cut short by tipping isn't resumed halfway.
        currentProgress = 0;
        for (const Screen& screen : _screens)
            screen.Pivot->SetLocalScale(0);
        return;
    }
    // Takes animationDuration seconds from end to end, so 0.02 s adds 0.04 at the default 0.5. A
    // hole that leaves midway reverses the motion from where it is. The duration divides here and
    // must be above 0.
    currentProgress =
        Math::Clamp01(currentProgress + (IsHoleNear() ? 1.0f : -1.0f) * Time::Delta() / animationDuration);
    const float width = scaleXZCurve.Evaluate(currentProgress);
    for (const Screen& screen : _screens) {
        if (!screen.SpawnPoint) continue;
        // Worked out every frame in the space of the pivot's parent, the same one as RestPosition,
        // so it follows a spawn point that moves against that parent.
        const Vec3 away = screen.Pivot->Parent()->ToLocalPoint(screen.SpawnPoint->Position());
        screen.Pivot->SetLocalPosition(
            Math::LerpUnclamped(screen.RestPosition, away, movementCurve.Evaluate(currentProgress)));
        screen.Pivot->SetLocalScale(screen.RestScale * Vec3(width, scaleYCurve.Evaluate(currentProgress), width));
    }
}

} // namespace pitfold
