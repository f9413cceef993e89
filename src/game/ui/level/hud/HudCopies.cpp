/*
 * Starts a fade and a relative move together and returns the move alone, so a caller's completion
 * handler follows that; also maps world points to screen points.
 */
#include "game/ui/level/hud/HudCopies.h"

#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTween.h"

namespace pitfold {

Tween HudCopies::DriftAway(Ref<Graphic> graphic, const Drift& drift) {
    UiTween::Fade(graphic, 0, drift.FadeSeconds).Delay(drift.FadeDelay);
    return Tween::LocalMoveY(graphic->GetNode(), drift.Distance, drift.Seconds).Relative();
}

Vec3 HudCopies::OnScreen(Vec3 world) {
    return {Vec2(Camera::Main()->WorldToScreenPoint(world)), 0};
}

} // namespace pitfold
