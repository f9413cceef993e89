/*
 * Fits stretched pieces of ground to their size and reads them back as records. A piece must have
 * its final scale before its Update method runs, because tiling, wall length and border are worked
 * out from that scale. The water piece then trades its own scale for scaled children, and so
 * remembers the original one for ToData.
 */
#include "game/levelcontent/ground/GroundElement.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace pitfold {

REGISTER_TYPE(GroundElement);
REGISTER_TYPE(GroundElement_SideEdgeDetailMaterial);
REGISTER_TYPE(GroundElement_SideEdgeWall);
REGISTER_TYPE(GroundElement_Darkness);

namespace {

constexpr float DarknessBorder = 6;
constexpr float DarknessHeight = 2;
/// An area no wider than this has no border.
constexpr float SmallDarkness = 4;

} // namespace

void GroundElement::Describe(Fields& fields) {
    fields("Id", Id);
}

// The turn and position are the world's, but the scale is local, so a scaled parent would not show
// in the record.
GroundElementData GroundElement::ToData() const {
    const Node& node = *GetNode();
    return {{node.Position().x, node.Position().z}, node.Euler().y, {node.LocalScale().x, node.LocalScale().z}};
}

void GroundElement_SideEdgeDetailMaterial::Describe(Fields& fields) {
    GroundElement::Describe(fields);
    fields("_edgeRenderer", _edgeRenderer);
}

void GroundElement_SideEdgeDetailMaterial::UpdateEdgeTiling() {
    // One repeat per unit of length, so an edge scaled to 13.2 shows its pattern 13.2 times.
    _edgeRenderer->OwnMaterial().Tiling = {GetNode()->LocalScale().x, 1};
}

void GroundElement_SideEdgeWall::Describe(Fields& fields) {
    GroundElement::Describe(fields);
    fields("_wallTransform", _wallTransform);
}

void GroundElement_SideEdgeWall::UpdateEdgeWall() {
    // The wall inherits the edge's stretch, so the part to leave out is given as a fraction. An
    // edge of 13.2 gives 1 - 3.2 / 13.2, about 0.76, which makes a wall 10 long.
    _wallTransform->SetLocalScale({1 - 2 * GroundData::EdgeWidth / GetNode()->LocalScale().x, 1, 1});
}

void GroundElement_Darkness::Describe(Fields& fields) {
    GroundElement::Describe(fields);
    // The order matters: UpdateDarkness pairs these indexes with its quadrants, and a corner with
    // the side of the same index.
    fields("_cornerATransform", _corners[0]);
    fields("_cornerBTransform", _corners[1]);
    fields("_cornerCTransform", _corners[2]);
    fields("_cornerDTransform", _corners[3]);
    fields("_sideATransform", _sides[0]);
    fields("_sideBTransform", _sides[1]);
    fields("_sideCTransform", _sides[2]);
    fields("_sideDTransform", _sides[3]);
    fields("_cenderTransform", _cenderTransform);
}

// Gives the real size only after UpdateDarkness has stored it, as the node's own scale may be 1 by
// then.
GroundElementData GroundElement_Darkness::ToData() const {
    GroundElementData data = GroundElement::ToData();
    data.s = {_originalLocalScale.x, _originalLocalScale.z};
    return data;
}

void GroundElement_Darkness::UpdateDarkness() {
    // Has to be read before the end of this method resets the scale. Another run needs the full
    // size set on the node again.
    _originalLocalScale = GetNode()->LocalScale();
    _cenderTransform->SetLocalPosition({0, DarknessHeight, 0});
    if (_originalLocalScale.x <= SmallDarkness) {
        _cenderTransform->SetLocalScale(1);
        for (const Ref<Node>& corner : _corners)
            corner->SetActive(false);
        for (const Ref<Node>& side : _sides)
            side->SetActive(false);
        return;
    }

    // The border takes 6 from both ends: an area of 130 by 120 leaves an inner part of 118 by 108,
    // with corners at 59 and 54 from the middle.
    const Vec2 inner = Vec2(_originalLocalScale.x, _originalLocalScale.z) - 2 * DarknessBorder;
    const Vec2 quadrants[] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    _cenderTransform->SetLocalScale({inner.x, inner.y, 1});
    for (size_t i = 0; i < _corners.size(); ++i) {
        const Vec2 corner = quadrants[i] * inner / 2.0f;
        const float length = i % 2 == 0 ? inner.y : inner.x;
        _corners[i]->SetLocalPosition({corner.x, DarknessHeight, corner.y});
        _sides[i]->SetLocalPosition(_corners[i]->LocalPosition());
        _sides[i]->SetLocalScale({length, 1, DarknessBorder});
        // An extent under 12 has no room between its borders: 10 gives a length of -2, and the
        // side is hidden.
        if (length < 0) _sides[i]->SetActive(false);
    }
    // The children now carry real sizes, which a stretched parent would multiply a second time.
    GetNode()->SetLocalScale(1);
}

} // namespace pitfold
