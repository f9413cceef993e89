#pragma once

#include "core/async/Task.h"
#include "core/data/OrderedMap.h"

namespace pitfold {

/// An effect that spawns items of its own while the level is built.
class IAdditionalSpawnItem {
public:
    virtual ~IAdditionalSpawnItem() = default;

    /// How many of each item id.
    virtual OrderedMap<std::string, int> AdditionalSpawnedItems() const = 0;
    virtual Task<> SpawnItems() = 0;
};

} // namespace pitfold
