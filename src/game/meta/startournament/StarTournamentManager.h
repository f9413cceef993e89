#pragma once

#include "core/async/Cancellation.h"
#include "core/object/Object.h"
#include "game/framework/IManagedFeature.h"
#include "game/framework/OwnerSpan.h"
#include "game/util/schedule/EventStartDateAndDuration.h"

namespace pitfold {

class StarTournamentState;
struct SocialEventData;
struct StarTournamentSetAside;

/// The star tournament: while one runs, every star that a won level earns is added to the player's score on a board
/// of simulated opponents; when it ends, the player's place pays from a table of rewards and the opponents of the next
/// one get harder or easier. It decides when a tournament starts and ends, when the board opens by itself and when
/// its rewards are claimed. A new one is made with every game scene; what outlives the scene is saved.
class StarTournamentManager final : public Object, public IManagedFeature {
public:
    static constexpr const char* EVENT_ID = "StarTournament";
    static constexpr const char* DEBUG_PREFIX = "[Star Tournament] ";

    /// The key under which the tournament's board is kept.
    static inline std::string CurrentStarTournamentPlayfabKey = EVENT_ID;

    /// The one of this scene, when it takes part.
    static std::shared_ptr<StarTournamentManager> Instance();

    std::variant<FeatureId, LegacyFeatureId> Id() const override { return LegacyFeatureId::StarTournament; }
    int FeatureGroupId() const override;
    DateTime StartDate() const override;
    bool ShouldBeInitialized() const override { return _isPreInitialized; }
    bool HasPendingRewards() const override;
    Task<> PreInitializeAsync() override;
    Task<> InitializeAsync() override;
    void Dispose() override;

    static StarTournamentState& State();
    /// Switched on, and the player has reached its level.
    static bool TournamentEnabled();
    bool InTournament() const { return inTournament; }
    void SetInTournament(bool value);
    bool IsTournamentOver() const;
    TimeSpan GetTimeUntilEndOfTournament() const;
    std::string GetFormattedTimeUntilEndOfTournament() const;
    /// Whether the board is about to open by itself, which holds Play.
    bool WillOpenLeaderboard() const;
    DateTime EndTournamentDateTime() const { return endTournamentDateTime; }
    void SetEndTournamentDateTime(DateTime end) { endTournamentDateTime = end.WithKind(DateTimeKind::Utc); }

    /// Window queries, on the full time given.
    int GetEventIndex(DateTime time) const;
    bool IsInTimeInterval(DateTime time) const { return GetEventIndex(time) >= 0; }
    std::optional<DateTime> GetEventStartTime(DateTime time) const;
    std::optional<DateTime> GetEventEndTime(DateTime time) const;
    DateTime GetNextEventStartTime(DateTime now) const;
    std::optional<DateTime> GetPreviousEventEndTime(DateTime now) const;
    /// The windows of the schedule; empty until the first check has read it.
    const EventSchedule& Windows() const { return tournamentStarsInfos; }

    /// The first window that holds the whole hour of `now`, weekday and hour both taken from it; none when none does.
    static std::optional<EventStartDateAndDuration> WindowAt(const EventSchedule& windows, DateTime now);
    /// The opponents' difficulty after a tournament that ended at `place`, under the rule `increaseRank`_`stayRank`.
    /// A place of 0, where the player was never placed, keeps it.
    static int NextDifficulty(int current, int place, int increaseRank, int stayRank, int distributions);

    /// The home check.
    Task<> CheckStarTournament();
    /// Starts, goes on with or ends the tournament. Callers do not wait for it.
    Task<> CheckCurrentTournament();
    Task<> CheckIfTournamentAvailableAsync();
    Task<> StartStarTournament(EventStartDateAndDuration window);
    Task<> CheckAutomaticReward();
    bool CheckAutoclaimRewards();
    Task<bool> ContinueLoopOfCheckHomeAnimations();
    Task<> GiveStarsVisuallyIfLevelWon();
    Task<> CheckTournamentStart();
    void ResetStarTournament();
    /// Whether a tournament begun on `startDay`, a local day, begins more than two weeks after the next window's start
    /// on this clock: it was begun on a clock that ran ahead, or this one was set back far, and this clock would not
    /// reach it for long.
    static bool StartedWellPastTheNextWindow(DateTime startDay, DateTime localNow, DateTime nextStart);
    /// Which of the tournaments set aside, in the order of their windows, goes when there are more than are kept: the
    /// one whose window ends furthest from the services' clock, as it stands or last stood; with none known, the
    /// earliest window.
    static size_t PushedOut(const std::vector<StarTournamentSetAside>& setAside, std::optional<DateTime> servicesClock);
    void IncrementCurrentGamesPlayedSinceTournamentOverAtStartOfSession();
    void OnPlayerWinStars(int stars);
    void UpdateRankingOnHomeButton();

    bool StarTournamentInitialized = false;
    bool AutoClaimingRewards = false;
    bool AutomaticRewardChecked = false;
    bool ShowPopUpDuringRewardsLoop = false;

private:
    void ReadSchedule();
    /// Gives a running tournament whose event came down with no participants its board again; false for an event
    /// that was claimed, whose tournament is over.
    bool RebuildTheBoardOfAnOlderCopy(const SocialEventData& event);
    void LetGoOfATournamentAhead();
    /// Takes the running tournament out of play as it stands, for a clock far before its day.
    void SetTheTournamentAside();
    /// Puts a tournament set aside back in play, in a state that holds none.
    void TakeUp(const StarTournamentSetAside& aside);
    /// With no tournament running, brings back the first one set aside whose day the clock has come to, and ends
    /// on the way those whose window another tournament saw through and those of a progress given up. Tells whether
    /// one is back.
    bool BringBackATournamentSetAside();
    /// The services' clock now when the game's clock is theirs, and else as the last check on it saw it, if one did.
    /// Notes it for the checks to come.
    static std::optional<DateTime> ServicesClock();
    std::optional<EventStartDateAndDuration> WindowOfThisHour() const { return WindowAt(tournamentStarsInfos, Now()); }
    static DateTime Now();
    void OnConnectionChange(bool connected);
    void ListenToRanking();

    bool inTournament = false;
    DateTime endTournamentDateTime;
    DateTime todayDateTime;
    EventSchedule tournamentStarsInfos;
    bool _isPreInitialized = false;
    std::shared_ptr<CancellationSource> _checkCts;
    bool startedNewTournamentThisLevel = false;
    bool _disposed = false;
    /// Listens for the connection to come back while the tournament could not be checked.
    OwnerSpan _waitingForConnection;
    /// Hears the board's next ranking, which the home button shows once.
    OwnerSpan _rankingUpdate;
};

} // namespace pitfold
