#pragma once

#include <map>

#include "sdk/config/ConfigCatalog.h"

namespace pitfold {

/// Hands out the SDK's typed configurations, and tells their holders when patches have changed them.
class ConfigService : public Service {
public:
    ConfigService(std::shared_ptr<ICatalogProvider> provider, std::vector<std::shared_ptr<IPatchSource>> patchSources);

    Task<> Initialize();
    /// Handles keep what they hold.
    void Deinitialize();
    bool IsInitialized() const { return _isInitialized; }

    /// These three throw `std::logic_error` unless the service is initialised.
    template <ConfigType T>
    T GetConfig() const {
        RequireInitialized();
        return ReadConfig<T>(_configCatalog.Entry(T::ConfigId));
    }
    template <ConfigType T>
    std::shared_ptr<ConfigHandle<T>> GetHandle() {
        auto handle = std::make_shared<ConfigHandle<T>>(GetConfig<T>());
        Holders& holders = _holders[T::ConfigId];
        holders.read = [](const Json& entry) -> std::shared_ptr<const void> {
            return std::make_shared<T>(ReadConfig<T>(entry));
        };
        holders.handles.push_back(handle);
        return handle;
    }
    /// Starts an update, if some source has a new patch and none is under way.
    void RequestCatalogUpdate();
    Task<> UpdateCatalog();

    Event<> Initialized;
    Event<> CatalogUpdated;

private:
    /// The handles of one class, oldest first.
    struct Holders {
        std::shared_ptr<const void> (*read)(const Json& entry) = nullptr;
        std::vector<std::weak_ptr<INotifyConfigChanged>> handles;
    };

    void RequireInitialized() const;
    Task<> UpdateCatalogAndLogFailure();
    void NotifyConfigChanged(const std::string& configId);

    ConfigCatalog _configCatalog;
    std::map<std::string, Holders> _holders;
    bool _isInitialized = false;
};

} // namespace pitfold
