#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class ObjectPool;
class UiParticles;

/// A node that goes back to its `ObjectPool`, with a puff of particles if it has one.
class PooledObject : public Component {
public:
    void Release();
    void Describe(Fields& fields) override;

    Ref<ObjectPool> Pool;

private:
    void PlayReleaseEffect();

    Prefab<UiParticles> uiFxOnDisable;
    /// Played in place of a new copy of the effect.
    Ref<UiParticles> fxInstance;
};

/// Keeps copies of one template for reuse.
class ObjectPool : public Component {
public:
    uint32_t InitPoolSize() const { return initPoolSize; }
    /// Empty when there is no template.
    Ref<PooledObject> GetPooledObject();
    void ReturnToPool(Ref<PooledObject> pooledObject);

    void Describe(Fields& fields) override;

private:
    void Start() override;
    Ref<PooledObject> CreateCopy(Ref<Node> parent);

    uint32_t initPoolSize = 0;
    Prefab<PooledObject> objectToPool;
    std::vector<Ref<PooledObject>> stack;
};

} // namespace pitfold
