#pragma once

#include <map>

#include "game/progression/layout/LevelRecords.h"

namespace pitfold {

/// The settings that only one kind of spawner has.
class IGenericSpawnerModel : public Described {};

/// Reads and writes a spawner's "Model", whose shape depends on the spawner's type. The kinds that have one belong to
/// the level creator; the game registers none, and so drops every model.
namespace SpawnerDataConverter {

using ModelFactory = std::function<std::shared_ptr<IGenericSpawnerModel>()>;

/// Fill it before any layout is read: workers look into it.
std::map<SpawnerType, ModelFactory>& ModelTypeRegistry();
/// For the end of `SpawnerData::Describe`, after the type.
void DescribeModel(Fields& fields, SpawnerData& spawner);

} // namespace SpawnerDataConverter
} // namespace pitfold
