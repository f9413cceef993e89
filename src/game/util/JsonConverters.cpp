#include "game/util/JsonConverters.h"

#include "core/text/Text.h"
#include "game/util/StringExtensions.h"

namespace pitfold {

int64_t detail::ReadEnumSafely(const Json& json, const EnumTable& names, const std::type_info& type) {
    const std::string text = json.ToText();
    const std::optional<int64_t> value = text.empty() ? std::nullopt : names.Parse(text);
    if (value && std::ranges::count(names.Entries(), *value, &EnumTable::Entry::Value) > 0) return *value;

    const std::string name = TypeName(type);
    std::string problem;
    if (text.empty())
        problem = fmt::format("Input value is null or empty. Unable to parse to enum '{}'", name);
    else if (value)
        problem = fmt::format("Parsed value '{}' to '{}', which is not defined in enum '{}'", text, *value, name);
    else
        problem = fmt::format("Unable to parse '{}' to enum '{}'", text, name);
    Log::Warning("SafeEnumConverter: {}. Using default value.", problem);
    return 0;
}

std::vector<int> StringToIntArrayConverter::Read(const Json& json) {
    return StringExtensions::GetIntArrayFromUnderscoreSeparatedValues(json.StringOr());
}

Json StringToIntArrayConverter::Write(const std::vector<int>& values) {
    return Text::Join("_", values);
}

EventSchedule EventStartDateAndDurationConverter::Read(const Json& json) {
    const std::string text = json.StringOr();
    return text.empty() ? EventSchedule() : EventStartDateAndDurationHelper::GetStartDatesAndDurations(text);
}

Json EventStartDateAndDurationConverter::Write(const EventSchedule& windows) {
    std::vector<std::string> entries;
    for (const EventStartDateAndDuration& window : windows) {
        const int day = window.StartDay == DayOfWeek::Sunday ? 7 : int(window.StartDay);
        entries.push_back(fmt::format("{}_{}_{}", day, window.StartHour, window.DurationHours));
    }
    return Text::Join("|", entries);
}

} // namespace pitfold
