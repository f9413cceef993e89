#pragma once

#include "engine/scene/Node.h"

namespace pitfold {

/// Makes every built layout, shipped or served, an asset "levels/NAME".
void MountLevels();

/// Lays out a level's ground and items, at rest, with a camera on the whole of it or on the start.
void SpawnLevel(const std::string& key, bool fromStart);

} // namespace pitfold
