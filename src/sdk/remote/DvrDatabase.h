#pragma once

#include <map>

#include "core/data/Json.h"
#include "sdk/remote/Observable.h"

namespace pitfold {

/// Drops a leading "B_", "I_", "F_" or "S_", in either case.
std::string_view GetKeyWithoutLegacyPrefix(std::string_view key);
/// What a variable is filed under: no legacy prefix, and in upper case.
std::string NormalizeDvrKey(std::string_view key);

/// The remote variables of one type. Names match in any case, with or without a legacy prefix.
template <class T>
class DvrCollection {
public:
    using Variable = std::shared_ptr<Observable<T>>;

    /// Null for an unknown name.
    Variable TryGet(std::string_view key) const {
        auto found = _dvrs.find(NormalizeDvrKey(key));
        return found == _dvrs.end() ? nullptr : found->second;
    }

    /// The first caller fixes the default, unless the service has delivered a value before.
    Variable GetOrCreate(std::string_view key, T defaultValue) {
        Variable& variable = _dvrs[NormalizeDvrKey(key)];
        if (!variable) variable = std::make_shared<Observable<T>>(std::move(defaultValue));
        return variable;
    }

    /// False when nothing changed.
    bool AddOrSet(std::string_view key, T value) {
        if (Variable known = TryGet(key)) return known->SetValue(std::move(value));
        GetOrCreate(key, std::move(value));
        return true;
    }

    void Clear() { _dvrs.clear(); }
    size_t Count() const { return _dvrs.size(); }
    auto begin() const { return _dvrs.begin(); }
    auto end() const { return _dvrs.end(); }

private:
    std::map<std::string, Variable> _dvrs;
};

/// Every remote variable. A delivered value reaches only the collection of its own JSON kind; objects and arrays
/// become text.
class DvrDatabase {
public:
    /// Applies the members of a JSON object, in order.
    void Update(const Json& parameters);
    void SetCollectionParameter(std::string_view key, const Json& value);
    size_t Count() const { return Booleans.Count() + Ints.Count() + Doubles.Count() + Strings.Count(); }

    DvrCollection<bool> Booleans;
    DvrCollection<int> Ints;
    DvrCollection<double> Doubles;
    DvrCollection<std::string> Strings;
    /// The values as they were delivered.
    DvrCollection<Json> Raw;
};

} // namespace pitfold
