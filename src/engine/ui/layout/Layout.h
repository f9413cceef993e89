#pragma once

#include "engine/ui/RectTransform.h"

namespace pitfold {

/// The axes on which a rect takes the size of what it holds.
enum class Fit { None, Width, Height, Both };
ENUM_NAMES(Fit, None, Width, Height, Both)
constexpr bool Fits(Fit fit, int axis) {
    return fit == Fit::Both || fit == (axis == 0 ? Fit::Width : Fit::Height);
}

/// A component that sizes its own rect or places its children, when it has been marked.
class ILayoutDriver {
public:
    virtual ~ILayoutDriver() = default;
    virtual void ApplyLayout() = 0;
};

/// Layout happens once a frame, after `LateUpdate`, and only where something changed.
namespace Layout {

void Mark(Ref<ILayoutDriver> driver);
/// Marks whatever lays out the children of `node`.
void MarkGroupOn(const Node& node);
/// Does all pending layout at once, so that sizes and positions can be read.
void RebuildNow();

} // namespace Layout

/// How a layout group treats this child. Without one, a child keeps its own size.
class LayoutItem final : public Component {
public:
    void Describe(Fields& fields) override;

    bool IsIgnored() const { return _ignore; }
    void SetIgnored(bool ignored);
    /// Its share of the room that the other children leave along the group's axis.
    float Flex() const { return _flex; }
    /// False keeps its own size across a group that stretches its children.
    bool Stretches() const { return _stretch; }

private:
    bool _ignore = false;
    float _flex = 0;
    bool _stretch = true;
};

} // namespace pitfold
