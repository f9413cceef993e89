/*
 * Borrows an effect from the pool, attaches it to an item for one second and then gives it back.
 */
#include "game/levelplay/bonus/FXManager.h"

#include "engine/render/ParticleSystem.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/SpawnSettings.h"
#include "game/util/ObjectPool.h"

namespace pitfold {

REGISTER_TYPE(FXManager);

void FXManager::Describe(Fields& fields) {
    fields("GigantismFXPool", GigantismFXPool);
}

void FXManager::PlayGigantismFX(Ref<FallingItem> item) {
    constexpr float shownSeconds = 1;
    const Ref<PooledObject> effect = GigantismFXPool->GetPooledObject();
    const Ref<Node> node = effect->GetNode();
    const Vec3 dimensions = item->SpawnSettings()->Dimensions;
    node->SetParent(item->GetNode());
    // Set after the parent, since a local scale is relative to it. Dimensions of (2, 3, 5) give 3:
    // z is ignored.
    node->SetLocalScale(std::max(dimensions.x, dimensions.y));
    node->SetPosition(item->Position());
    node->SetActive(true);
    node->GetInChildren<ParticleSystem>()->Play();

    CallAfter(this, shownSeconds, [this, effect] {
        // The effect hangs under the item for that second, so it may have been destroyed along
        // with it.
        if (!effect) return;
        // Moved off the item before it is returned, or it would share the item's fate while in the
        // pool.
        effect->GetNode()->SetParent(GigantismFXPool->GetNode());
        GigantismFXPool->ReturnToPool(effect);
    });
}

} // namespace pitfold
