#pragma once

#include "engine/scene/Template.h"

namespace pitfold {

class FallingItem;
class Sprite;

struct FallingItemGroup {
    std::string Id;
    AssetRef<Sprite> Icon;
    std::vector<Prefab<FallingItem>> Prefabs;

    void Describe(Fields& fields);
};

/// Items that are shown under one icon.
class FallingItemGroups final : public Asset {
public:
    void Describe(Fields& fields) override;

    /// Null when no group holds that item.
    const FallingItemGroup* FindWithItemId(std::string_view id) const;

    std::vector<FallingItemGroup> Groups;
};

} // namespace pitfold
