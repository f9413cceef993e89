#pragma once

#include "engine/anim/Gradient.h"
#include "engine/scene/Component.h"

namespace pitfold {

class HoleXpBar;
class Image;
class Renderer;

/// The rays and the light of the super hole, at a strength from 0 to 1.
class SBH_FX final : public Component {
public:
    void Describe(Fields& fields) override;

    static constexpr std::string_view RayShaderName = "TARVO/SBH/Ray_Radial";
    static constexpr std::string_view LightShaderName = "TARVO/SBH/SBH_Light";

    float FXValue() const { return _fxValue; }
    void SetFXImmediate(float value);
    void AnimateFX(float targetValue, float duration);

private:
    void OnCreate() override;
    void Update() override;
    void Push();

    float _fxValue = 0;
    bool _enable = true;
    float _rayPowerInvisible = 20;
    float _rayPowerVisible = 7;

    std::vector<Ref<Renderer>> _rayRenderers;
    std::vector<Ref<Renderer>> _lightRenderers;
    float _lastFxValue = -1;
    bool _lastEnable = false;
};

/// Swells with the experience bar.
class HoleXpBarScaleSync final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void LateUpdate() override;

    Ref<HoleXpBar> _xpBar;
    float _minScale = 1.01f;
    float _maxScale = 1.1f;
};

/// Colours the cap of a radial bar by how full the bar is.
class RadialXPBarCapColor final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Update() override;

    Ref<Image> barImage;
    Ref<Image> capImage;
    Gradient colorGradient;
};

} // namespace pitfold
