#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pitfold {

/// The message names the path and the system's reason.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message, int code = 0) : std::runtime_error(message), Code(code) {}

    /// The system's error number, or 0.
    int Code;
};

/// Whole files as byte strings. Failures throw `FileError`. Safe on any thread.
namespace Files {

using Path = std::filesystem::path;

enum class Access { Normal, OwnerOnly };

bool Exists(const Path& file);
bool FolderExists(const Path& folder);
std::string Read(const Path& file);
/// Nothing when there is no such file. One that is there but cannot be read still throws.
std::optional<std::string> TryRead(const Path& file);

/// Writes beside the file, flushes to disk and renames, so that a crash leaves the old content or the new, never a mix.
/// Like the two below, it creates missing folders.
void WriteAtomic(const Path& file, std::string_view content, Access access = Access::Normal);
/// In place and without a flush, for what can be made again.
void Write(const Path& file, std::string_view content, Access access = Access::Normal);
void Append(const Path& file, std::string_view content, Access access = Access::Normal);

/// Replaces `to`, if it exists.
void Move(const Path& from, const Path& to);
void Copy(const Path& from, const Path& to);
/// False when there was nothing to delete.
bool Delete(const Path& file);
bool DeleteFolder(const Path& folder);
/// Makes what was last created, renamed or deleted in the folder last through a power cut, not only a crash.
void FlushFolder(const Path& folder);
void CreateFolder(const Path& folder);
/// Sorted by name; empty when the folder is missing.
std::vector<Path> List(const Path& folder);
std::vector<Path> ListFolders(const Path& folder);

/// The bytes that can still be written beside `path`: the free space of its disk, or less within `LimitRoom`.
std::uintmax_t RoomLeft(const Path& path);
/// Below this much room, what can be done without (logs, analytics) makes way for the player's progress.
inline constexpr std::uintmax_t SpareRoomBytes = std::uintmax_t(4) << 20;
/// For trying out a nearly full disk anywhere: from now on the files under `folder` take at most `bytes` in all, and
/// a write of this layer that would go past that fails with ENOSPC, as on a full disk. Whatever writes there by other
/// means takes room all the same. Nothing lifts it but another call.
void LimitRoom(const Path& folder, std::uintmax_t bytes);
/// What the files under `folder` take.
std::uintmax_t BytesUnder(const Path& folder);

/// One step of a path that is fit to come from outside: not empty, "." or "..", and no separator or control character.
bool IsSafeName(std::string_view name);
/// Safe names with "/" between them, so it cannot lead out of the folder that it is joined to.
bool IsSafeRelativePath(std::string_view path);
/// `folder / relative`; throws unless `relative` is safe.
Path Resolve(const Path& folder, std::string_view relative);

} // namespace Files
} // namespace pitfold
