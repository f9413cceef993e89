/*
 * Describes metric labels, each a name with a value of one of several types. A reader asks the
 * typed getters in turn, and an empty optional means that the value is not of that type.
 * `MetricLabel` keeps its value in a variant, while other labels can derive from `IMetricLabel`
 * and work theirs out on request.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pitfold {

/// A name with at most one value.
class IMetricLabel {
public:
    virtual ~IMetricLabel() = default;

    virtual std::string Name() const = 0;
    // The getters answer empty by default, so a label overrides only the one for its type.
    virtual std::optional<std::string> StringValue() const { return {}; }
    virtual std::optional<int> IntValue() const { return {}; }
    virtual std::optional<double> DoubleValue() const { return {}; }
    virtual std::optional<float> FloatValue() const { return {}; }
    virtual std::optional<bool> BoolValue() const { return {}; }
    virtual std::optional<int64_t> LongValue() const { return {}; }
};

/// A label whose value is fixed.
class MetricLabel : public IMetricLabel {
public:
    using Value = std::variant<std::monostate, std::string, int, double, float, bool, int64_t>;

    // Without a value the variant holds `monostate`, and every typed getter answers empty.
    explicit MetricLabel(std::string name, Value value = {}) : _name(std::move(name)), _value(std::move(value)) {}

    std::string Name() const override { return _name; }
    std::optional<std::string> StringValue() const override { return As<std::string>(); }
    std::optional<int> IntValue() const override { return As<int>(); }
    std::optional<double> DoubleValue() const override { return As<double>(); }
    std::optional<float> FloatValue() const override { return As<float>(); }
    std::optional<bool> BoolValue() const override { return As<bool>(); }
    std::optional<int64_t> LongValue() const override { return As<int64_t>(); }

private:
    // Matches the stored type exactly and never converts: a label made with the int 3 gives 3 from
    // `IntValue` but nothing from `LongValue` or `DoubleValue`.
    template <class T>
    std::optional<T> As() const {
        const T* value = std::get_if<T>(&_value);
        return value ? std::optional(*value) : std::nullopt;
    }

    std::string _name;
    Value _value;
};

/// Null entries are skipped: `{MakeLabel("step", name), MetricsHelper::GetPlayerCountryCodeLabel()}`.
using MetricLabels = std::vector<std::shared_ptr<IMetricLabel>>;

// The argument's type picks the alternative: 3 is stored as int, 3.0 as double.
std::shared_ptr<IMetricLabel> MakeLabel(std::string name, MetricLabel::Value value);

} // namespace pitfold
