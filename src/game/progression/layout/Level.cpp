/*
 * Converts a layout between JSON text and a Level, with Describe as the one list of fields that
 * both directions follow.
 */
#include "game/progression/layout/Level.h"

namespace pitfold {

std::shared_ptr<Level> Level::Deserialize(std::string_view json) {
    if (json.empty()) return nullptr;
    return FromJson<std::shared_ptr<Level>>(Json::Parse(json, "level layout"), LevelSerializer::Reading());
}

std::string Level::Serialize(bool indented) const {
    // Two arguments select the static template, so a whole level is written by the same rules as a
    // single record.
    return Serialize(*this, indented);
}

void Level::Describe(Fields& fields) {
    // One shared empty array stands for each list that a layout leaves out; the last three fields
    // have no such default.
    static const Json absent = Json::Array();
    fields.WithDefault("InstantiateData", InstantiateData, absent);
    fields.WithDefault("BlockData", BlockData, absent);
    fields.WithDefault("JointData", JointData, absent);
    fields.WithDefault("MovingData", MovingData, absent);
    fields.WithDefault("SpawnerData", SpawnerData, absent);
    fields.WithDefault("BalloonData", BalloonData, absent);
    fields.WithDefault("IceCubeData", IceCubeData, absent);
    fields.WithDefault("MudData", MudData, absent);
    fields.WithDefault("OilData", OilData, absent);
    fields("GroundConfig", GroundConfig);
    fields("RecipeList", RecipeList);
    fields("UsedLabels", UsedLabels);
}

} // namespace pitfold
