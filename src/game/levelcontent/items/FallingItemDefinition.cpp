/*
 * Reads the description of an item kind and finds it by id. An id becomes an address below
 * "items/", and the definition is taken from the item component on the root of a template, once
 * that component has completed it from its model. Spawn data holds ids only and resolves them on
 * request through the same lookup.
 */
#include "game/levelcontent/items/FallingItemDefinition.h"

#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "game/config/AssetsManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/GeneratePackUtils.h"

namespace pitfold {

std::shared_ptr<FallingItemDefinition> FallingItemSpawnData::Item() const {
    return FallingItemDefinition::Find(ItemId);
}

void FallingItemSpawnData::Describe(Fields& fields) {
    fields("Item", ItemId);
    fields("Amount", Amount);
}

std::string FallingItemDefinition::AddressOf(std::string_view id) {
    return AssetsManager::FindAddress("items/", id);
}

// Throws when the root has no item component. Completion comes before the definition is handed
// out, since a template may leave out its id or icons.
std::shared_ptr<FallingItemDefinition> FallingItemDefinition::Load(const std::string& templateKey) {
    const Ref<FallingItem> item = Assets::Load<Template>(templateKey)->Root()->Get<FallingItem>();
    if (!item) throw AssetError(fmt::format("\"{}\" is not an item.", templateKey));
    item->CompleteFromModel();
    return item->Definition();
}

// Checks for existence first, so an unknown id gives null instead of a failed load.
std::shared_ptr<FallingItemDefinition> FallingItemDefinition::Find(std::string_view id) {
    const std::string address = AddressOf(id);
    return Assets::Exists(address) ? Assets::Load<FallingItemDefinition>(address) : nullptr;
}

// `ID` and `PrefabReference` are not among the fields, so content cannot set them here.
void FallingItemDefinition::Describe(Fields& fields) {
    fields("FamilyID", FamilyID);
    fields("Icon", Icon);
    fields("IconSDF", IconSDF);
    fields("Icon3DPrefab", Icon3DPrefab);
    fields("TutorialTriggerId", TutorialTriggerId);
    fields("SpawnData", SpawnData);
    fields("Level", Level);
    fields("OverrideLevel", OverrideLevel);
    fields("overrideActivationLevel", overrideActivationLevel);
    fields("Size", Size);
    fields("Xp", Xp);
    fields("CanBeGoal", CanBeGoal);
    fields("IgnoreInCalculations", IgnoreInCalculations);
    fields("SetType", SetType);
    fields("PhysicsType", PhysicsType);
    fields("PreventBombSpawning", PreventBombSpawning);
    fields("IsContainer", IsContainer);
}

void FallingItemDefinition::OnAfterRead() {
    // Needs `Level`, so it waits until all fields are read. Level 3 without an Xp asks for
    // `GetXp(2)`; an explicit 0 is kept.
    if (Xp < 0) Xp = GeneratePackUtils::GetXp(Level - 1);
}

bool FallingItemDefinition::StandsUpright() const {
    return ID == "Column_Lv0_Part" || ID == "Column_Lv1_Part" || ID == "Column_Lv2_Part";
}

} // namespace pitfold
