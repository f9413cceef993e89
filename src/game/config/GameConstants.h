/*
 * Keeps the scene names in one place and tells whether the build is a development one, asking the
 * current environment on each call.
 */
#pragma once

#include "core/Environment.h"

namespace pitfold::GameConstants {

inline constexpr const char* InitSceneName = "Init";
inline constexpr const char* GameSceneName = "Game";
inline constexpr const char* GameplaySceneName = "Gameplay";
inline constexpr const char* MaintenanceSceneName = "Maintenance";
inline constexpr const char* LoaderScene = "Loader";

inline bool IsDevelopmentBuild() {
    return Environment::Current().IsDevelopment();
}

} // namespace pitfold::GameConstants
