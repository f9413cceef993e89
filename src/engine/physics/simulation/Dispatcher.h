#pragma once

#include <mutex>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace pitfold::physics {

/// Finds the contacts of many pairs at once on the worker threads. What the pairs do to the list of manifolds is kept
/// aside and done afterwards in the order of the pairs, so that the list, and with it the solver, comes out exactly as
/// it would on one thread.
class Dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    void* allocateCollisionAlgorithm(int size) override;
    void freeCollisionAlgorithm(void* memory) override;

private:
    struct Change {
        int pair;
        btPersistentManifold* manifold;
        bool added;
    };

    void Note(btPersistentManifold* manifold, bool added);
    void ApplyChanges();

    /// Guards the pools and `_changes` while pairs are being worked on.
    std::mutex _mutex;
    std::vector<Change> _changes;
    /// The pairs of this pass that have a body awake, by index.
    std::vector<int> _awake;
};

} // namespace pitfold::physics
