#pragma once

#include "core/async/Task.h"
#include "core/data/Enum.h"

namespace pitfold {

/// A root that relative paths start from.
class TargetDirectory {
public:
    /// No root: the path is used as it is.
    static const TargetDirectory None;
    static const TargetDirectory Cache;
    static const TargetDirectory Persistent;
    /// What ships with the game, read-only: `content/`, or `generated/` for a file that only the content build makes.
    static const TargetDirectory StreamingAssets;

    /// Under a root, a path that would lead out of it throws `FileOperationException`.
    template <class... Parts>
    std::string ToPath(const Parts&... parts) const {
        return Join({std::string_view(parts)...});
    }

    bool operator==(const TargetDirectory&) const = default;

private:
    enum class Root { None, Cache, Persistent, StreamingAssets };

    constexpr explicit TargetDirectory(Root root) : _root(root) {}
    std::string Join(std::initializer_list<std::string_view> parts) const;

    Root _root;
};

enum class FileOperationError { Other, NoDiskSpace, SharingViolation, FileNotFound };
ENUM_NAMES(FileOperationError, Other, NoDiskSpace, SharingViolation, FileNotFound)

class FileOperationException : public std::runtime_error {
public:
    FileOperationException(std::string filePath, FileOperationError error, std::string_view reason = {});

    std::string FilePath;
    FileOperationError Error;
};

/// A write into the content that ships with the game, which only the editor may change.
class PackagedContentWriteException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct FileSearchOptions {
    /// "*" and "?" are wild cards.
    std::string Pattern = "*";
    bool IncludeSubdirectories = false;
};

enum class FileMode { Create, Append };

/// An open text file, closed when this goes. Failures throw `FileOperationException`.
class IFileWriterStream {
public:
    virtual ~IFileWriterStream() = default;

    virtual void Write(std::string_view text) = 0;
    void WriteLine(std::string_view text) { Write(std::string(text) + '\n'); }
};

/// Text files, by absolute path or below a `TargetDirectory`. Failures throw `FileOperationException`.
/// The asynchronous forms belong to the main thread and do their work on another; the rest is safe anywhere.
/// An implementation supplies the virtual operations, on which all the others are built.
class IFileSystem {
public:
    static std::shared_ptr<IFileSystem> Default();

    virtual ~IFileSystem() = default;

    virtual bool FileExists(const std::string& path) = 0;
    /// False when there was no such file, it ships with the game, or deleting failed.
    virtual bool DeleteFile(const std::string& path) = 0;
    /// Full paths, sorted.
    virtual std::vector<std::string> EnumerateFiles(const std::string& folder,
                                                    const FileSearchOptions& options = {}) = 0;
    virtual std::unique_ptr<IFileWriterStream> OpenWritingStream(const std::string& path, FileMode mode) = 0;
    virtual std::string ReadTextFile(const std::string& path) = 0;
    virtual Task<std::string> ReadTextFileAsync(std::string path) = 0;
    /// A two-step save leaves the old file or the new one, whole, whenever the process dies.
    virtual void WriteTextFile(const std::string& path, std::string_view contents, bool useTwoStepSave = false) = 0;
    virtual Task<> WriteTextFileAsync(std::string path, std::string contents, bool useTwoStepSave = false) = 0;

    std::vector<std::string> ReadTextFileLines(const std::string& path, TargetDirectory root = TargetDirectory::None);
    /// Nothing when the file is missing or cannot be read.
    Task<std::optional<std::string>> TryReadTextFileAsync(std::string path,
                                                          TargetDirectory root = TargetDirectory::None);
    Task<bool> TryWriteTextFileAsync(std::string path, std::string contents, bool useTwoStepSave = false);

    bool FileExists(const std::string& path, TargetDirectory root);
    bool DeleteFile(const std::string& path, TargetDirectory root);
    std::vector<std::string> EnumerateFiles(const std::string& folder, TargetDirectory root,
                                            const FileSearchOptions& options = {});
    std::string ReadTextFile(const std::string& path, TargetDirectory root);
    Task<std::string> ReadTextFileAsync(std::string path, TargetDirectory root);
    void WriteTextFile(const std::string& path, TargetDirectory root, std::string_view contents,
                       bool useTwoStepSave = false);
    Task<> WriteTextFileAsync(std::string path, TargetDirectory root, std::string contents,
                              bool useTwoStepSave = false);
    Task<bool> TryWriteTextFileAsync(std::string path, TargetDirectory root, std::string contents,
                                     bool useTwoStepSave = false);
};

/// The disk. What it writes is readable by its owner only.
class DefaultFileSystem : public IFileSystem {
public:
    using IFileSystem::DeleteFile, IFileSystem::EnumerateFiles, IFileSystem::FileExists, IFileSystem::ReadTextFile,
        IFileSystem::ReadTextFileAsync, IFileSystem::WriteTextFile, IFileSystem::WriteTextFileAsync;

    bool FileExists(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    std::vector<std::string> EnumerateFiles(const std::string& folder, const FileSearchOptions& options = {}) override;
    std::unique_ptr<IFileWriterStream> OpenWritingStream(const std::string& path, FileMode mode) override;
    std::string ReadTextFile(const std::string& path) override;
    Task<std::string> ReadTextFileAsync(std::string path) override;
    void WriteTextFile(const std::string& path, std::string_view contents, bool useTwoStepSave = false) override;
    Task<> WriteTextFileAsync(std::string path, std::string contents, bool useTwoStepSave = false) override;
};

} // namespace pitfold
