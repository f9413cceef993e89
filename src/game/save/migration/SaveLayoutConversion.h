#pragma once

#include <filesystem>

#include "core/async/Task.h"

/// Opening a player's save when older builds may have left it elsewhere, or in the single-file layout.
namespace pitfold::SaveLayoutConversion {

/// Copies the save files of `sourceFolder`, unless the destination exists already. False if nothing was copied.
bool TryToCopyFiles(const std::filesystem::path& sourceFolder, const std::filesystem::path& destinationFolder);

/// Initialises `PfdSaveGame` on that folder, and converts the single-file layout if it finds it there.
Task<> InitializeSaveGameHandlingMigrationToMultiFileHandler(std::filesystem::path playerFolder);

} // namespace pitfold::SaveLayoutConversion
