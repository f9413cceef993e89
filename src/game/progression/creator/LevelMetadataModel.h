#pragma once

#include <map>

#include "core/data/Fields.h"

namespace pitfold {

/// What the level creator notes about a level. It is in neither the layout nor the progression document.
struct LevelMetadataModel {
    void Describe(Fields& fields);
    /// `Sizes` is stored as two lists; these move it there before writing, and back after reading.
    void OnBeforeSerialize();
    void OnAfterDeserialize();

    std::map<int, int> Sizes;
    std::string PhysicsElementString;
    std::string ItemInfoString;
    int MaxLevel = 0;
    int UniqueItemCount = 0;
    std::string GroundSkin;
    int RecipeCount = 0;
    std::string RecipeString;
    int RecipeItemCount = 0;
    std::string GroundConfigSignature;
    std::string LevelJsonSignature;

private:
    std::vector<int> _sizeKeys;
    std::vector<int> _sizeValues;
};

} // namespace pitfold
