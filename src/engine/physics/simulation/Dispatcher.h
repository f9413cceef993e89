#pragma once

#include <mutex>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

class btPoolAllocator;

namespace pitfold::physics {

/// Finds the contacts of many pairs at once on the worker threads. What the pairs do to the list of manifolds is kept
/// aside and done afterwards in the order of the pairs, so that the list, and with it the solver, comes out exactly as
/// it would on one thread. A thread keeps the notes of its slice of the pairs to itself until the slice is done, so
/// that the threads seldom wait for one another; they only take turns at Bullet's pools of memory.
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
        enum class Kind { Added, Released };

        int pair;
        void* memory;
        Kind kind;
    };

    /// What one thread notes while it works through a run of pairs.
    struct Slice {
        int pair = -1;
        std::vector<Change> changes;
        btManifoldArray manifolds;
    };

    /// Bullet would look at every pair whose loose boxes meet. When the boxes themselves are further apart than any
    /// contact could reach, and the pair holds no contact, that look would find nothing and change nothing. It asks
    /// the shapes, which takes time, so the threads do it too.
    static bool MayTouch(const btBroadphasePair& pair, btManifoldArray& manifolds);
    void Work(btBroadphasePair* pairs, size_t begin, size_t end, const btDispatcherInfo& info);
    void ApplyChanges();
    void* TakeFromPool(btPoolAllocator& pool, int size);

    /// Null unless this thread is working on pairs.
    static thread_local Slice* _slice;
    /// Guards `_changes` while slices hand in their notes.
    std::mutex _mutex;
    /// Guards Bullet's pools while the threads work on pairs.
    std::mutex _poolMutex;
    std::vector<Change> _changes;
    /// The pairs of this pass that have a body awake, by index.
    std::vector<int> _awake;
};

} // namespace pitfold::physics
