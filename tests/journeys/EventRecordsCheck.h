#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/data/Json.h"
#include "core/time/DateTime.h"

namespace pitfold {

/// How one event reports the levels won while an instance of it is open, and how it pays what an instance owes.
struct EventRules {
    std::string Name;
    /// Each won level that is not a break, played while an instance is open, gets a progress record of that instance.
    bool ReportsEachWin;
    /// The item types under which the resource records show what it pays; none for an event that pays nothing.
    std::set<std::string> PaysAs;
    /// The score is a climb: a lost level takes it back to the last step reached, which its records do not tell.
    bool Climbs = false;
    /// It counts the levels won from its appearance level on, before its start record, which it sends only once its
    /// invitation has shown: its first progress record opens the instance.
    bool CountsBeforeItsStart = false;
    /// Its `players_score` is the player's place on a board, where a lower number is better, and its `points_earned`
    /// the player's whole count so far rather than what the last level brought: a place adds up to nothing, so the
    /// check holds the count to never fall and the place to be one on the board, from 1 on.
    bool ScoresAPlace = false;
    /// A lost level is reported with nothing earned and the stage at which the run fell, one past those won.
    bool LossTellsItsStage = false;
    /// Each stage is an instance, and its end record lists as handed over the rewards of the stages won before it,
    /// which those stages' instances paid: such a reward may stand for a payment of an earlier instance of the event.
    /// The resource records do not tell which duel paid a reward, so one paid by an earlier duel of the same entry,
    /// which begins at stage 1, may stand in.
    bool ListsEarlierStages = false;
    /// A stage's end is reported once an entry: a stage lost and played again starts under the same id, and that try
    /// sends no end record once an earlier one has. What such a try pays is listed by the end of a later stage of the
    /// entry, as a stage won before it, or by none when the entry ends first.
    bool EndsAStageOnce = false;
};

/// The events of a month with every event open.
const std::vector<EventRules>& MonthEvents();

/// The driver's options that open every live event at level 15, each on its own weekly schedule, so that a month sees
/// each begin and end a few times.
std::vector<std::string> EveryEventFromLevel15();

/// The names of the break-time levels of the game's packs, which pay coins and carry no goals: the pack and the
/// level's place in it, as a level-end record's name begins.
std::set<std::string> BreakTimeLevels();

/// Reads a run's analytics records, in the order the game tracked them, each with the `utc` of the clock that events
/// go by, and holds every instance of every event to its window on that clock: from its start record to the end that
/// the game holds for it (its start and progress records say when, as `ends`), or to its end record if that comes
/// first. Every won level that is not a break and ended within an open window of an event that reports each win must
/// have a progress record of that instance while it was played, with a score that adds up to what it earned; no
/// progress may go to an instance that never started or has ended; each instance has one start record; and every reward
/// that an end record lists, handed over or not, must be paid once by the event's own resource records from the
/// instance's start on, before or after the end record, kind by kind and amount by amount, before the event starts
/// again, and the event pays nothing in that time beyond what it lists; so each reward that it lists says how much it
/// gives. The resource records name the event that paid, not its instance: a payment belongs to the instance that
/// started last.
class EventRecordsCheck {
public:
    /// With `requireEnds`, an instance whose window closed before the last level of the run started must also have
    /// ended by a record.
    explicit EventRecordsCheck(std::set<std::string> breakTimeLevels, std::vector<EventRules> events = MonthEvents(),
                               bool requireEnds = false);

    /// One record as the driver gives it: `name`, `utc` and `data`, on the day of the run that it came.
    void Take(const Json& record, int day);
    /// Closes the level in play and settles what the instances still owe. Those that ended on `lastDay`, the last
    /// day played, are spared: what they owe is brought at the next home visit, which the run never reaches.
    void Finish(int lastDay);

    /// What was found wrong, a line each, naming the event, its instance, the level and what was missing.
    const std::vector<std::string>& Faults() const { return _faults; }
    /// The instances joined, each as its event's name and its id.
    const std::set<std::pair<std::string, std::string>>& Joined() const { return _joined; }
    /// The instances that sent their end record, the same way.
    const std::set<std::pair<std::string, std::string>>& Ended() const { return _ended; }

private:
    /// What a reward, or a set of payments, holds of each kind that the end records count.
    struct Amounts {
        std::map<std::string, int> ByKind;
        bool Covers(const Amounts& owed) const;
        void Add(const Amounts& more);
        /// Takes off what `paid` holds, down to nothing of each kind.
        void Take(const Amounts& paid);
        std::string ToText() const;
        bool operator==(const Amounts&) const = default;
    };
    struct Owed {
        Amounts Reward;
        std::string Text;
        bool Claimed = false;
    };
    /// A moment on the clock that events go by, and the record's place in the run for those of one frame.
    struct Moment {
        DateTime Utc;
        int Record = 0;
        auto operator<=>(const Moment&) const = default;
        std::string ToText() const { return Utc.ToIso(); }
    };
    struct Instance {
        std::string Event;
        std::string Id;
        Moment Start;
        /// When the game has it end, as its last start or progress record said.
        std::optional<DateTime> Ends;
        std::optional<Moment> End;
        std::optional<int> Score;
        /// The whole count so far, of an event that reports a place as its score.
        int Total = 0;
        /// The start records that it sent; none yet for one opened by its first progress.
        int Starts = 0;
        /// All that its end record lists, handed over or not.
        std::vector<Owed> Rewards;
        int StartDay = 0;
        int EndDay = 0;
        /// A stage played again under an id whose end an earlier try already reported, of an event that reports it
        /// once.
        bool Retry = false;
        /// What the event paid from the instance's start until the next instance started.
        Amounts Paid;
        bool Settled = false;
    };
    struct Level {
        int Number = 0;
        std::string Name;
        std::optional<Moment> Ended;
        bool Won = false;
        bool BreakTime = false;
        /// The instances, by event and id, that sent a progress record while the level was played.
        std::set<std::pair<std::string, std::string>> Counted;
    };

    const EventRules* Rules(const std::string& event) const;
    static bool Holds(const Instance& instance, const Moment& moment);
    Instance* Find(const std::string& event, const std::string& id);
    /// The instance of that event that started last.
    Instance* Current(const std::string& event);
    void CloseLevel();
    void Settle(Instance& instance, const std::string& when);
    Instance& Open(const std::string& event, const std::string& id, std::optional<DateTime> ends);
    void Fault(std::string text) { _faults.push_back(std::move(text)); }

    std::set<std::string> _breaks;
    std::vector<EventRules> _events;
    bool _requireEnds = false;
    std::vector<Instance> _instances;
    std::optional<Level> _level;
    std::set<std::pair<std::string, std::string>> _joined;
    std::set<std::pair<std::string, std::string>> _ended;
    std::vector<std::string> _faults;
    int _day = 0;
    Moment _now;
    std::optional<Moment> _lastLevelStart;
    /// The rewards that instances of each event listed and paid since its last start at stage 1, by event, for one that
    /// lists earlier stages.
    std::map<std::string, std::vector<Amounts>> _stagesPaid;
    std::string _season;
    int _seasonReached = 0;
};

} // namespace pitfold
