#include "engine/physics/simulation/Dispatcher.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btPoolAllocator.h>

#include "core/async/Workers.h"

namespace pitfold::physics {
namespace {

/// Below this many pairs with a body awake, the threads would cost more than they save.
constexpr size_t FewestPairsForWorkers = 256;
constexpr size_t PairsPerSlice = 16;
/// Blocks of a pool that a slice takes at once when it runs out.
constexpr size_t BlocksTakenAtOnce = 8;
/// A new pair's test, and the tests of a compound's pieces.
constexpr size_t AlgorithmsPerNewPair = 2;

template <class T>
T PopBack(std::vector<T>& list) {
    T last = list.back();
    list.pop_back();
    return last;
}

} // namespace

thread_local Dispatcher::Slice* Dispatcher::_slice = nullptr;

void Dispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info, btDispatcher*) {
    // Most pairs lie still, and Bullet would look at them only to find that.
    btBroadphasePair* all = pairs->getOverlappingPairArrayPtr();
    _awake.clear();
    _newPairs.clear();
    for (int i = 0; i < pairs->getNumOverlappingPairs(); ++i) {
        const auto* a = static_cast<const btCollisionObject*>(all[i].m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(all[i].m_pProxy1->m_clientObject);
        if (!a->isActive() && !b->isActive()) continue;
        if (!all[i].m_algorithm) _newPairs.push_back(_awake.size());
        _awake.push_back(i);
    }

    const bool onWorkers = _awake.size() >= FewestPairsForWorkers;
    const size_t sliceCount = onWorkers ? (_awake.size() + PairsPerSlice - 1) / PairsPerSlice : 1;
    if (_slices.size() < sliceCount) _slices.resize(sliceCount);
    for (size_t i = 0; i < sliceCount; ++i) {
        Slice& slice = _slices[i];
        slice.begin = onWorkers ? i * PairsPerSlice : 0;
        slice.end = onWorkers ? std::min(_awake.size(), slice.begin + PairsPerSlice) : _awake.size();
    }
    Provide(sliceCount);
    if (onWorkers)
        ParallelFor(sliceCount, 1, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
                Work(all, _slices[i], info);
        });
    else
        Work(all, _slices[0], info);
    ApplyChanges(sliceCount);
}

void Dispatcher::Work(btBroadphasePair* pairs, Slice& slice, const btDispatcherInfo& info) {
    _slice = &slice;
    for (size_t i = slice.begin; i < slice.end; ++i) {
        slice.pair = _awake[i];
        if (MayTouch(pairs[slice.pair], slice.manifolds)) getNearCallback()(pairs[slice.pair], *this, info);
    }
    _slice = nullptr;
}

void Dispatcher::BeginForgetting(size_t runs) {
    // Letting go takes no blocks; what it gives back waits in the runs' spares until the next pass over the pairs.
    _forgettingRuns = runs;
    if (_slices.size() < runs) _slices.resize(runs);
}

void Dispatcher::Forget(size_t run, btBroadphasePair& pair, btOverlappingPairCache& pairs) {
    _slice = &_slices[run];
    pairs.cleanOverlappingPair(pair, this);
    _slice = nullptr;
}

void Dispatcher::EndForgetting() {
    ApplyChanges(std::exchange(_forgettingRuns, 0));
}

bool Dispatcher::MayTouch(const btBroadphasePair& pair, btManifoldArray& manifolds) {
    const btBroadphaseProxy& a = *pair.m_pProxy0;
    const btBroadphaseProxy& b = *pair.m_pProxy1;
    if (TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax)) return true;
    // A contact is kept up to a distance that grows with the shape, and the quick convex tests look as far as the
    // least of those distances.
    const auto reach = [](const btBroadphaseProxy& proxy) {
        return static_cast<const btCollisionObject*>(proxy.m_clientObject)
            ->getCollisionShape()
            ->getContactBreakingThreshold(gContactBreakingThreshold);
    };
    const btScalar margin = std::max({gContactBreakingThreshold, reach(a), reach(b)});
    const btVector3 gap(margin, margin, margin);
    if (TestAabbAgainstAabb2(a.m_aabbMin - gap, a.m_aabbMax + gap, b.m_aabbMin, b.m_aabbMax)) return true;
    if (!pair.m_algorithm) return false;
    // Contacts that are still held must be let go of by the pair's own test.
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        if (manifolds[i]->getNumContacts() > 0) return true;
    return false;
}

Dispatcher::Dispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration),
      _manifolds{m_persistentManifoldPoolAllocator, 0},
      _algorithms{m_collisionAlgorithmPoolAllocator, 1} {
    for (Blocks* blocks : {&_manifolds, &_algorithms})
        while (blocks->pool->getFreeCount() > 0)
            blocks->free.push_back(blocks->pool->allocate(blocks->pool->getElementSize()));
}

/// As Bullet makes one, but from the free list of its pool.
btPersistentManifold* Dispatcher::getNewManifold(const btCollisionObject* a, const btCollisionObject* b) {
    const btScalar breakingThreshold =
        (m_dispatcherFlags & CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
            ? std::min(a->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                       b->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
            : gContactBreakingThreshold;
    const btScalar processingThreshold =
        std::min(a->getContactProcessingThreshold(), b->getContactProcessingThreshold());
    void* memory = Take(_manifolds, sizeof(btPersistentManifold));
    auto* manifold = new (memory) btPersistentManifold(a, b, 0, breakingThreshold, processingThreshold);
    if (_slice) {
        // It joins the list later, in its pair's turn.
        _slice->changes.push_back({_slice->pair, manifold, Change::Kind::Added});
    } else {
        manifold->m_index1a = m_manifoldsPtr.size();
        m_manifoldsPtr.push_back(manifold);
    }
    return manifold;
}

void Dispatcher::releaseManifold(btPersistentManifold* manifold) {
    if (_slice) {
        // Its points go at once, on the thread that works on its pair; it leaves the list later, in its pair's turn.
        clearManifold(manifold);
        return _slice->changes.push_back({_slice->pair, manifold, Change::Kind::Released});
    }
    // As Bullet lets go of one, but into the free list.
    clearManifold(manifold);
    const int index = manifold->m_index1a;
    m_manifoldsPtr.swap(index, m_manifoldsPtr.size() - 1);
    m_manifoldsPtr[index]->m_index1a = index;
    m_manifoldsPtr.pop_back();
    manifold->~btPersistentManifold();
    Give(_manifolds, manifold);
}

void* Dispatcher::allocateCollisionAlgorithm(int size) {
    return Take(_algorithms, size);
}

void Dispatcher::freeCollisionAlgorithm(void* memory) {
    // During a pass the slice is the quickest to take it again, as when a compound's pieces are rebuilt.
    if (_slice && _algorithms.pool->validPtr(memory)) return _slice->spares[_algorithms.slot].push_back(memory);
    Give(_algorithms, memory);
}

/// Bullet's pools are quicker than the heap, above all when the memory goes back on another thread. Their free blocks
/// are listed apart, so that handing one out does not touch it, and a slice takes a few at a time, so that the threads
/// seldom take turns at the list. The heap is for when a pool runs out, as in Bullet.
void* Dispatcher::Take(Blocks& blocks, int size) {
    if (size > blocks.pool->getElementSize()) return btAlignedAlloc(size, 16);
    std::vector<void*>& list = _slice ? _slice->spares[blocks.slot] : blocks.free;
    if (_slice && list.empty()) {
        std::lock_guard lock(_poolMutex);
        const size_t taken = std::min(blocks.free.size(), BlocksTakenAtOnce);
        list.insert(list.end(), blocks.free.end() - taken, blocks.free.end());
        blocks.free.resize(blocks.free.size() - taken);
    }
    return list.empty() ? btAlignedAlloc(size, 16) : PopBack(list);
}

/// Each slice starts with about as many blocks as its new pairs will want, which saves most of the turns at the lists.
/// It keeps what it has left for the next pass, so that only what it lacks, or holds well beyond its wants, moves; a
/// slice that this pass does not use gives back all that it has.
void Dispatcher::Provide(size_t sliceCount) {
    std::vector<size_t> newPairs(sliceCount);
    for (size_t pair : _newPairs)
        ++newPairs[sliceCount == 1 ? 0 : pair / PairsPerSlice];
    for (size_t i = 0; i < _slices.size(); ++i) {
        const bool used = i < sliceCount;
        const auto fill = [&](Blocks& blocks, size_t wanted) {
            std::vector<void*>& spares = _slices[i].spares[blocks.slot];
            if (spares.size() > wanted + (used ? BlocksTakenAtOnce : 0)) {
                blocks.free.insert(blocks.free.end(), spares.begin() + wanted, spares.end());
                spares.resize(wanted);
            } else if (spares.size() < wanted) {
                const size_t given = std::min(blocks.free.size(), wanted - spares.size());
                spares.insert(spares.end(), blocks.free.end() - given, blocks.free.end());
                blocks.free.resize(blocks.free.size() - given);
            }
        };
        fill(_manifolds, used ? 1 + newPairs[i] : 0);
        fill(_algorithms, used ? 1 + AlgorithmsPerNewPair * newPairs[i] : 0);
    }
}

void Dispatcher::Give(Blocks& blocks, void* memory) {
    if (blocks.pool->validPtr(memory))
        blocks.free.push_back(memory);
    else
        btAlignedFree(memory);
}

void Dispatcher::ApplyChanges(size_t sliceCount) {
    // The slices are in the order of the pairs, and the changes of a pair in the order in which they happened.
    for (Slice& slice : std::span(_slices).first(sliceCount)) {
        for (const Change& change : slice.changes) {
            switch (change.kind) {
            case Change::Kind::Added: {
                auto* manifold = static_cast<btPersistentManifold*>(change.memory);
                manifold->m_index1a = m_manifoldsPtr.size();
                m_manifoldsPtr.push_back(manifold);
                break;
            }
            case Change::Kind::Released: releaseManifold(static_cast<btPersistentManifold*>(change.memory)); break;
            }
        }
        slice.changes.clear();
    }
}

} // namespace pitfold::physics
