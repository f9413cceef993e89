/*
 * Reuses copies of a source node instead of creating one each time. `TarvoPool` finds the pool for
 * a source in the `pools` map, or makes one, and the pool moves its copies between `_spawned` and
 * `_released`. `OnSpawned` and `OnReleased` tell a copy about each move.
 */
#include "sdk/pool/TarvoPool.h"

namespace pitfold {
namespace {

/// By source. A pool ends with its scene, and so do its entries.
std::unordered_map<Ref<Node>, Ref<PoolManager>> pools;

} // namespace

REGISTER_TYPE(PoolableComponent);
REGISTER_TYPE(PoolManager);

void PoolableComponent::Describe(Fields& fields) {
    fields("parentToPool", parentToPool);
    fields("poolRoot", poolRoot, Mark::Optional);
}

void PoolableComponent::OnSpawned() {
    SetActive(true);
}
void PoolableComponent::OnReleased() {
    SetActive(false);
}

void PoolManager::Describe(Fields& fields) {
    fields("_prefab", _prefab);
    fields("Preload", Preload);
    fields("Capacity", Capacity);
}

void PoolManager::OnCreate() {
    // The prefab wins over a source given to the constructor. Without either, the pool stays
    // unregistered.
    if (_prefab) _source = _prefab.Original();
    if (!_source) return;
    std::erase_if(pools, [](const auto& entry) { return !entry.second; });
    // A pool created later for the same source takes the place of the earlier one.
    pools[_source] = this;
    // With `Preload` 10 and `Capacity` 4, four copies are made. With `Capacity` 0 all ten are.
    for (int left = Capacity > 0 ? std::min(Preload, Capacity) : Preload; left > 0; --left)
        _released.emplace_back(CreateCopy())->OnReleased();
}

Ref<PoolableComponent> PoolManager::CreateCopy() {
    // A source that already carries the component keeps its own; others get the default one.
    const Ref<PoolableComponent> copy = Instantiate(_source, GetNode())->GetOrAdd<PoolableComponent>();
    copy->poolRoot = GetNode();
    return copy;
}

Ref<Node> PoolManager::Spawn() {
    // Copies die with whatever parent they were given.
    std::erase(_spawned, nullptr);
    // Destroyed copies compare equal to null. They must go first, or they would count towards
    // `Capacity` or be handed out again.
    std::erase(_released, nullptr);
    if (_released.empty()) {
        if (Capacity > 0 && int(_spawned.size()) >= Capacity) return {};
        _released.push_back(CreateCopy());
    }
    const Ref<PoolableComponent> copy = _spawned.emplace_back(_released.back());
    _released.pop_back();
    copy->OnSpawned();
    return copy->GetNode();
}

bool PoolManager::Release(Ref<Node> instance) {
    const Ref<PoolableComponent> copy = instance->Get<PoolableComponent>();
    // Only a copy that is out can be erased here, so a second release returns false and can't put
    // the same copy in the free list twice.
    if (!copy || std::erase(_spawned, copy) == 0) return false;
    _released.push_back(copy);
    copy->OnReleased();
    if (copy->parentToPool && copy->poolRoot) instance->SetParent(copy->poolRoot, Keep::LocalPose);
    return true;
}

Ref<Node> TarvoPool::Spawn(Ref<Node> source, Vec3 position, Quat rotation, Ref<Node> parent) {
    Ref<PoolManager> pool = pools[source];
    // A pool made here keeps the defaults: nothing preloaded and no limit.
    if (!pool) pool = Node::Create(source->Name() + " Pool")->Add<PoolManager>(source);
    const Ref<Node> copy = pool->Spawn();
    if (!copy) {
        Log::Error("Not enough capacity in pool to instantiate : {}", source->Name());
        return {};
    }
    copy->SetParent(parent, Keep::LocalPose);
    // Set after the parent, so that the change of parent can't alter the requested pose.
    copy->SetPose(position, rotation);
    return copy;
}

void TarvoPool::Release(Ref<Node> instance) {
    if (!instance) return;
    // The instance doesn't record its source, so the pools are tried until one claims it.
    for (const auto& [source, pool] : pools)
        if (pool && pool->Release(instance)) return;
}

} // namespace pitfold
