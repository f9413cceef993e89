#include "engine/physics/simulation/Islands.h"

#include <utility>

#include "core/async/Workers.h"

namespace pitfold::physics {
namespace {

/// A contact or a joint belongs to the island of its first body, or of its second if the first is in none.
int IslandOf(const btCollisionObject& a, const btCollisionObject& b) {
    return a.getIslandTag() >= 0 ? a.getIslandTag() : b.getIslandTag();
}

int IslandOf(const btTypedConstraint& joint) {
    return IslandOf(joint.getRigidBodyA(), joint.getRigidBodyB());
}

/// Below this many, the two halves of a sort are sorted one after the other.
constexpr int FewestToSortApart = 1024;

/// Bullet's quicksort, step for step: it is not stable, and only the same steps leave equal islands in the same order.
/// Its two halves share nothing, so large ones are sorted on two threads.
template <class Item>
void SortByIsland(Item* items, int low, int high) {
    int i = low, j = high;
    const Item middle = items[(low + high) / 2];
    do {
        while (items[i].island < middle.island)
            ++i;
        while (middle.island < items[j].island)
            --j;
        if (i <= j) std::swap(items[i++], items[j--]);
    } while (i <= j);
    const auto lower = [&] {
        if (low < j) SortByIsland(items, low, j);
    };
    const auto upper = [&] {
        if (i < high) SortByIsland(items, i, high);
    };
    if (high - low < FewestToSortApart) {
        lower();
        upper();
        return;
    }
    ParallelFor(2, 1, [&](size_t begin, size_t end) {
        for (size_t half = begin; half < end; ++half)
            half ? upper() : lower();
    });
}

} // namespace

bool Islands::Handles(btSimulationIslandManager& manager, const btCollisionWorld& world,
                      const btContactSolverInfo& info) {
    // Bullet orders the manifolds otherwise for the other ways, and solves each island alone below a batch of two.
    return manager.getSplitIslands() && !world.getDispatchInfo().m_deterministicOverlappingPairs &&
           info.m_minimumSolverBatchSize > 1;
}

void Islands::Solve(btSimulationIslandManager& manager, btCollisionWorld& world, btConstraintSolver& solver,
                    const btAlignedObjectArray<btTypedConstraint*>& joints, const btContactSolverInfo& info,
                    btIDebugDraw* drawer) {
    _solver = &solver;
    _dispatcher = world.getDispatcher();
    _info = &info;
    _drawer = drawer;
    _joints.copyFromArray(joints);
    _joints.quickSort(
        [](const btTypedConstraint* a, const btTypedConstraint* b) { return IslandOf(*a) < IslandOf(*b); });
    btUnionFind& islands = manager.getUnionFind();
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    // Each element now holds its island and, in its size, the body's place in the world's list.
    islands.sortIslands();
    WakeOrSleep(islands, objects);
    GatherManifolds(*_dispatcher);
    if (_manifolds.size() > 1) SortByIsland(&_manifolds[0], 0, _manifolds.size() - 1);

    const int elementCount = islands.getNumElements();
    int nextManifold = 0;
    for (int begin = 0, end; begin < elementCount; begin = end) {
        const int island = islands.getElement(begin).m_id;
        const int firstBody = _batchBodies.size();
        bool awake = false;
        for (end = begin; end < elementCount && islands.getElement(end).m_id == island; ++end) {
            btCollisionObject* body = objects[islands.getElement(end).m_sz];
            _batchBodies.push_back(body);
            awake |= body->isActive();
        }
        // The manifolds are taken in step with the islands. A manifold of no island stops them, as in Bullet.
        int manifoldEnd = nextManifold;
        while (manifoldEnd < _manifolds.size() && _manifolds[manifoldEnd].island == island)
            ++manifoldEnd;
        if (awake)
            Add(island, nextManifold, manifoldEnd);
        else
            _batchBodies.resize(firstBody);
        nextManifold = manifoldEnd;
    }
    // Whatever is left goes to the solver even when it is empty, as in Bullet.
    SolveBatch();
}

void Islands::WakeOrSleep(btUnionFind& islands, btCollisionObjectArray& objects) {
    const int elementCount = islands.getNumElements();
    for (int begin = 0, end; begin < elementCount; begin = end) {
        const int island = islands.getElement(begin).m_id;
        for (end = begin + 1; end < elementCount && islands.getElement(end).m_id == island; ++end) {
        }
        bool allAsleep = true;
        for (int i = begin; i < end && allAsleep; ++i) {
            const btCollisionObject& body = *objects[islands.getElement(i).m_sz];
            const int state = body.getActivationState();
            if (body.getIslandTag() == island && (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION))
                allAsleep = false;
        }
        for (int i = begin; i < end; ++i) {
            btCollisionObject& body = *objects[islands.getElement(i).m_sz];
            if (body.getIslandTag() != island) continue;
            if (allAsleep) {
                body.setActivationState(ISLAND_SLEEPING);
            } else if (body.getActivationState() == ISLAND_SLEEPING) {
                body.setActivationState(WANTS_DEACTIVATION);
                body.setDeactivationTime(0);
            }
        }
    }
}

void Islands::GatherManifolds(btDispatcher& dispatcher) {
    _gathered.resize(0);
    _manifolds.resize(0);
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject& a = *manifold->getBody0();
        const btCollisionObject& b = *manifold->getBody1();
        const bool aAwake = a.getActivationState() != ISLAND_SLEEPING;
        const bool bAwake = b.getActivationState() != ISLAND_SLEEPING;
        if (!aAwake && !bAwake) continue;
        if (a.isKinematicObject() && aAwake && a.hasContactResponse()) b.activate();
        if (b.isKinematicObject() && bAwake && b.hasContactResponse()) a.activate();
        if (!dispatcher.needsResponse(&a, &b)) continue;
        _manifolds.push_back({IslandOf(a, b), _gathered.size()});
        _gathered.push_back(manifold);
    }
}

void Islands::Add(int island, int manifoldBegin, int manifoldEnd) {
    for (int i = manifoldBegin; i < manifoldEnd; ++i)
        _batchManifolds.push_back(_gathered[_manifolds[i].index]);
    // Bullet counts the island's joints from its first one to the end of the list, and takes that many from the first.
    int first = 0;
    while (first < _joints.size() && IslandOf(*_joints[first]) != island)
        ++first;
    int count = 0;
    for (int i = first; i < _joints.size(); ++i)
        count += IslandOf(*_joints[i]) == island;
    for (int i = first; i < first + count; ++i)
        _batchJoints.push_back(_joints[i]);
    if (_batchManifolds.size() + _batchJoints.size() > _info->m_minimumSolverBatchSize) SolveBatch();
}

void Islands::SolveBatch() {
    _solver->solveGroup(_batchBodies.size() ? &_batchBodies[0] : nullptr, _batchBodies.size(),
                        _batchManifolds.size() ? &_batchManifolds[0] : nullptr, _batchManifolds.size(),
                        _batchJoints.size() ? &_batchJoints[0] : nullptr, _batchJoints.size(), *_info, _drawer,
                        _dispatcher);
    _batchBodies.resize(0);
    _batchManifolds.resize(0);
    _batchJoints.resize(0);
}

} // namespace pitfold::physics
