#pragma once

namespace pitfold::Math {

/// Smooth noise between 0 and 1, with about one bump a unit. The same on every machine.
float PerlinNoise(float x, float y);

} // namespace pitfold::Math
