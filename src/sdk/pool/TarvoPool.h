#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

/// What every pooled object carries. By default it shows the object while it is out and hides it in between.
class PoolableComponent : public Component {
public:
    void Describe(Fields& fields) override;

    virtual void OnSpawned();
    virtual void OnReleased();

    /// Whether a released object moves back under `poolRoot`.
    bool parentToPool = true;
    Ref<Node> poolRoot;
};

/// The copies of one source. One that is placed in a scene serves `TarvoPool::Spawn` with its own limits.
class PoolManager : public Component {
public:
    PoolManager() = default;
    explicit PoolManager(Ref<Node> source) : _source(source) {}

    void Describe(Fields& fields) override;

    /// Empty when `Capacity` copies are out.
    Ref<Node> Spawn();
    /// False for an object that is not one of this pool's spawned copies.
    bool Release(Ref<Node> instance);
    size_t ReleasedCount() const { return _released.size(); }

    int Preload = 0;
    /// 0 is no limit.
    int Capacity = 0;

private:
    void OnCreate() override;
    Ref<PoolableComponent> CreateCopy();

    Prefab<> _prefab;
    Ref<Node> _source;
    std::vector<Ref<PoolableComponent>> _spawned;
    std::vector<Ref<PoolableComponent>> _released;
};

class TarvoPool {
public:
    /// A copy of `source`, used again where one is free. Empty, with an error, when its pool is at capacity.
    static Ref<Node> Spawn(Ref<Node> source, Vec3 position, Quat rotation, Ref<Node> parent = {});
    /// Leaves alone an object that did not come from a pool.
    static void Release(Ref<Node> instance);
};

} // namespace pitfold
