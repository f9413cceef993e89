/*
 * Feeds gameplay values into visuals around the hole. SBH_FX keeps one strength that setters and
 * tweens change, and its Update pushes it to the ray and light renderers only when it differs from
 * what was last sent. The other two components hold no state of their own and read an experience
 * bar each frame, one for scale and one for colour.
 */
#include "game/mechanics/decor/HoleDecor.h"

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/levelplay/hole/HoleXpBar.h"

namespace pitfold {

REGISTER_TYPE(SBH_FX);

void SBH_FX::Describe(Fields& fields) {
    fields("_fxValue", _fxValue);
    fields("_enable", _enable);
    fields("_rayPowerInvisible", _rayPowerInvisible);
    fields("_rayPowerVisible", _rayPowerVisible);
}

void SBH_FX::SetFXImmediate(float value) {
    // A tween still running would overwrite the new value on its next step.
    Tween::Kill(this);
    _fxValue = Math::Clamp01(value);
    Push();
}

void SBH_FX::AnimateFX(float targetValue, float duration) {
    Tween::Kill(this);
    if (duration <= 0)
        _fxValue = targetValue;
    else
        Tween::Value(this, _fxValue, targetValue, duration, [this](float value) {
            // The tween only stores the value; Update notices the difference and pushes it.
            _fxValue = value;
        }).Ease(Ease::Linear);
}

void SBH_FX::OnCreate() {
    // Inactive children are included, so renderers that are switched on later already receive the
    // values.
    for (const Ref<Renderer>& renderer : GetAllInChildren<Renderer>(Search::IncludeInactive)) {
        const std::string& shader = renderer->SharedMaterial().Shader;
        if (shader.ends_with(RayShaderName)) _rayRenderers.push_back(renderer);
        if (shader.ends_with(LightShaderName)) _lightRenderers.push_back(renderer);
    }
    Push();
}

void SBH_FX::Update() {
    // The last strength starts at -1, outside the 0 to 1 range, and is refreshed by each push, so
    // an unchanged effect costs only this comparison.
    if (!Math::Approximately(_fxValue, _lastFxValue) || _enable != _lastEnable) Push();
}

void SBH_FX::Push() {
    for (const Ref<Renderer>& ray : _rayRenderers) {
        // References are gathered once in OnCreate, so a renderer that has gone since then is
        // skipped.
        if (!ray) continue;
        ray->Overrides().SetFloat("_Enable", _enable ? 1 : 0);
        // The power falls as the strength rises: with the defaults, 0 gives 20, 0.5 gives 13.5 and
        // 1 gives 7.
        ray->Overrides().SetFloat("_GradientPower", Math::Lerp(_rayPowerInvisible, _rayPowerVisible, _fxValue));
    }
    for (const Ref<Renderer>& light : _lightRenderers)
        if (light) light->Overrides().SetFloat("_GradientCenter", _fxValue);
    _lastFxValue = _fxValue;
    _lastEnable = _enable;
}

REGISTER_TYPE(HoleXpBarScaleSync);

void HoleXpBarScaleSync::Describe(Fields& fields) {
    fields("_xpBar", _xpBar, Mark::Optional);
    fields("_minScale", _minScale);
    fields("_maxScale", _maxScale);
}

void HoleXpBarScaleSync::LateUpdate() {
    constexpr float EmptyBarScale = 0.9f;
    if (!_xpBar) return;
    // Maps the bar's x scale from 0.9..1 onto the scale range: 0.95 is halfway, which gives 1.055
    // between 1.01 and 1.1.
    const float scale =
        Math::Lerp(_minScale, _maxScale, Math::InverseLerp(EmptyBarScale, 1, _xpBar->GetNode()->LocalScale().x));
    GetNode()->SetLocalScale({scale, scale, 1});
}

REGISTER_TYPE(RadialXPBarCapColor);

void RadialXPBarCapColor::Describe(Fields& fields) {
    fields("barImage", barImage, Mark::Optional);
    fields("capImage", capImage);
    fields("colorGradient", colorGradient);
}

void RadialXPBarCapColor::Update() {
    if (barImage) capImage->Tint = colorGradient.Evaluate(barImage->FillAmount);
}

} // namespace pitfold
