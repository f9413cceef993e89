#pragma once

#include <optional>
#include <span>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "engine/physics/simulation/Convert.h"

namespace pitfold::physics {

/// Keeps the pairs of bodies that may touch. Unlike Bullet's own it does no work for a body that lies still, and the
/// order of its pairs does not depend on addresses, so the same run gives the same result.
class Broadphase final : public btBroadphaseInterface {
public:
    Broadphase();
    ~Broadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& min, const btVector3& max, int shapeType, void* body, int layers,
                                   int collidesWith, btDispatcher* dispatcher) override;
    /// Wakes whatever it was paired with.
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& min, const btVector3& max, btDispatcher*) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback, const btVector3& min,
                 const btVector3& max) override;
    void aabbTest(const btVector3& min, const btVector3& max, btBroadphaseAabbCallback& callback) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& min, btVector3& max) const override;
    void getBroadphaseAabb(btVector3& min, btVector3& max) const override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &_pairs; }
    void printStats() override {}

    /// The body's shape, layers or kind changed: its contacts are dropped, and its pairs found afresh.
    void Reset(btBroadphaseProxy* proxy);
    /// How a body's pieces grew or shrank all alike: a point of the body's own frame went from p to p * Scale + Shift.
    struct Growth {
        float Scale;
        btVector3 Shift;
    };
    /// The body's pieces changed in size or place but not in kind: its pairs keep their tests, which suit it still.
    /// Their contacts follow the growth, when it is known, or are dropped.
    void Regrow(btBroadphaseProxy* proxy, const std::optional<Growth>& growth);
    /// Wakes whatever the body is paired with, at the next step.
    void Disturb(btBroadphaseProxy* proxy);
    /// For a body that has lost its colliders, after its `Reset`: nothing finds it until it is given a box again.
    void Withdraw(btBroadphaseProxy* proxy);

    /// Oldest first.
    std::vector<btBroadphaseProxy*> Touching(const btVector3& min, const btVector3& max);
    /// The same in no particular order, for callers that sort them their own way.
    std::vector<btBroadphaseProxy*> TouchingInAnyOrder(const btVector3& min, const btVector3& max);
    std::vector<btBroadphaseProxy*> Along(const btVector3& from, const btVector3& to);

private:
    struct Proxy;
    struct Collector;

    void Note(Proxy& proxy);
    void Balance();
    /// What the review is to do to the pair. Apart from keeping awake the partners of disturbing bodies, which any
    /// thread may do, it only reads, so the threads can judge all pairs at once.
    static uint8_t Judge(const btBroadphasePair& pair);
    /// Moves the points of the pair's contacts with what grew of its bodies, or drops them.
    static void FollowGrowth(btBroadphasePair& pair, btManifoldArray& manifolds);
    /// Wakes the partners of disturbing bodies, and drops or cleans pairs, as judged.
    void ReviewPairs(const std::vector<uint8_t>& verdicts, btDispatcher* dispatcher);
    /// Adds to what the collector has found those that the body may collide with and is not yet paired with, oldest
    /// first.
    void FindNewNeighbours(Proxy& proxy, Collector& collector, btNodeStack& stack);
    void AddPairs(Proxy& proxy, std::span<btBroadphaseProxy* const> neighbours);
    void RemovePair(Proxy& a, Proxy& b, btDispatcher* dispatcher);

    btDbvt _tree;
    btHashedOverlappingPairCache _pairs;
    btNodeStack _stack;
    std::vector<Proxy*> _noted;
    std::vector<Collector> _seekerSlices;
    /// These three belong to `calculateOverlappingPairs`, and are kept from step to step only for their memory: the
    /// noted bodies that moved, what the review is to do to each pair, and where each seeker's finds lie in its
    /// slice's list.
    std::vector<Proxy*> _seekers;
    std::vector<uint8_t> _verdicts;
    std::vector<std::pair<size_t, size_t>> _found;
    int _lastId = 0;
    int _addedSinceBalance = 0;
};

} // namespace pitfold::physics
