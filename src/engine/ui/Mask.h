#pragma once

#include "engine/ui/RectTransform.h"

namespace pitfold {

/// Clips what is on and below its node to the node's rect, for drawing and for the pointer.
class Mask final : public Component {
public:
    void Describe(Fields& fields) override;

    Edges Padding;
    /// Of the corners; half the size makes a circle.
    float Radius = 0;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace pitfold
