#pragma once

#include "game/progression/layout/LevelRecords.h"
#include "game/progression/layout/LevelSerializer.h"

namespace pitfold {

/// A level's layout document. An empty list is the same as an absent one.
class Level {
public:
    /// Null for an empty text. Throws `JsonError` for a malformed one.
    static std::shared_ptr<Level> Deserialize(std::string_view json);
    std::string Serialize(bool indented = false) const;

    /// Writes any record by the layouts' rules.
    template <class Record>
        requires std::is_class_v<Record>
    static std::string Serialize(const Record& record, bool indented = false) {
        return ToJson(record, LevelSerializer::Writing).Dump(indented);
    }

    void Describe(Fields& fields);

    std::vector<LevelItemInstantiateData> InstantiateData;
    std::vector<pitfold::BlockData> BlockData;
    std::vector<ItemJointData> JointData;
    std::vector<ItemMovingData> MovingData;
    std::vector<pitfold::SpawnerData> SpawnerData;
    std::vector<pitfold::BalloonData> BalloonData;
    std::vector<pitfold::IceCubeData> IceCubeData;
    std::vector<CleaningLiquidData> MudData;
    std::vector<CleaningLiquidData> OilData;
    std::optional<pitfold::GroundConfig> GroundConfig;
    std::vector<RecipeItem> RecipeList;
    std::vector<std::string> UsedLabels;
};

} // namespace pitfold
