#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// Gives a value for each of the items that level tooling places in one go. Data names its class by "$type".
template <class Value>
class IValueGenerator : public Described {
public:
    virtual Value Generate(int index) const = 0;
};

template <class Value>
class ConstantGenerator final : public IValueGenerator<Value> {
public:
    void Describe(Fields& fields) override { fields("v", _value); }
    Value Generate(int) const override { return _value; }

private:
    Value _value{};
};

using IFloatGenerator = IValueGenerator<float>;
using IStringGenerator = IValueGenerator<std::string>;

} // namespace pitfold
