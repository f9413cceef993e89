#pragma once

#include "core/data/Json.h"

namespace pitfold {

/// The benchmark's runs. Each needs a process of its own with a driver in it, and gives its figures by name.
namespace Scenarios {

/// Wins the first levels, which leaves a returning player in the data folder.
Json Prepare();
/// The time to the first frame and to the home screen, and that of a reload.
Json StartUp(double millisecondsSoFar);
/// Frames and physics steps as the hole ploughs through ever larger levels, and the draw calls of a crowded view.
Json Plough();
/// The heaviest shipped level played through with the magnet on, drawn or not.
Json Heaviest(bool drawn);

} // namespace Scenarios

} // namespace pitfold
