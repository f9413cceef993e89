#pragma once

namespace pitfold {

/// Keeps every line of the log, whatever its severity, in a file that a player can send along with a report. The one
/// of the last run is kept beside it, as "pitfold.old.log".
namespace LogFile {

/// From now until the process ends. Without a file that can be written, the game runs on with its log on standard
/// error alone.
void Open(const std::filesystem::path& folder);
std::filesystem::path Path();

} // namespace LogFile
} // namespace pitfold
