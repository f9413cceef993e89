#pragma once

#include "engine/scene/Node.h"
#include "game/levelcontent/spawn/LevelState.h"

namespace pitfold {

/// Drops items into a built level, where they fall at once.
class ItemDrops {
public:
    /// Each item of a series starts this much higher than the one before, so that they land in turn.
    static constexpr float HeightStep = 5;

    ItemDrops(LevelState& state, Ref<Node> container) : _state(state), _container(container) {}

    Ref<FallingItem> Drop(Ref<FallingItem> original, Vec3 position, Quat rotation,
                          std::optional<float> scale = {}) const;
    /// At a random size, over a host that is then used up.
    void DropOverHost(Ref<FallingItem> original, int index) const;

    int HostCount() const { return int(_state.AvailableItemsToSpawnOn.size()); }
    /// Takes a random host off the list, and gives the point from which the `index`th of a series falls on it.
    Vec3 TakePointOverHost(int index) const;

private:
    LevelState& _state;
    Ref<Node> _container;
};

} // namespace pitfold
