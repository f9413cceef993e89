#include "engine/physics/simulation/Dispatcher.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "core/async/Workers.h"

namespace pitfold::physics {
namespace {

/// Below this many pairs with a body awake, the threads would cost more than they save.
constexpr size_t FewestPairsForWorkers = 256;
constexpr size_t PairsPerSlice = 64;

/// The pair that this thread is working on, while pairs are worked on at once; otherwise -1.
thread_local int pairAtWork = -1;

} // namespace

void Dispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info, btDispatcher*) {
    // Most pairs lie still, and Bullet would look at them only to find that.
    btBroadphasePair* all = pairs->getOverlappingPairArrayPtr();
    _awake.clear();
    for (int i = 0; i < pairs->getNumOverlappingPairs(); ++i) {
        const auto* a = static_cast<const btCollisionObject*>(all[i].m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(all[i].m_pProxy1->m_clientObject);
        if (a->isActive() || b->isActive()) _awake.push_back(i);
    }

    const btNearCallback nearCallback = getNearCallback();
    const auto work = [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            pairAtWork = _awake[i];
            nearCallback(all[pairAtWork], *this, info);
        }
        pairAtWork = -1;
    };
    if (_awake.size() < FewestPairsForWorkers)
        work(0, _awake.size());
    else
        ParallelFor(_awake.size(), PairsPerSlice, work);
    ApplyChanges();
}

btPersistentManifold* Dispatcher::getNewManifold(const btCollisionObject* a, const btCollisionObject* b) {
    if (pairAtWork < 0) return btCollisionDispatcher::getNewManifold(a, b);
    std::lock_guard lock(_mutex);
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(a, b);
    // It joins the list later, in its pair's turn.
    m_manifoldsPtr.pop_back();
    _changes.push_back({pairAtWork, manifold, true});
    return manifold;
}

void Dispatcher::releaseManifold(btPersistentManifold* manifold) {
    if (pairAtWork < 0) return btCollisionDispatcher::releaseManifold(manifold);
    std::lock_guard lock(_mutex);
    _changes.push_back({pairAtWork, manifold, false});
}

void* Dispatcher::allocateCollisionAlgorithm(int size) {
    if (pairAtWork < 0) return btCollisionDispatcher::allocateCollisionAlgorithm(size);
    std::lock_guard lock(_mutex);
    return btCollisionDispatcher::allocateCollisionAlgorithm(size);
}

void Dispatcher::freeCollisionAlgorithm(void* memory) {
    if (pairAtWork < 0) return btCollisionDispatcher::freeCollisionAlgorithm(memory);
    std::lock_guard lock(_mutex);
    btCollisionDispatcher::freeCollisionAlgorithm(memory);
}

void Dispatcher::ApplyChanges() {
    // A thread notes the changes of one pair in the order in which they happen.
    std::ranges::stable_sort(_changes, {}, &Change::pair);
    for (const Change& change : _changes) {
        if (!change.added) {
            btCollisionDispatcher::releaseManifold(change.manifold);
            continue;
        }
        change.manifold->m_index1a = m_manifoldsPtr.size();
        m_manifoldsPtr.push_back(change.manifold);
    }
    _changes.clear();
}

} // namespace pitfold::physics
