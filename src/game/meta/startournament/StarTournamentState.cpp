#include "game/meta/startournament/StarTournamentState.h"

namespace pitfold {

void StarTournamentState::Describe(Fields& fields) {
    fields("Rank", Rank);
    fields("CurrentStarTournament", CurrentStarTournament);
    fields("CurrentStarTournamentPlayFabKey", CurrentStarTournamentPlayFabKey);
    fields("StarTournamentIsOver", StarTournamentIsOver);
    fields("FirstTournamentDone", FirstTournamentDone);
    fields("FirstTimeOpened", FirstTimeOpened);
    fields("HasJoinedTournament", HasJoinedTournament);
    fields("NumberOfStarTournamentJoined", NumberOfStarTournamentJoined);
    fields("CurrentGamesPlayedSinceTournamentOver", CurrentGamesPlayedSinceTournamentOver);
    fields("StarTournamentStartDate", StarTournamentStartDate);
    fields("StarTournamentEndDate", StarTournamentEndDate);
    fields("TournamentBegunAt", TournamentBegunAt);
    fields("LastTournamentEndDate", LastTournamentEndDate);
    fields("AnalyticsDict", AnalyticsDict);
    fields("NextDifficultyIndex", NextDifficultyIndex);
    fields("StarsWonByPlayer", StarsWonByPlayer);
    fields("LastTournamentFinalRank", LastTournamentFinalRank);
    fields("LastTournamentRank", LastTournamentRank);
    fields("LastTournamentDifficultyTiers", LastTournamentDifficultyTiers);
    fields("LastTournamentDifficultyTiersLevel", LastTournamentDifficultyTiersLevel);
    fields("LastTournamentDifficultyTiersDebug", LastTournamentDifficultyTiersDebug);
    fields("LastTournamentDifficultyTiersLevelDebug", LastTournamentDifficultyTiersLevelDebug);
    fields("LastTournamentFinalRankDebug", LastTournamentFinalRankDebug);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
}

} // namespace pitfold
