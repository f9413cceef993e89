#pragma once

#include "sdk/config/Patch.h"

namespace pitfold {

/// Lets a remote variable set a property of one of the SDK's configurations.
struct ConfigBinding {
    void Describe(Fields& fields);

    std::string CohortexVariableName;
    std::string ConfigId;
    std::string ConfigPropertyPath;
};

struct CohortexBindingsConfig {
    static constexpr const char* ConfigId = "sdk-cohortex-bindings";
    void Describe(Fields& fields) { fields("Bindings", Bindings); }

    std::vector<ConfigBinding> Bindings;
};

struct CohortexSdkConfig {
    static constexpr const char* ConfigId = "sdk-cohortex";
    void Describe(Fields& fields) { fields("ConfigBindings", ConfigBindings); }

    std::vector<ConfigBinding> ConfigBindings;
};

/// The valid bindings, shortest path first, so that the more specific one is applied later and wins.
class BindingsRegistry {
public:
    struct Entry {
        ConfigBinding Binding;
        PropertyPath Path;
    };

    explicit BindingsRegistry(const std::vector<ConfigBinding>& bindings = {});
    const std::vector<Entry>& SortedBindings() const { return _sortedBindings; }

private:
    void Add(const Entry& entry);

    std::vector<Entry> _sortedBindings;
};

/// Turns the bound remote variables into a patch, anew whenever another A/B configuration has been applied.
class CohortexPatchSource : public Object, public IPatchSource {
public:
    int DefaultPatchPriority() const override { return 10; }
    Guid PatchGuid() const override { return _patchGuid; }
    void Initialize() override;
    Task<Patch> ReadPatchAsync() override;
    void Deinitialize() override;

private:
    void OnConfigUpdated();

    BindingsRegistry _bindingsRegistry;
    std::string _configHash;
    Guid _patchGuid;
};

} // namespace pitfold
