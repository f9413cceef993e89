/*
 * Fades a group of snowflakes in and out, and turns and twinkles them every frame. Show builds one
 * twinkle for each flake, and Update pairs the two lists by index, so it has nothing to do before
 * the first Show.
 */
#include "game/ui/level/hud/UIFreezeTimeEffect.h"

#include "core/math/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"

namespace pitfold {
namespace {

constexpr float FadeSeconds = 0.3f;
constexpr float TimerRate = 0.3f;

} // namespace

REGISTER_TYPE(UIFreezeTimeEffect);

void UIFreezeTimeEffect::Describe(Fields& fields) {
    fields("_canvasGroup", _canvasGroup);
    fields("_snowflakes", _snowflakes);
    fields("_fadeCurve", _fadeCurve);
}

void UIFreezeTimeEffect::Show() {
    SetActive(true);
    Tween::Kill(_canvasGroup);
    _canvasGroup->Alpha = 0;
    UiTween::Fade(_canvasGroup, 1, FadeSeconds);

    _twinkles.clear();
    for (Ref<Image> flake : _snowflakes) {
        float speed = Random::Range(20.0f, 30.0f);
        if (Random::Value() < 0.5f) speed = -speed;
        // A start below 1 puts a flake in the middle of its twinkle, so they do not all begin
        // together.
        _twinkles.push_back({Random::Range(0.5f, 3.0f), speed});
        flake->GetNode()->SetLocalScale(Random::Range(1.0f, 2.5f));
    }
}

void UIFreezeTimeEffect::Hide() {
    UiTween::Fade(_canvasGroup, 0, FadeSeconds).Target(this).OnComplete([this] { SetActive(false); });
}

void UIFreezeTimeEffect::Update() {
    for (size_t i = 0; i < _twinkles.size(); ++i) {
        Twinkle& twinkle = _twinkles[i];
        Ref<Image> flake = _snowflakes[i];
        flake->GetNode()->Rotate({0, 0, twinkle.degreesPerSecond * Time::Delta()});
        // At 0.3 a second, the visible run from 1 to 0 takes about 3.3 seconds; a restart at 3
        // first hides the flake for about 6.7.
        twinkle.timer -= TimerRate * Time::Delta();
        if (twinkle.timer < 0) {
            twinkle.timer += Random::Range(1.5f, 3.0f);
            continue;
        }
        flake->SetActive(twinkle.timer <= 1);
        flake->Tint.a = _fadeCurve.Evaluate(twinkle.timer);
    }
}

} // namespace pitfold
