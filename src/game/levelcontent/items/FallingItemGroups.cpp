/*
 * Reads the item groups and searches them in content order, so an item listed in two groups
 * belongs to the first.
 */
#include "game/levelcontent/items/FallingItemGroups.h"

#include "engine/ui/Sprite.h"
#include "game/levelcontent/items/FallingItem.h"

namespace pitfold {

REGISTER_TYPE(FallingItemGroups);

void FallingItemGroup::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Icon", Icon);
    fields("Prefabs", Prefabs);
}

void FallingItemGroups::Describe(Fields& fields) {
    fields("Groups", Groups);
}

// May load the definition of each prefab up to the match; unset prefabs are skipped. The result
// points into `Groups`, so it must not outlive the asset or a change to that vector.
const FallingItemGroup* FallingItemGroups::FindWithItemId(std::string_view id) const {
    for (const FallingItemGroup& group : Groups)
        for (const Prefab<FallingItem>& prefab : group.Prefabs)
            if (prefab && Assets::Load<FallingItemDefinition>(prefab.Key())->ID == id) return &group;
    return nullptr;
}

} // namespace pitfold
