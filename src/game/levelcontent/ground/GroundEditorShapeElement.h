#pragma once

#include "engine/scene/Component.h"
#include "game/levelcontent/ground/GroundData.h"

namespace pitfold {

/// One of the rectangles that a level editor draws a ground with.
class GroundEditorShapeElement final : public Component {
public:
    static constexpr int TILEMAP_BUFFER_SIZE_HALF = 250;

    void Describe(Fields& fields) override;

    Bounds UnroundedBounds() const { return Bounds::FromSize(GetNode()->Position(), GetNode()->LocalScale()); }
    /// The nearest line of the editor's grid; the upper one on a tie.
    static float RoundToScale(int scale, float n);
    /// Names the node after its type and its place among its siblings.
    void Refresh();

    GroundShapeType Type = GroundShapeType::Ground1;
    bool Folded = false;
};

} // namespace pitfold
