/*
 * Turns the values of remote variables into merge operations on SDK configurations, as a list of
 * bindings directs. Initialize gathers the bindings from two configurations into the registry,
 * which checks and orders them. When a remote configuration with another hash arrives,
 * OnConfigUpdated takes a new patch guid and requests a catalogue update, for which ReadPatchAsync
 * builds the operations.
 */
#include "sdk/config/CohortexPatchSource.h"

#include "sdk/config/TypedConfig.h"
#include "sdk/foundation/Extensions.h"
#include "sdk/remote/Config.h"

namespace pitfold {

REGISTER_EXTENSION(IPatchSource, CohortexPatchSource);

void ConfigBinding::Describe(Fields& fields) {
    fields("CohortexVariableName", CohortexVariableName);
    fields("ConfigId", ConfigId);
    fields("ConfigPropertyPath", ConfigPropertyPath);
}

BindingsRegistry::BindingsRegistry(const std::vector<ConfigBinding>& bindings) {
    // A multimap keeps equal keys in order of insertion, so bindings with paths of the same length
    // stay in list order. A path of one part comes before one of three, whichever was listed
    // first.
    std::multimap<size_t, Entry> byPathLength;
    for (const ConfigBinding& binding : bindings) {
        const std::optional<PropertyPath> path = PropertyPath::TryParse(binding.ConfigPropertyPath);
        if (path && !binding.CohortexVariableName.empty() && !binding.ConfigId.empty())
            byPathLength.emplace(path->Parts.size(), Entry{binding, *path});
    }
    for (const auto& [length, entry] : byPathLength)
        Add(entry);
}

void BindingsRegistry::Add(const Entry& entry) {
    const ConfigBinding& added = entry.Binding;
    for (const auto& [known, path] : _sortedBindings) {
        if (known.ConfigId != added.ConfigId || path.Text != entry.Path.Text) continue;
        Log::Warning("Cohortex parameter '{0}' and '{1}' are bound to the same config property '{2}.{3}'. "
                     "The binding '{0}' will be ignored.",
                     added.CohortexVariableName, known.CohortexVariableName, added.ConfigId, path.Text);
        return;
    }
    // An overlap only warns, and both bindings stay. Paths arrive shortest first, so it is enough
    // to ask whether a known path is a prefix of the new one.
    for (const auto& [known, path] : _sortedBindings) {
        if (known.ConfigId != added.ConfigId || !path.IsPrefixOf(entry.Path)) continue;
        Log::Warning("Inconsistent property binding detected. Cohortex parameter '{}' and '{}' modify overlapping "
                     "config properties:\n'{}' and\n'{}'.",
                     known.CohortexVariableName, added.CohortexVariableName, path.Text, entry.Path.Text);
    }
    _sortedBindings.push_back(entry);
}

void CohortexPatchSource::Initialize() {
    Config::ConfigUpdated.Subscribe(this, &CohortexPatchSource::OnConfigUpdated);
    // The lists are copied, so later changes to these configurations have no effect here until the
    // next Initialize. This list goes in first, and so wins over an equal path in the second.
    std::vector<ConfigBinding> bindings = TypedConfig::GetHandle<CohortexBindingsConfig>()->Config().Bindings;
    std::ranges::copy(TypedConfig::GetHandle<CohortexSdkConfig>()->Config().ConfigBindings,
                      std::back_inserter(bindings));
    _bindingsRegistry = BindingsRegistry(bindings);
}

Task<Patch> CohortexPatchSource::ReadPatchAsync() {
    Patch patch{_patchGuid};
    for (const auto& [binding, path] : _bindingsRegistry.SortedBindings())
        if (const auto variable = Config::DvrDatabase.Raw.TryGet(binding.CohortexVariableName))
            patch.Operations.push_back(
                std::make_shared<MergePatchOperation>(binding.ConfigId, path, variable->Value()));
    return Task<Patch>::Completed(std::move(patch));
}

void CohortexPatchSource::Deinitialize() {
    Config::ConfigUpdated.Unsubscribe(this);
    _bindingsRegistry = BindingsRegistry();
}

void CohortexPatchSource::OnConfigUpdated() {
    if (Config::SegmentationIdentifiers.ConfigHash == _configHash) return;
    _configHash = Config::SegmentationIdentifiers.ConfigHash;
    // The catalogue compares guids to see whether there is anything new, so this has to change
    // before the request below.
    _patchGuid = Guid::NewGuid();
    TypedConfig::RequestCatalogUpdate();
}

} // namespace pitfold
