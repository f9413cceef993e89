#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class PhysicsMaterial;

/// Builds a closed ring of walls, hanging down from its node, for a round ground.
class CircleColliderGenerator final : public Component {
public:
    void Describe(Fields& fields) override;
    void OnAfterRead() override;

    void ClearAndRegenerate();

private:
    AssetRef<PhysicsMaterial> _physicMaterial;
    float _innerRadius = 1;
    float _outerRadius = 2;
    float _height = 2;
    int _resolution = 16;
};

/// Shows one set of background objects after another.
class DebugGround final : public Component {
public:
    void Describe(Fields& fields) override;

    struct GroundData {
        void Describe(Fields& fields);

        std::vector<Ref<Node>> Objects;
    };

    void ToggleBackground();

private:
    std::vector<GroundData> _grounds;
    int _groundIndex = 0;
};

/// Stays where it was made, whatever becomes of its parent.
class RemoveFromParentAtStart final : public Component {
private:
    void OnCreate() override { GetNode()->SetParent({}); }
};

/// Lines up the items below it for review, with the small ones enlarged.
class AlignAssets final : public Component {
public:
    void Describe(Fields& fields) override;

    void Align();

private:
    float start = 0;
    float offset = 10;
};

} // namespace pitfold
