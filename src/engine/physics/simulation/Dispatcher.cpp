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

} // namespace

thread_local Dispatcher::Slice* Dispatcher::_slice = nullptr;

void Dispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info, btDispatcher*) {
    // Most pairs lie still, and Bullet would look at them only to find that.
    btBroadphasePair* all = pairs->getOverlappingPairArrayPtr();
    _awake.clear();
    for (int i = 0; i < pairs->getNumOverlappingPairs(); ++i) {
        const auto* a = static_cast<const btCollisionObject*>(all[i].m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(all[i].m_pProxy1->m_clientObject);
        if (a->isActive() || b->isActive()) _awake.push_back(i);
    }

    if (_awake.size() < FewestPairsForWorkers)
        Work(all, 0, _awake.size(), info);
    else
        ParallelFor(_awake.size(), PairsPerSlice, [&](size_t begin, size_t end) { Work(all, begin, end, info); });
    ApplyChanges();
}

void Dispatcher::Work(btBroadphasePair* pairs, size_t begin, size_t end, const btDispatcherInfo& info) {
    Slice slice;
    _slice = &slice;
    for (size_t i = begin; i < end; ++i) {
        slice.pair = _awake[i];
        if (MayTouch(pairs[slice.pair], slice.manifolds)) getNearCallback()(pairs[slice.pair], *this, info);
    }
    _slice = nullptr;
    std::lock_guard lock(_mutex);
    _changes.insert(_changes.end(), slice.changes.begin(), slice.changes.end());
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

/// As Bullet makes one, but with the threads taking turns at its pool.
btPersistentManifold* Dispatcher::getNewManifold(const btCollisionObject* a, const btCollisionObject* b) {
    if (!_slice) return btCollisionDispatcher::getNewManifold(a, b);
    const btScalar breakingThreshold =
        (m_dispatcherFlags & CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
            ? std::min(a->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                       b->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
            : gContactBreakingThreshold;
    const btScalar processingThreshold =
        std::min(a->getContactProcessingThreshold(), b->getContactProcessingThreshold());
    void* memory = TakeFromPool(*m_persistentManifoldPoolAllocator, sizeof(btPersistentManifold));
    auto* manifold = new (memory) btPersistentManifold(a, b, 0, breakingThreshold, processingThreshold);
    // It joins the list later, in its pair's turn.
    _slice->changes.push_back({_slice->pair, manifold, Change::Kind::Added});
    return manifold;
}

void Dispatcher::releaseManifold(btPersistentManifold* manifold) {
    if (!_slice) return btCollisionDispatcher::releaseManifold(manifold);
    _slice->changes.push_back({_slice->pair, manifold, Change::Kind::Released});
}

void* Dispatcher::allocateCollisionAlgorithm(int size) {
    if (!_slice) return btCollisionDispatcher::allocateCollisionAlgorithm(size);
    return TakeFromPool(*m_collisionAlgorithmPoolAllocator, size);
}

void Dispatcher::freeCollisionAlgorithm(void* memory) {
    if (!_slice) return btCollisionDispatcher::freeCollisionAlgorithm(memory);
    if (!m_collisionAlgorithmPoolAllocator->validPtr(memory)) return btAlignedFree(memory);
    std::lock_guard lock(_poolMutex);
    m_collisionAlgorithmPoolAllocator->freeMemory(memory);
}

/// Bullet's pools hold enough for a level's contacts, and are quicker than the heap, above all when the memory goes
/// back on another thread. The heap is for when they run out, as in Bullet.
void* Dispatcher::TakeFromPool(btPoolAllocator& pool, int size) {
    {
        std::lock_guard lock(_poolMutex);
        if (pool.getFreeCount() > 0 && size <= pool.getElementSize()) return pool.allocate(size);
    }
    return btAlignedAlloc(size, 16);
}

void Dispatcher::ApplyChanges() {
    // The changes of one pair come from one slice, in the order in which they happened.
    std::ranges::stable_sort(_changes, {}, &Change::pair);
    for (const Change& change : _changes) {
        switch (change.kind) {
        case Change::Kind::Added: {
            auto* manifold = static_cast<btPersistentManifold*>(change.memory);
            manifold->m_index1a = m_manifoldsPtr.size();
            m_manifoldsPtr.push_back(manifold);
            break;
        }
        case Change::Kind::Released:
            btCollisionDispatcher::releaseManifold(static_cast<btPersistentManifold*>(change.memory));
            break;
        }
    }
    _changes.clear();
}

} // namespace pitfold::physics
