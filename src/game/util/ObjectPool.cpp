/*
 * Reuses copies of one template. `Start` fills a stack with inactive copies, `GetPooledObject`
 * switches on the one returned last, and `Release` sends an object back through its `Pool`, which
 * `CreateCopy` has set. The stack holds the idle objects only; those handed out are not tracked.
 */
#include "game/util/ObjectPool.h"

#include "engine/ui/UiParticles.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {

REGISTER_TYPE(PooledObject);
REGISTER_TYPE(ObjectPool);

void PooledObject::Describe(Fields& fields) {
    fields("uiFxOnDisable", uiFxOnDisable);
    fields("fxInstance", fxInstance, Mark::Optional);
}

void PooledObject::Release() {
    if (uiFxOnDisable) PlayReleaseEffect();
    Pool->ReturnToPool(this);
}

void PooledObject::PlayReleaseEffect() {
    const Ref<UiParticles> effect = fxInstance ? fxInstance : uiFxOnDisable.Instantiate();
    const Ref<Node> node = effect->GetNode();
    // A fresh copy of the effect must destroy itself when it has finished; `fxInstance` is kept
    // for the next release.
    if (!fxInstance) effect->Finished.Subscribe(node, [node] { node->Destroy(); });
    // The effect becomes a sibling, because this object is switched off right after and would take
    // a child with it.
    node->SetParent(GetNode()->Parent(), Keep::LocalPose);
    node->SetLocalPosition(GetNode()->LocalPosition());
    node->SetLocalScale(1);
    node->SetActive(true);
    effect->Play();
    VibrationsManager::VibrateHaptic(VibrationType::Light);
}

void ObjectPool::Describe(Fields& fields) {
    fields("initPoolSize", initPoolSize);
    fields("objectToPool", objectToPool);
}

void ObjectPool::Start() {
    if (!objectToPool) return;
    for (uint32_t made = 0; made < initPoolSize; ++made)
        ReturnToPool(CreateCopy(GetNode()));
}

Ref<PooledObject> ObjectPool::CreateCopy(Ref<Node> parent) {
    const Ref<PooledObject> copy = objectToPool.Instantiate(parent);
    copy->Pool = this;
    return copy;
}

Ref<PooledObject> ObjectPool::GetPooledObject() {
    if (!objectToPool) return {};
    while (!stack.empty()) {
        const Ref<PooledObject> idle = stack.back();
        stack.pop_back();
        // An object may have been destroyed while it lay idle, and its `Ref` is then empty.
        if (!idle) continue;
        idle->SetActive(true);
        return idle;
    }
    return CreateCopy({});
}

void ObjectPool::ReturnToPool(Ref<PooledObject> pooledObject) {
    stack.push_back(pooledObject);
    pooledObject->SetActive(false);
}

} // namespace pitfold
