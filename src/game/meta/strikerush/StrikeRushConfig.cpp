/*
 * Turns the strike rush's remote texts into one typed configuration object, or into nothing when
 * no event applies. The provider gathers the texts and the clock, and the processor checks that
 * the needed ones are present, tests this week's entry, works out the window and reads each JSON
 * document on its own. The Describe methods bind document keys to fields for that reading. The
 * remaining methods answer later questions from the records read: which archetype plays at each
 * place, and which band fits a player's level. Nothing is kept between calls.
 */
#include "game/meta/strikerush/StrikeRushConfig.h"

#include "core/text/Text.h"
#include "game/config/Rewards.h"
#include "game/config/UnknownRewards.h"
#include "game/meta/strikerush/StrikeRushLogger.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/util/schedule/EventStartDateAndDuration.h"

namespace pitfold {

StrikeRushSoloMilestoneConfig::~StrikeRushSoloMilestoneConfig() = default;

void StrikeRushSoloMilestoneConfig::Describe(Fields& fields) {
    fields("Id", Id);
    fields("PointsRequired", PointsRequired);
    fields("Rewards", Rewards);
}

void StrikeRushSoloConfig::Describe(Fields& fields) {
    // The document's key differs from the member's name: a text that uses "Rewards" at this level
    // would not fill the list.
    fields("Checkpoints", Rewards);
}

void BotArchetypeConfig::Describe(Fields& fields) {
    fields("BotID", BotID);
    fields("AdditionalParameters", AdditionalParameters);
}

void StrikeRushBotConfig::Describe(Fields& fields) {
    fields("BotArchetypesUsed", BotArchetypesUsed);
    fields("SESSION_MODIFIER_THRESHOLD", SessionModifierThresholdHours);
    fields("PROGRESS_AT_EVENT_START", ProgressAtEventStart);
}

// The pointer leads into BotArchetypesUsed, so it lasts only as long as this configuration and
// that list stay unchanged. With a duplicated id only the first entry counts, even if its
// parameters are empty and a later one has some.
const BotParticipantConfig* StrikeRushBotConfig::GetParticipantConfigForBotId(int botId) const {
    const auto found = std::ranges::find(BotArchetypesUsed, botId, &BotArchetypeConfig::BotID);
    if (found == BotArchetypesUsed.end() || found->AdditionalParameters.empty()) return nullptr;
    return &found->AdditionalParameters.front();
}

// The whole JSON object becomes the map, with no key of its own around it. WriteValue returns the
// same map, so members that ToDictionary passes over survive being read and written again.
void ReadValue(Reader& reader, const Json& json, DifficultyTierDistribution& value) {
    value.RawTiers.clear();
    reader.ReadMember({}, json, ValueTypeOf<OrderedMap<std::string, Json>>, &value.RawTiers);
}

Json WriteValue(Writer& writer, const DifficultyTierDistribution& value) {
    return ToJson(value.RawTiers, writer.Settings);
}

// The result is keyed by number, so "Top10" comes after "Top2", an order that
// GetBotsArchetypesByDifficulty relies on. An archetype may be written as 7 or as "7"; a member
// whose place or archetype gives no number is skipped.
std::map<int, int> DifficultyTierDistribution::ToDictionary() const {
    constexpr std::string_view Prefix = "Top";
    std::map<int, int> archetypeByPlace;
    for (const auto& [name, archetype] : RawTiers) {
        if (!name.starts_with(Prefix)) continue;
        const std::optional<int> place = Text::ParseInt(std::string_view(name).substr(Prefix.size()));
        std::optional<int> id;
        if (archetype.IsInteger()) id = archetype.AsInt();
        if (archetype.IsString()) id = Text::ParseInt(archetype.AsString());
        if (place && id) archetypeByPlace[*place] = *id;
    }
    return archetypeByPlace;
}

void DifficultyConfig::Describe(Fields& fields) {
    fields("LevelMin", LevelMin);
    fields("LevelMax", LevelMax);
    fields("DifficultyTiers", DifficultyTiers);
}

std::vector<int> DifficultyConfig::GetBotsArchetypesByDifficulty(int difficultyIndex, int opponentCount) const {
    std::vector<int> archetypes;
    if (DifficultyTiers.empty() || opponentCount <= 0) return archetypes;
    // The check above guarantees at least one tier, without which the subtraction would wrap
    // round. With three tiers, index -1 gives tier 0 and index 5 gives tier 2.
    const size_t tier = std::min(size_t(std::max(difficultyIndex, 0)), DifficultyTiers.size() - 1);
    const std::map<int, int> byPlace = DifficultyTiers[tier].ToDictionary();
    if (byPlace.empty()) return archetypes;

    // Each member holds from its own place to the one before the next member's; the first also holds every place
    // above it, and the last every place below.
    archetypes.reserve(size_t(opponentCount));
    // With eight opponents and places 1, 3 and 6 giving archetypes 4, 7 and 2, the list fills up
    // to lengths 2, 5 and 8: 4 4 7 7 7 2 2 2. The cap at opponentCount keeps members that stand
    // beyond the board from lengthening it.
    for (auto member = byPlace.begin(); member != byPlace.end(); ++member) {
        const auto next = std::next(member);
        const int last = next == byPlace.end() ? opponentCount : std::min(next->first - 1, opponentCount);
        while (int(archetypes.size()) < last)
            archetypes.push_back(member->second);
    }
    while (int(archetypes.size()) < opponentCount)
        archetypes.push_back(byPlace.rbegin()->second);
    return archetypes;
}

void StrikeRushLeaderboardTiersConfig::Describe(Fields& fields) {
    fields("RankToTiersUp", RankToTiersUp);
    fields("RankToTiersDown", RankToTiersDown);
    fields("DifficultyConfigs", DifficultyConfigs);
}

// Both ends of a band are inclusive, and where bands overlap the earlier one wins. With bands 1 to
// 49 and 50 to -1, level 49 takes the first, level 200 the second, and level 0 gets null. The
// pointer leads into DifficultyConfigs.
const DifficultyConfig* StrikeRushLeaderboardTiersConfig::GetDifficultyConfigForLevel(int playerLevel) const {
    for (const DifficultyConfig& band : DifficultyConfigs) {
        const bool openUpwards = band.LevelMax == -1 || band.LevelMax < band.LevelMin;
        if (band.LevelMin <= playerLevel && (openUpwards || playerLevel <= band.LevelMax)) return &band;
    }
    return nullptr;
}

namespace StrikeRushConfigProcessor {
namespace {

/// An unreadable document gives the empty record, as a missing one does.
template <class T>
T ReadDocument(const std::string& text) {
    if (text.empty()) return {};
    try {
        Json json = Json::Parse(text);
        if (json.IsNull()) return {};
        // One reward of a kind this build does not know costs that reward, not every checkpoint or rank's prize.
        LeaveOutUnknownRewards(json, [](std::string_view type) {
            StrikeRushLogger::LogError(fmt::format("Unidentified reward of type \"{}\".", type));
        });
        return FromJson<T>(json);
    } catch (const std::exception& error) {
        // The failure stays with this one document: the caller gets a default record and goes on
        // to read the others.
        StrikeRushLogger::LogError(fmt::format("A configuration document could not be read: {}", error.what()));
        return {};
    }
}

// A piece that is not a number still takes up its position as 0, because GetConfig finds a week by
// its index; dropping it would shift every later week.
std::vector<int> ReadWeeks(std::string_view text) {
    std::vector<int> weeks;
    for (const std::string& piece : Text::Split(text, '_'))
        weeks.push_back(Text::ParseInt(piece).value_or(0));
    return weeks;
}

} // namespace

// Only presence is tested, and only for these three texts. Checkpoints that are present but
// unreadable pass here and later become an empty list.
bool IsValid(const StrikeRushConfigProcessorData& data) {
    return !data.SoloMilestones.empty() && !data.DateAndDuration.empty() && !data.WeekAppearance.empty();
}

// A year that begins on a Thursday has weekday 3 and offset -3, so week 1 starts three days before
// the year does. One that begins on a Friday has weekday 4 and offset 3, so its first three days
// belong to no week of its own.
int GetWeekOfYear(DateTime date) {
    constexpr int DaysInWeek = 7;
    const DateTime day = date.Date();
    const DateTime firstOfYear = DateTime::Utc(day.Year(), 1, 1);
    // From Monday, 0, to Sunday, 6.
    const int weekdayOfFirst = (int(firstOfYear.DayOfWeek()) + DaysInWeek - 1) % DaysInWeek;
    // Week 1 holds the year's first Thursday.
    const int firstMondayOffset = weekdayOfFirst <= 3 ? -weekdayOfFirst : DaysInWeek - weekdayOfFirst;
    const DateTime firstMonday = firstOfYear.AddDays(firstMondayOffset);
    // Days before week 1 take the number of the previous year's last day. One step back is enough,
    // since that day lies well past its own year's first Monday.
    if (day < firstMonday) return GetWeekOfYear(firstOfYear.AddDays(-1));
    return int((day - firstMonday).TotalDays()) / DaysInWeek + 1;
}

std::pair<DateTime, DateTime> GetStartAndEndDate(std::string_view schedule, DateTime nowUtc) {
    using namespace EventStartDateAndDurationHelper;
    const std::pair<DateTime, DateTime> none{DateTime::MinValue(), DateTime::MinValue()};
    EventSchedule windows;
    try {
        windows = GetStartDatesAndDurations(schedule);
    } catch (const std::invalid_argument&) {
        return none;
    }
    if (windows.empty()) return none;
    const auto span = [](const EventStartDateAndDuration& window, DateTime start) {
        return std::pair(start, start.AddMinutes(double(window.DurationMinutesTotal())));
    };
    // An open window is dated from its past start, not its next one. If it opens on Friday at
    // 08:00 for 2880 minutes and it is Saturday noon, the result runs from that Friday to Sunday
    // at 08:00. Among overlapping open windows, the first in the schedule wins.
    for (const EventStartDateAndDuration& window : windows)
        if (window.IsWithin(nowUtc))
            return span(window,
                        GetPreviousDayOfWeekAtTime(nowUtc, window.StartDay, window.StartHour, window.StartMinute));

    std::optional<std::pair<DateTime, DateTime>> nearest;
    for (const EventStartDateAndDuration& window : windows) {
        const DateTime start = GetNextDayOfWeekAtTime(nowUtc, window.StartDay, window.StartHour, window.StartMinute);
        // The strict comparison keeps the window listed first when two start together. The list is
        // not empty here, so a nearest window always exists by the return.
        if (!nearest || start < nearest->first) nearest = span(window, start);
    }
    return *nearest;
}

std::vector<int> GetMultipliersValues(std::string_view text) {
    std::vector<int> values;
    for (const std::string& piece : Text::Split(text, '_')) {
        const std::optional<int> value = Text::ParseInt(piece);
        if (!value)
            StrikeRushLogger::LogError(
                "<color=yellow>Config Processor</color> Some Multiplier value is not a number! Returning 0");
        values.push_back(value.value_or(0));
    }
    return values;
}

std::optional<StrikeRushConfigObject> GetConfig(const StrikeRushConfigProcessorData& data) {
    if (!IsValid(data)) {
        StrikeRushLogger::LogError("ConfigProcessor Data is not valid, check serialization of config");
        return std::nullopt;
    }
    const std::vector<int> weeks = ReadWeeks(data.WeekAppearance);
    const int week = GetWeekOfYear(data.Today);
    // Week numbers count from 1 and list positions from 0. For "1_0_1", weeks 1 and 3 have an
    // event, week 2 has none, and neither does any week past the list's end. The week tested is
    // today's, even when the window found below opens later.
    if (week <= 0 || int(weeks.size()) < week || weeks[size_t(week - 1)] != 1) return std::nullopt;

    StrikeRushConfigObject config;
    // A schedule without a readable window does not stop the configuration: both dates are then
    // the minimum, and the controller, finding the clock past the end, creates no new rush.
    std::tie(config.StartDate, config.EndDate) = GetStartAndEndDate(data.DateAndDuration, data.Today);
    StrikeRushLogger::Log("<color=cyan>Star Date:</color> " + config.StartDate.ToString("yyyy-MM-dd") + "</color>");
    StrikeRushLogger::Log("<color=cyan>End Date:</color> " + config.EndDate.ToString("yyyy-MM-dd") + "</color>");

    config.SoloMilestones = ReadDocument<StrikeRushSoloConfig>(data.SoloMilestones).Rewards;
    // Ids follow the order in the document, "0" for the first, whatever ids it gave. Moving or
    // inserting a checkpoint therefore changes the ids of those after it.
    for (size_t i = 0; i < config.SoloMilestones.size(); ++i)
        config.SoloMilestones[i].Id = std::to_string(i);
    config.LeaderboardConfig = ReadDocument<LeaderboardConfig>(data.LeaderboardConfig);
    config.BotConfig = ReadDocument<StrikeRushBotConfig>(data.Bots);
    config.LeaderboardTiersConfig = ReadDocument<StrikeRushLeaderboardTiersConfig>(data.LeaderboardTiersConfig);
    config.Multipliers = GetMultipliersValues(data.MultiplierValues);
    config.TimeRemainingThreshold = data.TimeRemainingThreshold;
    config.OpponentsCount = data.OpponentsCount;
    return config;
}

} // namespace StrikeRushConfigProcessor

// The clock is read once, so the week and the window are judged at the same moment. GetConfig
// itself reads neither clock nor remote values and depends only on what is passed here.
std::optional<StrikeRushConfigObject> StrikeRushConfigProvider::GetConfigObject() {
    return StrikeRushConfigProcessor::GetConfig({
        .DateAndDuration = StrikeRushProxy::DateAndDuration(),
        .TimeRemainingThreshold = StrikeRushProxy::TimeRemainingThreshold(),
        .WeekAppearance = StrikeRushProxy::WeekAppearance(),
        .MultiplierValues = StrikeRushProxy::MultiplierValues(),
        .OpponentsCount = StrikeRushProxy::OpponentsCount(),
        .SoloMilestones = StrikeRushProxy::SoloMilestones(),
        .LeaderboardConfig = StrikeRushProxy::LeaderboardRewards(),
        .Bots = StrikeRushProxy::Bots(),
        .LeaderboardTiersConfig = StrikeRushProxy::DifficultyTiers(),
        .Today = StrikeRushProxy::GetSecuredDateTime(),
    });
}

} // namespace pitfold
