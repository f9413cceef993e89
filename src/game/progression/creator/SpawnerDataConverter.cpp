#include "game/progression/creator/SpawnerDataConverter.h"

#include "game/progression/layout/LevelSerializer.h"

namespace pitfold::SpawnerDataConverter {

std::map<SpawnerType, ModelFactory>& ModelTypeRegistry() {
    static std::map<SpawnerType, ModelFactory> registry;
    return registry;
}

void DescribeModel(Fields& fields, SpawnerData& spawner) {
    // The member goes through as plain JSON; if the visit changed it, it was being read or copied.
    const Json before = spawner.Model ? ToJson(*spawner.Model, LevelSerializer::Writing) : Json();
    Json model = before;
    fields("Model", model, Mark::OmitNull);
    if (model.IsNull() || model == before) return;

    const auto factory = ModelTypeRegistry().find(spawner.Type);
    spawner.Model = factory == ModelTypeRegistry().end() ? nullptr : factory->second();
    if (spawner.Model) ReadJson(model, *spawner.Model, LevelSerializer::Reading());
}

} // namespace pitfold::SpawnerDataConverter
