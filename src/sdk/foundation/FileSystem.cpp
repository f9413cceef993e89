/*
 * Reads, writes, finds and deletes text files, by full path or below a root. The `IFileSystem`
 * overloads with a `TargetDirectory` first make a full path of it, then call the virtual
 * operations, which `DefaultFileSystem` carries out through `Files`. On the way out `OnFile` turns
 * a `FileError` into a `FileOperationException`, the one type that the `Try` forms change into a
 * plain result. The asynchronous operations run the same `ReadText` and `WriteText` on a worker.
 */
#include "sdk/foundation/FileSystem.h"

#include <fnmatch.h>

#include "core/Environment.h"
#include "core/async/Workers.h"
#include "core/io/Files.h"
#include "core/text/Text.h"
#include "sdk/logging/SdkLog.h"

namespace pitfold {
namespace {

constexpr std::string_view SdkFolder = "Tarvo";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr Files::Access Private = Files::Access::OwnerOnly;

// Refused access counts as a sharing violation along with a busy file, so that value does not
// prove that another process holds the file. A path that goes through something that is no folder
// (`ENOTDIR`) counts as not found.
FileOperationError Classify(int systemError) {
    switch (systemError) {
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY: return FileOperationError::SharingViolation;
    case ENOENT:
    case ENOTDIR: return FileOperationError::FileNotFound;
    case ENOSPC:
    case EDQUOT: return FileOperationError::NoDiskSpace;
    default: return FileOperationError::Other;
    }
}

// Gives back whatever the operation returns, nothing included, so reads and writes can share it.
// Exceptions other than `FileError` pass unchanged.
template <class Operation>
auto OnFile(const std::string& path, Operation operation) {
    try {
        return operation();
    } catch (const FileError& error) {
        throw FileOperationException(path, Classify(error.Code), error.what());
    }
}

bool IsPackaged(const std::string& path) {
    // Joining "" ends the folder with a separator. Without it, a folder `/x/share` would also
    // claim `/x/share-old/a.txt`.
    return path.starts_with((Environment::ShareFolder() / "").string());
}

// What it throws is a `std::logic_error` and no `FileOperationException`, so the `Try` forms let
// it through to the caller.
void RequireWritable(const std::string& path) {
    if (IsPackaged(path))
        throw PackagedContentWriteException("Cannot write to StreamingAssets directory outside of Editor!");
}

std::string ReadText(const std::string& path) {
    SdkLog("FileSystem")->LogTrace("Reading text file from " + path + ".");
    std::string text = OnFile(path, [&] { return Files::Read(path); });
    // The mark would otherwise stay as three bytes before the first character and upset whoever
    // parses the text.
    if (text.starts_with(ByteOrderMark)) text.erase(0, ByteOrderMark.size());
    return text;
}

void WriteText(const std::string& path, std::string_view contents, bool useTwoStepSave) {
    SdkLog("FileSystem")->LogTrace("Writing text file to " + path + ".");
    RequireWritable(path);
    OnFile(path, [&] { (useTwoStepSave ? Files::WriteAtomic : Files::Write)(path, contents, Private); });
}

void CollectFiles(const Files::Path& folder, const FileSearchOptions& options, std::vector<std::string>& found) {
    for (const Files::Path& file : Files::List(folder))
        if (fnmatch(options.Pattern.c_str(), file.filename().c_str(), FNM_NOESCAPE) == 0) found.push_back(file);
    if (!options.IncludeSubdirectories) return;
    for (const Files::Path& child : Files::ListFolders(folder))
        CollectFiles(child, options, found);
}

/// Each piece reaches the file at once, so a crash loses nothing that was written.
class FileWriterStream : public IFileWriterStream {
public:
    explicit FileWriterStream(std::string path) : _path(std::move(path)) {}

    void Write(std::string_view text) override {
        OnFile(_path, [&] { Files::Append(_path, text, Private); });
    }

private:
    std::string _path;
};

// Takes the task by value, so that the coroutine itself keeps it until the read has ended.
Task<std::optional<std::string>> NothingOnFileError(Task<std::string> read) {
    try {
        co_return co_await read;
    } catch (const FileOperationException&) {
        co_return std::nullopt;
    }
}

Task<bool> FalseOnFileError(Task<> write) {
    try {
        co_await write;
        co_return true;
    } catch (const FileOperationException&) {
        co_return false;
    }
}

} // namespace

// `constinit` has these ready before any code runs, so static initialisers in other files can use
// them.
constinit const TargetDirectory TargetDirectory::None(Root::None);
constinit const TargetDirectory TargetDirectory::Cache(Root::Cache);
constinit const TargetDirectory TargetDirectory::Persistent(Root::Persistent);
constinit const TargetDirectory TargetDirectory::StreamingAssets(Root::StreamingAssets);

std::string TargetDirectory::Join(std::initializer_list<std::string_view> parts) const {
    Files::Path relative;
    for (std::string_view part : parts)
        relative /= part;
    if (_root == Root::None) return relative;
    // Joining an absolute part discards what came before it, hence the first test. The second
    // looks at whole components: `a..b` passes, while `a/../b` is refused even though it would
    // stay inside.
    if (relative.is_absolute() || std::ranges::find(relative, "..") != relative.end())
        throw FileOperationException(relative, FileOperationError::Other, "The path leaves its folder.");

    const Environment& environment = Environment::Current();
    if (_root == Root::Cache) return environment.CacheFolder / SdkFolder / relative;
    if (_root == Root::Persistent) return environment.DataFolder / SdkFolder / relative;
    const Files::Path authored = Environment::ShareFolder() / "content" / relative;
    // A file that is in both folders comes from `content`. One that is in neither gets the
    // `generated` path, and it is the later read that fails.
    return Files::Exists(authored) ? authored : Environment::ShareFolder() / "generated" / relative;
}

// The base is initialised before the members, so the message is formatted before `filePath` is
// moved from.
FileOperationException::FileOperationException(std::string filePath, FileOperationError error, std::string_view reason)
    : std::runtime_error(
          fmt::format("File operation at {} failed. Error: {}. Reason: {}", filePath, EnumName(error), reason)),
      FilePath(std::move(filePath)),
      Error(error) {}

std::shared_ptr<IFileSystem> IFileSystem::Default() {
    static const auto fileSystem = std::make_shared<DefaultFileSystem>();
    return fileSystem;
}

std::vector<std::string> IFileSystem::ReadTextFileLines(const std::string& path, TargetDirectory root) {
    std::vector<std::string> lines = Text::Split(Text::Replace(ReadTextFile(path, root), "\r\n", "\n"), '\n');
    // A final line break ends the last line and starts no new one: "a\r\nb\n" gives `a` and `b`.
    // `back` needs `Split` to give at least one piece, even for an empty text.
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

Task<std::optional<std::string>> IFileSystem::TryReadTextFileAsync(std::string path, TargetDirectory root) {
    // Spares a missing file the trip to a worker. A file that vanishes after this test still ends
    // as nothing, through `NothingOnFileError`.
    if (!FileExists(path, root)) return Task<std::optional<std::string>>::Completed();
    return NothingOnFileError(ReadTextFileAsync(std::move(path), root));
}

Task<bool> IFileSystem::TryWriteTextFileAsync(std::string path, std::string contents, bool useTwoStepSave) {
    return FalseOnFileError(WriteTextFileAsync(std::move(path), std::move(contents), useTwoStepSave));
}

bool IFileSystem::FileExists(const std::string& path, TargetDirectory root) {
    try {
        return FileExists(root.ToPath(path));
    } catch (const FileOperationException&) {
        return false;
    }
}

bool IFileSystem::DeleteFile(const std::string& path, TargetDirectory root) {
    // `FileExists` answers false for a path that leaves its root, so `ToPath` is not reached with
    // one.
    return FileExists(path, root) && DeleteFile(root.ToPath(path));
}

std::vector<std::string> IFileSystem::EnumerateFiles(const std::string& folder, TargetDirectory root,
                                                     const FileSearchOptions& options) {
    return EnumerateFiles(root.ToPath(folder), options);
}

std::string IFileSystem::ReadTextFile(const std::string& path, TargetDirectory root) {
    return ReadTextFile(root.ToPath(path));
}

Task<std::string> IFileSystem::ReadTextFileAsync(std::string path, TargetDirectory root) {
    co_return co_await ReadTextFileAsync(root.ToPath(path));
}

void IFileSystem::WriteTextFile(const std::string& path, TargetDirectory root, std::string_view contents,
                                bool useTwoStepSave) {
    WriteTextFile(root.ToPath(path), contents, useTwoStepSave);
}

// As a coroutine it puts an exception from `ToPath` into the task, where `FalseOnFileError` can
// catch it.
Task<> IFileSystem::WriteTextFileAsync(std::string path, TargetDirectory root, std::string contents,
                                       bool useTwoStepSave) {
    co_await WriteTextFileAsync(root.ToPath(path), std::move(contents), useTwoStepSave);
}

Task<bool> IFileSystem::TryWriteTextFileAsync(std::string path, TargetDirectory root, std::string contents,
                                              bool useTwoStepSave) {
    return FalseOnFileError(WriteTextFileAsync(std::move(path), root, std::move(contents), useTwoStepSave));
}

bool DefaultFileSystem::FileExists(const std::string& path) {
    return Files::Exists(path);
}

bool DefaultFileSystem::DeleteFile(const std::string& path) {
    try {
        // Packaged files are refused with false here, where a write to them throws.
        return !IsPackaged(path) && Files::Delete(path);
    } catch (const FileError&) {
        return false;
    }
}

std::vector<std::string> DefaultFileSystem::EnumerateFiles(const std::string& folder,
                                                           const FileSearchOptions& options) {
    std::vector<std::string> found;
    // A `FileError` in one subfolder fails the whole search, and what was found up to then is
    // lost.
    OnFile(folder, [&] { CollectFiles(folder, options, found); });
    std::ranges::sort(found);
    return found;
}

std::unique_ptr<IFileWriterStream> DefaultFileSystem::OpenWritingStream(const std::string& path, FileMode mode) {
    RequireWritable(path);
    // Writing nothing creates or empties the file for `Create` and keeps its text for `Append`. A
    // path that cannot be written fails here and not at the first `Write`.
    OnFile(path, [&] { (mode == FileMode::Create ? Files::Write : Files::Append)(path, "", Private); });
    return std::make_unique<FileWriterStream>(path);
}

std::string DefaultFileSystem::ReadTextFile(const std::string& path) {
    return ReadText(path);
}

Task<std::string> DefaultFileSystem::ReadTextFileAsync(std::string path) {
    return RunOnWorker([path = std::move(path)] { return ReadText(path); });
}

void DefaultFileSystem::WriteTextFile(const std::string& path, std::string_view contents, bool useTwoStepSave) {
    WriteText(path, contents, useTwoStepSave);
}

Task<> DefaultFileSystem::WriteTextFileAsync(std::string path, std::string contents, bool useTwoStepSave) {
    // The lambda owns the path and the contents, since it may run after this call has returned.
    // The check for packaged content runs on the worker too.
    return RunOnWorker([path = std::move(path), contents = std::move(contents), useTwoStepSave] {
        WriteText(path, contents, useTwoStepSave);
    });
}

} // namespace pitfold
