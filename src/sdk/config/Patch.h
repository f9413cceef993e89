#pragma once

#include "core/async/Task.h"
#include "core/text/Guid.h"
#include "sdk/config/PropertyPath.h"

namespace pitfold {

class IPatchOperation {
public:
    virtual ~IPatchOperation() = default;

    virtual const std::string& TargetConfigId() const = 0;
    /// Whether the object changed.
    virtual bool ApplyTo(Json& configObject) const = 0;
};

/// Merges a value in at a path: objects member by member, while arrays, nulls and the rest replace what is there.
class MergePatchOperation : public IPatchOperation {
public:
    MergePatchOperation(std::string targetConfigId, PropertyPath propertyPath, Json newValue);

    const std::string& TargetConfigId() const override { return _targetConfigId; }
    bool ApplyTo(Json& configObject) const override;

private:
    std::string _targetConfigId;
    PropertyPath _propertyPath;
    Json _newValue;
};

struct Patch {
    pitfold::Guid Guid;
    std::vector<std::shared_ptr<const IPatchOperation>> Operations;
};

/// Changes the SDK's settings at run time. The SDK makes one of each type that joins with `REGISTER_EXTENSION`.
class IPatchSource {
public:
    virtual ~IPatchSource() = default;

    /// The highest has the last word.
    virtual int DefaultPatchPriority() const = 0;
    /// Of the patch that it would give now.
    virtual Guid PatchGuid() const = 0;
    virtual void Initialize() = 0;
    virtual Task<Patch> ReadPatchAsync() = 0;
    virtual void Deinitialize() = 0;
};

struct CompletePatchData {
    pitfold::Patch Patch;
    std::string SourceName;
    int Priority = 0;
};

namespace PatchApplier {

/// Applies the patches from the lowest priority up. An operation that fails is logged and skipped.
/// Gives the ids of the configurations that changed, in the order of their first change.
std::vector<std::string> ApplyPatches(Json& catalog, const std::vector<CompletePatchData>& patches);

} // namespace PatchApplier
} // namespace pitfold
