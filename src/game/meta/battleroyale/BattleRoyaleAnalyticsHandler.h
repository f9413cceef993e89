#pragma once

#include "core/data/Json.h"
#include "core/time/DateTime.h"

namespace pitfold {

class BattleRoyaleBotsSystem;
class BattleRoyaleModel;
class BattleRoyaleState;
class PopupTimeTracker;

/// The run's block of the level-end record.
struct BattleRoyaleEndOfLevelEvent {
    int Rank = 0;
    int WinStreak = 0;
    int BotsLeft = 0;
    int CoinsEarned = 0;
    int DynamicRewardSegment = 0;
    std::string Status;

    Json ToDictionary() const;
};

/// The live-ops reports of a run, and its block of the level-end record.
class BattleRoyaleAnalyticsHandler {
public:
    static constexpr const char* EventName = "RovidodiRov";

    BattleRoyaleAnalyticsHandler(const BattleRoyaleModel* model, BattleRoyaleState* state,
                                 const BattleRoyaleBotsSystem* botsSystem);
    ~BattleRoyaleAnalyticsHandler();

    Json GetEndOfLevelEvent() const;
    void SendEventInvitationAnalytics(bool hasAccepted) const;
    /// Keeps the start record of the run just joined with the join, which the caller has marked dirty, and sends it
    /// once both are written.
    void SendEventStartAnalytics() const;
    void SendEventProgressAnalytics(bool isWin) const;
    /// Ends the run's record, unless the run has ended it already: the record is kept in the state with the run's mark
    /// of its end, written with it at once, and sent once that write stands.
    void SendEventEndAnalytics();
    /// Sends the end record that the state keeps, if the collector has not confirmed it yet, and forgets one that it
    /// has; at start, after the end's write, and after a kill between the two.
    static void SendKeptEndRecord();
    /// The collector has the record sent under `id`.
    static void OnRecordDelivered(const std::string& id);
    /// A run neither lost nor won whose window has closed, with no level of it in play, ends as expired. Found by a
    /// launch, its record is held back until a later launch tells whether the clock ran ahead; found while the game
    /// runs, it goes at once. A clock set back before the run began ends nothing.
    void SendEndIfRunExpired();
    /// At set-up: an end held back comes undone if the clock stands again inside the run's window before it was found,
    /// and stands for good at a `launch` past that window, or once another run has begun. A later set-up of the same
    /// run of the game lets it stand only when it was found less than a month past the window.
    void TakeBackAnEndOfAClockThatRanAhead(bool launch);
    /// A run joined lets a held end stand, and sends its record.
    static void LetAHeldEndStand();
    /// A join of the window starting at `windowStart` keeps the run that it replaces, with its held end, when that
    /// window lies well past the next one after the run's, as a join on a clock that had run ahead would; any other
    /// join lets the held end stand.
    void KeepWhatAJoinReplaces(DateTime windowStart);
    /// A join on the window that starts at `windowStart`, more than a month before the window of the run in the state:
    /// the clock was set back from that run's, or ran ahead when it was joined, and the device cannot tell which. The
    /// run is set aside as it stands, nothing of it ended, for the clock's return to its window.
    void SetAsideARunWellAheadOfAJoin(DateTime windowStart);
    /// Whether the clock has come to the window of the run set aside, with no run in play, no level left open and no
    /// pot to claim in the state.
    bool MayBringBackTheRunSetAside() const;
    /// Whether the run in the state was joined in the window of the run set aside or a later one, where that run can
    /// never come back: a download brought such a run, or an earlier build joined it.
    bool RunSetAsideHasNoPlace() const;
    /// Lets the run set aside go where it has no place, with its one end record unless it ended before or is the run in
    /// the state. The bots' field must be the run set aside's, for its record.
    void LetGoTheRunSetAside();
    /// Sends the end record of the run that this handler reads, a run let go (`BattleRoyaleState::RunsLetGo`), unless
    /// it ended before. The bots' field must be that run's, for its record.
    void EndTheRunLetGo() const;
    /// Ends the run in the state, once, if nothing ended it yet, with its record on its way under its own id, and puts
    /// the run set aside back in its place, with the windows paid and played since.
    void BringBackTheRunSetAside();
    /// The run held over a join ends for good, and its held record goes.
    void LetTheRunHeldOverAJoinStand();
    /// A start inside the window of the run held over a join, before its end was found, or a `launch` past that
    /// window, finds the run joined since in a window well past this clock's next one, not ended but as expired on that
    /// clock with its end held, or won there (its pot marked paid for its window once claimed), or lost there, or
    /// cleared after its loss there: the join was made on a clock that had run ahead.
    bool HoldsARunJoinedOnAClockAhead(bool launch) const;
    /// Whether the run joined over the held one is no more in the state: lost, and cleared at the end of its cooldown.
    bool RunJoinedOverItWasCleared() const;
    /// Whether the run in play ended as expired on the clock of its join, its end kept there and its record held.
    bool JoinedRunsEndIsHeld() const;
    /// Lets that run go with its one end record, and puts back the run held over the join, to come back inside its
    /// window or to end as its window ended past it. The bots' field must be the run's own, for its record.
    void LetGoARunJoinedOnAClockAhead(bool launch);
    void OnMainScreenOpened();
    void OnMainScreenClosed();
    /// "RovidodiRov_26-03-06_attempt_1": today's date, and the run of the day.
    std::string GetEventId() const;
    void Dispose();

    /// The stage being played, or the one at which the run failed.
    int StageReached() const;
    /// The player's share of the pot, once the run is won.
    int PlayersCoins() const;
    /// The revives counted in runs of the last few days.
    static int DynamicRewardSegment();

private:
    int BotsSurvivingCurrentStage() const;
    /// The end record's parameters as the run stands.
    Json EndRecordParameters() const;
    /// The id of the run's start, progress and end records: the date and attempt of its enrolment, so that a run
    /// played past midnight keeps one id.
    std::string RunEventId() const;

    const BattleRoyaleModel& _model;
    /// Read for the records; the end record marks in it that it went.
    BattleRoyaleState& _state;
    const BattleRoyaleBotsSystem& _botsSystem;
    std::unique_ptr<PopupTimeTracker> _screenTime;
};

} // namespace pitfold
