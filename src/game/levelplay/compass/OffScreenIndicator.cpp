/*
 * Keeps a list of enabled targets, fed by the static event, and places one indicator for each of
 * them at every late update. A target in the clear part of the screen gets a box at its own
 * position, and one outside it gets an arrow on a frame around the centre. Indicators come from
 * the two pools and go back when they are hidden, except custom ones, which belong to their
 * target. Initalize has to run before targets are enabled, or their events go unheard.
 */
#include "game/levelplay/compass/OffScreenIndicator.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/compass/Indicator.h"
#include "game/levelplay/compass/IndicatorPool.h"
#include "game/levelplay/compass/Target.h"
#include "game/levelplay/compass/UICompassIndicator.h"
#include "game/levelplay/level/ILevelHud.h"
#include "game/levelplay/level/LevelScene.h"

namespace pitfold {

REGISTER_TYPE(OffScreenIndicator);

void OffScreenIndicator::Describe(Fields& fields) {
    fields("screenCenterOffset", _screenCenterOffset);
    fields("screenBoundOffset", _screenBoundOffset);
}

void OffScreenIndicator::Initalize() {
    IndicatorRoot = GetNode();
    TargetStateChanged.Subscribe(this, &OffScreenIndicator::HandleTargetStateChanged);
}

void OffScreenIndicator::HandleTargetStateChanged(Ref<Target> target, bool active) {
    if (!target) return;
    // Erasing first keeps a target that is announced twice from being listed, and drawn, twice.
    std::erase(_targets, target);
    if (!active) {
        HideIndicator(*target);
        // HideIndicator leaves a custom indicator attached, so the link is cut here for both
        // kinds.
        target->indicator = nullptr;
        return;
    }
    _targets.push_back(target);
    if (target->indicator && target->indicator->Type() == IndicatorType::Custom)
        target->indicator->GetNode()->SetParent(GetNode(), Keep::LocalPose);
}

void OffScreenIndicator::LateUpdate() {
    if (_targets.empty()) return;
    const Ref<Camera> camera = Camera::Main();
    for (const Ref<Target>& target : _targets)
        if (target && camera) Draw(*target, *camera);
}

void OffScreenIndicator::Draw(Target& target, const Camera& camera) const {
    const Vec3 projected = camera.WorldToScreenPoint(target.GetNode()->Position());
    // What lies under the HUD's bars is out of sight as much as what lies off the screen.
    const Ref<ILevelHud> hud = LevelScene::Hud();
    const Rect clear = hud ? hud->ClearView() : Rect::FromMinMax({}, Canvas::ScreenSize());
    // A point behind the camera can still project inside the rectangle, so the depth must be
    // positive as well.
    const bool visible = projected.z > 0 && clear.Contains(Vec2(projected));
    if (!(visible ? target.NeedBoxIndicator : target.NeedArrowIndicator)) return HideIndicator(target);

    const Ref<Indicator> indicator = TakeIndicator(target, visible ? IndicatorType::BOX : IndicatorType::ARROW);
    if (!indicator) return;
    const auto [position, angle] = visible ? std::pair(Vec2(projected), 0.0f) : OnArrowFrame(projected, clear);
    indicator->SetImageColor(target.TargetColor);
    if (target.NeedDistanceText) indicator->SetDistanceText(target.GetDistanceFromCamera(camera.GetNode()->Position()));
    indicator->GetNode()->SetPosition({position, 0});
    indicator->SetAngle(angle);
}

// Scales the direction so that its farther axis just touches the frame. With a clear area of 1000
// by 2000 from the origin, no centre offset and bounds of 0.9, the centre is (500, 1000) and the
// bounds (450, 900). A point at (1400, 1900) in front lies (900, 900) away and reaches (2, 1), so
// it is divided by 2 and lands at (950, 1450), at 45 degrees.
std::pair<Vec2, float> OffScreenIndicator::OnArrowFrame(Vec3 projected, const Rect& clear) const {
    const Vec2 half = clear.Size() / 2.0f;
    const Vec2 screenCentre = clear.Min() + half + half * _screenCenterOffset;
    const Vec2 screenBounds = half * _screenBoundOffset;
    // What is behind the camera projects to the opposite side.
    const Vec2 direction = (Vec2(projected) - screenCentre) * Math::Sign(projected.z);
    const Vec2 reach = glm::abs(direction) / screenBounds;
    const float farthest = std::max(reach.x, reach.y);
    // A point exactly on the centre has no direction and would divide by zero, so the arrow goes
    // to the bottom and points down.
    if (farthest <= 0) return {screenCentre - Vec2(0, screenBounds.y), -90};
    return {screenCentre + direction / farthest, std::atan2(direction.y, direction.x) * Math::RadToDeg};
}

Ref<Indicator> OffScreenIndicator::TakeIndicator(Target& target, IndicatorType type) {
    const bool suits =
        target.indicator && (target.indicator->Type() == type || target.indicator->Type() == IndicatorType::Custom);
    if (!suits) {
        // The old indicator has to go back to its pool before the new one replaces the only
        // reference to it.
        HideIndicator(target);
        const Ref<IndicatorPool> pool =
            type == IndicatorType::ARROW ? ArrowObjectPool::current : BoxObjectPool::current;
        target.indicator = pool ? pool->GetPooledObject() : nullptr;
        if (!target.indicator) return {};
        // A reused copy may still show the distance of its last target, and Draw does not write
        // one for targets that want none.
        target.indicator->SetDistanceText(-1);
        const Ref<UICompassIndicator> compass =
            target.indicator->GetInChildren<UICompassIndicator>(Search::IncludeInactive);
        const Ref<FallingItem> item = target.GetInParents<FallingItem>();
        if (compass && item) compass->SetIcon(item->Definition()->Icon);
    }
    target.indicator->Activate(true);
    return target.indicator;
}

/// A pooled indicator is free for others once it is hidden, so the target must let go of it.
void OffScreenIndicator::HideIndicator(Target& target) {
    if (!target.indicator) return;
    target.indicator->Activate(false);
    if (target.indicator->Type() != IndicatorType::Custom) target.indicator = nullptr;
}

} // namespace pitfold
