/*
 * Adapts the SDK's metric recorders to the game's gauges. A recorder holds a shared gauge and its
 * own common labels; recording turns the labels into attributes and passes the value to the
 * service, which adds the experiment label and the time. Recorders created under one name feed the
 * same gauge, yet keep separate common labels.
 */
#include "game/telemetry/metrics/PitfoldMetricsFactory.h"

#include "game/telemetry/metrics/MetricsService.h"

namespace pitfold {
namespace {

// The first kind that holds a value decides the attribute. A label without any value is left out,
// with a warning, and the point is still recorded.
std::optional<Json> ToAttribute(const IMetricLabel& label) {
    const auto attribute = [&](const char* kind, Json value) {
        return MakeMetricAttribute(label.Name(), kind, std::move(value));
    };
    if (const auto text = label.StringValue()) return attribute("string_value", *text);
    if (const auto flag = label.BoolValue()) return attribute("bool_value", *flag);
    if (const auto number = label.IntValue()) return attribute("int_value", *number);
    if (const auto number = label.FloatValue()) return attribute("double_value", ToMetricNumber(*number));
    if (const auto number = label.DoubleValue()) return attribute("double_value", ToMetricNumber(*number));
    // Travels as a double, unlike an int, so whole numbers are sure to be exact just up to 2^53.
    if (const auto number = label.LongValue()) return attribute("double_value", ToMetricNumber(double(*number)));
    Log::Warning("Metric label does not have value.");
    return {};
}

class PitfoldMetricGauge final : public IMetricRecorder {
public:
    PitfoldMetricGauge(std::shared_ptr<GaugeInstrument> gauge, MetricLabels commonLabels)
        : _gauge(std::move(gauge)), _commonLabels(std::move(commonLabels)) {}

    void Record(double value, const MetricLabels& labels) override {
        MetricsService::Instance().Record(*_gauge, value, GetRecordPointLabels(labels));
    }

private:
    /// A label of the point overrides a common one of the same name.
    std::vector<Json> GetRecordPointLabels(const MetricLabels& pointLabels) const {
        std::vector<Json> attributes;
        const auto add = [&](const IMetricLabel& label) {
            if (std::optional<Json> attribute = ToAttribute(label)) attributes.push_back(std::move(*attribute));
        };
        const auto has = [&](const std::string& name) {
            return std::ranges::any_of(attributes, [&](const Json& known) { return known["key"].AsString() == name; });
        };
        // Point labels must go in first, because `has` looks at what was added so far. With "mode"
        // = "hard" on the point and "mode" = "easy", "store" = "x" in common, the result is "hard"
        // and "x". A point label without a value adds nothing, so the common one of that name
        // still applies. Two point labels of one name are both kept.
        for (const std::shared_ptr<IMetricLabel>& label : pointLabels)
            if (label) add(*label);
        for (const std::shared_ptr<IMetricLabel>& label : _commonLabels)
            if (label && !has(label->Name())) add(*label);
        return attributes;
    }

    std::shared_ptr<GaugeInstrument> _gauge;
    MetricLabels _commonLabels;
};

} // namespace

std::shared_ptr<IMetricRecorder> PitfoldMetricsFactory::CreateCounter(std::string name, Unit unit,
                                                                      MetricLabels labels) {
    Log::Warning("Counter instrument is not yet supported in this implementation. Will use gauge.");
    return CreateGauge(std::move(name), std::move(unit), std::move(labels));
}

std::shared_ptr<IMetricRecorder> PitfoldMetricsFactory::CreateGauge(std::string name, Unit unit, MetricLabels labels) {
    // Goes through the service's meter, since that is the one the posting loop collects from.
    return std::make_shared<PitfoldMetricGauge>(
        MetricsService::Instance().GameMeter.GetOrCreateGauge(name, std::move(unit)), std::move(labels));
}

} // namespace pitfold
