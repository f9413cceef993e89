#include "engine/physics/simulation/Broadphase.h"

#include <new>

#include "core/async/Workers.h"
#include "engine/physics/simulation/Actor.h"
#include "engine/physics/simulation/Dispatcher.h"

namespace pitfold::physics {
namespace {

/// A box in the tree is this much too large, so that a trembling body leaves the tree alone.
constexpr float Slack = 0.05f;
constexpr size_t UsualNeighbours = 64;
constexpr int FewestAdditionsToBalance = 64;
/// A body that leaves its box moves little, so it goes back into the tree this many levels above the lowest branch
/// that its leaving did not shrink, not from the root. Going no higher costs the least, in the updates and in the
/// searches that the tightness of the tree saves. The shape of the tree has no say in the order of the pairs.
constexpr int LevelsUpToReinsert = 0;
/// Below this many searches of the tree, or pairs to judge, the threads would cost more than they save.
constexpr size_t FewestSeekersForWorkers = 64;
constexpr size_t FewestPairsForWorkers = 4096;
constexpr size_t SeekersPerSlice = 16;
constexpr size_t PairsPerSlice = 1024;

/// What the review of the pairs does to one of them; several may apply.
enum Verdict : uint8_t {
    Keep = 0,
    WakeSecond = 1 << 0,
    WakeFirst = 1 << 1,
    Drop = 1 << 2,
    Clean = 1 << 3,
    FollowsGrowth = 1 << 4,
};

bool MayCollide(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    if (&a == &b || (a.m_collisionFilterGroup & b.m_collisionFilterMask) == 0) return false;
    return Actor::Of(a).IsDynamic() || Actor::Of(b).IsDynamic();
}

/// Keeps the body awake for a while longer, and says whether it is asleep: waking it is left to this thread.
uint8_t KeepAwake(const btBroadphaseProxy& proxy, Verdict wake) {
    Actor& actor = Actor::Of(proxy);
    actor.PutOffSleep();
    return actor.IsAsleep() ? wake : Keep;
}

btDbvtVolume Loosely(const btVector3& min, const btVector3& max) {
    btDbvtVolume volume = btDbvtVolume::FromMM(min, max);
    volume.Expand({Slack, Slack, Slack});
    return volume;
}

} // namespace

struct Broadphase::Proxy : btBroadphaseProxy {
    using btBroadphaseProxy::btBroadphaseProxy;

    /// Null while it is withdrawn.
    btDbvtNode* leaf = nullptr;
    /// The leaf's box, kept here as well, so that reviewing the pairs need not visit the tree.
    btDbvtVolume box;
    int pairCount = 0;
    /// Its place in `_noted`, while any of the flags below is set.
    std::optional<size_t> notedAt;
    bool moved = false;
    bool reset = false;
    bool regrown = false;
    bool disturbing = false;
    /// Since the last review; empty when the body was regrown otherwise.
    std::optional<Growth> growth;
};

/// Each has cache lines of its own, since the slices of seekers fill theirs on different threads.
struct alignas(std::hardware_destructive_interference_size) Broadphase::Collector : btDbvt::ICollide {
    using btDbvt::ICollide::Process;

    Collector() { found.reserve(UsualNeighbours); }

    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<Proxy*>(leaf->data);
        if (!partner || MayCollide(*partner, *proxy)) found.push_back(proxy);
    }

    std::vector<btBroadphaseProxy*> OldestFirst() {
        std::ranges::sort(found, {}, &btBroadphaseProxy::m_uniqueId);
        return std::move(found);
    }

    const Proxy* partner = nullptr;
    std::vector<btBroadphaseProxy*> found;
};

Broadphase::Broadphase() {
    _tree.m_lkhd = LevelsUpToReinsert;
}

Broadphase::~Broadphase() = default;

btBroadphaseProxy* Broadphase::createProxy(const btVector3& min, const btVector3& max, int, void* body, int layers,
                                           int collidesWith, btDispatcher*) {
    auto* proxy = new Proxy(min, max, body, layers, collidesWith);
    proxy->m_uniqueId = ++_lastId;
    proxy->box = Loosely(min, max);
    proxy->leaf = _tree.insert(proxy->box, proxy);
    proxy->moved = true;
    Note(*proxy);
    ++_addedSinceBalance;
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* base, btDispatcher* dispatcher) {
    std::unique_ptr<Proxy> proxy(static_cast<Proxy*>(base));
    btBroadphasePairArray& pairs = _pairs.getOverlappingPairArray();
    for (int i = pairs.size() - 1; i >= 0 && proxy->pairCount > 0; --i) {
        if (pairs[i].m_pProxy0 != base && pairs[i].m_pProxy1 != base) continue;
        auto& other = static_cast<Proxy&>(pairs[i].m_pProxy0 == base ? *pairs[i].m_pProxy1 : *pairs[i].m_pProxy0);
        Actor::Of(other).Wake();
        RemovePair(*proxy, other, dispatcher);
    }
    if (proxy->notedAt) _noted[*proxy->notedAt] = nullptr;
    Withdraw(base);
}

void Broadphase::Withdraw(btBroadphaseProxy* base) {
    if (btDbvtNode* leaf = std::exchange(static_cast<Proxy*>(base)->leaf, nullptr)) _tree.remove(leaf);
}

void Broadphase::setAabb(btBroadphaseProxy* base, const btVector3& min, const btVector3& max, btDispatcher*) {
    auto& proxy = static_cast<Proxy&>(*base);
    proxy.m_aabbMin = min;
    proxy.m_aabbMax = max;
    if (proxy.leaf && !proxy.reset && proxy.box.Contain(btDbvtVolume::FromMM(min, max))) return;
    proxy.box = Loosely(min, max);
    if (proxy.leaf)
        _tree.update(proxy.leaf, proxy.box);
    else
        proxy.leaf = _tree.insert(proxy.box, &proxy);
    proxy.moved = true;
    Note(proxy);
}

void Broadphase::Reset(btBroadphaseProxy* base) {
    auto& proxy = static_cast<Proxy&>(*base);
    proxy.moved = true;
    proxy.reset = true;
    Disturb(base);
}

void Broadphase::Regrow(btBroadphaseProxy* base, const std::optional<Growth>& growth) {
    auto& proxy = static_cast<Proxy&>(*base);
    if (!std::exchange(proxy.regrown, true))
        proxy.growth = growth;
    else if (proxy.growth && growth)
        proxy.growth = Growth{proxy.growth->Scale * growth->Scale, proxy.growth->Shift * growth->Scale + growth->Shift};
    else
        proxy.growth.reset();
    Note(proxy);
}

void Broadphase::Disturb(btBroadphaseProxy* base) {
    auto& proxy = static_cast<Proxy&>(*base);
    proxy.disturbing = true;
    Note(proxy);
}

void Broadphase::Note(Proxy& proxy) {
    if (proxy.notedAt) return;
    proxy.notedAt = _noted.size();
    _noted.push_back(&proxy);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (_noted.empty()) return;
    Balance();

    // Neither the tree nor the pairs change while the threads judge the pairs and the moved bodies look for their
    // neighbours, so all of that is done at once. The pairs are then dropped, and made, on this thread, in the order
    // in which they lie and in which the bodies were noted.
    _seekers.clear();
    for (Proxy* proxy : _noted)
        if (proxy && proxy->moved && proxy->leaf && proxy->m_collisionFilterMask != 0) _seekers.push_back(proxy);
    btBroadphasePairArray& pairs = _pairs.getOverlappingPairArray();
    const size_t pairCount = size_t(pairs.size());
    // Every pair is judged, and every seeker's finds are marked, so these need no clearing.
    _verdicts.resize(pairCount);
    // Each slice of seekers writes what it finds to a list of its own, which keeps its memory from step to step.
    _found.resize(_seekers.size());
    const size_t pairSlices = (pairCount + PairsPerSlice - 1) / PairsPerSlice;
    const size_t seekerSlices = (_seekers.size() + SeekersPerSlice - 1) / SeekersPerSlice;
    if (_seekerSlices.size() < seekerSlices) _seekerSlices.resize(seekerSlices);
    // Letting go of the tests of the pairs to drop or clean is the longest part of the review, and the dispatcher lets
    // it be done here, leaving the review only its lists to mend. The pairs are judged backwards, as the review goes,
    // and the last slice's run comes first, so that the manifolds leave the dispatcher's list in the review's order.
    auto* threads = dynamic_cast<Dispatcher*>(dispatcher);
    if (threads) threads->BeginForgetting(pairSlices);
    const auto work = [&](size_t begin, size_t end) {
        btNodeStack stack;
        btManifoldArray manifolds;
        for (size_t slice = begin; slice < end; ++slice) {
            if (slice < pairSlices) {
                for (size_t i = std::min(pairCount, (slice + 1) * PairsPerSlice); i-- > slice * PairsPerSlice;) {
                    btBroadphasePair& pair = pairs[int(i)];
                    _verdicts[i] = Judge(pair);
                    // A pair's contacts are its own, so whichever thread judges it moves them.
                    if (_verdicts[i] & FollowsGrowth) FollowGrowth(pair, manifolds);
                    if (threads && (_verdicts[i] & (Drop | Clean)) && pair.m_algorithm)
                        threads->Forget(pairSlices - 1 - slice, pair, _pairs);
                }
                continue;
            }
            Collector& collector = _seekerSlices[slice - pairSlices];
            collector.found.clear();
            const size_t first = (slice - pairSlices) * SeekersPerSlice;
            for (size_t i = first; i < std::min(_seekers.size(), first + SeekersPerSlice); ++i) {
                _found[i].first = collector.found.size();
                FindNewNeighbours(*_seekers[i], collector, stack);
                _found[i].second = collector.found.size();
            }
        }
    };
    if (_seekers.size() < FewestSeekersForWorkers && pairCount < FewestPairsForWorkers)
        work(0, pairSlices + seekerSlices);
    else
        ParallelFor(pairSlices + seekerSlices, 1, work);
    if (threads) threads->EndForgetting();
    ReviewPairs(_verdicts, dispatcher);

    size_t next = 0;
    for (Proxy* proxy : _noted) {
        if (!proxy) continue;
        if (next < _seekers.size() && _seekers[next] == proxy) {
            const std::vector<btBroadphaseProxy*>& list = _seekerSlices[next / SeekersPerSlice].found;
            AddPairs(*proxy, std::span(list).subspan(_found[next].first, _found[next].second - _found[next].first));
            ++next;
        }
        proxy->notedAt.reset();
        proxy->moved = proxy->reset = proxy->regrown = proxy->disturbing = false;
        proxy->growth.reset();
    }
    _noted.clear();
}

/// A level is built row by row, which leaves the tree lopsided.
void Broadphase::Balance() {
    constexpr int LeavesPerBranch = 4;
    if (_addedSinceBalance < std::max(FewestAdditionsToBalance, _tree.m_leaves / 2)) return;
    _addedSinceBalance = 0;
    _tree.optimizeTopDown(LeavesPerBranch);
}

uint8_t Broadphase::Judge(const btBroadphasePair& pair) {
    const auto& a = static_cast<const Proxy&>(*pair.m_pProxy0);
    const auto& b = static_cast<const Proxy&>(*pair.m_pProxy1);
    if (!a.notedAt && !b.notedAt) return Keep;
    uint8_t verdict = Keep;
    if (a.disturbing) verdict |= KeepAwake(b, WakeSecond);
    if (b.disturbing) verdict |= KeepAwake(a, WakeFirst);
    const bool reset = a.reset || b.reset;
    if (!a.leaf || !b.leaf || !Intersect(a.box, b.box) || (reset && !MayCollide(a, b)))
        verdict |= Drop;
    else if (reset)
        verdict |= Clean;
    else if (a.regrown || b.regrown)
        verdict |= FollowsGrowth;
    return verdict;
}

void Broadphase::FollowGrowth(btBroadphasePair& pair, btManifoldArray& manifolds) {
    if (!pair.m_algorithm) return;
    manifolds.resizeNoInitialize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m) {
        btPersistentManifold& manifold = *manifolds[m];
        const auto& first = static_cast<const Proxy&>(*manifold.getBody0()->getBroadphaseHandle());
        const auto& second = static_cast<const Proxy&>(*manifold.getBody1()->getBroadphaseHandle());
        if ((first.regrown && !first.growth) || (second.regrown && !second.growth)) {
            manifold.clearManifold();
            continue;
        }
        // The contact tests then find how far apart the points are now, and drop those that no longer touch.
        for (int i = 0; i < manifold.getNumContacts(); ++i) {
            btManifoldPoint& point = manifold.getContactPoint(i);
            if (first.regrown) point.m_localPointA = point.m_localPointA * first.growth->Scale + first.growth->Shift;
            if (second.regrown) point.m_localPointB = point.m_localPointB * second.growth->Scale + second.growth->Shift;
        }
    }
}

void Broadphase::ReviewPairs(const std::vector<uint8_t>& verdicts, btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = _pairs.getOverlappingPairArray();
    // Backwards, since dropping a pair moves the last one, which has been dealt with, into its place.
    for (int i = int(verdicts.size()) - 1; i >= 0; --i) {
        const uint8_t verdict = verdicts[size_t(i)];
        if (verdict == Keep) continue;
        auto& a = static_cast<Proxy&>(*pairs[i].m_pProxy0);
        auto& b = static_cast<Proxy&>(*pairs[i].m_pProxy1);
        if (verdict & WakeSecond) Actor::Of(b).Wake();
        if (verdict & WakeFirst) Actor::Of(a).Wake();
        if (verdict & Drop)
            RemovePair(a, b, dispatcher);
        else if (verdict & Clean)
            _pairs.cleanOverlappingPair(pairs[i], dispatcher);
    }
}

void Broadphase::FindNewNeighbours(Proxy& proxy, Collector& collector, btNodeStack& stack) {
    const auto start = std::ssize(collector.found);
    collector.partner = &proxy;
    _tree.collideTVNoStackAlloc(_tree.m_root, proxy.box, stack, collector);
    // Most of them are paired already. Looking a pair up only reads the cache, which stands still while bodies look.
    const auto paired = std::remove_if(collector.found.begin() + start, collector.found.end(),
                                       [&](btBroadphaseProxy* other) { return _pairs.findPair(&proxy, other); });
    collector.found.erase(paired, collector.found.end());
    std::sort(collector.found.begin() + start, collector.found.end(),
              [](const btBroadphaseProxy* a, const btBroadphaseProxy* b) { return a->m_uniqueId < b->m_uniqueId; });
}

void Broadphase::AddPairs(Proxy& proxy, std::span<btBroadphaseProxy* const> neighbours) {
    for (btBroadphaseProxy* other : neighbours) {
        int before = _pairs.getNumOverlappingPairs();
        _pairs.addOverlappingPair(&proxy, other);
        if (_pairs.getNumOverlappingPairs() == before) continue;
        ++proxy.pairCount;
        ++static_cast<Proxy*>(other)->pairCount;
        if (proxy.disturbing) Actor::Of(*other).Wake();
    }
}

void Broadphase::RemovePair(Proxy& a, Proxy& b, btDispatcher* dispatcher) {
    _pairs.removeOverlappingPair(&a, &b, dispatcher);
    --a.pairCount;
    --b.pairCount;
}

std::vector<btBroadphaseProxy*> Broadphase::Touching(const btVector3& min, const btVector3& max) {
    std::vector<btBroadphaseProxy*> found = TouchingInAnyOrder(min, max);
    std::ranges::sort(found, {}, &btBroadphaseProxy::m_uniqueId);
    return found;
}

std::vector<btBroadphaseProxy*> Broadphase::TouchingInAnyOrder(const btVector3& min, const btVector3& max) {
    Balance();
    Collector collector;
    _tree.collideTVNoStackAlloc(_tree.m_root, btDbvtVolume::FromMM(min, max), _stack, collector);
    return std::move(collector.found);
}

std::vector<btBroadphaseProxy*> Broadphase::Along(const btVector3& from, const btVector3& to) {
    Balance();
    Collector collector;
    btDbvt::rayTest(_tree.m_root, from, to, collector);
    return collector.OldestFirst();
}

/// Bullet asks this only for the short sweep of a fast body, so the box around the sweep is close enough.
void Broadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                         const btVector3& min, const btVector3& max) {
    btVector3 low = from;
    btVector3 high = from;
    low.setMin(to);
    high.setMax(to);
    aabbTest(low + min, high + max, callback);
}

void Broadphase::aabbTest(const btVector3& min, const btVector3& max, btBroadphaseAabbCallback& callback) {
    for (btBroadphaseProxy* proxy : Touching(min, max))
        callback.process(proxy);
}

void Broadphase::getAabb(btBroadphaseProxy* proxy, btVector3& min, btVector3& max) const {
    min = proxy->m_aabbMin;
    max = proxy->m_aabbMax;
}

void Broadphase::getBroadphaseAabb(btVector3& min, btVector3& max) const {
    min = _tree.m_root ? _tree.m_root->volume.Mins() : btVector3(0, 0, 0);
    max = _tree.m_root ? _tree.m_root->volume.Maxs() : btVector3(0, 0, 0);
}

} // namespace pitfold::physics
