#pragma once

#include <memory>
#include <optional>
#include <string>

namespace pitfold {

/// Small texts that the device keeps, in two scopes: local to this installation, and shared beyond it.
/// Every change is on disk when the call returns. A failure is logged, and reads as nothing. Safe on any thread.
class IPlatformPreferences {
public:
    static std::shared_ptr<IPlatformPreferences> Default();

    virtual ~IPlatformPreferences() = default;

    virtual std::optional<std::string> GetLocal(const std::string& key) = 0;
    virtual std::optional<std::string> GetShared(const std::string& key) = 0;
    virtual void SetLocal(const std::string& key, const std::string& value) = 0;
    virtual void SetShared(const std::string& key, const std::string& value) = 0;
    virtual void DeleteLocal(const std::string& key) = 0;
    virtual void DeleteShared(const std::string& key) = 0;
};

} // namespace pitfold
