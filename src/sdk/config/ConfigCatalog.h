#pragma once

#include <set>

#include "sdk/config/ConfigHandle.h"
#include "sdk/config/Patch.h"

namespace pitfold {

class ICatalogProvider {
public:
    virtual ~ICatalogProvider() = default;
    /// Empty when there is none.
    virtual std::string GetCatalog() = 0;
};

/// The catalogue that ships with the game.
class RuntimeCatalogProvider : public ICatalogProvider {
public:
    std::string GetCatalog() override;
};

struct PatchingConfig {
    static constexpr const char* ConfigId = "sdk-config-patching";
    void Describe(Fields& fields);

    /// When off, a source's priority is its place in the list below, or -1 if it is not there.
    bool UseAllPatchSources = true;
    /// Class names, with or without their namespace.
    std::vector<std::string> IncludedPatchSources;
};

/// Reads a catalogue entry leniently: a member that does not fit keeps its default, and maps and sets start afresh.
ReadSettings ConfigSerializerSettings();

/// The defaults, for an entry that is not an object.
template <ConfigType T>
T ReadConfig(const Json& entry) {
    return entry.IsObject() ? FromJson<T>(entry, ConfigSerializerSettings()) : T();
}

/// One JSON object for each configuration id. Patches change it in place, and add up over time.
class ConfigCatalog {
public:
    ConfigCatalog(std::shared_ptr<ICatalogProvider> provider, std::vector<std::shared_ptr<IPatchSource>> patchSources);

    /// Throws `JsonError` when the text is not an object.
    void Load();
    const Json& Entry(std::string_view configId) const { return _catalogJson[configId]; }
    const std::vector<std::shared_ptr<IPatchSource>>& PatchSources() const { return _patchSources; }

    bool AreNewPatchesAvailable() const;
    bool IsUpdatePossible() const { return !_isCatalogUpdateInProgress && AreNewPatchesAvailable(); }
    /// Applies every source's patch, and gives the ids of the configurations that changed.
    Task<std::vector<std::string>> UpdateAsync();

private:
    Task<std::vector<CompletePatchData>> ReadPatches();
    int PriorityOf(const IPatchSource& source) const;

    std::shared_ptr<ICatalogProvider> _catalogProvider;
    std::vector<std::shared_ptr<IPatchSource>> _patchSources;
    bool _isCatalogUpdateInProgress = false;
    std::set<Guid> _appliedPatchGuids;
    Json _catalogJson;
};

} // namespace pitfold
