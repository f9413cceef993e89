#pragma once

#include "core/async/Task.h"
#include "engine/assets/Assets.h"

namespace pitfold {

class FallingItem;
class FallingItemDefinition;

/// A group of item kinds. In content: `{ "ItemDefinitions": ["Bonus_Lightning", "Bonus_Chrono"] }`.
class FallingItemList final : public Asset {
public:
    void Describe(Fields& fields) override;
    void OnAfterRead() override;

    void MapItemDefinitions();
    int ItemsCount() const { return int(ItemDefinitions.size()); }
    /// These give null for what is not in the list.
    std::shared_ptr<FallingItemDefinition> GetDefinitionAt(int index) const;
    std::shared_ptr<FallingItemDefinition> GetDefinitionWithID(const std::string& id) const;
    static Task<Ref<FallingItem>> LoadWithDefinitionAsync(std::shared_ptr<FallingItemDefinition> definition);
    Task<Ref<FallingItem>> LoadPrefabWithIdAsync(const std::string& id) const;

    std::vector<std::shared_ptr<FallingItemDefinition>> ItemDefinitions;

private:
    std::vector<std::string> _itemIds;
    std::map<std::string, std::shared_ptr<FallingItemDefinition>> _definitionsById;
};

} // namespace pitfold
