#pragma once

#include <string_view>

#include "core/data/CountLimits.h"
#include "core/data/Json.h"
#include "core/time/DateTime.h"

/// How far each number of a player's state may go, as one table that every reader keeps to: the game when it loads a
/// save, takes a downloaded state or moves the old preferences into states, and the services when they take an upload.
/// A number is judged by what it stands for, which its member's name says, within its state where the same name means
/// different things in different states. A 32-bit field may rightly hold a seed, an id, a time or an enumeration at
/// either end of its type: those, and whatever the table does not name, are left alone.
namespace pitfold::ValueBounds {

enum class Kind {
    /// A seed, an id, a time, an enumeration or a revision: any number.
    Any,
    /// Levels completed.
    Level,
    /// The number of a level that is or was played, one past the levels completed.
    LevelNumber,
    Lives,
    Coins,
    /// Points and scores of events and boards.
    Points,
    /// Anything counted up from nothing: wins, joins, claims, sessions, seconds played.
    Count,
    /// A place in a list, or -1 for none.
    Index,
    /// A spread on either side of nothing, such as how far a made-up opponent's points stray from the board's.
    Offset,
    /// A moment packed with its kind in the top bits, as `DateTime::ToBinary` packs a universal time: far past any
    /// count, and known by reading back as a universal time. Small numbers, such as 0 for none, are taken as well.
    PackedMoment,
    /// A moment as the bare ticks of the universal clock: up to `DateTime::MaxTicks`, or the least 64-bit number, which
    /// older versions wrote for none.
    Ticks,
    /// A moment kept as text, as a date field or a saved date's round-trip text writes it. An empty text and the first
    /// day of year 1 stand for none; text that reads as no date lies outside every span, and comes back as none. A
    /// member of either kind above that holds text holds it in this form.
    TextMoment,
};

struct Range {
    double Min;
    double Max;
};

Range RangeOf(Kind kind);

/// The kind of the numbers of `member` in `state`. `state` is the state's key on the services, or, for one that stays
/// on the device, its class's name.
Kind KindOf(std::string_view state, std::string_view member);

/// Brings each number of `document` that lies beyond its kind's range back to the nearest end of it. Answers whether
/// any had to be.
bool Clamp(std::string_view state, Json& document);

/// The name of the first member of `document` that holds a number beyond its kind's range; empty when there is none.
std::string FirstOutOfBounds(std::string_view state, const Json& document);

/// Whether `number`, as the member of kind `kind` holds it, is one that the game writes there: a number past
/// `CountLimits::MaxExactNumber` is one only as a moment of the member's own kind.
bool IsWithinAnyCountOrMomentOf(Kind kind, const Json& number);

/// The name of the first member of `document` that holds a number past any count that is no moment of the member's
/// kind; empty when there is none.
std::string FirstNumberPastAnyCount(std::string_view state, const Json& document);

/// Brings each number of `document` past any count that is no moment of its member's kind into that kind's form: a
/// moment kept packed that holds the bare ticks of the clock is packed, and any other becomes 0, the none that every
/// member reads. What an older version or damage left in a state then goes up in a form that the services take, in
/// place of stopping every upload. Answers whether any had to be.
bool BringIntoForm(std::string_view state, Json& document);

/// The earliest moment that a state may hold around the services' clock: none of the game's records is older.
inline constexpr int EarliestMomentYear = 2020;

/// The earliest year that a device's clock can stand at: a clock whose battery died starts there. A device played on
/// such a clock writes its own records there, so what it reads from its own files may hold moments back to it.
inline constexpr int EarliestClockYear = 1970;

/// The latest year whose first moment a state may hold whatever a clock says: past any year that the game is played in,
/// and short of the centuries that damage gives.
inline constexpr int LatestMomentYear = 2100;

/// How far past the services' clock a moment of a state may lie, in days. A device whose clock stood ahead writes its
/// records ahead, and the events keep those records until the right clock lets them go: this is past a record written
/// on a clock a year ahead and read on one a year behind, with an event's longest window on top, and short of the
/// years or centuries that damage gives.
inline constexpr int MaxMomentDaysAhead = 3 * 366;

/// The longest that a player who left a team sits out of the team events from now, in days: until the end of the
/// event left, which runs six days, and a day more for the device's clock.
inline constexpr int MaxExclusionDays = 7;

/// Whether `member` of `state` holds the end of the time that a player who left a team sits out of the team events,
/// as the services' clock's bare ticks.
bool IsExclusionEnd(std::string_view state, std::string_view member);

/// The name of the first member of `document` that holds the end of a time shut out of the team events later than
/// `latest`; empty when there is none. None, 0 or the least 64-bit number, ends at no time.
std::string FirstExclusionEndingAfter(std::string_view state, const Json& document, DateTime latest);

/// Whether `number`, a number of a member of kind `kind` that `IsWithinAnyCountOrMomentOf` takes, or a text of a
/// member of a moment's kind, is a moment that lies outside what a state may hold around `now`, the services' clock:
/// before `EarliestMomentYear`, or more than `MaxMomentDaysAhead` ahead (counted from the earliest year when `now`
/// lies before it, and never past `LatestMomentYear`), or a text that reads as no date. Small numbers and the empty or
/// year-1 text, which stand for none, and the least 64-bit number of older versions lie outside no range.
bool IsMomentOutside(Kind kind, const Json& number, DateTime now);

/// The name of the first member of `document` that holds a moment outside what a state may hold around `now`, the
/// services' clock; empty when there is none.
std::string FirstMomentOutside(std::string_view state, const Json& document, DateTime now);

/// The same whatever a clock says: a moment before `EarliestClockYear` or past the start of `LatestMomentYear`. A
/// device judges what it reads from its own files so, as its own clock may have been set to any year and have written
/// its records there.
std::string FirstMomentOutside(std::string_view state, const Json& document);

/// Brings each moment of `document` that lies outside what a state may hold around `now`, the services' clock, back to
/// the nearest end of it, in its member's own form. A time shut out of the team events that ends more than
/// `MaxExclusionDays` after `now` shuts out nothing in the game, and becomes none. Answers whether any had to be.
bool ClampMoments(std::string_view state, Json& document, DateTime now);

/// The same whatever a clock says, as `FirstMomentOutside` without a clock judges, but for a moment past the start of
/// `LatestMomentYear`, which no clock gives: it becomes none, in its member's form, so that an end there keeps no
/// feature running for decades.
bool ClampMoments(std::string_view state, Json& document);

/// A list of a state that the game keeps shorter than any list may be.
struct ListBound {
    std::string_view State;
    std::string_view Member;
    size_t MaxItems;
};

inline constexpr ListBound ListBounds[] = {
    // The team events let go on a clock set back: the latest few are enough to keep them from starting again.
    {"TeamEvents", "LetGoEventIds", 4},
    // The windows whose Sub Race join paid lives, whose strike rush starter, checkpoints or place or battle royale pot
    // were paid: the game keeps the latest 64 (`PaidWindows::Kept`).
    {"ClassicRace", "JoinLivesPaid", 64},
    // The windows whose Sub Race stage chests were paid, as many, each with the entries of its run that paid one.
    {"ClassicRace", "ChestsPaid", 64},
    {"ClassicRace", "Ids", 64},
    {"StrikeRush", "StartersPaid", 64},
    {"StrikeRush", "CheckpointsPaid", 64},
    {"StrikeRush", "PlacesPaid", 64},
    // The checkpoints paid in one of those windows, by id: far more than a rush has (`PaidCheckpoints::IdsKept`).
    {"StrikeRush", "Ids", 64},
    {"BattleRoyale", "PotsPaid", 64},
    // The battle royale runs whose end went, by their join, as many as the strike rush's.
    {"BattleRoyale", "RunsEnded", 16},
    // The strike rush joins whose end went, the latest few: as many as a device remembers of the joins it let go.
    {"StrikeRush", "EndsSent", 16},
    // The windows whose climb chests, party dishes or ladder steps were paid, as many, each with the rewards paid in it
    // by their place, far more than a window holds (`PaidWindows::IdsKept`).
    {"RaceSolo", "ChestsPaid", 64},
    {"RaceSolo", "Ids", 64},
    {"Solo", "DishesPaid", 64},
    {"Solo", "Ids", 64},
    {"Ladder", "StepsPaid", 64},
    {"Ladder", "Ids", 64},
    // The windows in which the weekly timed offer was bought, as many.
    {"Store", "WindowsBought", 64},
    // The windows whose weekly offer is kept as it was set up there, the latest few: a clock moved back or ahead for a
    // start or two finds them when it is put right.
    {"Store", "ShownWindows", 8},
    // The chains whose end went, the latest few: a clock a couple of months either way stays within them.
    {"ChainOffers", "EndsSent", 8},
};

/// The most items that the list `member` of `state` may hold: its own bound, or `CountLimits::MaxListItems`.
constexpr size_t MaxItemsOf(std::string_view state, std::string_view member) {
    for (const ListBound& bound : ListBounds)
        if (bound.State == state && bound.Member == member) return bound.MaxItems;
    return CountLimits::MaxListItems;
}

/// The name of the first member of `document` that holds a list longer than `MaxItemsOf` allows; empty when there is
/// none. A list within a list goes by its holder's name.
std::string FirstListTooLong(std::string_view state, const Json& document);

/// The longest that a timed reward (unlimited lives or boosters, doubled items) may run from now, in days: far beyond
/// what play grants, and short of the years ahead that a wrong clock or a tampered file may give.
inline constexpr int MaxTimerDays = 365;

/// Whether `member` of `state` holds the end of a timed reward.
bool IsTimerEnd(std::string_view state, std::string_view member);

/// The name of the first member of `document` that holds the end of a timed reward later than `latest`; empty when
/// there is none.
std::string FirstTimerEndingAfter(std::string_view state, const Json& document, DateTime latest);

} // namespace pitfold::ValueBounds
