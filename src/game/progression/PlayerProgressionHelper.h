#pragma once

#include <string_view>

/// The player's progress is kept twice, as a level number and as a list of packs. These make one of the other.
namespace pitfold::PlayerProgressionHelper {

/// Fills an empty list from the level number. `caller` is for the log.
void MigratePlayerToNewProgression(std::string_view caller);
/// Rebuilds the list for that level, and leaves the level number alone.
void GoToLevel(int level);
int GuessLevelFromProgressionData();

} // namespace pitfold::PlayerProgressionHelper
