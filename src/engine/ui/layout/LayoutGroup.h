#pragma once

#include "engine/ui/layout/Layout.h"

namespace pitfold {

/// Places its active children. Disable it to move them by hand.
class LayoutGroup : public Component, public ILayoutDriver {
public:
    void Describe(Fields& fields) override;
    void ApplyLayout() final;

    const Edges& Padding() const { return _padding; }
    void SetPadding(Edges padding);
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing);
    void SetAlignment(Vec2 alignment);
    void SetReversed(bool reversed);

protected:
    using Children = std::vector<Ref<RectTransform>>;

    /// The room that the children need, without the padding.
    virtual Vec2 Measure(const Children& children, Vec2 room) const = 0;
    virtual void Arrange(const Children& children, const Rect& area) const = 0;

    Vec2 Align() const { return _align.Point; }
    /// A box of that size, aligned in `area`.
    Rect Aligned(Vec2 size, const Rect& area) const;
    static void Put(RectTransform& child, const Rect& place);

    /// For a group that fits its children.
    Vec2 _minSize;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnChildrenChanged() override;
    void MarkSelf();

    Edges _padding;
    Vec2 _spacing;
    Alignment _align;
    Fit _fit = Fit::None;
    bool _reverse = false;
};

/// Children in one line.
class LinearLayout : public LayoutGroup {
public:
    void Describe(Fields& fields) override;

protected:
    explicit LinearLayout(int axis) : _axis(axis) {}

private:
    Vec2 Measure(const Children& children, Vec2 room) const override;
    void Arrange(const Children& children, const Rect& area) const override;

    int _axis;
    /// Children fill the line's thickness.
    bool _stretch = false;
    /// Children share the line's length equally.
    bool _expand = false;
};

/// From left to right.
class HorizontalLayout final : public LinearLayout {
public:
    HorizontalLayout() : LinearLayout(0) {}
};

/// From top to bottom.
class VerticalLayout final : public LinearLayout {
public:
    VerticalLayout() : LinearLayout(1) {}
};

/// Rows of equal cells; a last row that is not full follows the alignment.
class GridLayout final : public LayoutGroup {
public:
    void Describe(Fields& fields) override;
    /// 0 takes as many as fit.
    void SetColumns(int columns);
    Vec2 CellSize() const { return _cell; }
    void SetCellSize(Vec2 size);

private:
    Vec2 Measure(const Children& children, Vec2 room) const override;
    void Arrange(const Children& children, const Rect& area) const override;
    int ColumnsIn(float width) const;

    Vec2 _cell{100};
    int _columns = 0;
};

/// Columns of given widths, and rows as high as their highest child.
class TableLayout : public LayoutGroup {
public:
    void Describe(Fields& fields) override;

private:
    Vec2 Measure(const Children& children, Vec2 room) const override;
    void Arrange(const Children& children, const Rect& area) const override;
    float RowHeight(const Children& children, size_t first) const;

    std::vector<float> _columnWidths;
};

} // namespace pitfold
