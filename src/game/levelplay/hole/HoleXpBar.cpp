/*
 * Draws progress towards the next level as a ring. SetFillAmount stores the share and either
 * tweens to it or jumps; both ways end in ShowFill, which keeps the fill, glow, caps and scale in
 * step. LateUpdate then lays a throb over the glow and container once the share passes one half.
 * ValidateLevel fades the whole bar and switches it off.
 */
#include "game/levelplay/hole/HoleXpBar.h"

#include "engine/anim/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/levelplay/level/LevelScene.h"

namespace pitfold {

REGISTER_TYPE(HoleXpBar);

namespace {

/// The ring leaves a gap for the label.
constexpr float FullFill = 0.861f;
// 0.861 of a full turn is about 310 degrees, so the end cap stays on the end of the fill. Change
// it together with FullFill.
constexpr float FullAngle = -310;
constexpr float MinTweenedChange = 0.02f;
constexpr float FillSeconds = 0.2f;
constexpr float FadeSeconds = 0.45f;

constexpr float ThrobFrom = 0.5f;
constexpr float ThrobRate = 10;
constexpr float ThrobScale = 0.01f;

} // namespace

void HoleXpBar::Describe(Fields& fields) {
    fields("_canvasGroup", _canvasGroup);
    fields("_mainImage", _mainImage);
    fields("_outlineImage", _outlineImage);
    fields("_innerGlowImage", _innerGlowImage);
    fields("_innerEndGlowImage", _innerEndGlowImage);
    fields("_barContainer", _barContainer);
    fields("_innerGlowContainer", _innerGlowContainer);
    fields("_startGaugeObject", _startGaugeObject);
    fields("_startGaugeImage", _startGaugeImage);
    fields("_endGaugeObject", _endGaugeObject);
    fields("_endGaugeTransform", _endGaugeTransform);
    fields("_endGaugeImage", _endGaugeImage);
    fields("_endGaugeContentTransform", _endGaugeContentTransform);
    fields("_gaugeImage", _gaugeImage);
    fields("_minScale", _minScale);
    fields("_maxScale", _maxScale);
}

void HoleXpBar::SetFillAmount(float percent, bool tween) {
    _percent = Math::Clamp01(percent);
    _startGaugeObject->SetActive(percent != 0);
    _endGaugeObject->SetActive(percent != 0);

    const float target = _percent * FullFill;
    // An earlier tween would go on writing its own fill over the new one.
    Tween::Kill(_mainImage);
    // Going from 0.43 to 0.44 is a change of 0.01, too small to tween, so it is shown at once.
    if (!tween || std::abs(_mainImage->FillAmount - target) <= MinTweenedChange) return ShowFill(target);
    Tween::Value(_mainImage, _mainImage->FillAmount, target, FillSeconds, [this](float fill) {
        ShowFill(fill);
    }).Ease(Ease::Linear);
}

void HoleXpBar::ShowFill(float fill) {
    // The fill is in ring units and is turned back into a share: 0.4305 gives 0.5, hence a turn of
    // -155 degrees, a glow alpha of 0.5 and, with the default scales, a size of 0.95.
    const float share = Math::Clamp01(fill / FullFill);
    const Vec3 turn{0, 0, share * FullAngle};
    _glowColor.a = share;
    _mainImage->FillAmount = _outlineImage->FillAmount = fill;
    for (const Ref<Image>& glow : _innerGlowImage) {
        glow->FillAmount = fill;
        glow->Tint = _glowColor;
    }
    for (const Ref<Node>& container : _innerGlowContainer)
        container->SetLocalEuler(turn);
    _endGaugeTransform->SetLocalEuler(turn);
    // The opposite turn cancels that of the cap, so its content stays upright.
    _endGaugeContentTransform->SetLocalEuler(-turn);

    const float scale = Math::Lerp(_minScale, _maxScale, share);
    GetNode()->SetLocalScale({scale, scale, 1});
}

void HoleXpBar::SetColor(Color main, Color glow) {
    // The alpha passed in lasts only until the next ShowFill, which replaces it with the share.
    _glowColor = glow;
    _mainImage->Tint = _startGaugeImage->Tint = _endGaugeImage->Tint = main;
    for (const Ref<Image>& image : _gaugeImage)
        image->Tint = main;
    for (const Ref<Image>& image : _innerGlowImage)
        image->Tint = glow;
    for (const Ref<Image>& image : _innerEndGlowImage)
        image->Tint = glow;
}

void HoleXpBar::ValidateLevel() {
    for (const Ref<Image>& glow : _innerEndGlowImage)
        glow->SetActive(false);
    _startGaugeObject->SetActive(false);
    _endGaugeObject->SetActive(false);
    _outlineImage->SetActive(false);
    // This tween belongs to the bar and not to _mainImage, so the Kill in SetFillAmount does not
    // address it.
    Tween::Value(this, _canvasGroup->Alpha, 0, FadeSeconds, [this](float alpha) {
        _canvasGroup->Alpha = alpha;
    }).OnComplete([this] { SetActive(false); });
}

void HoleXpBar::LateUpdate() {
    if (_percent <= ThrobFrom || LevelScene::IsHeld()) return;
    // The beat quickens with the share: at 0.8 the phase runs 8 radians a second, about 0.79
    // seconds a beat.
    _cos += Time::Delta() * _percent * ThrobRate;
    // Clamping drops the negative half of the cosine, so the bar rests for half of each beat.
    const float beat = Math::Clamp01(std::cos(_cos));
    // At a share of 0.8 the alpha swings between 0.4 and 0.8.
    for (const Ref<Image>& glow : _innerGlowImage)
        glow->Tint = _glowColor.WithAlpha(Math::Lerp(_percent / 2, _percent, beat));
    _barContainer->SetLocalScale({1 + ThrobScale * beat, 1 + ThrobScale * beat, 1});
}

} // namespace pitfold
