#pragma once

#include "engine/anim/Tween.h"

namespace pitfold {

class Image;

/// A panel that springs in over a dimmed background, as both families of popups do. Each move first kills the running
/// tweens of what it moves. A missing background is skipped.
struct PopupMotion {
    void Describe(Fields& fields);

    void FadeIn(Ref<Image> background) const;
    void FadeOut(Ref<Image> background) const;
    Tween SpringIn(Ref<Node> panel, float fromScale) const;
    Tween SpringOut(Ref<Node> panel) const;
    void Snap(Ref<Image> background, Ref<Node> panel, bool shown) const;

    float BackgroundOpacity = 0.98f;
    float FadeDuration = 0.3f;
    float ScaleInDuration = 0.2f;
    float ScaleOutDuration = 0.15f;
};

} // namespace pitfold
