#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Material;
class Renderer;

/// Pulses the strength of a shared material's rim glow.
class FresnelOscillator final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Update() override;

    AssetRef<Material> targetMaterial;
    float minValue = 0;
    float maxValue = 2;
    float speed = 1;
};

/// Pulses the width of a shared material's rim glow.
class FresnelModulator final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Update() override;

    AssetRef<Material> targetMaterial;
    float minPower = 0.1f;
    float maxPower = 1;
    float speed = 1;
};

/// Moves this one renderer in the order of drawing.
class SetRenderQueue final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Start() override;

    int forcedRenderQueue = 3001;
};

/// Sloshes a liquid when its container moves.
class Wobble final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Start() override;
    void Update() override;

    float MaxWobble = 0.03f;
    float WobbleSpeed = 1;
    float Recovery = 1;

    Ref<Renderer> rend;
    Vec3 lastPos;
    Vec3 lastRot;
    /// Along x and z.
    Vec2 _wobbleAmountToAdd;
    float time = 0.5f;
};

/// Keeps a liquid's surface level while its container tilts.
class LiquidWobble final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void Update() override;

    Ref<Renderer> targetRenderer;
};

} // namespace pitfold
