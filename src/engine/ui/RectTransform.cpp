/*
 * Works out a rect from its parent's rect, the anchors, the pivot, the offset and the size, and
 * writes the result to the node's local position. The setters change a field and call `Place`,
 * which leads to `PlaceUnder`; that goes on to the children only if the rect itself changed.
 * `_placedAt` and `_placedUnder` record where the node was left, so that a move made on the node
 * directly is taken into `_anchoredPosition` instead of being undone. Values from content arrive
 * through `Describe` and are settled in `OnAfterRead`.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/draw/UiTree.h"
#include "engine/ui/layout/Layout.h"

namespace pitfold {

REGISTER_TYPE_AS(RectTransform, "Rect");

namespace {

/// Smaller changes of size are rounding, and must not keep a layout busy.
constexpr float SizeTolerance = 0.001f;

const std::map<std::string, Vec2, std::less<>> NamedPoints{
    {"top-left", {0, 1}},    {"top", {0.5f, 1}},       {"top-right", {1, 1}},
    {"left", {0, 0.5f}},     {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
    {"bottom-left", {0, 0}}, {"bottom", {0.5f, 0}},    {"bottom-right", {1, 0}},
};

// Each is min x, min y, max x, max y. "fill-top" spans the width but has no height of its own, so
// the height comes from the size.
const std::map<std::string, Vec4, std::less<>> NamedSpans{
    {"fill", {0, 0, 1, 1}},       {"fill-x", {0, 0.5f, 1, 0.5f}}, {"fill-y", {0.5f, 0, 0.5f, 1}},
    {"fill-top", {0, 1, 1, 1}},   {"fill-bottom", {0, 0, 1, 0}},  {"fill-left", {0, 0, 0, 1}},
    {"fill-right", {1, 0, 1, 1}},
};

bool IsFinite(Vec2 value) {
    return std::isfinite(value.x) && std::isfinite(value.y);
}

bool Differs(Vec2 a, Vec2 b) {
    return glm::any(glm::greaterThan(glm::abs(a - b), Vec2(SizeTolerance)));
}

Rect BoxAround(const std::array<Vec3, 4>& points) {
    Vec2 min = points[0];
    Vec2 max = min;
    for (Vec2 point : points) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return Rect::FromMinMax(min, max);
}

} // namespace

void ReadValue(Reader& reader, const Json& json, Alignment& value) {
    if (!json.IsString()) return ReadValue(reader, json, value.Point);
    const auto named = NamedPoints.find(json.AsString());
    if (named == NamedPoints.end()) reader.Fail("\"" + json.AsString() + "\" is not a place in a box");
    value.Point = named->second;
}

Json WriteValue(Writer& writer, const Alignment& value) {
    return WriteValue(writer, value.Point);
}

// Tries the named spans, then four numbers, then a single place, which becomes both corners:
// "top-left" gives (0, 1) twice.
void ReadValue(Reader& reader, const Json& json, Anchors& value) {
    Vec4 span;
    if (const auto named = NamedSpans.find(json.StringOr()); named != NamedSpans.end()) {
        span = named->second;
    } else if (json.Size() == 4) {
        ReadValue(reader, json, span);
    } else {
        Alignment place;
        ReadValue(reader, json, place);
        span = Vec4(place.Point, place.Point);
    }
    value = {{span.x, span.y}, {span.z, span.w}, true};
}

Json WriteValue(Writer&, const Anchors& value) {
    return Json::Array({value.Min.x, value.Min.y, value.Max.x, value.Max.y});
}

void RectTransform::Describe(Fields& fields) {
    // A copy must get the position that the node really has.
    AdoptNodeMove();
    fields("anchor", _anchors);
    fields("pivot", _pivot);
    fields("pos", _anchoredPosition);
    fields("size", _sizeDelta);
    fields("inset", _inset);
}

void RectTransform::OnAfterRead() {
    // Cleared at once, so that a later read of other fields, as by an animation, does not reset
    // the pivot and the size.
    if (std::exchange(_anchors.JustRead, false)) {
        Vec2 pivot;
        for (int axis : {0, 1}) {
            const bool stretched = _anchors.Min[axis] != _anchors.Max[axis];
            const bool atEdge = !stretched && (_anchors.Min[axis] == 0 || _anchors.Min[axis] == 1);
            // A rect pinned to an edge gets its pivot there, so its offset counts from that edge:
            // "top" gives (0.5, 1).
            pivot[axis] = atEdge ? _anchors.Min[axis] : 0.5f;
            // The default size of 100 would otherwise stick out beyond the span. A size given in
            // content for a stretched axis is dropped too; only an inset changes it.
            if (stretched) _sizeDelta[axis] = 0;
        }
        if (!_pivot) _pivot = pivot;
    }
    // Turned into size and offset, then emptied, or the next read would shrink the rect again.
    // With insets of 30 left and 10 right in a filled parent 100 wide, the size changes by -40 and
    // the offset by 30 - 40 * 0.5 = 10, so the rect runs from 30 to 90.
    const Edges inset = std::exchange(_inset, {});
    _sizeDelta -= inset.Total();
    _anchoredPosition += Vec2(inset.Left, inset.Bottom) - inset.Total() * Pivot();
    // Makes the node's present position the known one, so that it does not count as a move on top
    // of the offset just read.
    if (GetNode()) _placedAt = Vec2(GetNode()->LocalPosition());
    // Animation clips write the fields of a running rect.
    if (IsActiveAndEnabled()) Place();
}

Ref<RectTransform> RectTransform::Of(Ref<Node> node) {
    if (Ref<RectTransform> rect = node->Get<RectTransform>()) return rect;
    auto created = std::make_unique<RectTransform>();
    // Set before the component is added, so that it fills the parent from its first placing.
    created->_anchors = {Vec2(0), Vec2(1)};
    created->_sizeDelta = {};
    Ref<RectTransform> rect = created.get();
    node->AddComponent(std::move(created));
    return rect;
}

Vec2 RectTransform::AnchoredPosition() const {
    Resolve();
    // Even a running rect is not told when its node is moved directly, so the move is picked up
    // here.
    const_cast<RectTransform*>(this)->AdoptNodeMove();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    if (!IsFinite(position)) return;
    _anchoredPosition = position;
    // Forgets any move of the node not yet adopted; `Place` would add it to the new position.
    _placedAt.reset();
    Place();
}

void RectTransform::SetSizeDelta(Vec2 size) {
    if (!IsFinite(size)) return;
    _sizeDelta = size;
    Place();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (!IsFinite(min) || !IsFinite(max)) return;
    _anchors = {min, max};
    Place();
}

// The offset stays, so the box shifts about the pivot: where the anchors meet, a rect 100 wide
// going from pivot 0 to 1 moves 100 to the left.
void RectTransform::SetPivot(Vec2 pivot) {
    _pivot = pivot;
    Place();
}

Vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - _sizeDelta * Pivot();
}

Vec2 RectTransform::OffsetMax() const {
    return OffsetMin() + _sizeDelta;
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
    if (!IsFinite(min) || !IsFinite(max)) return;
    _sizeDelta = max - min;
    // Places once, with the size and the position both in force.
    SetAnchoredPosition(min + _sizeDelta * Pivot());
}

void RectTransform::Fill() {
    _anchors = {Vec2(0), Vec2(1)};
    SetOffsets({}, {});
}

Rect RectTransform::LocalRect() const {
    Resolve();
    return _rect;
}

void RectTransform::SetSize(Vec2 size) {
    const RectTransform* parent = ParentRect();
    // The anchors already give this much: to be 300 wide across a parent of 400, the rect needs a
    // size delta of -100. It still grows with the parent afterwards.
    const Vec2 spanned = parent ? parent->Size() * (_anchors.Max - _anchors.Min) : Vec2();
    SetSizeDelta(size - spanned);
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Rect rect = LocalRect();
    const Vec2 min = rect.Min();
    const Vec2 max = rect.Max();
    const Node& node = *GetNode();
    return {node.ToWorldPoint({min.x, min.y, 0}), node.ToWorldPoint({min.x, max.y, 0}),
            node.ToWorldPoint({max.x, max.y, 0}), node.ToWorldPoint({max.x, min.y, 0})};
}

Vec3 RectTransform::WorldCenter() const {
    const Vec2 center = LocalRect().Center();
    return GetNode()->ToWorldPoint({center, 0});
}

Rect RectTransform::WorldRect() const {
    return BoxAround(WorldCorners());
}

Rect RectTransform::RectIn(Ref<Node> other) const {
    std::array<Vec3, 4> corners = WorldCorners();
    for (Vec3& corner : corners)
        corner = other->ToLocalPoint(corner);
    return BoxAround(corners);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    Resolve();
    return GetNode()->ToLocalPoint({screenPoint, GetNode()->Position().z});
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    const Vec3 scale = GetNode()->WorldScale();
    // The scale is tested first because a point cannot be taken back through a scale of zero.
    return scale.x != 0 && scale.y != 0 && LocalRect().Contains(ScreenToLocal(screenPoint));
}

void RectTransform::OnEnable() {
    Place();
    UiTree::Invalidate(*GetNode());
}

void RectTransform::OnDisable() {
    UiTree::Invalidate(*GetNode());
}

void RectTransform::OnParentChanged() {
    Place();
    UiTree::Invalidate(*GetNode());
}

void RectTransform::OnChildrenChanged() {
    UiTree::InvalidateChildren(*GetNode());
}

/// Nodes without a rect are looked through.
RectTransform* RectTransform::ParentRect() const {
    const Ref<Node> parent = GetNode()->Parent();
    return parent ? parent->GetInParents<RectTransform>().Get() : nullptr;
}

/// A running rect is always up to date. Any other hears of no changes, and has to look.
void RectTransform::Resolve() const {
    if (!IsActiveAndEnabled()) const_cast<RectTransform*>(this)->Place();
}

void RectTransform::Place() {
    const RectTransform* parent = ParentRect();
    // `PlaceUnder` reads the parent's `_rect` directly, so a parent that is not running must be
    // brought up to date first.
    if (parent) parent->Resolve();
    PlaceUnder(parent);
}

Vec2 RectTransform::AnchorPointIn(const Rect& area) const {
    // The pivot also picks the point between the anchors: across an area from -100 to 100, anchors
    // 0 and 1 with pivot 0.25 give -50.
    return area.Min() + area.Size() * glm::mix(_anchors.Min, _anchors.Max, Pivot());
}

void RectTransform::AdoptNodeMove() {
    // Local positions compare only under the same parent node. After a change of parent,
    // `PlaceUnder` decides instead.
    if (!_placedAt || _placedUnder.IsEmpty() || GetNode()->Parent().Handle() != _placedUnder) return;
    const Vec2 position = GetNode()->LocalPosition();
    _anchoredPosition += position - *_placedAt;
    _placedAt = position;
}

void RectTransform::PlaceUnder(const RectTransform* parent) {
    Node& node = *GetNode();
    const Rect area = parent ? parent->_rect : Rect();
    AdoptNodeMove();
    if (parent) {
        const Vec2 anchorPoint = AnchorPointIn(area);
        const Vec3 current = node.LocalPosition();
        // Still differs after `AdoptNodeMove` only if the parent changed and the node's local
        // position with it. The offset is then taken from where the node is now, so that it stays
        // put.
        const bool keptWorldPose = _placedAt && Vec2(current) != *_placedAt;
        if (keptWorldPose) _anchoredPosition = Vec2(current) - anchorPoint;
        const Vec3 wanted(anchorPoint + _anchoredPosition, current.z);
        if (wanted != current) node.SetLocalPosition(wanted);
    }
    _placedAt = Vec2(node.LocalPosition());
    _placedUnder = parent ? node.Parent().Handle() : ObjectId();

    // Without a parent rect the area is empty, and the size is the size delta alone.
    const Vec2 size = area.Size() * (_anchors.Max - _anchors.Min) + _sizeDelta;
    const Rect rect = Rect::FromMinMax(-size * Pivot(), size * (1.0f - Pivot()));
    // Children depend on this rect's shape, not on where its node stands, so a mere move ends
    // here. The comparison is with the last rect kept, so tiny changes add up until they count.
    if (!Differs(rect.Min(), _rect.Min()) && !Differs(size, _rect.Size())) return;
    _rect = rect;
    // Before `Resized`, so that its listeners find the children already placed.
    PlaceChildren(node);
    if (!IsActive()) return;
    if (parent) Layout::MarkGroupOn(*node.Parent());
    Resized.Raise();
}

// Looks through nodes without a rect to the rects below them. Each child found goes through
// `PlaceUnder`, so the descent ends at any whose own rect stays the same.
void RectTransform::PlaceChildren(const Node& node) {
    // By index: a listener to a child's `Resized` may change the tree.
    for (int i = 0; i < node.ChildCount(); ++i) {
        const Ref<Node> child = node.Child(i);
        if (Ref<RectTransform> rect = child->Get<RectTransform>())
            rect->PlaceUnder(this);
        else
            PlaceChildren(*child);
    }
}

} // namespace pitfold
