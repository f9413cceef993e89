/*
 * Reads and writes preferences under a key that depends on the build type, and fills a development
 * key from the release key when it is read while empty.
 */
#include "game/startup/identity/EnvironmentScopedPlatformPreferences.h"

#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {
namespace {

bool IsDebugBuild() {
    return ApplicationInfo::IsDevelopmentBuild();
}

bool IsEmpty(const std::optional<std::string>& value) {
    return !value || value->empty();
}

} // namespace

// In a development build "playerId" becomes "dev.playerId"; otherwise the key is unchanged.
std::string EnvironmentScopedPlatformPreferences::Scope(const std::string& key) {
    return IsDebugBuild() ? "dev." + key : key;
}

// An empty string counts as missing, both when deciding to copy and in the release value.
std::optional<std::string> EnvironmentScopedPlatformPreferences::GetLocal(const std::string& key) {
    if (IsDebugBuild() && IsEmpty(_inner->GetLocal(Scope(key))))
        if (const auto released = _inner->GetLocal(key); !IsEmpty(released)) SetLocal(key, *released);
    return _inner->GetLocal(Scope(key));
}

std::optional<std::string> EnvironmentScopedPlatformPreferences::GetShared(const std::string& key) {
    if (IsDebugBuild() && IsEmpty(_inner->GetShared(Scope(key))))
        if (const auto released = _inner->GetShared(key); !IsEmpty(released)) SetShared(key, *released);
    return _inner->GetShared(Scope(key));
}

} // namespace pitfold
