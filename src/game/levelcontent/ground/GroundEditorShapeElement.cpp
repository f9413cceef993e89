/*
 * Snaps coordinates to the editor's grid and names shape nodes.
 */
#include "game/levelcontent/ground/GroundEditorShapeElement.h"

namespace pitfold {

REGISTER_TYPE(GroundEditorShapeElement);

void GroundEditorShapeElement::Describe(Fields& fields) {
    fields("Type", Type);
    fields("Folded", Folded);
}

float GroundEditorShapeElement::RoundToScale(int scale, float n) {
    if (scale <= 0) return n;
    // The grid is counted from -250, so its lines miss 0 when the scale does not divide 250. A
    // scale of 4 leaves 2 and puts lines at -2, 2 and 6; n = 4 lies midway and goes to 6.
    const int gridOffset = TILEMAP_BUFFER_SIZE_HALF % scale;
    const float upper = (std::floor(n / float(scale)) + 1) * float(scale) - float(gridOffset);
    const float lower = upper - float(scale);
    return std::abs(n - lower) < std::abs(upper - n) ? lower : upper;
}

void GroundEditorShapeElement::Refresh() {
    GetNode()->SetName(fmt::format("Shape {} #{}", EnumName(Type), GetNode()->SiblingIndex() + 1));
}

} // namespace pitfold
