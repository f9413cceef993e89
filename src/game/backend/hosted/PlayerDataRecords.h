#pragma once

#include "game/backend/hosted/IPlayfabManager.h"
#include "game/save/states/GameRecordData.h"

/// How the saved states map to the backend's player data, in both directions.
namespace pitfold::PlayerDataRecords {

/// Whether state sync is on, which leaves all of this dormant.
bool IsReplacedByStateSync();
/// Notes that this kind of data has to go up.
void Record(GameRecordType kind);

/// Queues the calls that carry these kinds. A kind whose call fails is recorded again.
void Send(const std::vector<GameRecordType>& kinds);

/// These write the backend's values into the states. One that cannot be read is logged, and the local value stays.
void RestoreInventory(const PlayerDataMap& data);
void RestoreProgress(const PlayerDataMap& data);
/// Hands the downloaded data to the features that read theirs from it.
void RestoreFeatures(const PlayerDataMap& data);

} // namespace pitfold::PlayerDataRecords
