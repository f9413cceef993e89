#pragma once

#include "core/time/DateTime.h"
#include "game/config/HeldReward.h"

namespace pitfold {

/// One window of the schedule: month and day of its first and last days, "MM-dd", both included.
struct Schedule {
    void Describe(Fields& fields);
    std::string ToString() const;

    std::string Start;
    std::string End;
    std::string SkinId;
    std::string RuleConfigId;
};

struct ScheduleConfig {
    void Describe(Fields& fields);
    std::string ToString() const;

    std::vector<Schedule> Schedules;
};

struct MilestoneConfig {
    void Describe(Fields& fields);

    uint32_t Number = 0;
    /// Counted from the completion of the previous milestone.
    int PointsRequired = 0;
    std::optional<HeldReward> RewardFree;
    std::optional<HeldReward> RewardPremium;
};

struct BonusBankConfig {
    void Describe(Fields& fields);

    int Capacity = 0;
    int PointsRequiredForFill = 0;
    HeldReward RewardPerFill;
};

struct Rule {
    void Describe(Fields& fields);
    std::string ToString() const;

    std::string Id;
    std::optional<std::vector<MilestoneConfig>> Milestones;
    BonusBankConfig BonusBank;
};

struct RulesConfig {
    void Describe(Fields& fields);

    std::vector<Rule> Rules;
};

/// The season that runs today.
struct SeasonPassConfigObject {
    /// 00:00:00 of the window's first day, this year.
    DateTime StartDate;
    /// 23:59:59 of its last day.
    DateTime EndDate;
    std::string SkinId;
    std::vector<MilestoneConfig> Milestones;
    BonusBankConfig BonusBank;
};

struct ConfigProcessorData {
    std::string ScheduleJson;
    std::string RulesJson;
    DateTime Today;
};

/// Picks today's window of the schedule and the rule set that it names. Every failure is logged and gives nothing.
namespace ConfigProcessor {

std::optional<SeasonPassConfigObject> GetConfig(const ConfigProcessorData& data);

bool IsValid(const ConfigProcessorData& data);
ScheduleConfig DeserializeScheduleConfig(const std::string& json);
RulesConfig DeserializeRulesConfig(const std::string& json);
std::function<bool(const Schedule&)> DateCheckPredicate(const ConfigProcessorData& data);
/// "MM-dd" exactly, in the year of `today`; a day that the month of that year lacks does not parse.
bool TryParseDate(const std::string& text, DateTime today, DateTime& date);
/// The last second of that day.
DateTime ProcessEndDate(DateTime date);
bool IsWithinRange(DateTime today, DateTime start, DateTime end);
bool IsScheduleValid(const Schedule& schedule);
std::optional<SeasonPassConfigObject> CreateConfigObject(const Schedule& schedule, const Rule& rule, DateTime today);

} // namespace ConfigProcessor

namespace ConfigProvider {

/// Read anew from the remote values at every call.
std::optional<SeasonPassConfigObject> GetConfigObject();
/// That of the season running at `moment`, as a pass joined then was.
std::optional<SeasonPassConfigObject> GetConfigObjectAt(DateTime moment);

} // namespace ConfigProvider

} // namespace pitfold
