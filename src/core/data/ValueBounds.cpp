#include "core/data/ValueBounds.h"

#include <cmath>
#include <limits>

#include "core/data/CountLimits.h"

namespace pitfold::ValueBounds {
namespace {

enum class Match { Name, Ending, Beginning };

struct Rule {
    /// "*" for every state.
    std::string_view State;
    Match By;
    std::string_view Name;
    Kind Of;
};

constexpr std::string_view Every = "*";

/// The first rule that fits decides, so a state's own rules come before those of every state.
constexpr Rule Rules[] = {
    // Moments. The Sub Race's join, the social events' windows and the purchases are packed universal times; the team
    // event keeps its window's start and the end of a time shut out of it as the services' clock's bare ticks. An
    // event's record is kept whole beside an entry that ended on a clock ahead, in the race's and the duel's states as
    // in the social events', so its window's moments are packed wherever they stand.
    {"ClassicRace", Match::Name, "EnrollmentDate", Kind::PackedMoment},
    {Every, Match::Name, "StartDate", Kind::PackedMoment},
    {Every, Match::Name, "EndDate", Kind::PackedMoment},
    {Every, Match::Name, "LastUpdate", Kind::PackedMoment},
    {Every, Match::Name, "LastConnexion", Kind::PackedMoment},
    {Every, Match::Name, "purchasedDate", Kind::PackedMoment},
    {"TeamEvents", Match::Name, "CurrentTeamEventStartTimestamp", Kind::Ticks},
    {"TeamEvents", Match::Name, "StartHeldFor", Kind::Ticks},
    {"TeamEvents", Match::Name, "PlayerExcludedFromEventsUntil", Kind::Ticks},
    // The player's progress. The packs' records count levels as well.
    {"Main", Match::Name, "Score", Kind::Level},
    {"Main", Match::Name, "Level", Kind::Level},
    {"Main", Match::Name, "CurrentLevel", Kind::Level},
    {"Main", Match::Name, "Completed", Kind::Level},
    {"Main", Match::Name, "LastPlayedLevel", Kind::LevelNumber},
    {"Main", Match::Name, "FirstDefeatLevels", Kind::LevelNumber},
    {"Main", Match::Name, "BonusInventory", Kind::Count},
    {"Main", Match::Name, "WonLevels", Kind::Count},
    {"Main", Match::Name, "NextLevelExtraTime", Kind::Count},
    {"Main", Match::Name, "TotalPointsCollected", Kind::Points},
    {"Main", Match::Name, "WinStreak", Kind::Count},
    {"Main", Match::Name, "SBHWin", Kind::Count},
    {"Main", Match::Name, "NumberOfRevivesLastLevel", Kind::Count},
    // The race, the ladder and the chain of offers step their indices on from the first, and never mark one unset.
    {"ClassicRace", Match::Ending, "Index", Kind::Count},
    {"ClassicRace", Match::Name, "LevelsToBeat", Kind::Count},
    {"ClassicRace", Match::Name, "JoinLevel", Kind::LevelNumber},
    {"Ladder", Match::Ending, "Index", Kind::Count},
    {"Ladder", Match::Ending, "Progress", Kind::Count},
    {"Ladder", Match::Name, "TotalNumberOfSpecialItemsGetForThisLadder", Kind::Count},
    {"Ladder", Match::Name, "CollectedSpecialItems", Kind::Count},
    {"ChainOffers", Match::Ending, "Index", Kind::Count},
    {"ChainOffers", Match::Name, "NumberOfSlotsClaimed", Kind::Count},
    {"Segmentation", Match::Ending, "InSeconds", Kind::Count},
    {"Segmentation", Match::Name, "CurrentLevelsWinStreak", Kind::Count},
    {"Segmentation", Match::Name, "FailsCurrentLevel", Kind::Count},
    {"Segmentation", Match::Name, "LastLevelTried", Kind::Count},
    {"Segmentation", Match::Name, "LastBattleRoyalePlayerRevives", Kind::Count},
    {"Segmentation", Match::Name, "TotalIapSpent", Kind::Count},
    {"Segmentation", Match::Name, "MaxPriceOfIapPurchased", Kind::Count},
    {"Team", Match::Name, "SendHelpCountWeekly", Kind::Count},
    // The lives given whose reward is paid, or -1 before the services first counted them.
    {"Team", Match::Name, "paidGivenLives", Kind::Index},
    // The daily rewards count their days, weeks and sets from the first. Their day numbers are days of the calendar,
    // -1 for none yet; older versions count them from a first launch, which a clock that stood ahead puts after days
    // that it names below zero, and which a later version still reads into the calendar's.
    {"DailyRewards", Match::Name, "LastDayClaimed", Kind::Offset},
    {"DailyRewards", Match::Name, "LastDayVisited", Kind::Offset},
    {"DailyRewards", Match::Name, "VisitedEveryDaySince", Kind::Offset},
    {"DailyRewards", Match::Name, "Day", Kind::Count},
    {"DailyRewards", Match::Name, "Set", Kind::Count},
    {"DailyRewards", Match::Name, "CurrentWeek", Kind::Count},
    {"DailyRewards", Match::Name, "CurrentDayToClaim", Kind::Count},
    // The strike rush keeps its multipliers and the thresholds of its configuration; it may have seen no multiplier
    // yet, and a bracket of levels may have no top.
    {"StrikeRush", Match::Name, "LatestMultiplierSeenOnOnboarding", Kind::Index},
    {"StrikeRush", Match::Name, "CurrentGameMultiplier", Kind::Count},
    {"StrikeRush", Match::Name, "MultiplierValues", Kind::Count},
    {"StrikeRush", Match::Name, "TimeRemainingThreshold", Kind::Count},
    {"StrikeRush", Match::Name, "SESSION_MODIFIER_THRESHOLD", Kind::Count},
    {"StrikeRush", Match::Name, "LevelMax", Kind::Index},
    // Every state.
    {Every, Match::Name, "Lives", Kind::Lives},
    {Every, Match::Name, "Coins", Kind::Coins},
    {Every, Match::Name, "Stars", Kind::Count},
    {Every, Match::Ending, "Count", Kind::Count},
    {Every, Match::Ending, "Counter", Kind::Count},
    {Every, Match::Beginning, "NumberOf", Kind::Count},
    {Every, Match::Ending, "Points", Kind::Points},
    {Every, Match::Ending, "Score", Kind::Points},
    {Every, Match::Ending, "Index", Kind::Index},
    {Every, Match::Ending, "Indices", Kind::Index},
    {Every, Match::Ending, "Rank", Kind::Index},
    {Every, Match::Name, "RankToTiersUp", Kind::Index},
    {Every, Match::Name, "RankToTiersDown", Kind::Index},
    {Every, Match::Ending, "Position", Kind::Index},
    {Every, Match::Ending, "Milestone", Kind::Index},
    {Every, Match::Name, "LastLevelSentD1ProgressionEvent", Kind::Index},
    {Every, Match::Name, "StageEndedTracked", Kind::Index},
    {Every, Match::Name, "Order", Kind::Index},
    {Every, Match::Name, "_current", Kind::Index},
    {Every, Match::Name, "LastSeen", Kind::Index},
    {Every, Match::Ending, "Level", Kind::LevelNumber},
    {Every, Match::Name, "LevelMin", Kind::LevelNumber},
    {Every, Match::Name, "LevelForBots", Kind::LevelNumber},
    {Every, Match::Name, "PlayerLevelWhenEnroll", Kind::LevelNumber},
    {Every, Match::Name, "CoinsAtStartOfBracket", Kind::Coins},
    {Every, Match::Name, "CoinsSpent", Kind::Coins},
    {Every, Match::Beginning, "Points", Kind::Points},
    {Every, Match::Name, "LastPointsAdded", Kind::Points},
    {Every, Match::Name, "PreviousDuelsPlayerScoreSum", Kind::Points},
    {Every, Match::Name, "_cachedScoreProgression", Kind::Points},
    {Every, Match::Name, "CurrentProgress", Kind::Points},
    {Every, Match::Name, "LastBadgeProgression", Kind::Points},
    {Every, Match::Name, "PointVariance", Kind::Offset},
    {Every, Match::Beginning, "GamesPlayedSince", Kind::Count},
    {Every, Match::Beginning, "_gamesPlayedSince", Kind::Count},
    {Every, Match::Beginning, "CurrentGamesPlayedSince", Kind::Count},
    {Every, Match::Ending, "InCurrentBracket", Kind::Count},
    {Every, Match::Ending, "Claimed", Kind::Count},
    {Every, Match::Ending, "Wins", Kind::Count},
    {Every, Match::Ending, "Today", Kind::Count},
    {Every, Match::Ending, "Used", Kind::Count},
    {Every, Match::Ending, "Changes", Kind::Count},
    {Every, Match::Ending, "DuringLevel", Kind::Count},
    {Every, Match::Ending, "Amount", Kind::Count},
    {Every, Match::Beginning, "Total", Kind::Count},
    {Every, Match::Beginning, "total", Kind::Count},
    {Every, Match::Ending, "Total", Kind::Count},
    {Every, Match::Name, "StarsWonByPlayer", Kind::Count},
    {Every, Match::Name, "WinStreak", Kind::Count},
    {Every, Match::Name, "Quantity", Kind::Count},
    {Every, Match::Name, "PromptAcceptance", Kind::Count},
    {Every, Match::Name, "PromptSkip", Kind::Count},
    {Every, Match::Name, "price", Kind::Count},
    {Every, Match::Name, "SavedBoostersForAnalyticsForLevelEnd", Kind::Count},
    // Moments kept as text: the events' windows, joins and ends, the ladder's and the star tournament's weeks, the
    // time a feature is switched off and the times that something last happened. Last, so that a state's own count
    // of the same ending keeps its kind. The purchases' last date is not among them: it stands a century back for
    // none. Nor is the moment that a developer sets the clock to, which may be any.
    {"DebugState", Match::Ending, "Time", Kind::Any},
    {Every, Match::Ending, "Utc", Kind::TextMoment},
    {Every, Match::Ending, "Time", Kind::TextMoment},
    {Every, Match::Ending, "DateTime", Kind::TextMoment},
    {Every, Match::Ending, "EndDate", Kind::TextMoment},
    {Every, Match::Ending, "StartDate", Kind::TextMoment},
};

bool Fits(const Rule& rule, std::string_view state, std::string_view member) {
    if (rule.State != Every && rule.State != state) return false;
    switch (rule.By) {
    case Match::Name: return member == rule.Name;
    case Match::Ending: return member.ends_with(rule.Name);
    case Match::Beginning: return member.starts_with(rule.Name);
    }
    return false;
}

/// Whether a number lies beyond its kind's range, and where that would bring it back to.
std::optional<double> Outside(const Json& number, Kind kind) {
    const Range range = RangeOf(kind);
    const double value = number.AsDouble();
    if (value < range.Min) return range.Min;
    if (value > range.Max) return range.Max;
    return std::nullopt;
}

/// The kind of an entry of `json` named `name`. The items of a list, and the entries of a record whose own names the
/// table does not know (a map of ids), take their holder's kind.
Kind KindWithin(std::string_view state, std::string_view name, Kind holder) {
    const Kind own = KindOf(state, name);
    return own == Kind::Any ? holder : own;
}

bool ClampWithin(std::string_view state, Json& json, Kind kind) {
    bool changed = false;
    if (json.IsNumber()) {
        if (const std::optional<double> nearest = Outside(json, kind)) {
            json = int64_t(*nearest);
            changed = true;
        }
    } else if (json.IsArray()) {
        for (Json& item : json.EditItems())
            changed |= ClampWithin(state, item, kind);
    } else if (json.IsObject()) {
        for (JsonMember& member : json.EditMembers())
            changed |= ClampWithin(state, member.Value, KindWithin(state, member.Name, kind));
    }
    return changed;
}

/// The name of the member that holds the first number or text that `wrong` finds wrong for its kind.
template <typename Wrong>
std::optional<std::string> FindNumber(std::string_view state, const Json& json, std::string_view name, Kind kind,
                                      const Wrong& wrong) {
    if (json.IsNumber() || json.IsString())
        return wrong(json, kind) ? std::optional<std::string>(name) : std::nullopt;
    if (json.IsArray())
        for (const Json& item : json.Items())
            if (auto found = FindNumber(state, item, name, kind, wrong)) return found;
    if (json.IsObject())
        for (const JsonMember& member : json.Members())
            if (auto found = FindNumber(state, member.Value, member.Name, KindWithin(state, member.Name, kind), wrong))
                return found;
    return std::nullopt;
}

bool IsMomentKind(Kind kind) {
    return kind == Kind::PackedMoment || kind == Kind::Ticks || kind == Kind::TextMoment;
}

/// The moment that `text` of a member of kind `kind` stands for, if it is one: a date other than none.
std::optional<DateTime> TextMomentOf(Kind kind, const Json& text) {
    if (!text.IsString() || !IsMomentKind(kind) || text.AsString().empty()) return std::nullopt;
    const std::optional<DateTime> moment = DateTime::TryParse(text.AsString());
    if (!moment || moment->Year() <= 1) return std::nullopt;
    return moment;
}

/// The moment that `number` of kind `kind` stands for, if it is one: past any count, and in its member's form; or
/// that a text of a moment's member stands for.
std::optional<DateTime> MomentOf(Kind kind, const Json& number) {
    if (number.IsString()) return TextMomentOf(kind, number);
    if (!number.IsInteger() || std::abs(number.AsDouble()) <= CountLimits::MaxExactNumber) return std::nullopt;
    if (!IsWithinAnyCountOrMomentOf(kind, number)) return std::nullopt;
    const int64_t value = number.AsInt64();
    switch (kind) {
    case Kind::PackedMoment: return DateTime::FromBinary(value);
    case Kind::Ticks:
        if (value == std::numeric_limits<int64_t>::min()) return std::nullopt;
        return DateTime(value, DateTimeKind::Utc);
    default: return std::nullopt;
    }
}

/// The span that a state's moments may lie in.
struct Span {
    DateTime Earliest;
    DateTime Latest;
    bool Holds(DateTime moment) const { return moment.Ticks() >= Earliest.Ticks() && moment.Ticks() <= Latest.Ticks(); }
};

/// What a moment may be whatever a clock says: a device's clock can be set to any year, and a save or a state read on
/// it must keep the moments that it holds as they were written.
Span AnyClock() {
    return {DateTime::Utc(EarliestClockYear, 1, 1), DateTime::Utc(LatestMomentYear, 1, 1)};
}

/// What a moment may be around `now`, the services' clock. A clock before the earliest year counts from it, so that
/// the span never turns over, and none reaches past what any clock may hold.
Span Around(DateTime now) {
    const Span any = AnyClock();
    const DateTime earliest = DateTime::Utc(EarliestMomentYear, 1, 1);
    const DateTime from = now.Ticks() < earliest.Ticks() ? earliest : now;
    const DateTime latest = from.AddDays(MaxMomentDaysAhead);
    return {earliest, latest.Ticks() < any.Latest.Ticks() ? latest : any.Latest};
}

/// Whether `json` is a text at a member of a moment's kind that reads as no date. No version writes one there: its field
/// would refuse the whole state that holds it.
bool IsNoDate(Kind kind, const Json& json) {
    return json.IsString() && IsMomentKind(kind) && !json.AsString().empty() && !DateTime::TryParse(json.AsString());
}

bool IsMomentOutsideSpan(Kind kind, const Json& number, const Span& span) {
    if (IsNoDate(kind, number)) return true;
    const std::optional<DateTime> moment = MomentOf(kind, number);
    return moment && !span.Holds(*moment);
}

std::string FirstMomentOutsideSpan(std::string_view state, const Json& document, const Span& span) {
    const auto outside = [&span](const Json& number, Kind kind) { return IsMomentOutsideSpan(kind, number, span); };
    return FindNumber(state, document, {}, Kind::Any, outside).value_or(std::string());
}

/// `beyondIsNone`: a moment past the span's end reads as none rather than at that end.
bool ClampMomentsWithin(std::string_view state, Json& json, Kind kind, const Span& span, bool beyondIsNone) {
    bool changed = false;
    if (IsNoDate(kind, json)) {
        // Read as none, in the form that every date field and saved date reads.
        json = DateTime().ToString("o");
        return true;
    }
    if (json.IsNumber() || json.IsString()) {
        const std::optional<DateTime> moment = MomentOf(kind, json);
        if (!moment || span.Holds(*moment)) return false;
        if (beyondIsNone && moment->Ticks() > span.Latest.Ticks()) {
            json = json.IsString() ? Json(DateTime().ToString("o")) : Json(int64_t(0));
            return true;
        }
        const DateTime nearest = moment->Ticks() < span.Earliest.Ticks() ? span.Earliest : span.Latest;
        if (json.IsString()) {
            // Written back as it was written: a saved date's round-trip text, or a date field's, in its own kind.
            const DateTime within(nearest.Ticks(), moment->Kind());
            json = moment->ToString("o") == json.AsString() ? within.ToString("o") : within.ToIso();
            return true;
        }
        const DateTime utc(nearest.Ticks(), DateTimeKind::Utc);
        json = kind == Kind::PackedMoment ? utc.ToBinary() : utc.Ticks();
        return true;
    }
    if (json.IsArray()) {
        for (Json& item : json.EditItems())
            changed |= ClampMomentsWithin(state, item, kind, span, beyondIsNone);
    } else if (json.IsObject()) {
        for (JsonMember& member : json.EditMembers())
            changed |=
                ClampMomentsWithin(state, member.Value, KindWithin(state, member.Name, kind), span, beyondIsNone);
    }
    return changed;
}

/// A number past any count that its member's kind does not take, in that kind's form: the bare ticks of a moment at a
/// member that keeps it packed are packed, and anything else becomes the none that every member reads.
bool IntoFormWithin(std::string_view state, Json& json, Kind kind) {
    bool changed = false;
    if (json.IsNumber()) {
        if (IsWithinAnyCountOrMomentOf(kind, json)) return false;
        const bool ticks = json.IsInteger() && json.AsInt64() > 0 && json.AsInt64() <= DateTime::MaxTicks;
        json =
            kind == Kind::PackedMoment && ticks ? DateTime(json.AsInt64(), DateTimeKind::Utc).ToBinary() : int64_t(0);
        return true;
    }
    if (json.IsArray()) {
        for (Json& item : json.EditItems())
            changed |= IntoFormWithin(state, item, kind);
    } else if (json.IsObject()) {
        for (JsonMember& member : json.EditMembers())
            changed |= IntoFormWithin(state, member.Value, KindWithin(state, member.Name, kind));
    }
    return changed;
}

std::optional<std::string> FindTooLong(std::string_view state, const Json& json, std::string_view name) {
    if (json.IsArray()) {
        if (json.Size() > MaxItemsOf(state, name)) return std::string(name.empty() ? "a list" : name);
        for (const Json& item : json.Items())
            if (auto found = FindTooLong(state, item, name)) return found;
    }
    if (json.IsObject())
        for (const JsonMember& member : json.Members())
            if (auto found = FindTooLong(state, member.Value, member.Name)) return found;
    return std::nullopt;
}

} // namespace

Range RangeOf(Kind kind) {
    constexpr double Unbounded = std::numeric_limits<double>::infinity();
    switch (kind) {
    case Kind::Any: return {-Unbounded, Unbounded};
    case Kind::Level: return {0, CountLimits::MaxLevel};
    case Kind::LevelNumber: return {0, CountLimits::MaxLevel + 1};
    case Kind::Lives:
    case Kind::Coins:
    case Kind::Points:
    case Kind::Count: return {0, CountLimits::MaxCount};
    case Kind::Index: return {-1, CountLimits::MaxCount};
    case Kind::Offset: return {-CountLimits::MaxCount, CountLimits::MaxCount};
    // A moment's form is judged by `IsWithinAnyCountOrMomentOf`.
    case Kind::PackedMoment:
    case Kind::Ticks:
    case Kind::TextMoment: return {-Unbounded, Unbounded};
    }
    return {-Unbounded, Unbounded};
}

Kind KindOf(std::string_view state, std::string_view member) {
    for (const Rule& rule : Rules)
        if (Fits(rule, state, member)) return rule.Of;
    return Kind::Any;
}

bool Clamp(std::string_view state, Json& document) {
    return ClampWithin(state, document, Kind::Any);
}

std::string FirstOutOfBounds(std::string_view state, const Json& document) {
    const auto beyond = [](const Json& number, Kind kind) {
        return number.IsNumber() && Outside(number, kind).has_value();
    };
    return FindNumber(state, document, {}, Kind::Any, beyond).value_or(std::string());
}

std::string FirstListTooLong(std::string_view state, const Json& document) {
    return FindTooLong(state, document, {}).value_or(std::string());
}

bool IsWithinAnyCountOrMomentOf(Kind kind, const Json& number) {
    if (!number.IsNumber()) return true;
    if (std::abs(number.AsDouble()) <= CountLimits::MaxExactNumber) return true;
    if (!number.IsInteger()) return false;
    const int64_t value = number.AsInt64();
    switch (kind) {
    case Kind::PackedMoment: {
        const DateTime moment = DateTime::FromBinary(value);
        return moment.Kind() == DateTimeKind::Utc && moment.ToBinary() == value;
    }
    // Beyond the clock's last tick, which a packed moment read as bare ticks lies past, an end would never come.
    case Kind::Ticks: return value == std::numeric_limits<int64_t>::min() || (value > 0 && value <= DateTime::MaxTicks);
    default: return false;
    }
}

std::string FirstNumberPastAnyCount(std::string_view state, const Json& document) {
    const auto past = [](const Json& number, Kind kind) { return !IsWithinAnyCountOrMomentOf(kind, number); };
    return FindNumber(state, document, {}, Kind::Any, past).value_or(std::string());
}

bool BringIntoForm(std::string_view state, Json& document) {
    return IntoFormWithin(state, document, Kind::Any);
}

bool IsMomentOutside(Kind kind, const Json& number, DateTime now) {
    return IsMomentOutsideSpan(kind, number, Around(now));
}

std::string FirstMomentOutside(std::string_view state, const Json& document, DateTime now) {
    return FirstMomentOutsideSpan(state, document, Around(now));
}

std::string FirstMomentOutside(std::string_view state, const Json& document) {
    return FirstMomentOutsideSpan(state, document, AnyClock());
}

bool ClampMoments(std::string_view state, Json& document, DateTime now) {
    bool changed = ClampMomentsWithin(state, document, Kind::Any, Around(now), false);
    if (!document.IsObject()) return changed;
    // The game reads such an end as none, and the services take none further ahead.
    const DateTime latest = now.AddDays(MaxExclusionDays);
    for (JsonMember& member : document.EditMembers())
        if (IsExclusionEnd(state, member.Name) &&
            !FirstExclusionEndingAfter(state, Json::Object({{member.Name, member.Value}}), latest).empty()) {
            member.Value = int64_t(0);
            changed = true;
        }
    return changed;
}

bool ClampMoments(std::string_view state, Json& document) {
    // No clock stands past the latest year: what a file holds there is damage, and an end or a time shut off read at
    // that year would keep a feature running, or off, for decades. It reads as none.
    return ClampMomentsWithin(state, document, Kind::Any, AnyClock(), true);
}

bool IsTimerEnd(std::string_view state, std::string_view member) {
    constexpr std::string_view Ends[] = {"UnlimitedLivesTimer", "UnlimitedBonusChronoTimer",
                                         "UnlimitedBonusLightningTimer", "SpecialItemX2Timer"};
    return state == "Main" && std::ranges::find(Ends, member) != std::end(Ends);
}

bool IsExclusionEnd(std::string_view state, std::string_view member) {
    return state == "TeamEvents" && member == "PlayerExcludedFromEventsUntil";
}

std::string FirstExclusionEndingAfter(std::string_view state, const Json& document, DateTime latest) {
    if (!document.IsObject()) return {};
    for (const JsonMember& member : document.Members()) {
        if (!IsExclusionEnd(state, member.Name) || !member.Value.IsInteger()) continue;
        // Only an end in the member's own form is judged here; one in any other is refused as no moment of it.
        const std::optional<DateTime> end = MomentOf(Kind::Ticks, member.Value);
        if (end && end->Ticks() > latest.Ticks()) return member.Name;
    }
    return {};
}

std::string FirstTimerEndingAfter(std::string_view state, const Json& document, DateTime latest) {
    for (const JsonMember& member : document.Members()) {
        if (!IsTimerEnd(state, member.Name) || !member.Value.IsString()) continue;
        const std::optional<DateTime> end = DateTime::TryParseUtc(member.Value.AsString());
        if (end && *end > latest) return member.Name;
    }
    return {};
}

} // namespace pitfold::ValueBounds
