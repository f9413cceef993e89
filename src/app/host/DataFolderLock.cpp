/*
 * Holds an exclusive flock on a file in the data folder, from construction until destruction, and
 * reports failure by throwing.
 */
#include "app/host/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pitfold {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A folder that cannot be made also gives -1, so one branch reports both failures; errno
    // counts only for the second.
    _file = error ? -1 : open((folder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (_file < 0) {
        if (!error) error.assign(errno, std::generic_category());
        throw std::runtime_error(
            fmt::format("The data folder {} cannot be used: {}.", folder.string(), error.message()));
    }
    // LOCK_NB fails at once where a plain lock would wait for the other game to end.
    if (flock(_file, LOCK_EX | LOCK_NB) != 0) {
        // The destructor does not run for a constructor that throws.
        close(_file);
        throw std::runtime_error(fmt::format("Pitfold is already running on the data folder {}.", folder.string()));
    }
}

DataFolderLock::~DataFolderLock() {
    // Closing gives up the lock; the file itself stays.
    close(_file);
}

} // namespace pitfold
