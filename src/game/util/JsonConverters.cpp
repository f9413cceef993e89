/*
 * Turns short configuration texts into enum values, integer lists and event windows, and writes
 * the last two back as text. A bad enum name ends in a warning and zero, and a bad integer list in
 * an empty list. A malformed schedule throws instead, and `ReadValue` in the header reports a
 * `std::invalid_argument` through its reader.
 */
#include "game/util/JsonConverters.h"

#include "core/text/Text.h"
#include "game/util/StringExtensions.h"

namespace pitfold {

void detail::WarnOfUnreadEnum(std::string_view text, std::optional<int64_t> value, std::string_view name) {
    // What a newer configuration names, or rubbish, is quoted only as far as is needed to find it.
    const std::string shown = Text::Truncate(text, 40);
    std::string problem;
    if (text.empty())
        problem = fmt::format("Input value is null or empty. Unable to parse to enum '{}'", name);
    else if (value)
        problem = fmt::format("Parsed value '{}' to '{}', which is not defined in enum '{}'", shown, *value, name);
    else
        problem = fmt::format("Unable to parse '{}' to enum '{}'", shown, name);
    Log::Warning("SafeEnumConverter: {}. Using default value.", problem);
}

int64_t detail::ReadEnumSafely(const Json& json, const EnumTable& names, const std::type_info& type) {
    const std::string text = json.ToText();
    const std::optional<int64_t> value = text.empty() ? std::nullopt : names.Parse(text);
    // A text can parse to a number that no entry has, so the value is looked up in the table
    // before the header casts it to the enum.
    if (value && std::ranges::count(names.Entries(), *value, &EnumTable::Entry::Value) > 0) return *value;
    WarnOfUnreadEnum(text, value, TypeName(type));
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
        // The text numbers the days from Monday as 1 to Sunday as 7, so Sunday needs its own case:
        // one from 10 o'clock for 5 hours is written "7_10_5".
        const int day = window.StartDay == DayOfWeek::Sunday ? 7 : int(window.StartDay);
        entries.push_back(fmt::format("{}_{}_{}", day, window.StartHour, window.DurationHours));
    }
    return Text::Join("|", entries);
}

} // namespace pitfold
