#pragma once

// What the source files of ABTestManager share. Nobody else includes this.

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/levelplay/bonus/BoostersConfig.h"
#include "game/util/JsonConverters.h"
#include "game/util/StringExtensions.h"

namespace pitfold {

struct ABTestManager::Cache {
    using BadgeMap = std::map<std::string, MetaFeatureBadgePosition>;

    /// These follow their remote variables.
    BoostersConfig Boosters;
    TimedSpecialOfferConfig SpecialOffer;
    BadgeMap BadgePositions;

    /// These are read once, on first use.
    std::optional<BadgeMap> LocalBadgePositions;
    std::optional<OrderedMap<int, std::vector<std::string>>> FeatureGroups;
    std::optional<std::vector<float>> EaseCoefficients;
    std::optional<std::vector<int>> EaseActivationLevels;

    std::vector<int> RateUsPostponements;
    bool AreRateUsPostponementsFinal = false;
};

namespace tunables {

template <class T>
T Select(const T& editorValue, const std::type_identity_t<T>& remoteValue) {
    return ABTestManager::IsEditorEnvironment() ? editorValue : remoteValue;
}

inline std::string SelectDocument(const std::string& editorText, const std::string& remoteText) {
    return editorText.empty() ? remoteText : Select(editorText, remoteText);
}

inline std::vector<int> Ints(std::string_view text) {
    return StringExtensions::GetIntArrayFromUnderscoreSeparatedValues(text);
}

/// Empty, and logged, for a malformed text.
std::vector<EventStartDateAndDuration> Schedule(std::string_view text);

/// Replaces `value`, or logs `failure` and leaves it alone. An empty text and null are failures too.
template <class T>
bool TryRead(const std::string& text, T& value, std::string_view failure) {
    try {
        const Json json = Json::Parse(text);
        if (json.IsNull()) throw JsonError("the value is null");
        value = FromJson<T>(json);
        return true;
    } catch (const std::exception& error) {
        Log::Error("{}: {}", failure, error.what());
        return false;
    }
}

} // namespace tunables
} // namespace pitfold
