#pragma once

#include "sdk/metrics/IMetricRecorder.h"

namespace pitfold {

/// What many measurements are labelled with. Main thread only.
class MetricsHelper {
public:
    /// The label "country"; null until a login has told the country.
    static std::shared_ptr<IMetricLabel> GetPlayerCountryCodeLabel();
    /// Nothing until the packs are loaded and the player is in one.
    static std::optional<std::string> ActivePackId();
    static std::optional<std::string> ActiveLevelName();
};

/// The label "pack_id": the pack that is active at the moment of recording.
class PackIdLabel final : public IMetricLabel {
public:
    std::string Name() const override { return "pack_id"; }
    std::optional<std::string> StringValue() const override { return MetricsHelper::ActivePackId(); }
};

} // namespace pitfold
