#pragma once

#include "engine/scene/Component.h"
#include "game/levelcontent/ground/GroundData.h"

namespace pitfold {

class Renderer;

/// The root of every piece of ground. A piece is one unit square, and is stretched to size.
class GroundElement : public Component {
public:
    void Describe(Fields& fields) override;
    /// The record that would place it as it stands.
    virtual GroundElementData ToData() const;

    std::string Id;
};

/// An edge whose pattern repeats along its length instead of stretching.
class GroundElement_SideEdgeDetailMaterial final : public GroundElement {
public:
    void Describe(Fields& fields) override;
    void UpdateEdgeTiling();

private:
    Ref<Renderer> _edgeRenderer;
};

/// An edge with a wall that stops short of the corners, where the next edge overlaps it.
class GroundElement_SideEdgeWall final : public GroundElement {
public:
    void Describe(Fields& fields) override;
    void UpdateEdgeWall();

private:
    Ref<Node> _wallTransform;
};

/// Water whose rounded border keeps its width, whatever the size of the area.
class GroundElement_Darkness final : public GroundElement {
public:
    void Describe(Fields& fields) override;
    GroundElementData ToData() const override;
    void UpdateDarkness();

private:
    /// A to D, clockwise from the far right.
    std::array<Ref<Node>, 4> _corners;
    std::array<Ref<Node>, 4> _sides;
    Ref<Node> _cenderTransform;
    Vec3 _originalLocalScale{1};
};

} // namespace pitfold
