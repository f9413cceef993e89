/*
 * Measures and places the children of a node in a line, a grid or a table. ApplyLayout gathers the
 * children, resizes the group's own rect if it fits its content, then passes the padded area to
 * the subclass's Arrange. Setters, enabling, a change of children and a resize only mark the
 * group, and the work waits for the next layout pass. Here y grows upwards, so rows start at the
 * top edge of the area and count down.
 */
#include "engine/ui/layout/LayoutGroup.h"

namespace pitfold {

REGISTER_TYPE(HorizontalLayout);
REGISTER_TYPE(VerticalLayout);
REGISTER_TYPE(GridLayout);
REGISTER_TYPE(TableLayout);

namespace {

/// A child that stretched with a parent which fits its children would chase it for ever.
void StopStretching(RectTransform& child, int axis) {
    Vec2 min = child.AnchorMin();
    Vec2 max = child.AnchorMax();
    // Equal anchors mean that the child does not stretch on this axis.
    if (min[axis] == max[axis]) return;
    // Read before the anchors move and set again afterwards, so that the child keeps the size it
    // had while stretched.
    const Vec2 size = child.Size();
    min[axis] = max[axis] = 0.5f;
    child.SetAnchors(min, max);
    child.SetSize(size);
}

// Gaps lie only between items: 3 items of 100 with a spacing of 10 take 3 * 110 - 10 = 320. With
// `each` at 0 it gives the gaps alone, here 20.
float LengthOf(int count, float each, float spacing) {
    return count > 0 ? float(count) * (each + spacing) - spacing : 0;
}

} // namespace

void LayoutGroup::Describe(Fields& fields) {
    fields("padding", _padding);
    fields("spacing", _spacing);
    fields("align", _align);
    fields("fit", _fit);
    fields("minSize", _minSize);
    fields("reverse", _reverse);
}

void LayoutGroup::SetPadding(Edges padding) {
    _padding = padding;
    MarkSelf();
}

void LayoutGroup::SetSpacing(Vec2 spacing) {
    _spacing = spacing;
    MarkSelf();
}

void LayoutGroup::SetAlignment(Vec2 alignment) {
    _align.Point = alignment;
    MarkSelf();
}

void LayoutGroup::SetReversed(bool reversed) {
    _reverse = reversed;
    MarkSelf();
}

void LayoutGroup::ApplyLayout() {
    Children children;
    for (const Ref<Node>& node : GetNode()->Children()) {
        const Ref<RectTransform> child = node->Get<RectTransform>();
        const Ref<LayoutItem> item = node->Get<LayoutItem>();
        if (child && node->IsActiveSelf() && !node->IsBeingDestroyed() && !(item && item->IsIgnored()))
            children.push_back(child);
    }
    if (_reverse) std::ranges::reverse(children);

    const Ref<RectTransform> rect = RectTransform::Of(GetNode());
    if (_fit != Fit::None) {
        Vec2 size = rect->Size();
        // The room is the size before fitting, less the padding. The minimum counts the padding
        // in: children that need 80 with 20 of padding give 100, which a minimum of 120 raises to
        // 120.
        const Vec2 needed = glm::max(Measure(children, size - _padding.Total()) + _padding.Total(), _minSize);
        for (int axis : {0, 1}) {
            if (!Fits(_fit, axis)) continue;
            size[axis] = needed[axis];
            for (const Ref<RectTransform>& child : children)
                StopStretching(*child, axis);
        }
        // Must come before Arrange, which gets the rect as it is after fitting.
        rect->SetSize(size);
    }
    Arrange(children, _padding.Shrink(rect->LocalRect()));
}

Rect LayoutGroup::Aligned(Vec2 size, const Rect& area) const {
    // An alignment of 0 puts the box at the minimum edge and 1 at the maximum. A box 60 wide in an
    // area of 100, aligned at 0.5, starts 20 in. A box larger than the area sticks out of it by
    // the same rule.
    const Vec2 corner = area.Min() + (area.Size() - size) * Align();
    return Rect::FromMinMax(corner, corner + size);
}

void LayoutGroup::Put(RectTransform& child, const Rect& place) {
    child.SetSize(place.Size());
    // The place of the child's pivot in the parent. The anchored position is then shifted by the
    // distance from the current local position, so the anchors need not be known.
    const Vec2 wanted = place.Min() + place.Size() * child.Pivot();
    child.SetAnchoredPosition(child.AnchoredPosition() + wanted - Vec2(child.GetNode()->LocalPosition()));
}

void LayoutGroup::OnCreate() {
    RectTransform::Of(GetNode())->Resized.Subscribe(this, &LayoutGroup::MarkSelf);
}

void LayoutGroup::OnEnable() {
    MarkSelf();
}

void LayoutGroup::OnChildrenChanged() {
    MarkSelf();
}

void LayoutGroup::MarkSelf() {
    Layout::Mark(this);
}

void LinearLayout::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("stretch", _stretch);
    fields("expand", _expand);
}

Vec2 LinearLayout::Measure(const Children& children, Vec2) const {
    Vec2 size;
    // Only the gaps; the lengths of the children are added one by one. Across the line, the
    // largest child decides.
    size[_axis] = LengthOf(int(children.size()), 0, Spacing()[_axis]);
    for (const Ref<RectTransform>& child : children) {
        size[_axis] += child->Size()[_axis];
        size[1 - _axis] = std::max(size[1 - _axis], child->Size()[1 - _axis]);
    }
    return size;
}

// The first loop adds up the fixed lengths and the shares, and the second places the children. In
// a length of 370 with a spacing of 10, a fixed child of 50 and two with flex 1 and 2 leave 370 -
// 20 - 50 = 300 to spare, which gives 100 and 200.
void LinearLayout::Arrange(const Children& children, const Rect& area) const {
    const int across = 1 - _axis;
    std::vector<Vec2> sizes;
    std::vector<float> shares;
    float fixedLength = LengthOf(int(children.size()), 0, Spacing()[_axis]);
    for (const Ref<RectTransform>& child : children) {
        const Ref<LayoutItem> item = child->Get<LayoutItem>();
        Vec2& size = sizes.emplace_back(child->Size());
        if (_stretch && (!item || item->Stretches())) size[across] = area.Size()[across];
        // A positive flex wins over `_expand`; an item without one still gets a share of 1 when
        // the group expands.
        shares.push_back(item && item->Flex() > 0 ? item->Flex() : _expand ? 1 : 0);
        if (shares.back() == 0) fixedLength += size[_axis];
    }
    const float allShares = std::accumulate(shares.begin(), shares.end(), 0.0f);
    // Never negative: when the fixed children already overflow, those with a share get a length of
    // 0.
    const float spare = allShares > 0 ? std::max(area.Size()[_axis] - fixedLength, 0.0f) : 0;

    // Both sides get the line's length, but only the one along the axis is read.
    const Rect line = Aligned(Vec2(fixedLength + spare), area);
    float travelled = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        Vec2 size = sizes[i];
        if (shares[i] > 0) size[_axis] = spare * shares[i] / allShares;
        Vec2 corner = Aligned(size, area).Min();
        // A vertical line runs from the top down, and since the corner is the lower one, the
        // child's own height is taken off too.
        corner[_axis] = _axis == 0 ? line.x + travelled : line.Max().y - travelled - size.y;
        Put(*children[i], {corner.x, corner.y, size.x, size.y});
        travelled += size[_axis] + Spacing()[_axis];
    }
}

void GridLayout::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("cell", _cell);
    fields("columns", _columns);
}

void GridLayout::SetColumns(int columns) {
    _columns = columns;
    Layout::Mark(this);
}

void GridLayout::SetCellSize(Vec2 size) {
    _cell = size;
    Layout::Mark(this);
}

int GridLayout::ColumnsIn(float width) const {
    if (_columns > 0) return _columns;
    constexpr int MaxColumns = 1000;
    // One spacing is added because the last cell has none after it. The 0.01 keeps rounding from
    // losing a column that fits exactly: 320 wide with cells of 100 and a spacing of 10 gives
    // 330.01 / 110, so 3. At least one column is kept, since the callers divide by the result.
    return Math::Clamp(Math::FloorToInt((width + Spacing().x + 0.01f) / (_cell.x + Spacing().x)), 1, MaxColumns);
}

Vec2 GridLayout::Measure(const Children& children, Vec2 room) const {
    const int count = int(children.size());
    const int columns = ColumnsIn(room.x);
    // The rows are rounded up: 7 children in 3 columns make (7 + 2) / 3 = 3 rows.
    return {LengthOf(std::min(columns, count), _cell.x, Spacing().x),
            LengthOf((count + columns - 1) / columns, _cell.y, Spacing().y)};
}

void GridLayout::Arrange(const Children& children, const Rect& area) const {
    const int count = int(children.size());
    const int columns = ColumnsIn(area.width);
    const Rect block = Aligned(Measure(children, area.Size()), area);
    const Vec2 pitch = _cell + Spacing();
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // Full rows are as wide as the block and start at its left edge. With 7 cells of 100 in 3
        // columns and a spacing of 10, the last row is 100 wide in a block of 320, so centring
        // starts it 110 in.
        const float rowWidth = LengthOf(std::min(columns, count - row * columns), _cell.x, Spacing().x);
        const float left = block.x + (block.width - rowWidth) * Align().x;
        Put(*children[i],
            {left + float(i % columns) * pitch.x, block.Max().y - float(row) * pitch.y - _cell.y, _cell.x, _cell.y});
    }
}

void TableLayout::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("columnWidths", _columnWidths);
}

// `first` is the index of the row's first child; the last row may end early.
float TableLayout::RowHeight(const Children& children, size_t first) const {
    float height = 0;
    for (size_t i = first; i < std::min(first + _columnWidths.size(), children.size()); ++i)
        height = std::max(height, children[i]->Height());
    return height;
}

Vec2 TableLayout::Measure(const Children& children, Vec2) const {
    // Without columns the row loop below would step by 0 and not end; without children the sum
    // would be a negative spacing.
    if (_columnWidths.empty() || children.empty()) return {};
    // Starts one spacing short, because each column and row adds one: widths 100 and 50 with a
    // spacing of 10 give -10 + 110 + 60 = 160.
    Vec2 size = -Spacing();
    for (float width : _columnWidths)
        size.x += width + Spacing().x;
    for (size_t first = 0; first < children.size(); first += _columnWidths.size())
        size.y += RowHeight(children, first) + Spacing().y;
    return size;
}

void TableLayout::Arrange(const Children& children, const Rect& area) const {
    if (_columnWidths.empty()) return;
    const Rect block = Aligned(Measure(children, area.Size()), area);
    float top = block.Max().y;
    for (size_t first = 0; first < children.size(); first += _columnWidths.size()) {
        const float height = RowHeight(children, first);
        float left = block.x;
        for (size_t column = 0; column < _columnWidths.size() && first + column < children.size(); ++column) {
            RectTransform& child = *children[first + column];
            // The child takes the column's width but keeps its height, centred in the row: in a
            // row of 40, a child of 20 has its lower edge 30 below the top.
            Put(child, {left, top - (height + child.Height()) / 2, _columnWidths[column], child.Height()});
            left += _columnWidths[column] + Spacing().x;
        }
        top -= height + Spacing().y;
    }
}

} // namespace pitfold
