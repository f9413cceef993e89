/*
 * Applies patches to the catalogue and reports which configurations they changed. ApplyPatches
 * goes through the patches by priority and passes each operation to TryApply, which finds or
 * creates the target configuration and turns an exception into a log entry. MergePatchOperation
 * wraps its value in objects along the path and merges the result in.
 */
#include "sdk/config/Patch.h"

#include <ranges>

namespace pitfold {
namespace {

using Kind = PropertyPath::Part::Kind;

// Null when some part of the path is missing; a path without parts gives the target itself.
const Json* FindCurrentValue(const Json& target, const PropertyPath& path) {
    const Json* current = &target;
    for (const PropertyPath::Part& part : path.Parts) {
        if (part.PartKind == Kind::Index)
            current = part.Index < current->Items().size() ? &current->Items()[part.Index] : nullptr;
        else
            current = current->Find(part.Name);
        if (!current) break;
    }
    return current;
}

/// For the path A.B, `{"A": {"B": value}}`.
Json CreateWithProperty(const PropertyPath& path, Json value) {
    // The innermost object is made first, hence the reverse walk. Without parts the loop does
    // nothing, and the value itself must be an object.
    for (const PropertyPath::Part& part : path.Parts | std::views::reverse) {
        if (part.PartKind == Kind::Index) throw std::invalid_argument("Path contains index which is not supported.");
        value = Json::Object({{part.Name, std::move(value)}});
    }
    if (!value.IsObject()) throw std::invalid_argument("Only an object can be merged into a whole configuration.");
    return value;
}

/// Patches may create configurations.
Json& ConfigToPatch(Json& catalog, const std::string& configId) {
    if (!catalog.Contains(configId)) catalog.Set(configId, Json::Object());
    Json& config = catalog.Edit(configId);
    if (!config.IsObject()) throw std::invalid_argument("The configuration is not an object.");
    return config;
}

bool TryApply(Json& catalog, const IPatchOperation& operation, const CompletePatchData& patch) {
    try {
        return operation.ApplyTo(ConfigToPatch(catalog, operation.TargetConfigId()));
    } catch (const std::exception& error) {
        Log::Error("Failed to apply patch operation '{}'\nConfig Id: {}\nSource: {}\n{}", TypeName(typeid(operation)),
                   operation.TargetConfigId(), patch.SourceName, error.what());
        // A failed operation counts as no change, and the ones after it still run.
        return false;
    }
}

} // namespace

MergePatchOperation::MergePatchOperation(std::string targetConfigId, PropertyPath propertyPath, Json newValue)
    : _targetConfigId(std::move(targetConfigId)),
      _propertyPath(std::move(propertyPath)),
      _newValue(std::move(newValue)) {}

bool MergePatchOperation::ApplyTo(Json& configObject) const {
    const Json* current = FindCurrentValue(configObject, _propertyPath);
    if (current && *current == _newValue) return false;
    const Json before = configObject;
    try {
        configObject.Merge(CreateWithProperty(_propertyPath, _newValue));
    } catch (const std::invalid_argument& error) {
        throw std::runtime_error(fmt::format("Failed to apply merge operation.\nConfigId: '{}'\nPath: '{}'\n{}",
                                             _targetConfigId, _propertyPath.Text, error.what()));
    }
    // Compared as a whole, because a merge can change nothing even though the values differ: {"a":
    // 1} merged into {"a": 1, "b": 2} leaves both members as they were.
    return configObject != before;
}

std::vector<std::string> PatchApplier::ApplyPatches(Json& catalog, const std::vector<CompletePatchData>& patches) {
    // Ascending, and in the given order for equal priorities. If priorities 2 and 10 set the same
    // property, 10 comes later and its value stays.
    std::multimap<int, CompletePatchData> byPriority;
    for (const CompletePatchData& patch : patches)
        byPriority.emplace(patch.Priority, patch);
    std::vector<std::string> modifiedIds;
    for (const auto& [priority, patch] : byPriority) {
        for (const std::shared_ptr<const IPatchOperation>& operation : patch.Patch.Operations) {
            const std::string& id = operation->TargetConfigId();
            // TryApply stands first in the condition, so that it runs even when the id is already
            // listed.
            if (TryApply(catalog, *operation, patch) && std::ranges::count(modifiedIds, id) == 0)
                modifiedIds.push_back(id);
        }
    }
    return modifiedIds;
}

} // namespace pitfold
