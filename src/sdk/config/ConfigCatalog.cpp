/*
 * Holds the configuration catalogue as JSON and brings it up to date with the patches of its
 * sources. Load sets the base, replacing whatever was there; UpdateAsync then reads the patches,
 * gives each a priority and has PatchApplier change the JSON in place. The guids of the applied
 * patches are kept, and AreNewPatchesAvailable compares them with what the sources offer now.
 */
#include "sdk/config/ConfigCatalog.h"

#include "core/text/Text.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/logging/SdkLog.h"

namespace pitfold {

std::string RuntimeCatalogProvider::GetCatalog() {
    const std::string path = TargetDirectory::StreamingAssets.ToPath("Tarvo/Configuration/Catalog.json");
    if (IFileSystem::Default()->FileExists(path)) return IFileSystem::Default()->ReadTextFile(path);
    SdkLog("Configuration")->LogWarning("ConfigCatalog.json not found.");
    return {};
}

void PatchingConfig::Describe(Fields& fields) {
    fields("UseAllPatchSources", UseAllPatchSources);
    fields("IncludedPatchSources", IncludedPatchSources);
}

ReadSettings ConfigSerializerSettings() {
    return {.ReplaceMaps = true,
            .OnFieldError = [](const JsonError& error) { SdkLog("Configuration")->LogTrace(error.what()); }};
}

ConfigCatalog::ConfigCatalog(std::shared_ptr<ICatalogProvider> provider,
                             std::vector<std::shared_ptr<IPatchSource>> patchSources)
    : _catalogProvider(std::move(provider)), _patchSources(std::move(patchSources)) {}

void ConfigCatalog::Load() {
    const std::string text = _catalogProvider->GetCatalog();
    Json catalog = Text::IsBlank(text) ? Json::Object() : Json::Parse(text, "the configuration catalogue");
    if (!catalog.IsObject()) throw JsonError("The configuration catalogue is not an object.");
    // Assigned last, so a text that fails to parse leaves the former catalogue in place.
    _catalogJson = std::move(catalog);
}

bool ConfigCatalog::AreNewPatchesAvailable() const {
    std::set<Guid> offered;
    for (const std::shared_ptr<IPatchSource>& source : _patchSources)
        offered.insert(source->PatchGuid());
    return offered != _appliedPatchGuids;
}

Task<std::vector<std::string>> ConfigCatalog::UpdateAsync() {
    if (_isCatalogUpdateInProgress) co_return {};
    _isCatalogUpdateInProgress = true;
    std::vector<CompletePatchData> patches;
    try {
        patches = co_await ReadPatches();
    } catch (...) {
        // Without this reset, one failed read would block later updates. The applied guids are
        // still the old ones, so the same patches can be tried again.
        _isCatalogUpdateInProgress = false;
        throw;
    }
    _isCatalogUpdateInProgress = false;

    // The guids come from the patches that were read, not from the sources: one that changed its
    // guid during the read still counts as new.
    _appliedPatchGuids.clear();
    for (const CompletePatchData& patch : patches)
        _appliedPatchGuids.insert(patch.Patch.Guid);
    co_return PatchApplier::ApplyPatches(_catalogJson, patches);
}

Task<std::vector<CompletePatchData>> ConfigCatalog::ReadPatches() {
    std::vector<Task<Patch>> reads;
    for (const std::shared_ptr<IPatchSource>& source : _patchSources)
        reads.push_back(source->ReadPatchAsync());
    const std::vector<Patch> patches = co_await WhenAll(std::move(reads));

    std::vector<CompletePatchData> complete;
    for (size_t i = 0; i < patches.size(); ++i) {
        const IPatchSource& source = *_patchSources[i];
        // The priority is read before these patches are applied, so a patch to the patching
        // settings affects the order only from the next update.
        complete.push_back({patches[i], TypeName(typeid(source)), PriorityOf(source)});
    }
    co_return complete;
}

int ConfigCatalog::PriorityOf(const IPatchSource& source) const {
    const auto config = ReadConfig<PatchingConfig>(Entry(PatchingConfig::ConfigId));
    if (config.UseAllPatchSources) return source.DefaultPatchPriority();
    // The third place in the list gives 2. Higher priorities are applied later and win, so an
    // unlisted source, at -1, yields to the listed ones.
    for (size_t i = 0; i < config.IncludedPatchSources.size(); ++i)
        if (Text::Split(config.IncludedPatchSources[i], '.').back() == TypeName(typeid(source))) return int(i);
    return -1;
}

} // namespace pitfold
