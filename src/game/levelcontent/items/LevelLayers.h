#pragma once

#include "engine/scene/Layer.h"

namespace pitfold {

/// The layers of a level. The scene's `LevelPhysics` says which of them collide.
struct LevelLayers {
    static const LevelLayers& Get() {
        static const LevelLayers layers;
        return layers;
    }

    /// Colliders of items on the ground, and of those over the opening.
    int MainWorld = Layers::Index("MainWorld");
    int HoleWorld = Layers::Index("HoleWorld");
    /// The visible parts of items, apart from those that content put on `Bomb`.
    int TransitionWorld = Layers::Index("TransitionWorld");
    int Bomb = Layers::Index("Bomb");
    int IgnoreCollision = Layers::Index("IgnoreCollision");
    /// What stops the hole, and what keeps items on the land.
    int Wall = Layers::Index("Wall");
    int ItemWall = Layers::Index("ItemWall");
};

} // namespace pitfold
