#pragma once

#include "core/data/Json.h"

namespace pitfold {

/// A component or an effect whose settings a level can vary for each placement.
class IExtraItemDataHandler {
public:
    virtual ~IExtraItemDataHandler() = default;

    /// May throw when the data lacks something.
    virtual void Apply(const Json& jObject) = 0;
    /// Null when there is nothing to save.
    virtual Json Extract() const = 0;
    /// The items that it may spawn.
    virtual std::vector<std::string> GetSpawnObjectIds() const { return {}; }
};

} // namespace pitfold
