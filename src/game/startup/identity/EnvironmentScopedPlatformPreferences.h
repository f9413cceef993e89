#pragma once

#include <memory>

#include "sdk/foundation/IPlatformPreferences.h"

namespace pitfold {

/// Gives development builds keys of their own. Such a key starts as a copy of the release value, so a development
/// build keeps the installed player, and its own logins never touch what the release build stored.
class EnvironmentScopedPlatformPreferences final : public IPlatformPreferences {
public:
    explicit EnvironmentScopedPlatformPreferences(std::shared_ptr<IPlatformPreferences> inner)
        : _inner(std::move(inner)) {}

    static std::string Scope(const std::string& key);

    std::optional<std::string> GetLocal(const std::string& key) override;
    std::optional<std::string> GetShared(const std::string& key) override;
    void SetLocal(const std::string& key, const std::string& value) override { _inner->SetLocal(Scope(key), value); }
    void SetShared(const std::string& key, const std::string& value) override { _inner->SetShared(Scope(key), value); }
    void DeleteLocal(const std::string& key) override { _inner->DeleteLocal(Scope(key)); }
    void DeleteShared(const std::string& key) override { _inner->DeleteShared(Scope(key)); }

private:
    std::shared_ptr<IPlatformPreferences> _inner;
};

} // namespace pitfold
