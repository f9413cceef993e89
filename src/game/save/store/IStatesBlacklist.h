#pragma once

#include <typeinfo>

namespace pitfold {

/// The states that are neither read from disk nor written by a batched save.
class IStatesBlacklist {
public:
    virtual ~IStatesBlacklist() = default;
    virtual bool IsStateBlacklisted(const std::type_info& type) const = 0;
};

class DefaultStatesBlacklist : public IStatesBlacklist {
public:
    bool IsStateBlacklisted(const std::type_info&) const override { return false; }
};

/// The game's: `DebugState` alone.
class PfdStatesBlacklist : public IStatesBlacklist {
public:
    bool IsStateBlacklisted(const std::type_info& type) const override;
};

} // namespace pitfold
