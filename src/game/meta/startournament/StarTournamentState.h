#pragma once

#include "core/time/DateTime.h"
#include "game/save/IGameState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"

namespace pitfold {

/// The weekly star tournament, and how hard the last one was.
class StarTournamentState : public IGameState {
public:
    std::string_view ServerStateKey() const override { return "StarTournament"; }
    void Describe(Fields& fields) override;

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
};

} // namespace pitfold
