#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// A cycle that swells, holds, shrinks and rests.
struct PulseTimes {
    void Describe(Fields& fields) {
        fields("_ScaleUpTime", Up);
        fields("_ScaledUpWaitTime", HoldUp);
        fields("_ScaleDownTime", Down);
        fields("_ScaledDownWaitTime", HoldDown);
    }

    float Length() const { return Up + HoldUp + Down + HoldDown; }

    /// From 0 at rest to 1 at the top.
    float SwellAt(float time) const {
        if (time < Up) return time / Up;
        if (time < Up + HoldUp) return 1;
        return time < Up + HoldUp + Down ? 1 - (time - Up - HoldUp) / Down : 0;
    }

    float Up = 1;
    float HoldUp = 0.5f;
    float Down = 1;
    float HoldDown = 0.5f;
};

} // namespace pitfold
