#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// Picks out analytics events by name and category; "*" matches anything.
struct AnalyticsEventPredicate {
    /// "category:event" or "event"; nothing for more parts.
    static std::optional<AnalyticsEventPredicate> TryParse(std::string_view text);

    void Describe(Fields& fields);
    bool Matches(std::string_view name, std::string_view category) const;
    bool operator==(const AnalyticsEventPredicate&) const = default;

    std::string EventName;
    std::string CategoryName;
};

struct SegmentationInfo {
    bool operator==(const SegmentationInfo&) const = default;

    std::vector<std::string> VariantIds;
    std::vector<std::string> SegmentNames;
    std::string SegmentBitArray;
    /// The events after which the player may belong to other segments.
    std::vector<AnalyticsEventPredicate> SegmentationEventPredicates;
};

/// An answer of the A/B service, as the cache and the default response hold it.
struct CohortexResponseData {
    /// From the "config" member of the service's answer. Throws `JsonError` when that is malformed.
    static CohortexResponseData FromLiveOpsConfiguration(const Json& config);

    void Describe(Fields& fields);

    SegmentationInfo Segmentation;
    std::string ConfigHash;
    /// From variable name to value.
    Json Config;
};

} // namespace pitfold
