#pragma once

#include "engine/assets/AssetRef.h"

namespace pitfold {

class FallingItemDefinition;
class Sprite;

// clang-format off
enum class FallingItemSetType {
    ASIAN_FOOD, CAKES, FRUITS, TOYS, VEGETABLES, SCHOOL_SUPPLIES, DRINKS, FASTFOOD, TASTY_PASTRY, POOL_PARTY, SPORTS,
    BREAKFAST, CANDY, WINTER, FIREPLACE, CHRISTMAS, COIN = 100, OTHER_ITEMS, ALL,
};
// clang-format on
ENUM_NAMES(FallingItemSetType, ASIAN_FOOD, CAKES, FRUITS, TOYS, VEGETABLES, SCHOOL_SUPPLIES, DRINKS, FASTFOOD,
           TASTY_PASTRY, POOL_PARTY, SPORTS, BREAKFAST, CANDY, WINTER, FIREPLACE, CHRISTMAS, COIN, OTHER_ITEMS, ALL)

/// Every kind but `None` rests until it is woken, and then wakes what lies on it.
enum class PhysicFallingItemType { None, Table, Cube, Column, Box, Arch, Spline };
ENUM_NAMES(PhysicFallingItemType, None, Table, Cube, Column, Box, Arch, Spline)

/// Items that another item holds and will release.
struct FallingItemSpawnData {
    /// "Item" in content.
    std::string ItemId;
    int Amount = 0;

    /// Null when no item has that id.
    std::shared_ptr<FallingItemDefinition> Item() const;
    void Describe(Fields& fields);
};

/// One kind of item. It is written inside the item's template, a file below "items/" named after its id
/// (docs/items.md).
class FallingItemDefinition final : public Asset {
public:
    static constexpr std::string_view MalusIdPrefix = "Malus_";

    /// The key of the template for that id.
    static std::string AddressOf(std::string_view id);
    static std::shared_ptr<FallingItemDefinition> Load(const std::string& templateKey);
    /// Null when there is no such item.
    static std::shared_ptr<FallingItemDefinition> Find(std::string_view id);

    void Describe(Fields& fields) override;
    void OnAfterRead() override;

    /// The level that the hole compares with its own.
    int ActivationLevel() const { return overrideActivationLevel == -1 ? Level : overrideActivationLevel; }
    /// True for every malus.
    bool IsBomb() const { return ID.starts_with(MalusIdPrefix); }
    /// Columns are placed upright, however they are asked for.
    bool StandsUpright() const;

    /// The key of the template.
    std::string PrefabReference;
    std::string ID;
    /// Items of one family pass a wake-up on to each other.
    std::string FamilyID;
    /// Both are pictures of the model unless content says otherwise; the second is for goal cards.
    AssetRef<Sprite> Icon;
    AssetRef<Sprite> IconSDF;
    /// The key of the model that those pictures show; the item's own unless content says otherwise.
    std::string Icon3DPrefab;
    /// The screen that explains the item's mechanic.
    std::string TutorialTriggerId;
    std::vector<FallingItemSpawnData> SpawnData;
    int Level = 1;
    int OverrideLevel = 0;
    int overrideActivationLevel = -1;
    int Size = -1;
    /// Negative in content means the usual amount for its level.
    int Xp = -1;
    bool CanBeGoal = true;
    bool IgnoreInCalculations = false;
    FallingItemSetType SetType = FallingItemSetType::OTHER_ITEMS;
    PhysicFallingItemType PhysicsType = PhysicFallingItemType::None;
    bool PreventBombSpawning = false;
    bool IsContainer = false;
};

} // namespace pitfold
