/*
 * Reads three JSON texts once, at construction, into the view limits and two tables: rules keyed
 * by trigger, and schedule rows keyed by placement and popup id. For each home pass the manager
 * hands over its requests, and those with both a rule and a row receive a context that joins the
 * two. The enum readers here turn names into the values that serve as keys, so they decide which
 * entries can ever match.
 */
#include "game/framework/popups/PopupManagerConfigService.h"

#include "game/util/JsonConverters.h"

namespace pitfold {
namespace {

void LogError(std::string_view message) {
    Log::Error("[PopupManager] {}", message);
}

// Empty text is treated as JSON null. Null or a `JsonError` is logged and gives a default `T`, so
// one unreadable text leaves the other two in use.
template <class T>
T ParseOrEmpty(std::string_view text, std::string_view whenNull) {
    try {
        const Json json = text.empty() ? Json() : Json::Parse(text);
        if (!json.IsNull()) return FromJson<T>(json);
        LogError(whenNull);
    } catch (const JsonError& error) {
        LogError(error.what());
    }
    return {};
}

template <NamedEnum Enum>
Enum ReadOrUnknown(const Json& json) {
    return Enum(detail::ReadEnumSafely(json, EnumTableOf(Enum{}), typeid(Enum)));
}

} // namespace

void ReadValue(Reader&, const Json& json, TriggerType& value) {
    value = ReadOrUnknown<TriggerType>(json);
}

Json WriteValue(Writer&, const TriggerType& value) {
    return EnumName(value);
}

void ReadValue(Reader&, const Json& json, TriggerSource& value) {
    const std::string text = json.ToText();
    // Going through text lets strings and numbers share one parser: "strikerush" and 6 both read
    // as `StrikeRush`. A number outside the known range is kept under its digits, without a
    // warning.
    std::optional<TriggerSource> source = TriggerSource::Parse(text, true);
    if (!source) detail::WarnOfUnreadEnum(text, std::nullopt, "TriggerSource");
    value = source.value_or(TriggerSource::Unknown);
}

Json WriteValue(Writer&, const TriggerSource& value) {
    return value.Name();
}

void ReadValue(Reader&, const Json& json, PlacementType& value) {
    value = ReadOrUnknown<PlacementType>(json);
}

Json WriteValue(Writer&, const PlacementType& value) {
    return EnumName(value);
}

void PopupManagerConfig::Describe(Fields& fields) {
    fields("SessionStart", SessionStartLimit);
    fields("PostLevel", PostLevelLimit);
    fields("PerSession", PerSessionLimit);
}

void PopupSchedule::Describe(Fields& fields) {
    // The order sets the index of each priority, which `PopulateRequestContexts` looks up by the
    // number of the weekday, so the two must agree.
    static constexpr const char* Days[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    fields("is_essential", IsEssential);
    fields("placement", Placement);
    fields("id", Id);
    for (size_t day = 0; day < Priorities.size(); ++day)
        fields(Days[day], Priorities[day]);
}

void PopupConfig::Describe(Fields& fields) {
    fields("id", Id);
    fields("view_limit", ViewLimit);
    fields("cooldown", Cooldown);
    // Type and source together form the key that `AutoPopupRequest::Entry` is looked up by.
    fields("trigger_type", Trigger.Type);
    fields("trigger_event", Trigger.Source);
}

PopupManagerConfigService::PopupManagerConfigService(std::string_view config, std::string_view schedule,
                                                     std::string_view popupConfig)
    : Config(ParseOrEmpty<PopupManagerConfig>(config, "Config is null, the JSON is invalid")) {
    // The first row for a placement and id wins; a later duplicate is logged and dropped.
    for (const PopupSchedule& row :
         ParseOrEmpty<std::vector<PopupSchedule>>(schedule, "Popup schedule is null, the JSON is invalid"))
        if (!_popupSchedules.try_emplace({row.Placement, row.Id}, row).second)
            LogError(fmt::format("Popup schedule with placement: {} and ID: {} already exists", EnumName(row.Placement),
                                 row.Id));

    for (const PopupConfig& rule :
         ParseOrEmpty<std::vector<PopupConfig>>(popupConfig, "Popup config is null, the JSON is invalid")) {
        // Names that could not be read arrive here as Unknown, and only their own rule is skipped.
        if (rule.Trigger.Source == TriggerSource::Unknown || rule.Trigger.Type == TriggerType::Unknown) continue;
        if (!_popupsConfig.try_emplace(rule.Trigger, rule).second)
            LogError(fmt::format("Popup config with trigger type: {} and trigger event: {} already exists",
                                 EnumName(rule.Trigger.Type), rule.Trigger.Source.Name()));
    }
}

void PopupManagerConfigService::PopulateRequestContexts(std::vector<AutoPopupRequest>& requests,
                                                        PlacementType placement, DayOfWeek nowDayOfWeek) const {
    // A `StrikeRush_EventStart` request finds its rule by trigger, and the rule's id with the
    // placement then finds the row. If either is absent the context stays as it was, and the
    // manager drops requests that have none.
    for (AutoPopupRequest& request : requests) {
        const auto rule = _popupsConfig.find(request.Entry());
        if (rule == _popupsConfig.end()) continue;
        const auto row = _popupSchedules.find({placement, rule->second.Id});
        if (row == _popupSchedules.end()) continue;
        request.Context = AutoPopupContext{.Id = row->second.Id,
                                           .Placement = placement,
                                           .IsEssential = row->second.IsEssential,
                                           .Cooldown = rule->second.Cooldown,
                                           .ViewLimit = rule->second.ViewLimit,
                                           .Priority = row->second.Priorities[int(nowDayOfWeek)]};
    }
}

} // namespace pitfold
