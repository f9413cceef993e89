#pragma once

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>

#include "engine/physics/simulation/Actor.h"

namespace pitfold::physics {

/// Tells the listeners on a body's node when it begins to touch another body.
class CollisionTracker {
public:
    /// Looks for listeners on the actor's node, as it is now.
    void Watch(Actor& actor);
    void Forget(const Actor& actor) { _watched.erase(&actor); }

    void Detect(btDispatcher& dispatcher);
    void Notify();

private:
    struct Watched {
        std::vector<Ref<ICollisionListener>> listeners;
        std::vector<ObjectId> touching;
        std::vector<ObjectId> touchedBefore;
    };

    void Touch(const Actor& own, const Actor& other, int otherPiece, Vec3 point, Vec3 normal);

    std::unordered_map<const Actor*, Watched> _watched;
    /// The actors whose lists are not empty, so that a step need not visit the others.
    std::vector<const Actor*> _touching;
    std::vector<std::pair<Ref<ICollisionListener>, Collision>> _notices;
};

} // namespace pitfold::physics
