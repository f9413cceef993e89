/*
 * Plain data: a list of item set types with notes and two flags, each described under its member's
 * name. Both flags start as false, so a set has to be opted in.
 */
#pragma once

#include "game/levelcontent/items/FallingItemDefinition.h"

namespace pitfold {

/// Item sets that the level editor uses together.
class ItemSetParameters final : public Asset {
public:
    void Describe(Fields& fields) override {
        fields("Notes", Notes);
        fields("CanBeUsedForLevelGeneration", CanBeUsedForLevelGeneration);
        fields("CanBeUsedForLevelGenerationTarget", CanBeUsedForLevelGenerationTarget);
        fields("SetList", SetList);
    }

    std::string Notes;
    bool CanBeUsedForLevelGeneration = false;
    bool CanBeUsedForLevelGenerationTarget = false;
    std::vector<FallingItemSetType> SetList;
};

} // namespace pitfold
