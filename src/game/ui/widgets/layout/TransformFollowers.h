#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Stays at its target's world position.
class CopyPosition final : public Component {
public:
    void Describe(Fields& fields) override { fields("_target", _target, Mark::Optional); }
    void SetTarget(Ref<Node> target) { _target = target; }

private:
    void LateUpdate() override;

    Ref<Node> _target;
};

/// Takes its target's local position.
class FollowTarget final : public Component {
public:
    void Describe(Fields& fields) override { fields("target", target, Mark::Optional); }

    Ref<Node> target;

private:
    void Update() override;
};

/// Takes its parent's local scale, once.
class ScaleWithParent final : public Component {
    void Start() override;
};

/// Undoes its parent's scale.
class DisableScaling final : public Component {
    void Update() override;
};

/// Undoes the chosen parts of what it inherits.
class DisableTransform final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void LateUpdate() override;

    bool _disablePosition = false;
    bool _disableRotation = false;
    bool _disableScaling = false;
};

} // namespace pitfold
