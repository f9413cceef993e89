#pragma once

#include "game/levelcontent/items/FallingItem.h"

namespace pitfold {

/// An item that rides a spline, and leaves it while it is over the opening.
class MovingFallingItem final : public FallingItem {
public:
    void Describe(Fields& fields) override;

    /// Where on the path it starts, from 0 to 1; negative for wherever its follower is.
    float StartPercent = -1;

private:
    void Start() override;
    void SetInsideHole(bool state) override;
    Routine JoinPath();
};

} // namespace pitfold
