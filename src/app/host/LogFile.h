#pragma once

namespace pitfold {

/// Keeps every line of the log, whatever its severity, in "pitfold.log", a file that a player can send along with a
/// report. The logs of the sessions before it are kept beside it, "pitfold.1.log" the newest, and so is the part of a
/// session that filled a whole file. A start that fails before the game has loaded adds to the log of the start before
/// it rather than pushing out the log of a session that went well.
namespace LogFile {

/// The sessions kept beside the current one.
inline constexpr int KeptLogs = 5;
/// A log that grows past this goes on in a new file.
inline constexpr uintmax_t LargestLogBytes = uintmax_t(4) << 20;

/// From now until the process ends. Without a file that can be written, the game runs on with its log on standard
/// error alone.
void Open(const std::filesystem::path& folder);
/// Says that this start got far enough for its log to be kept when the next one begins.
void MarkStarted();
std::filesystem::path Path();

/// The log's name in `folder`, `age` sessions back: "pitfold.log" for 0.
std::filesystem::path PathOf(const std::filesystem::path& folder, int age);

} // namespace LogFile
} // namespace pitfold
