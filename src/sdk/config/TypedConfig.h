#pragma once

#include "sdk/config/ConfigService.h"

namespace pitfold {

class ConfigNotInitializedException : public std::logic_error {
public:
    ConfigNotInitializedException()
        : std::logic_error(
              "Configuration has not been initialized. Call 'Config.Initialize' before accessing Config.") {}
};

/// The SDK's own settings, from content/Tarvo/Configuration/Catalog.json. The game's tunables are `Config`'s remote
/// variables. Main thread only.
class TypedConfig {
public:
    static Task<> Initialize();
    static void Deinitialize();
    static bool IsInitialized() { return Service && Service->IsInitialized(); }
    /// Does nothing before `Initialize`.
    static void RequestCatalogUpdate();

    template <ConfigType T>
    static std::shared_ptr<ConfigHandle<T>> GetHandle() {
        if (!Service) throw ConfigNotInitializedException();
        return Service->GetHandle<T>();
    }
    /// For a module that must work even when the catalogue could not be read.
    template <ConfigType T>
    static std::shared_ptr<ConfigHandle<T>> GetHandleOrDefaults() {
        return IsInitialized() ? GetHandle<T>() : std::make_shared<ConfigHandle<T>>();
    }

    static inline std::shared_ptr<ConfigService> Service;
    static inline Event<> Initialized;
};

} // namespace pitfold
