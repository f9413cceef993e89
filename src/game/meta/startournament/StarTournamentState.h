#pragma once

#include "core/time/DateTime.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/save/IGameState.h"
#include "game/save/ISnapshotGameState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"

namespace pitfold {

/// A tournament taken out of play as it stood, board and all, by a start whose clock stood far before its day. It stays
/// on this device until the clock comes to that day again, and then goes on, or ends, as if it had never gone.
struct StarTournamentSetAside {
    int Rank = 0;
    std::string CurrentStarTournamentPlayFabKey;
    bool StarTournamentIsOver = false;
    bool FirstTimeOpened = false;
    bool HasJoinedTournament = false;
    int CurrentGamesPlayedSinceTournamentOver = 0;
    DateTime StarTournamentStartDate;
    DateTime StarTournamentEndDate;
    DateTime TournamentBegunAt;
    Json AnalyticsDict = Json::Object();
    /// The opponents and the player's stars.
    std::shared_ptr<SocialEventData> Board;
    /// Set aside on a device whose progress the player gave up for another device's: it ends at the next check, with
    /// its one end record, and never comes back over the progress kept.
    bool LetGo = false;

    void Describe(Fields& fields);
};

/// The weekly star tournament, and how hard the last one was.
class StarTournamentState : public IGameState, public IGameStateSerializationListener, public ISnapshotGameState {
public:
    std::string_view ServerStateKey() const override { return "StarTournament"; }
    void Describe(Fields& fields) override;
    void OnBeforeSerialize() override {}
    /// Keeps the tournaments set aside in the order of their windows, the latest `TournamentsSetAsideKept`.
    void OnAfterDeserialize() override;
    /// The saved form, without what stays on the device.
    std::optional<Json> CreateServerSnapshot() override;
    /// Takes a downloaded copy in place of this one; the tournaments set aside here stay. Throws for a copy that
    /// cannot be read.
    void ProcessServerSnapshot(const std::string& json) override;
    /// The same, for the copy that the player chose over this device's progress: the tournaments set aside here were
    /// played on the progress given up, and are let go, and the windows seen through here are forgotten.
    void TakeServerSnapshotWhole(const std::string& json) override;

    /// Whether the window that ends then was seen through, here or on the device whose copy came down last.
    bool SawThrough(DateTime end) const;
    /// Marks the window that ends then as the last one seen through.
    void SeeThrough(DateTime end);
    /// Adds `LastTournamentEndDate` to the windows seen through where it is missing from them.
    void KeepTheLastSeenThrough();

    int Rank = 0;
    int CurrentStarTournament = 0;
    std::string CurrentStarTournamentPlayFabKey;
    bool StarTournamentIsOver = false;
    bool FirstTournamentDone = false;
    bool FirstTimeOpened = false;
    bool HasJoinedTournament = false;
    int NumberOfStarTournamentJoined = 0;
    int CurrentGamesPlayedSinceTournamentOver = 0;
    DateTime StarTournamentStartDate;
    DateTime StarTournamentEndDate;
    /// The moment that the running tournament began, on the clock of its start: two tournaments begun on one day share
    /// the day's id, and this tells their records' marks apart. Set by the start alone.
    DateTime TournamentBegunAt;
    /// The end of the last tournament that the player saw through, on whatever clock: no tournament of the window that
    /// ended then starts again, so that a clock that ran ahead and came back pays no place twice.
    DateTime LastTournamentEndDate;
    /// The ends of the latest windows seen through on this device, `LastTournamentEndDate` among them, oldest first: a
    /// clock that goes ahead and back more than once sees more than one through, and begins none of them again.
    std::vector<DateTime> WindowsSeenThrough;
    static constexpr size_t WindowsSeenThroughKept = 64;
    Json AnalyticsDict = Json::Object();
    int NextDifficultyIndex = 0;
    int StarsWonByPlayer = 0;
    int LastTournamentFinalRank = -1;
    int LastTournamentRank = 0;
    /// The opponents' tier, and the bracket of player levels that it belongs to.
    int LastTournamentDifficultyTiers = 0;
    int LastTournamentDifficultyTiersLevel = 0;
    int LastTournamentDifficultyTiersDebug = -1;
    int LastTournamentDifficultyTiersLevelDebug = -2;
    int LastTournamentFinalRankDebug = -1;
    /// The tournament's end record, kept from the write of the place and the reset until the collector has it.
    std::vector<KeptEndRecord> EndRecords;
    /// Tournaments that a clock set back far took out of play, by their windows, earliest first. They stay on this
    /// device: the services hold the tournament of the clock the player had last.
    std::vector<StarTournamentSetAside> TournamentsSetAside;
    /// The moment that the services' clock showed at a check of the tournament, to the day; none before the first. It
    /// tells which of the tournaments set aside is furthest from the right clock when the clock now is the device's
    /// own. Stays on the device.
    DateTime LastSeenOnServicesClock;
    static constexpr size_t TournamentsSetAsideKept = 4;
};

} // namespace pitfold
