#pragma once

#include "engine/anim/Tween.h"

namespace pitfold {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollView;
class Slider;
class TextLabel;

/// Tweens of UI values. Each ends with the component that it is given, and is killed by `Tween::Kill` of that component
/// or of its node.
namespace UiTween {

Tween Fade(Ref<CanvasGroup> group, float alpha, float seconds);
Tween Fade(Ref<Graphic> graphic, float alpha, float seconds);
Tween Tint(Ref<Graphic> graphic, Color color, float seconds);
Tween Fill(Ref<Image> image, float amount, float seconds);
Tween AnchoredMove(Ref<RectTransform> rect, Vec2 to, float seconds);
Tween AnchoredMoveX(Ref<RectTransform> rect, float to, float seconds);
Tween AnchoredMoveY(Ref<RectTransform> rect, float to, float seconds);
Tween SizeDelta(Ref<RectTransform> rect, Vec2 to, float seconds);
Tween Value(Ref<Slider> slider, float to, float seconds);
Tween ScrollVertically(Ref<ScrollView> view, float position, float seconds);
Tween ScrollHorizontally(Ref<ScrollView> view, float position, float seconds);
/// Counts from one whole number to another, shown through `pattern`.
Tween Count(Ref<TextLabel> label, int from, int to, float seconds, std::string pattern = "{0}");

} // namespace UiTween
} // namespace pitfold
