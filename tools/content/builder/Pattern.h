#pragma once

#include "content/builder/Footprint.h"

namespace pitfold {

struct Motif;

/// One place of a pattern, about the pattern's own origin.
struct Spot {
    Vec2 Position;
    float Yaw = 0;
    /// Which ring, row or lane, and how far along it.
    int Band = 0;
    int Index = 0;
    /// Of a pyramid.
    int Layer = 0;
    /// From 0 to 1 across the bands, or along the only one.
    float Progress = 0;
};

/// The room that the items of a band take.
using FootprintOfBand = std::function<Footprint(int band)>;

/// The places of the motif's pattern, lower layers first; a single one if it has no pattern. Those of one layer never
/// overlap.
std::vector<Spot> SpotsOf(const Motif& motif, const FootprintOfBand& footprintOf);

} // namespace pitfold
