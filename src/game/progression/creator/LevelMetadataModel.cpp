/*
 * Stores a level's metadata by field name, with the size map split into two parallel lists around
 * each write and read.
 */
#include "game/progression/creator/LevelMetadataModel.h"

namespace pitfold {

void LevelMetadataModel::Describe(Fields& fields) {
    fields("_sizeKeys", _sizeKeys, Mark::Replace);
    fields("_sizeValues", _sizeValues, Mark::Replace);
    fields("PhysicsElementString", PhysicsElementString);
    fields("ItemInfoString", ItemInfoString);
    fields("MaxLevel", MaxLevel);
    fields("UniqueItemCount", UniqueItemCount);
    fields("GroundSkin", GroundSkin);
    fields("RecipeCount", RecipeCount);
    fields("RecipeString", RecipeString);
    fields("RecipeItemCount", RecipeItemCount);
    fields("GroundConfigSignature", GroundConfigSignature);
    fields("LevelJsonSignature", LevelJsonSignature);
}

void LevelMetadataModel::OnBeforeSerialize() {
    // Emptied first, so that a second write does not append to the first. Sizes {1: 4, 3: 2}
    // become keys 1, 3 and values 4, 2.
    _sizeKeys.clear();
    _sizeValues.clear();
    for (const auto& [size, count] : Sizes) {
        _sizeKeys.push_back(size);
        _sizeValues.push_back(count);
    }
}

void LevelMetadataModel::OnAfterDeserialize() {
    Sizes.clear();
    // Lists of unequal length are read up to the shorter one, and a repeated key keeps its last
    // value.
    for (size_t i = 0; i < std::min(_sizeKeys.size(), _sizeValues.size()); ++i)
        Sizes[_sizeKeys[i]] = _sizeValues[i];
}

} // namespace pitfold
