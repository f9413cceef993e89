#pragma once

#include <filesystem>
#include <mutex>

#include "core/data/Json.h"

namespace pitfold {

/// A JSON object in a file of the data folder that only its owner can read, with a spare copy beside it. It is read on
/// first use and replaced atomically. A file that cannot be parsed is set aside, and its spare stands in, or else the
/// store starts empty. One that is there but cannot be read is left as it is, and its spare stands in; without a spare
/// that can be read, every use throws. Safe on any thread.
class KeyValueFile {
public:
    explicit KeyValueFile(std::string fileName) : _fileName(std::move(fileName)) {}

    /// Reads the file now, if it has not been read. Throws `FileError` when neither it nor its spare can be read.
    void Load();
    /// Null when absent.
    Json Get(std::string_view key);
    void Set(std::string_view key, Json value);
    void Remove(std::string_view key);
    void Clear();
    /// Does nothing when nothing changed. Throws `FileError`; what could not be written is kept, for the next save.
    void Save();
    /// Drops unsaved changes, and reads the file again on next use.
    void Reload();

private:
    void EnsureLoaded();

    std::mutex _mutex;
    /// Keeps saves in order, without making readers wait for the disk.
    std::mutex _saveMutex;
    std::string _fileName;
    std::filesystem::path _loadedFolder;
    Json _values;
    bool _isDirty = false;
};

} // namespace pitfold
