/*
 * Saves and restores the tournament's progress and keeps the record of windows already seen
 * through. The two Describe methods name the saved values, and OnAfterDeserialize cuts the loaded
 * lists to their limits. SawThrough and SeeThrough work on LastTournamentEndDate together with
 * WindowsSeenThrough; KeepTheLastSeenThrough brings the two into step, since the date travels in
 * the server copy and the list does not. A downloaded copy comes in through ProcessServerSnapshot,
 * which TakeServerSnapshotWhole calls before it lets go of what belongs to the progress given up.
 */
#include "game/meta/startournament/StarTournamentState.h"

#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"

namespace pitfold {

// Uses the same names as the running tournament's fields in StarTournamentState, plus Board and
// LetGo, which only a tournament set aside has.
void StarTournamentSetAside::Describe(Fields& fields) {
    fields("Rank", Rank);
    fields("CurrentStarTournamentPlayFabKey", CurrentStarTournamentPlayFabKey);
    fields("StarTournamentIsOver", StarTournamentIsOver);
    fields("FirstTimeOpened", FirstTimeOpened);
    fields("HasJoinedTournament", HasJoinedTournament);
    fields("CurrentGamesPlayedSinceTournamentOver", CurrentGamesPlayedSinceTournamentOver);
    fields("StarTournamentStartDate", StarTournamentStartDate);
    fields("StarTournamentEndDate", StarTournamentEndDate);
    fields("TournamentBegunAt", TournamentBegunAt);
    fields("AnalyticsDict", AnalyticsDict);
    fields("Board", Board);
    fields("LetGo", LetGo);
}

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
    // The mark keeps this list out of the server copy, while LastTournamentEndDate above goes with
    // it, so after a download the date can be one that the list lacks.
    fields("WindowsSeenThrough", WindowsSeenThrough, Mark::LocalOnly);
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
    fields("TournamentsSetAside", TournamentsSetAside, Mark::LocalOnly);
    fields("LastSeenOnServicesClock", LastSeenOnServicesClock, Mark::LocalOnly);
}

void StarTournamentState::OnAfterDeserialize() {
    // A damaged file may hold entries that no start set aside, or more than play keeps.
    std::erase_if(TournamentsSetAside,
                  [](const StarTournamentSetAside& aside) { return aside.StarTournamentStartDate == DateTime(); });
    // The sort must come before the cut: with six entries and a limit of four, the two earliest
    // windows stand in front and go. Entries with equal ends keep their saved order.
    std::ranges::stable_sort(TournamentsSetAside, {}, &StarTournamentSetAside::StarTournamentEndDate);
    if (TournamentsSetAside.size() > TournamentsSetAsideKept)
        TournamentsSetAside.erase(TournamentsSetAside.begin(), TournamentsSetAside.end() - TournamentsSetAsideKept);
    // This list runs in the order in which windows were seen through, not by date, so it is cut
    // from the front without a sort.
    if (WindowsSeenThrough.size() > WindowsSeenThroughKept)
        WindowsSeenThrough.erase(WindowsSeenThrough.begin(), WindowsSeenThrough.end() - WindowsSeenThroughKept);
    KeepTheLastSeenThrough();
}

void StarTournamentState::KeepTheLastSeenThrough() {
    // The last end may come from elsewhere, without the list: an older save, or another device's copy.
    if (LastTournamentEndDate == DateTime() || std::ranges::find(WindowsSeenThrough, LastTournamentEndDate) !=
                                                   WindowsSeenThrough.end())
        return;
    WindowsSeenThrough.push_back(LastTournamentEndDate);
    // One removal is enough, since a single entry was added to a list already within the limit.
    if (WindowsSeenThrough.size() > WindowsSeenThroughKept) WindowsSeenThrough.erase(WindowsSeenThrough.begin());
}

// The separate test of the last end covers a downloaded date that has not entered the list yet.
bool StarTournamentState::SawThrough(DateTime end) const {
    return end == LastTournamentEndDate || std::ranges::find(WindowsSeenThrough, end) != WindowsSeenThrough.end();
}

void StarTournamentState::SeeThrough(DateTime end) {
    // The previous last end must enter the list before the next line overwrites it, or one that
    // came with a download would be forgotten and its window could begin again.
    KeepTheLastSeenThrough();
    LastTournamentEndDate = end;
    // Prevents a duplicate and moves a repeated end to the newest place: with A, B in the list,
    // seeing A through again leaves B, A.
    std::erase(WindowsSeenThrough, end);
    WindowsSeenThrough.push_back(end);
    if (WindowsSeenThrough.size() > WindowsSeenThroughKept) WindowsSeenThrough.erase(WindowsSeenThrough.begin());
}

std::optional<Json> StarTournamentState::CreateServerSnapshot() {
    return PfdSaveGame::CreateSerializer()->Snapshot(*this, true);
}

void StarTournamentState::ProcessServerSnapshot(const std::string& json) {
    if (!PfdSaveGame::Overwrite(*this, json)) throw std::runtime_error("The downloaded tournament cannot be read.");
}

void StarTournamentState::TakeServerSnapshotWhole(const std::string& json) {
    // An unreadable copy throws here, before anything below is let go or cleared.
    ProcessServerSnapshot(json);
    for (StarTournamentSetAside& aside : TournamentsSetAside)
        aside.LetGo = true;
    // So were the windows seen through here: the copy tells its own last one.
    WindowsSeenThrough.clear();
    // Leaves the copy's last end as the single entry, or an empty list when the copy has none.
    KeepTheLastSeenThrough();
}

} // namespace pitfold
