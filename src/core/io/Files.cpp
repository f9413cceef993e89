/*
 * Reads, writes, moves and lists files over POSIX calls and `std::filesystem`, turning failures
 * into `FileError` with the system's code. `Read`, `Write`, `Append` and `WriteAtomic` work
 * through `OpenFile`, which closes its descriptor on every way out, and whose `WriteAll` keeps to
 * the room limit. Threads share two things: that limit, behind its own mutex, and the mutexes that
 * let one thread at a time replace a file.
 */
#include "core/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/Text.h"

namespace pitfold::Files {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(std::string_view action, const Path& path, int code) {
    throw FileError(fmt::format("Cannot {} {}: {}.", action, path.string(), std::system_category().message(code)),
                    code);
}

void Check(const std::error_code& error, std::string_view action, const Path& path) {
    if (error) Fail(action, path, error.value());
}

// `mutex` guards both other fields. Without `bytes` there is no limit; `folder` is kept absolute
// and normalized, as `IsWithin` compares it step by step.
struct Limit {
    std::mutex mutex;
    Path folder;
    std::optional<std::uintmax_t> bytes;
};

Limit& RoomLimit() {
    static Limit limit;
    return limit;
}

bool IsWithin(const Path& path, const Path& folder) {
    std::error_code error;
    const Path absolute = fs::absolute(path, error).lexically_normal();
    // Whole steps are compared, not characters: for the folder /data/save, /data/save/a is within,
    // while /data/saves differs at the last step.
    const auto first = std::ranges::mismatch(folder, absolute).in1;
    // A folder written with a trailing separator ends in an empty step.
    return first == folder.end() || (std::next(first) == folder.end() && first->empty());
}

/// Under `LimitRoom`, the bytes left for a write to `path`; nothing when no limit applies to it.
std::optional<std::uintmax_t> LimitedRoom(const Path& path) {
    Limit& limit = RoomLimit();
    const std::lock_guard lock(limit.mutex);
    if (!limit.bytes || !IsWithin(path, limit.folder)) return std::nullopt;
    const std::uintmax_t used = BytesUnder(limit.folder);
    // The numbers are unsigned, so a folder already over its limit must give 0 here: 100 less 130
    // would wrap to a huge room.
    return used < *limit.bytes ? *limit.bytes - used : 0;
}

class OpenFile {
public:
    OpenFile(Path path, int flags, Access access = Access::Normal) : _path(std::move(path)) {
        constexpr mode_t ownerOnly = 0600;
        constexpr mode_t everyone = 0666;
        // The umask still takes bits away from these modes: 0666 under 022 gives 0644. `O_CLOEXEC`
        // keeps the descriptor out of programs started later.
        _descriptor = open(_path.c_str(), flags | O_CLOEXEC, access == Access::OwnerOnly ? ownerOnly : everyone);
        if (_descriptor < 0) Fail("open", _path, errno);
        // A file that was there already keeps its old mode otherwise.
        if (access == Access::OwnerOnly) fchmod(_descriptor, ownerOnly);
    }
    ~OpenFile() { close(_descriptor); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    std::string ReadAll() const {
        std::string content;
        std::array<char, 1 << 16> buffer;
        // Only 0, the end of the file, stops the loop. A negative count enters it, and a read
        // broken off by a signal is tried again.
        while (const ssize_t count = read(_descriptor, buffer.data(), buffer.size())) {
            if (count > 0) content.append(buffer.data(), size_t(count));
            if (count < 0 && errno != EINTR) Fail("read", _path, errno);
        }
        return content;
    }

    void WriteAll(std::string_view content) const {
        // Checked for the whole content before the first byte. In `WriteAtomic` the old file still
        // counts: with a limit of 100 and 60 in use by it, 50 new bytes are refused.
        if (const std::optional<std::uintmax_t> room = LimitedRoom(_path); room && *room < content.size())
            Fail("write", _path, ENOSPC);
        // `write` may take fewer bytes than it is given; the rest goes in the next round.
        while (!content.empty()) {
            const ssize_t count = write(_descriptor, content.data(), content.size());
            if (count > 0) content.remove_prefix(size_t(count));
            if (count < 0 && errno != EINTR) Fail("write", _path, errno);
        }
    }

    void Flush() const {
        // Some file systems cannot flush a folder, and say so with EINVAL.
        if (fsync(_descriptor) != 0 && errno != EINVAL) Fail("flush", _path, errno);
    }

private:
    Path _path;
    int _descriptor;
};

Path FolderOf(const Path& file) {
    // A bare file name has an empty parent, which could be neither created nor opened.
    return file.has_parent_path() ? file.parent_path() : Path(".");
}

/// Two threads that replace one file would share its temporary file.
std::mutex& ReplaceMutexOf(const Path& file) {
    // A path always falls to the same mutex. Two different paths may share one and then merely
    // wait for each other, so no code may hold two at once.
    static std::array<std::mutex, 32> mutexes;
    return mutexes[fs::hash_value(file) % mutexes.size()];
}

std::vector<Path> ListOfType(const Path& folder, fs::file_type type) {
    std::vector<Path> paths;
    if (!FolderExists(folder)) return paths;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // An entry deleted during the listing fails into its own code and is left out, while
        // `error` ends the loop and is reported after it.
        std::error_code vanished;
        if (entry->status(vanished).type() == type) paths.push_back(entry->path());
    }
    Check(error, "list", folder);
    std::ranges::sort(paths);
    return paths;
}

} // namespace

bool Exists(const Path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error);
}

bool FolderExists(const Path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error);
}

std::string Read(const Path& file) {
    return OpenFile(file, O_RDONLY).ReadAll();
}

std::optional<std::string> TryRead(const Path& file) {
    try {
        return Read(file);
    } catch (const FileError& error) {
        // Only a missing file or folder on the way counts as no content; a refused permission, for
        // one, is still thrown.
        if (error.Code != ENOENT && error.Code != ENOTDIR) throw;
        return {};
    }
}

void WriteAtomic(const Path& file, std::string_view content, Access access) {
    CreateFolder(FolderOf(file));
    const Path temporary = file.string() + ".tmp";
    const std::lock_guard lock(ReplaceMutexOf(file));
    try {
        const OpenFile output(temporary, O_WRONLY | O_CREAT | O_TRUNC, access);
        output.WriteAll(content);
        // The order matters: the content must reach the disk before the rename, or a crash could
        // leave the file's name on incomplete data. The folder is flushed last, so that the rename
        // itself lasts.
        output.Flush();
        Move(temporary, file);
    } catch (const FileError&) {
        unlink(temporary.c_str());
        throw;
    }
    FlushFolder(FolderOf(file));
}

void Write(const Path& file, std::string_view content, Access access) {
    CreateFolder(FolderOf(file));
    // The old content goes as the file opens, so a failure part-way leaves it cut short, where
    // `WriteAtomic` would keep it.
    OpenFile(file, O_WRONLY | O_CREAT | O_TRUNC, access).WriteAll(content);
}

void Append(const Path& file, std::string_view content, Access access) {
    CreateFolder(FolderOf(file));
    OpenFile(file, O_WRONLY | O_CREAT | O_APPEND, access).WriteAll(content);
}

void Move(const Path& from, const Path& to) {
    CreateFolder(FolderOf(to));
    std::error_code error;
    fs::rename(from, to, error);
    Check(error, "move", from);
}

void Copy(const Path& from, const Path& to) {
    CreateFolder(FolderOf(to));
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    Check(error, "copy", from);
}

bool Delete(const Path& file) {
    if (unlink(file.c_str()) == 0) return true;
    if (errno != ENOENT && errno != ENOTDIR) Fail("delete", file, errno);
    return false;
}

void FlushFolder(const Path& folder) {
    OpenFile(folder, O_RDONLY | O_DIRECTORY).Flush();
}

bool DeleteFolder(const Path& folder) {
    std::error_code error;
    // A folder that is not there counts 0 removed and is no error.
    const std::uintmax_t removed = fs::remove_all(folder, error);
    Check(error, "delete", folder);
    return removed > 0;
}

void CreateFolder(const Path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    Check(error, "create", folder);
}

std::vector<Path> List(const Path& folder) {
    return ListOfType(folder, fs::file_type::regular);
}
std::vector<Path> ListFolders(const Path& folder) {
    return ListOfType(folder, fs::file_type::directory);
}

std::uintmax_t RoomLeft(const Path& path) {
    std::error_code error;
    Path existing = fs::absolute(path, error);
    // Space can only be asked of a path that exists, so this climbs to the nearest one: for
    // /data/new/file with only /data there, it asks about /data.
    while (!existing.empty() && !fs::exists(existing, error) && existing.has_parent_path() &&
           existing != existing.parent_path())
        existing = existing.parent_path();
    const fs::space_info space = fs::space(existing, error);
    // When the system cannot tell, the room counts as endless, so only the limit can hold a write
    // back.
    const std::uintmax_t free = error ? std::numeric_limits<std::uintmax_t>::max() : space.available;
    const std::optional<std::uintmax_t> limited = LimitedRoom(path);
    return limited ? std::min(free, *limited) : free;
}

void LimitRoom(const Path& folder, std::uintmax_t bytes) {
    Limit& limit = RoomLimit();
    const std::lock_guard lock(limit.mutex);
    // Made absolute now, so that a later change of the working folder does not move the limit. A
    // second call replaces the first.
    limit.folder = fs::absolute(folder).lexically_normal();
    limit.bytes = bytes;
}

std::uintmax_t BytesUnder(const Path& folder) {
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code vanished;
        if (entry->is_regular_file(vanished)) bytes += entry->file_size(vanished);
    }
    return bytes;
}

bool IsSafeName(std::string_view name) {
    constexpr size_t maxLength = 255;
    // The cast matters where `char` is signed: bytes of UTF-8 letters would be negative there, and
    // so below the space.
    const auto isUnsafe = [](char c) { return c == '/' || c == '\\' || uint8_t(c) < ' ' || c == '\x7F'; };
    return !name.empty() && name.size() <= maxLength && name != "." && name != ".." &&
           std::ranges::none_of(name, isUnsafe);
}

bool IsSafeRelativePath(std::string_view path) {
    return std::ranges::all_of(Text::Split(path, '/'), IsSafeName);
}

Path Resolve(const Path& folder, std::string_view relative) {
    // The check comes before the join, since joining an absolute path would drop `folder`
    // altogether.
    if (!IsSafeRelativePath(relative)) throw FileError(fmt::format("\"{}\" is not a safe relative path.", relative));
    return folder / relative;
}

} // namespace pitfold::Files
