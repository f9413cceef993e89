#pragma once

#include <mutex>

#include "sdk/foundation/FileSystem.h"

namespace pitfold {

/// The disk as a process sees it that is killed once it has written a number of files: those are there, whole, and
/// nothing after them is written or deleted. A write that is cut off throws, as the dead process would never go on.
class CutShortDisk : public DefaultFileSystem {
public:
    explicit CutShortDisk(int filesBeforeKill) : _filesLeft(filesBeforeKill) {}

    bool WasKilled() const {
        const std::lock_guard lock(_mutex);
        return _killed;
    }

    bool DeleteFile(const std::string& path) override {
        Require();
        return DefaultFileSystem::DeleteFile(path);
    }
    std::unique_ptr<IFileWriterStream> OpenWritingStream(const std::string& path, FileMode mode) override {
        Require();
        return DefaultFileSystem::OpenWritingStream(path, mode);
    }
    void WriteTextFile(const std::string& path, std::string_view contents, bool useTwoStepSave) override {
        TakeFile();
        DefaultFileSystem::WriteTextFile(path, contents, useTwoStepSave);
    }
    Task<> WriteTextFileAsync(std::string path, std::string contents, bool useTwoStepSave) override {
        TakeFile();
        return DefaultFileSystem::WriteTextFileAsync(std::move(path), std::move(contents), useTwoStepSave);
    }

private:
    void Require() const {
        if (WasKilled()) throw FileOperationException("", FileOperationError::Other, "killed");
    }
    void TakeFile() {
        const std::lock_guard lock(_mutex);
        if (_filesLeft == 0) _killed = true;
        if (_killed) throw FileOperationException("", FileOperationError::Other, "killed");
        --_filesLeft;
    }

    mutable std::mutex _mutex;
    int _filesLeft;
    bool _killed = false;
};

} // namespace pitfold
