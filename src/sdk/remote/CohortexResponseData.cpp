/*
 * Converts the service's configuration into the form that the rest of the client uses, and
 * describes that form for storage. Event names from the service become predicates here, which are
 * later matched against tracked events.
 */
#include "sdk/remote/CohortexResponseData.h"

#include "core/text/Text.h"

namespace pitfold {

// "shop:buy" gives category "shop" and event "buy"; "buy" alone gets the category "*"; "a:b:c"
// gives nothing.
std::optional<AnalyticsEventPredicate> AnalyticsEventPredicate::TryParse(std::string_view text) {
    const std::vector<std::string> parts = Text::Split(text, ':');
    if (parts.size() > 2) return {};
    return AnalyticsEventPredicate{parts.back(), parts.size() == 2 ? parts.front() : "*"};
}

void AnalyticsEventPredicate::Describe(Fields& fields) {
    fields("eventName", EventName);
    fields("categoryName", CategoryName);
}

bool AnalyticsEventPredicate::Matches(std::string_view name, std::string_view category) const {
    return (EventName == "*" || EventName == name) && (CategoryName == "*" || CategoryName == category);
}

CohortexResponseData CohortexResponseData::FromLiveOpsConfiguration(const Json& config) {
    const Json& parameters = config["conf"];
    // Null parameters are accepted, since the service may omit them; `CohortexClient::FetchConfig`
    // fills them in. A list or a text in their place throws.
    if (!config.IsObject() || !(parameters.IsObject() || parameters.IsNull()))
        throw JsonError("The configuration is not an object.");

    CohortexResponseData data{.Config = parameters};
    const Json& segmentation = config["segmentation"];
    ReadJson(config["config_hash"], data.ConfigHash);
    ReadJson(config["variant_ids"], data.Segmentation.VariantIds);
    ReadJson(segmentation["segment_names"], data.Segmentation.SegmentNames);
    ReadJson(segmentation["segment_bit_array"], data.Segmentation.SegmentBitArray);
    // An entry that does not parse is skipped, and the rest of the configuration still counts.
    for (const std::string& text : FromJson<std::vector<std::string>>(segmentation["segmentation_event_names"]))
        if (const auto predicate = AnalyticsEventPredicate::TryParse(text))
            data.Segmentation.SegmentationEventPredicates.push_back(*predicate);
    return data;
}

void CohortexResponseData::Describe(Fields& fields) {
    // These names differ from the service's, such as "config_hash", and are flat. Renaming one
    // would break the match with caches already on devices and with the packaged default.
    fields("VariantIds", Segmentation.VariantIds);
    fields("SegmentNames", Segmentation.SegmentNames);
    fields("SegmentBitArray", Segmentation.SegmentBitArray);
    fields("SegmentationEventPredicates", Segmentation.SegmentationEventPredicates);
    fields("ConfigHash", ConfigHash);
    fields("Config", Config);
}

} // namespace pitfold
