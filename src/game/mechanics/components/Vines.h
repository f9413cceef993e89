#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Material;
class Spline;

struct PositionList {
    void Describe(Fields& fields);

    /// Puts an unseen wall along each segment.
    bool blockPlayer = false;
    std::vector<Vec3> points;
};

/// Vines that spread from one head and shrink from their far ends, dropping a coin each time. The head can be reached
/// only when all of them are short. Its spline, end and wall are inactive nodes, which it copies; the spline's node
/// has a line renderer.
class Vines final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Ignored while a vine is shrinking.
    void RemovePointFromVineEnd(Ref<Node> vineEnd);

private:
    struct Vine {
        Ref<Spline> splineComputer;
        Ref<Node> vineEnd;
        bool blockPlayer = false;
        std::vector<Vec3> positions;
        std::vector<Ref<Node>> walls;
    };

    void Start() override;
    void OnDestroy() override;
    void BuildSplineFromPositions(const Vine& vine) const;
    void AddWalls(Vine& vine) const;
    void CheckHeadCollider() const;
    Routine Shorten(size_t index);

    Ref<Spline> _splineComputer;
    Ref<Node> _vineHead;
    Ref<Node> _vineEnd;
    Ref<Node> _wall;
    std::vector<PositionList> _positions;
    float _removeDuration = 0.2f;
    AssetRef<Material> _blockVineMaterial;

    std::vector<Vine> _vines;
    RoutineHandle _removal;
};

/// On a vine's end, so that its effects can name the handler "ShortenVine".
class VineEnd final : public Component {
public:
    void ShortenVine() { GetInParents<Vines>()->RemovePointFromVineEnd(GetNode()); }
};

} // namespace pitfold
