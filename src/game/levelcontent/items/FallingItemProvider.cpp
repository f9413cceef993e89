/*
 * Loads items asynchronously in two steps, first the definition by id and then the template that
 * it names. Both go through the level-bound loading of the assets manager. Callers that already
 * hold a definition can start at the second step.
 */
#include "game/levelcontent/items/FallingItemProvider.h"

#include "game/config/AssetsManager.h"
#include "game/levelcontent/items/FallingItem.h"

namespace pitfold {

const std::shared_ptr<AddressableFallingItemProvider>& AddressableFallingItemProvider::Instance() {
    static const auto instance = std::make_shared<AddressableFallingItemProvider>();
    return instance;
}

Task<std::shared_ptr<FallingItemDefinition>> AddressableFallingItemProvider::GetFallingItemDefinition(std::string id) {
    return AssetsManager::LoadLevelBoundAssetAsync<FallingItemDefinition>(FallingItemDefinition::AddressOf(id));
}

// Takes the id by value because it is still needed for the error message after the first wait,
// when a caller's string could be gone. Only a missing definition is logged here; an empty
// template result is passed on silently.
Task<Ref<FallingItem>> AddressableFallingItemProvider::GetFallingItem(std::string id) {
    if (const auto definition = co_await GetFallingItemDefinition(id)) co_return co_await LoadTemplateOf(definition);
    Log::Error("Could not load Falling Item Definition with id {}", id);
    co_return nullptr;
}

// The definition must not be null.
Task<Ref<FallingItem>>
AddressableFallingItemProvider::LoadTemplateOf(std::shared_ptr<FallingItemDefinition> definition) {
    const Ref<FallingItem> item =
        co_await AssetsManager::LoadLevelBoundAssetAsync(Prefab<FallingItem>(definition->PrefabReference));
    // The template may have been released and read again since the definition was taken from it.
    if (item) item->CompleteFromModel();
    co_return item;
}

} // namespace pitfold
