/*
 * Turns two JSON documents, a list of schedules and a list of rules, into the configuration of the
 * season that runs at a given moment. GetConfig parses both, empties the first premium rewards,
 * takes the first schedule whose dates include the moment, finds its rule by id and joins the two
 * into one object. Reward kinds that are not known are removed from the JSON before it is
 * converted to types. Failures are logged and come back as an empty optional, so callers see no
 * exception from bad data.
 */
#include "game/meta/seasonpass/config/SeasonPassConfig.h"

#include "core/text/Text.h"
#include "game/config/Rewards.h"
#include "game/config/UnknownRewards.h"
#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"

namespace pitfold {

void Schedule::Describe(Fields& fields) {
    fields("Start", Start);
    fields("End", End);
    fields("SkinId", SkinId);
    fields("RuleConfigId", RuleConfigId);
}

// Dumped as JSON for the log lines that report the chosen or rejected schedule.
std::string Schedule::ToString() const {
    return ToJson(*this).Dump(true);
}

void ScheduleConfig::Describe(Fields& fields) {
    fields("Schedules", Schedules);
}

std::string ScheduleConfig::ToString() const {
    return ToJson(*this).Dump(true);
}

void MilestoneConfig::Describe(Fields& fields) {
    fields("Number", Number);
    fields("PointsRequired", PointsRequired);
    fields("RewardFree", RewardFree);
    fields("RewardPremium", RewardPremium);
}

void BonusBankConfig::Describe(Fields& fields) {
    fields("Capacity", Capacity);
    fields("PointsRequiredForFill", PointsRequiredForFill);
    fields("RewardPerFill", RewardPerFill);
}

void Rule::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Milestones", Milestones);
    fields("BonusBank", BonusBank);
}

std::string Rule::ToString() const {
    return ToJson(*this).Dump(true);
}

void RulesConfig::Describe(Fields& fields) {
    fields("Rules", Rules);
}

namespace ConfigProcessor {
namespace {

/// The members of an object with that name in any case, as the reader finds them.
std::vector<Json*> MembersNamed(Json& object, std::string_view name) {
    // More than one member can match, for instance "Rules" and "rules", and all are returned. The
    // pointers lead into the document itself, so members of this object must not be added or
    // removed while they are in use. A value that is not an object gives an empty list.
    std::vector<Json*> members;
    if (object.IsObject())
        for (JsonMember& member : object.EditMembers())
            if (Text::EqualsIgnoreCase(member.Name, name)) members.push_back(&member.Value);
    return members;
}

void LogUnknownReward(std::string_view type) {
    SeasonPassLogger::LogError(fmt::format("Unidentified reward of type \"{}\".", type));
}

/// Whether a reward entry names a kind of reward that this build does not know; says so when it does.
bool NamesUnknownReward(const Json& reward) {
    if (!reward.IsObject()) return false;
    // Only a "Type" that is a string can be judged here. An entry without one, or with another
    // kind of value, is left for the conversion to deal with.
    for (const JsonMember& member : reward.Members())
        if (Text::EqualsIgnoreCase(member.Name, "Type") && member.Value.IsString() &&
            !ParseEnum<RewardType>(member.Value.AsString())) {
            LogUnknownReward(member.Value.AsString());
            return true;
        }
    return false;
}

/// A newer version may name a kind of reward that this one does not know. Such a reward is left out, with its line,
/// rather than failing the whole document and with it the season for every player: a milestone whose reward it was has
/// none, which the model reports and pays as nothing, and a chest keeps its other rewards. The bank's own reward is
/// kept as it is: without it the bank would have nothing to pay.
void LeaveOutUnknownSeasonRewards(Json& rules) {
    const auto isReward = [](const JsonMember& member) {
        return Text::EqualsIgnoreCase(member.Name, "RewardFree") ||
               Text::EqualsIgnoreCase(member.Name, "RewardPremium");
    };
    for (Json* list : MembersNamed(rules, "Rules")) {
        if (!list->IsArray()) continue;
        for (Json& rule : list->EditItems())
            for (Json* milestones : MembersNamed(rule, "Milestones")) {
                if (!milestones->IsArray()) continue;
                // The whole member is erased, not just its type. A milestone with a known
                // RewardFree and an unknown RewardPremium keeps the first and loses the second.
                for (Json& milestone : milestones->EditItems())
                    if (milestone.IsObject())
                        std::erase_if(milestone.EditMembers(), [&](const JsonMember& member) {
                            return isReward(member) && NamesUnknownReward(member.Value);
                        });
            }
    }
    // What is left are the chests' contents, the milestones' and the bank's alike.
    LeaveOutUnknownRewards(rules, LogUnknownReward);
}

template <class T>
T Deserialize(const std::string& json, std::string_view failure, void (*prepare)(Json&) = nullptr) {
    // Never throws a standard exception: a null document gives a default value silently, and a
    // parse or conversion error gives one after logging. Callers recognise both by the empty list
    // inside.
    try {
        Json document = Json::Parse(json);
        if (document.IsNull()) return {};
        // Has to run before FromJson, which would otherwise meet the unknown reward kinds and fail
        // for the whole document.
        if (prepare) prepare(document);
        return FromJson<T>(document);
    } catch (const std::exception& error) {
        SeasonPassLogger::LogError(std::string(failure) + error.what());
        return {};
    }
}

/// Every season starts with an empty premium reward on its first milestone, which the premium path claims by itself.
void EmptyFirstPremiumRewards(RulesConfig& rules) {
    // Overwrites whatever the document gave as the first milestone's premium reward. Rules with no
    // milestones, or with an empty list, are passed over, as front() needs an element.
    for (Rule& rule : rules.Rules)
        if (rule.Milestones && !rule.Milestones->empty())
            rule.Milestones->front().RewardPremium = RewardSettings{.Type = RewardType::None, .Quantity = 0};
}

} // namespace

bool IsValid(const ConfigProcessorData& data) {
    return !data.RulesJson.empty() && !data.ScheduleJson.empty();
}

ScheduleConfig DeserializeScheduleConfig(const std::string& json) {
    return Deserialize<ScheduleConfig>(json, "ConfigProcessor: Failed to deserialize schedule JSON: ");
}

RulesConfig DeserializeRulesConfig(const std::string& json) {
    return Deserialize<RulesConfig>(
        json, "ConfigProcessor: Failed to deserialize rules JSON: ", LeaveOutUnknownSeasonRewards);
}

// Reads month and day as "MM-DD" and takes the year from today: "03-09" in 2025 becomes 9 March
// 2025. "02-29" is accepted only when today's year is a leap year. On failure the date is left
// unchanged.
bool TryParseDate(const std::string& text, DateTime today, DateTime& date) {
    if (text.size() != 5 || text[2] != '-') return false;
    const std::optional<int> month = Text::ParseInt(text.substr(0, 2));
    const std::optional<int> day = Text::ParseInt(text.substr(3, 2));
    // Checks the characters themselves, so that a pair such as "+3" is refused even if the number
    // parser would take it.
    const auto isDigits = [&](size_t at) {
        return std::isdigit(uint8_t(text[at])) && std::isdigit(uint8_t(text[at + 1]));
    };
    if (!isDigits(0) || !isDigits(3) || !month || !day || *month < 1 || *month > 12) return false;
    // The month has been checked by now, so DaysInMonth gets a value from 1 to 12.
    if (*day < 1 || *day > DateTime::DaysInMonth(today.Year(), *month)) return false;
    date = DateTime::Utc(today.Year(), *month, *day);
    return true;
}

// The end day belongs to the season. A date of 31 March at 00:00:00 becomes 31 March at 23:59:59.
DateTime ProcessEndDate(DateTime date) {
    return date.AddDays(1).AddSeconds(-1);
}

bool IsWithinRange(DateTime today, DateTime start, DateTime end) {
    return start <= today && today <= end;
}

// SkinId is not required: a schedule without one is still valid.
bool IsScheduleValid(const Schedule& schedule) {
    return !schedule.Start.empty() && !schedule.End.empty() && !schedule.RuleConfigId.empty();
}

// Builds the test that picks the running schedule. Today is copied into the lambda, so the test
// does not depend on the data object. A schedule with missing or unreadable dates simply does not
// match, and an exception is logged and counts as no match, so one bad entry does not end the
// search for the others.
std::function<bool(const Schedule&)> DateCheckPredicate(const ConfigProcessorData& data) {
    return [today = data.Today](const Schedule& schedule) {
        try {
            if (schedule.Start.empty() || schedule.End.empty()) return false;
            DateTime start, end;
            if (!TryParseDate(schedule.Start, today, start) || !TryParseDate(schedule.End, today, end)) return false;
            return IsWithinRange(today, start, ProcessEndDate(end));
        } catch (const std::exception& error) {
            SeasonPassLogger::LogError(
                fmt::format("ConfigProcessor: Error in date check predicate for schedule {}-{}: {}", schedule.Start,
                            schedule.End, error.what()));
            return false;
        }
    };
}

// Joins a schedule's dates and skin with a rule's milestones and bank. The dates are parsed again
// with the same today that selected the schedule, so both steps arrive at the same year.
std::optional<SeasonPassConfigObject> CreateConfigObject(const Schedule& schedule, const Rule& rule, DateTime today) {
    try {
        DateTime start, end;
        if (!TryParseDate(schedule.Start, today, start) || !TryParseDate(schedule.End, today, end)) {
            SeasonPassLogger::LogError(
                fmt::format("ConfigProcessor: Invalid date format in schedule - Start: {}, End: {}. Error: {}",
                            schedule.Start, schedule.End, "not a month and day"));
            return std::nullopt;
        }
        return SeasonPassConfigObject{.StartDate = start,
                                      .EndDate = ProcessEndDate(end),
                                      .SkinId = schedule.SkinId,
                                      .Milestones = rule.Milestones.value_or(std::vector<MilestoneConfig>{}),
                                      .BonusBank = rule.BonusBank};
    } catch (const std::exception& error) {
        SeasonPassLogger::LogError(std::string("ConfigProcessor: Error creating config object: ") + error.what());
        return std::nullopt;
    }
}

// Each step needs the one before it, and the first that fails returns an empty optional. Finding
// no schedule for the day is logged as plain information, since a time without a season is normal;
// the other early exits are logged as errors.
std::optional<SeasonPassConfigObject> GetConfig(const ConfigProcessorData& data) {
    try {
        if (!IsValid(data)) {
            SeasonPassLogger::LogError("ConfigProcessor Data is not valid, check serialization of config");
            return std::nullopt;
        }
        const ScheduleConfig schedules = DeserializeScheduleConfig(data.ScheduleJson);
        if (schedules.Schedules.empty()) {
            SeasonPassLogger::LogError("ConfigProcessor: No schedules found in configuration");
            return std::nullopt;
        }
        RulesConfig rules = DeserializeRulesConfig(data.RulesJson);
        if (rules.Rules.empty()) {
            SeasonPassLogger::LogError("ConfigProcessor: No rules found in configuration");
            return std::nullopt;
        }
        // Done on the parsed rules before one is chosen, so the selected rule already has its
        // empty premium reward when it is logged and copied.
        EmptyFirstPremiumRewards(rules);

        const auto isToday = DateCheckPredicate(data);
        // The first match in document order wins when schedules overlap.
        const auto schedule = std::ranges::find_if(schedules.Schedules, isToday);
        if (schedule == schedules.Schedules.end()) {
            SeasonPassLogger::Log("ConfigProcessor: No active schedule found for current date");
            return std::nullopt;
        }
        // The date test has already refused empty dates, so what this can still catch is a missing
        // RuleConfigId.
        if (!IsScheduleValid(*schedule)) {
            SeasonPassLogger::LogError("ConfigProcessor: Active schedule has invalid data: " + schedule->ToString());
            return std::nullopt;
        }
        SeasonPassLogger::Log("<color=cyan>Selected Schedule:</color> " + schedule->ToString());

        // The ids are compared exactly, so a difference in case means that no rule is found.
        const auto rule = std::ranges::find(rules.Rules, schedule->RuleConfigId, &Rule::Id);
        if (rule == rules.Rules.end()) {
            SeasonPassLogger::LogError("ConfigProcessor: No rule found with ID: " + schedule->RuleConfigId);
            return std::nullopt;
        }
        // Caught by the handler below, which logs it and returns an empty optional. An empty list
        // of milestones is not the same as a missing one and passes.
        if (!rule->Milestones) throw std::runtime_error("The rule " + rule->Id + " has no milestones.");
        SeasonPassLogger::Log("<color=cyan>Selected Rule:</color> " + rule->ToString());
        return CreateConfigObject(*schedule, *rule, data.Today);
    } catch (const std::exception& error) {
        SeasonPassLogger::LogError(std::string("ConfigProcessor: Unexpected error while processing configuration: ") +
                                   error.what());
        return std::nullopt;
    }
}

} // namespace ConfigProcessor

namespace ConfigProvider {

std::optional<SeasonPassConfigObject> GetConfigObject() {
    return GetConfigObjectAt(SeasonPassProxy::GetSecuredDateTime());
}

// Answers for any moment, not only for now. The moment also supplies the year of the schedule
// dates.
std::optional<SeasonPassConfigObject> GetConfigObjectAt(DateTime moment) {
    return ConfigProcessor::GetConfig(
        {.ScheduleJson = SeasonPassProxy::ScheduleJson(), .RulesJson = SeasonPassProxy::RuleJson(), .Today = moment});
}

} // namespace ConfigProvider
} // namespace pitfold
