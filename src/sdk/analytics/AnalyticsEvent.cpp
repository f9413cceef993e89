/*
 * Builds what the analytics services receive from an event: an id, a category, a name and one flat
 * JSON object.
 */
#include "sdk/analytics/AnalyticsEvent.h"

#include "core/text/Guid.h"
#include "sdk/remote/Config.h"

namespace pitfold {

std::string ToUnderscoreCase(std::string_view name) {
    const auto isUpper = [name](size_t i) { return i < name.size() && name[i] >= 'A' && name[i] <= 'Z'; };
    const auto isLower = [name](size_t i) { return i < name.size() && name[i] >= 'a' && name[i] <= 'z'; };
    std::string result;
    for (size_t i = 0; i < name.size(); ++i) {
        // A capital starts a word after a small letter, or as the last of a run of capitals before
        // a small letter: in "IAPSuggested" that is the S, followed by "u". A capital after a
        // digit or an underscore adds nothing, so "Level2Start" gives "level2start".
        const bool startsWord = i > 0 && isUpper(i) && (isLower(i - 1) || (isUpper(i - 1) && isLower(i + 1)));
        if (startsWord) result += '_';
        result += isUpper(i) ? char(name[i] - 'A' + 'a') : name[i];
    }
    return result;
}

AnalyticsEvent::AnalyticsEvent(pitfold::EventCategory category, Json extraParameters)
    : AnalyticsEvent(EnumName(category), std::move(extraParameters)) {}

AnalyticsEvent::AnalyticsEvent(std::string category, Json extraParameters)
    : EventId(Guid::NewGuid().ToString()),
      EventCategory(std::move(category)),
      ExtraParameters(std::move(extraParameters)) {}

std::string AnalyticsEvent::EventName() const {
    // `typeid` on the object gives its derived class, so renaming an event class that doesn't
    // override this renames its event.
    return ToUnderscoreCase(TypeName(typeid(*this)));
}

Json AnalyticsEvent::GetData() const {
    Json data = Json::Object();
    const Json properties = Properties();
    for (const auto& [name, value] : properties.Members())
        data.Set(ToUnderscoreCase(name), value);
    // Unlike the properties, these names go out exactly as the caller wrote them.
    for (const auto& [name, value] : ExtraParameters.Members())
        data.Set(name, value);
    if (const std::optional<std::string> environment = Config::CohortexEnvironment())
        data.Set("liveops_env", *environment);
    return data;
}

} // namespace pitfold
