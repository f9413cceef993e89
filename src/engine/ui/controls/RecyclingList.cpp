/*
 * Works out the top and bottom of each row up front, then gives nodes only to rows that overlap
 * the viewport. SetSource fills those tables. Each scroll or viewport resize runs ShowRowsInView,
 * which moves rows that have left into a spare pool and shows new ones, from that pool if one of
 * the same kind is there. Distances run downwards from the content's top.
 */
#include "engine/ui/controls/RecyclingList.h"

#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace pitfold {

REGISTER_TYPE(RecyclingList);

void RecyclingList::Describe(Fields& fields) {
    fields("rows", _rowTemplates);
    fields("spacing", _spacing);
    fields("padding", _padding);
}

Ref<ScrollView> RecyclingList::Scroll() const {
    return Require(Get<ScrollView>(), "a scroll view beside the list");
}

void RecyclingList::OnCreate() {
    Scroll()->OnValueChanged.Subscribe(this, &RecyclingList::ShowRowsInView);
    Scroll()->Viewport()->Resized.Subscribe(this, &RecyclingList::ShowRowsInView);
}

void RecyclingList::SetSource(Source source) {
    // Emptied before the rows are recycled, and without raising RowHidden, since the old indices
    // mean nothing to the new source.
    for (const auto& [index, row] : std::exchange(_shown, {}))
        Recycle(row);
    _source = std::move(source);
    _tops.clear();
    _bottoms.clear();
    for (int index = 0; index < _source.Count; ++index) {
        // With a top padding of 10, spacing 5 and rows 50 high, row 0 spans 10 to 60 and row 1
        // spans 65 to 115.
        _tops.push_back(index == 0 ? _padding.Top : _bottoms.back() + _spacing);
        _bottoms.push_back(_tops.back() +
                           (_source.HeightOf ? _source.HeightOf(index) : _rowTemplates.at(KindOf(index))->Height()));
    }

    const Ref<ScrollView> scroll = Scroll();
    // The rows are placed by hand in ShowRow, and a layout group would compete with that.
    if (const Ref<LayoutGroup> group = scroll->Content()->Get<LayoutGroup>()) group->SetEnabled(false);
    scroll->Content()->SetHeight(_bottoms.empty() ? 0 : _bottoms.back() + _padding.Bottom);
    scroll->SetVerticalPosition(Math::Clamp01(scroll->VerticalPosition()));
    // Needed even after setting the position, because the scroll view raises no event when the
    // content did not have to move.
    ShowRowsInView();
}

void RecyclingList::Refresh() {
    // Walks a copy, since Bind is foreign code that may change which rows are shown.
    for (const auto& [index, row] : std::map(_shown))
        if (row.View && _source.Bind) _source.Bind(row.View, index);
}

void RecyclingList::JumpTo(int index, float alignment) {
    Scroll()->SetVerticalPosition(PositionOf(index, alignment));
}

float RecyclingList::PositionOf(int index, float alignment) const {
    Layout::RebuildNow();
    const float range = Scroll()->Range().y;
    if (_tops.empty() || range <= 0) return 1;
    index = Math::Clamp(index, 0, Count() - 1);
    // For alignment 0.5, a row from 200 to 300 in a view 400 high gives 250 - 200 = 50. With a
    // range of 500 the result is 0.9.
    const float distance =
        Math::Lerp(_tops[index], _bottoms[index], alignment) - Scroll()->Viewport()->Height() * alignment;
    return 1 - Math::Clamp01(distance / range);
}

Ref<Node> RecyclingList::RowAt(int index) const {
    const auto found = _shown.find(index);
    return found == _shown.end() ? nullptr : found->second.View;
}

ListSide RecyclingList::SideOf(int index) const {
    // Indices outside the list have a side too, which is what ends the loop in ShowRowsInView
    // after the last row.
    if (index < 0) return ListSide::Above;
    if (index >= Count()) return ListSide::Below;
    const float top = ScrolledDistance();
    if (_bottoms[index] <= top) return ListSide::Above;
    return _tops[index] >= top + Scroll()->Viewport()->Height() ? ListSide::Below : ListSide::Visible;
}

void RecyclingList::ShowRowsInView() {
    // Walks a copy because rows are erased on the way and RowHidden handlers may change the map.
    // If erase finds nothing, the row has already been dealt with.
    for (const auto& [index, row] : std::map(_shown)) {
        const ListSide side = SideOf(index);
        if (side == ListSide::Visible || !_shown.erase(index)) continue;
        Recycle(row);
        RowHidden.Raise(index, side);
    }
    // The first row whose bottom lies below the view's top. This search needs the bottoms in
    // ascending order, and like SideOf it counts a row that ends exactly at the top as hidden.
    const int first = int(std::ranges::upper_bound(_bottoms, ScrolledDistance()) - _bottoms.begin());
    for (int index = first; SideOf(index) == ListSide::Visible; ++index)
        if (!_shown.contains(index)) ShowRow(index);
}

void RecyclingList::ShowRow(int index) {
    Row row{{}, KindOf(index)};
    const auto spare =
        std::ranges::find_if(_spare, [&](const Row& other) { return other.Kind == row.Kind && other.View; });
    if (spare == _spare.end()) {
        row.View = _rowTemplates.at(row.Kind).Instantiate(Scroll()->Content()->GetNode())->GetNode();
    } else {
        row = *spare;
        _spare.erase(spare);
    }
    // Stored before Bind and RowShown run, so that RowAt already finds the row from inside them.
    _shown[index] = row;

    const Ref<RectTransform> rect = row.View->Get<RectTransform>();
    rect->SetAnchors({0, 1}, {1, 1});
    // Offsets are measured up from the content's top edge, hence the minus signs: a row from 65 to
    // 115 gets a lower edge of -115 and an upper one of -65.
    rect->SetOffsets({_padding.Left, -_bottoms[index]}, {-_padding.Right, -_tops[index]});
    row.View->SetActive(true);
    if (_source.Bind) _source.Bind(row.View, index);
    RowShown.Raise(index, row.View);
}

void RecyclingList::Recycle(const Row& row) {
    if (!row.View) return;
    row.View->SetActive(false);
    _spare.push_back(row);
}

size_t RecyclingList::KindOf(int index) const {
    return _source.KindOf ? size_t(_source.KindOf(index)) : 0;
}

float RecyclingList::ScrolledDistance() const {
    const Ref<RectTransform> content = Scroll()->Content();
    // The content's top minus the viewport's top, both in the viewport's space: 300 against 200
    // means 100 scrolled.
    return content->LocalRect().Max().y + content->GetNode()->LocalPosition().y -
           Scroll()->Viewport()->LocalRect().Max().y;
}

} // namespace pitfold
