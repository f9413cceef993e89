#pragma once

#include "core/async/Task.h"

namespace pitfold {

class FallingItem;
class FallingItemDefinition;

/// Turns an item id into its definition and its template. An unknown id is logged, and gives null.
class IFallingItemProvider {
public:
    virtual ~IFallingItemProvider() = default;

    virtual Task<std::shared_ptr<FallingItemDefinition>> GetFallingItemDefinition(std::string id) = 0;
    virtual Task<Ref<FallingItem>> GetFallingItem(std::string id) = 0;
};

/// Finds items in the content catalogue, and loads them for the current level.
class AddressableFallingItemProvider final : public IFallingItemProvider {
public:
    static const std::shared_ptr<AddressableFallingItemProvider>& Instance();
    static Task<Ref<FallingItem>> LoadTemplateOf(std::shared_ptr<FallingItemDefinition> definition);

    Task<std::shared_ptr<FallingItemDefinition>> GetFallingItemDefinition(std::string id) override;
    Task<Ref<FallingItem>> GetFallingItem(std::string id) override;
};

} // namespace pitfold
