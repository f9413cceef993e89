#pragma once

#include <filesystem>

namespace pitfold {

/// Creates the data folder, and keeps a second game out of it for as long as this exists or the process runs.
class DataFolderLock {
public:
    /// Throws, with one sentence for the user, if the folder is unusable or taken.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int _file;
};

} // namespace pitfold
