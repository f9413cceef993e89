#pragma once

#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"

namespace pitfold {

class ScrollView;

enum class ListSide { Above, Visible, Below };

/// A long vertical list in the `ScrollView` on its node, with nodes only for the rows in view.
class RecyclingList : public Component {
public:
    struct Source {
        int Count = 0;
        /// Fills in a row, which may have shown another index before.
        std::function<void(Ref<Node> row, int index)> Bind;
        /// Optional: which of the "rows" templates an index uses, and its height if not that template's.
        std::function<int(int index)> KindOf;
        std::function<float(int index)> HeightOf;
    };

    void Describe(Fields& fields) override;

    /// Keeps the scroll position as far as it can.
    void SetSource(Source source);
    /// Binds the rows in view again.
    void Refresh();
    int Count() const { return _source.Count; }

    /// `alignment` 0 puts the row at the top of the view, 0.5 in the middle and 1 at the bottom.
    void JumpTo(int index, float alignment = 0);
    /// The scroll view's vertical position for that jump, to tween to.
    float PositionOf(int index, float alignment = 0) const;
    /// Empty unless the row is in view.
    Ref<Node> RowAt(int index) const;
    ListSide SideOf(int index) const;
    Ref<ScrollView> Scroll() const;

    Event<int, Ref<Node>> RowShown;
    Event<int, ListSide> RowHidden;

private:
    struct Row {
        Ref<Node> View;
        size_t Kind;
    };

    void OnCreate() override;
    void ShowRowsInView();
    void ShowRow(int index);
    void Recycle(const Row& row);
    size_t KindOf(int index) const;
    float ScrolledDistance() const;

    std::vector<Prefab<RectTransform>> _rowTemplates;
    float _spacing = 0;
    Edges _padding;

    Source _source;
    /// From the content's top to each row's top and bottom.
    std::vector<float> _tops;
    std::vector<float> _bottoms;
    std::map<int, Row> _shown;
    std::vector<Row> _spare;
};

} // namespace pitfold
