#pragma once

#include <array>
#include <mutex>
#include <new>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

class btPoolAllocator;

namespace pitfold::physics {

/// Finds the contacts of many pairs at once on the worker threads. What the pairs do to the list of manifolds is kept
/// aside and done afterwards in the order of the pairs, so that the list, and with it the solver, comes out exactly as
/// it would on one thread. Each slice of the pairs keeps its notes, and some memory, to itself, so that the threads
/// seldom wait for one another.
class Dispatcher final : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* configuration);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    void* allocateCollisionAlgorithm(int size) override;
    void freeCollisionAlgorithm(void* memory) override;

    /// For letting go of the tests of many pairs at once on the worker threads, in `runs` runs of pairs of which each
    /// is worked on by one thread at a time. What that does to the list of manifolds waits for `EndForgetting`, which
    /// does it run by run, and in each run in the order of its calls to `Forget`.
    void BeginForgetting(size_t runs);
    void Forget(size_t run, btBroadphasePair& pair, btOverlappingPairCache& pairs);
    void EndForgetting();

private:
    struct Change {
        enum class Kind { Added, Released };

        int pair;
        void* memory;
        Kind kind;
    };

    /// One of Bullet's pools, whose free blocks are listed here rather than linked through the blocks themselves.
    struct Blocks {
        btPoolAllocator* pool;
        /// Where a slice keeps its spare blocks of this pool.
        size_t slot;
        std::vector<void*> free;
    };

    /// What one thread notes while it works through a run of pairs. Slices keep their memory from pass to pass, and
    /// each has cache lines of its own, since neighbouring slices are often worked on by different threads.
    struct alignas(std::hardware_destructive_interference_size) Slice {
        size_t begin = 0;
        size_t end = 0;
        int pair = -1;
        std::vector<Change> changes;
        btManifoldArray manifolds;
        /// Blocks of each pool, taken a few at a time or given back by the slice's own pairs, kept from pass to pass.
        std::array<std::vector<void*>, 2> spares;
    };

    /// Bullet would look at every pair whose loose boxes meet. When the boxes themselves are further apart than any
    /// contact could reach, and the pair holds no contact, that look would find nothing and change nothing. It asks
    /// the shapes, which takes time, so the threads do it too.
    static bool MayTouch(const btBroadphasePair& pair, btManifoldArray& manifolds);
    void Work(btBroadphasePair* pairs, Slice& slice, const btDispatcherInfo& info);
    void Provide(size_t sliceCount);
    void* Take(Blocks& blocks, int size);
    static void Give(Blocks& blocks, void* memory);
    void ApplyChanges(size_t sliceCount);

    /// Null unless this thread is working on pairs.
    static thread_local Slice* _slice;
    Blocks _manifolds;
    Blocks _algorithms;
    /// Guards the free lists while the threads work on pairs.
    std::mutex _poolMutex;
    std::vector<Slice> _slices;
    size_t _forgettingRuns = 0;
    /// The pairs of this pass that have a body awake, by index.
    std::vector<int> _awake;
    /// Those that have no test yet, by their place in `_awake`.
    std::vector<size_t> _newPairs;
};

} // namespace pitfold::physics
