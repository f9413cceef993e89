#pragma once

#include "game/mechanics/IEffect.h"

namespace pitfold {

class Node;

/// Moves something of a node (by default the controller's) towards a goal at a fixed speed, and stops on arrival.
class ApproachEffect : public EffectBase {
public:
    void Describe(Fields& fields) override;
    void Start(Ref<EffectController> controller) override;
    bool Tick(float deltaTime) override;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

protected:
    /// True on arrival.
    virtual bool Approach(Node& target, float maxStep) const = 0;

private:
    Ref<Node> _target;
    float _speed = 0;
};

class Effect_ContinuousScaleTransform final : public ApproachEffect {
public:
    void Describe(Fields& fields) override;
    float TargetScale() const { return _targetScale; }

private:
    bool Approach(Node& target, float maxStep) const override;

    float _targetScale = 0;
};

class Effect_MoveYPosition final : public ApproachEffect {
public:
    void Describe(Fields& fields) override;

private:
    bool Approach(Node& target, float maxStep) const override;

    float _targetYPosition = 0;
    bool _useLocalSpace = false;
};

} // namespace pitfold
