/*
 * Ties the catalogue to the handles that were given out. Initialize loads the catalogue, starts
 * the sources and waits for a first update; later ones can come through RequestCatalogUpdate. An
 * update calls NotifyConfigChanged for each modified configuration and then raises CatalogUpdated,
 * so listeners of that event find the handles already told.
 */
#include "sdk/config/ConfigService.h"

#include <ranges>

namespace pitfold {

ConfigService::ConfigService(std::shared_ptr<ICatalogProvider> provider,
                             std::vector<std::shared_ptr<IPatchSource>> patchSources)
    : _configCatalog(std::move(provider), std::move(patchSources)) {}

Task<> ConfigService::Initialize() {
    if (_isInitialized) co_return;
    _configCatalog.Load();
    // Before the sources, which read their own settings through this service.
    _isInitialized = true;
    for (const std::shared_ptr<IPatchSource>& source : _configCatalog.PatchSources())
        source->Initialize();
    co_await UpdateCatalog();
    Initialized.RaiseWithFailureText("Error invoking Initialized event.\n");
}

void ConfigService::Deinitialize() {
    // The sources go first, while the service still answers their calls.
    for (const std::shared_ptr<IPatchSource>& source : _configCatalog.PatchSources())
        source->Deinitialize();
    _isInitialized = false;
}

void ConfigService::RequireInitialized() const {
    if (!_isInitialized) throw std::logic_error("ConfigService is not initialized.");
}

void ConfigService::RequestCatalogUpdate() {
    RequireInitialized();
    if (_configCatalog.IsUpdatePossible()) UpdateCatalogAndLogFailure();
}

// Started without being awaited, so errors have to end here; no caller would see them.
Task<> ConfigService::UpdateCatalogAndLogFailure() {
    try {
        co_await UpdateCatalog();
    } catch (const std::exception& error) {
        Log::Error("Error updating catalog: {}", error.what());
    }
}

Task<> ConfigService::UpdateCatalog() {
    const std::vector<std::string> modifiedIds = co_await _configCatalog.UpdateAsync();
    for (const std::string& configId : modifiedIds)
        NotifyConfigChanged(configId);
    CatalogUpdated.RaiseWithFailureText("Error invoking CatalogUpdated event");
}

void ConfigService::NotifyConfigChanged(const std::string& configId) {
    const auto found = _holders.find(configId);
    if (found == _holders.end()) return;
    Holders& holders = found->second;
    std::erase_if(holders.handles, [](const auto& handle) { return handle.expired(); });

    // Parsed once and shared by the handles of this class, which hold it as const. GetHandle sets
    // `read` whenever it adds a handle, so it is not null here.
    const std::shared_ptr<const void> config = holders.read(_configCatalog.Entry(configId));
    // A holder may ask for another handle while it is being told.
    const auto handles = holders.handles;
    // Newest first. A handle may have been released by one told before it, hence the lock.
    for (const auto& weakHandle : handles | std::views::reverse)
        if (const auto handle = weakHandle.lock()) handle->NotifyConfigChange(config);
}

} // namespace pitfold
