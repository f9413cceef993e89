#pragma once

namespace pitfold {

/// One thing that an item's mechanic does.
class IEffect {
public:
    virtual ~IEffect() = default;
};

} // namespace pitfold
