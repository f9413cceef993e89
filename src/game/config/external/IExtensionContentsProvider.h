#pragma once

#include "core/async/Task.h"

namespace pitfold {

struct ContentResult {
    bool Success = false;
    std::string Content;
};

/// Somewhere that parts of a configuration can be fetched from.
class IExtensionContentsProvider {
public:
    virtual ~IExtensionContentsProvider() = default;
    /// What documents call it.
    virtual std::string_view Name() const = 0;
    virtual Task<ContentResult> GetContentsAsync(std::string uri) = 0;
    /// What it gave for that path was not JSON.
    virtual void Reject(const std::string& sourcePath) = 0;
};

} // namespace pitfold
