/*
 * Builds tweens that drive one value of a UI component from where it stands to a given end. The
 * public functions mostly pick a getter and a setter and hand them to Property, which makes the
 * tween and ties it to the component's node as well. Count differs in that its start is given,
 * since a label holds text and not a number. A null component gives an empty Tween.
 */
#include "engine/ui/UiTween.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold::UiTween {
namespace {

template <class Widget, class T, class Get, class Set>
Tween Property(Ref<Widget> widget, Get get, Set set, T to, float seconds) {
    if (!widget) return {};
    return Tween::To<T>(
               widget, [widget, get] { return std::invoke(get, *widget); },
               [widget, set](T value) { std::invoke(set, *widget, value); }, to, seconds)
        .Target(widget->GetNode());
}

// Property takes a setter that can be invoked with a value, and a pointer to a field can only be
// read that way, so the write needs a lambda.
template <class Widget, class T>
Tween Member(Ref<Widget> widget, T Widget::* member, T to, float seconds) {
    return Property(widget, member, [member](Widget& target, T value) { target.*member = value; }, to, seconds);
}

Tween AnchoredMoveOn(int axis, Ref<RectTransform> rect, float to, float seconds) {
    const auto get = [axis](RectTransform& target) { return target.AnchoredPosition()[axis]; };
    const auto set = [axis](RectTransform& target, float value) {
        // The whole position is read again at each step and one axis replaced, so tweens of X and
        // Y can run on the same rect without undoing each other.
        Vec2 position = target.AnchoredPosition();
        position[axis] = value;
        target.SetAnchoredPosition(position);
    };
    return Property(rect, get, set, to, seconds);
}

} // namespace

Tween Fade(Ref<CanvasGroup> group, float alpha, float seconds) {
    return Member(group, &CanvasGroup::Alpha, alpha, seconds);
}

Tween Fade(Ref<Graphic> graphic, float alpha, float seconds) {
    const auto get = [](Graphic& target) { return target.Tint.a; };
    // Writes alpha alone and leaves the colour as it is, whereas Tint writes all four channels, so
    // the two would contend for alpha if run together.
    const auto set = [](Graphic& target, float value) { target.Tint.a = value; };
    return Property(graphic, get, set, alpha, seconds);
}

Tween Tint(Ref<Graphic> graphic, Color color, float seconds) {
    return Member(graphic, &Graphic::Tint, color, seconds);
}

Tween Fill(Ref<Image> image, float amount, float seconds) {
    return Member(image, &Image::FillAmount, amount, seconds);
}

Tween AnchoredMove(Ref<RectTransform> rect, Vec2 to, float seconds) {
    return Property(rect, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, to, seconds);
}

Tween AnchoredMoveX(Ref<RectTransform> rect, float to, float seconds) {
    return AnchoredMoveOn(0, rect, to, seconds);
}

Tween AnchoredMoveY(Ref<RectTransform> rect, float to, float seconds) {
    return AnchoredMoveOn(1, rect, to, seconds);
}

Tween SizeDelta(Ref<RectTransform> rect, Vec2 to, float seconds) {
    return Property(rect, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, to, seconds);
}

Tween Value(Ref<Slider> slider, float to, float seconds) {
    return Property(slider, &Slider::Value, &Slider::SetValue, to, seconds);
}

Tween ScrollVertically(Ref<ScrollView> view, float position, float seconds) {
    return Property(view, &ScrollView::VerticalPosition, &ScrollView::SetVerticalPosition, position, seconds);
}

Tween ScrollHorizontally(Ref<ScrollView> view, float position, float seconds) {
    return Property(view, &ScrollView::HorizontalPosition, &ScrollView::SetHorizontalPosition, position, seconds);
}

Tween Count(Ref<TextLabel> label, int from, int to, float seconds, std::string pattern) {
    if (!label) return {};
    const auto show = [=](float progress) {
        // Going from 10 to 20, a progress of 0.3 shows 13. The difference is taken in double, so
        // that two distant ints cannot overflow and large numbers keep their last digits.
        label->SetText(Text::Format(pattern, Math::RoundToInt(from + (double(to) - from) * progress)));
    };
    return Tween::Progress(label, seconds, show).Target(label->GetNode());
}

} // namespace pitfold::UiTween
