/*
 * Spawns a named level item, hangs it under the container node and strips it down to something
 * that is merely seen. The item's level and an enclosing size stay behind in protected fields,
 * which a subclass can use once it has awaited the spawn.
 */
#include "game/mechanics/components/ItemContainer.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/levelcontent/items/SpawnSettings.h"
#include "game/levelcontent/spawn/LevelState.h"
#include "game/levelplay/level/LevelManager.h"

namespace pitfold {

REGISTER_TYPE(ItemContainer);

void ItemContainer::Describe(Fields& fields) {
    fields("container", _container);
    fields("objectName", _objectName);
}

Task<> ItemContainer::SpawnItem() {
    constexpr float Clearance = 1.1f;
    const Ref<LevelManager> level = LevelManager::Instance();
    const Ref<FallingItem> item = co_await level->SpawnItem(_objectName, GetNode()->Position(), {1, 0, 0, 0});
    const Ref<Node> node = item->GetNode();
    node->SetParent(_container);
    if (const Ref<SpawnSettings> settings = item->SpawnSettings()) {
        const Vec3 size = settings->Dimensions;
        node->SetLocalPosition({0, -size.y / 2, 0});
        // The largest side plus a tenth: 2 by 3 by 1 gives 3.3. Without settings the default of 1
        // stays.
        _maxSize = Clearance * std::max({size.x, size.y, size.z});
    }
    _objectSize = item->Definition()->Level;

    std::erase(level->LevelState()->Items, item);
    // The item component goes together with the bodies and colliders, so whatever is needed from
    // it has to be read above.
    for (Ref<Component> part : node->GetAllInChildren<Component>(Search::IncludeInactive)) {
        if (part != item && !part.As<Rigidbody>() && !part.As<Collider>()) continue;
        part->SetEnabled(false);
        part->Remove();
    }
}

} // namespace pitfold
