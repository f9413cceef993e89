#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Edges.h"

namespace pitfold {

/// A place in a box, from (0, 0) at the bottom left to (1, 1). In content: "center", "top", "bottom-left"... or `[x,
/// y]`.
struct Alignment {
    Vec2 Point{0.5f};
};
PITFOLD_DECLARE_VALUE(Alignment);

/// In content: an `Alignment`; "fill", "fill-x", "fill-y", "fill-top", "fill-bottom", "fill-left" or "fill-right"; or
/// `[minX, minY, maxX, maxY]`.
struct Anchors {
    Vec2 Min{0.5f};
    Vec2 Max{0.5f};
    /// Set by reading, until the rect has taken its pivot and size from these anchors.
    bool JustRead = false;
};
PITFOLD_DECLARE_VALUE(Anchors);

/// A rectangle placed in its parent's, y up; "Rect" in content (docs/kit.md). The node's position is the pivot, so
/// moving the node moves the rect. Under a screen canvas, world space is the window's pixels from the bottom left.
class RectTransform final : public Component {
public:
    void Describe(Fields& fields) override;
    void OnAfterRead() override;

    /// The node's rect; one that fills its parent is added if it has none.
    static Ref<RectTransform> Of(Ref<Node> node);

    /// From the anchors to the pivot.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    /// The size beyond what the anchors span.
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 size);
    Vec2 AnchorMin() const { return _anchors.Min; }
    Vec2 AnchorMax() const { return _anchors.Max; }
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return _pivot.value_or(Vec2(0.5f)); }
    void SetPivot(Vec2 pivot);
    /// From each anchor to its corner.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsets(Vec2 min, Vec2 max);
    /// Covers the parent exactly.
    void Fill();

    /// Around the pivot.
    Rect LocalRect() const;
    Vec2 Size() const { return LocalRect().Size(); }
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    void SetSize(Vec2 size);
    void SetWidth(float width) { SetSize({width, Height()}); }
    void SetHeight(float height) { SetSize({Width(), height}); }

    /// Bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;
    Vec3 WorldCenter() const;
    /// The upright box around the corners: under a screen canvas, in pixels.
    Rect WorldRect() const;
    /// The upright box around this rect in the local space of `other`.
    Rect RectIn(Ref<Node> other) const;
    Vec2 ScreenToLocal(Vec2 screenPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    Event<> Resized;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnChildrenChanged() override;

    RectTransform* ParentRect() const;
    void Resolve() const;
    void Place();
    void PlaceUnder(const RectTransform* parent);
    void AdoptNodeMove();
    Vec2 AnchorPointIn(const Rect& area) const;
    void PlaceChildren(const Node& node);

    Anchors _anchors;
    std::optional<Vec2> _pivot;
    Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100};
    Edges _inset;

    Rect _rect;
    /// Where this rect last left its node, and under which parent: any difference is somebody else's move.
    std::optional<Vec2> _placedAt;
    ObjectId _placedUnder;
};

} // namespace pitfold
