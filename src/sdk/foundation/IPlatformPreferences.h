#pragma once

#include <memory>
#include <optional>
#include <string>

namespace pitfold {

/// Small texts that the device keeps, in two scopes: local to this installation, and shared beyond it.
/// Every change is on disk when the call returns, or else logged and kept for this run, to be written with the next
/// change. A file that cannot be read, nor its spare copy, is logged and reads as nothing; start-up refuses to go on
/// with one. Safe on any thread.
class IPlatformPreferences {
public:
    static std::shared_ptr<IPlatformPreferences> Default();
    /// Reads the files of `Default` now. Throws `FileError` for one that is there when neither it nor its spare copy
    /// can be read.
    static void RequireReadable();

    virtual ~IPlatformPreferences() = default;

    virtual std::optional<std::string> GetLocal(const std::string& key) = 0;
    virtual std::optional<std::string> GetShared(const std::string& key) = 0;
    virtual void SetLocal(const std::string& key, const std::string& value) = 0;
    virtual void SetShared(const std::string& key, const std::string& value) = 0;
    virtual void DeleteLocal(const std::string& key) = 0;
    virtual void DeleteShared(const std::string& key) = 0;
};

} // namespace pitfold
