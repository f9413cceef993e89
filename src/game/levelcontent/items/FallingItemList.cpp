/*
 * Turns the ids in content into definitions, kept both as a list in content order and as a map by
 * id. Reading the asset fills the list first and then builds the map from it. Lookups by id use
 * the map, and loading by id passes its result on to the item provider.
 */
#include "game/levelcontent/items/FallingItemList.h"

#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/levelcontent/items/FallingItemProvider.h"

namespace pitfold {

REGISTER_TYPE(FallingItemList);

void FallingItemList::Describe(Fields& fields) {
    fields("ItemDefinitions", _itemIds);
}

void FallingItemList::OnAfterRead() {
    ItemDefinitions.clear();
    // An unknown id leaves a null entry, which keeps the indexes equal to those in content.
    for (const std::string& id : _itemIds)
        ItemDefinitions.push_back(FallingItemDefinition::Find(id));
    MapItemDefinitions();
}

// Must run again after a change to `ItemDefinitions`, or lookups by id use the old map. The first
// of two equal ids wins, though both stay in the list: for A, an unknown id and A again,
// `ItemsCount` is 3, the map holds one entry, and indexes 1 and 2 are warned about.
void FallingItemList::MapItemDefinitions() {
    _definitionsById.clear();
    for (int index = 0; index < ItemsCount(); ++index) {
        const auto& definition = ItemDefinitions[index];
        if (!definition)
            Log::Warning("Null definition in itemDefinitions list at index {}!", index);
        else if (!_definitionsById.try_emplace(definition->ID, definition).second)
            Log::Warning("[FallingItemsList-{}]::Duplicate definition {} found at index {}!!", Key, definition->ID,
                         index);
    }
}

std::shared_ptr<FallingItemDefinition> FallingItemList::GetDefinitionAt(int index) const {
    return index >= 0 && index < ItemsCount() ? ItemDefinitions[index] : nullptr;
}

std::shared_ptr<FallingItemDefinition> FallingItemList::GetDefinitionWithID(const std::string& id) const {
    const auto found = _definitionsById.find(id);
    return found == _definitionsById.end() ? nullptr : found->second;
}

Task<Ref<FallingItem>> FallingItemList::LoadWithDefinitionAsync(std::shared_ptr<FallingItemDefinition> definition) {
    // An id that is not in the list arrives here as null and must stop here, because the provider
    // dereferences the definition.
    if (!definition) return Task<Ref<FallingItem>>::Completed();
    return AddressableFallingItemProvider::LoadTemplateOf(std::move(definition));
}

Task<Ref<FallingItem>> FallingItemList::LoadPrefabWithIdAsync(const std::string& id) const {
    return LoadWithDefinitionAsync(GetDefinitionWithID(id));
}

} // namespace pitfold
