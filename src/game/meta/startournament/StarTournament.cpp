/*
 * Plugs the star tournament into the game's feature registry through one static object, which
 * takes the manager's factory, the saved state and a set of free functions. Those functions keep
 * no data of their own: each fetches the manager or the saved StarTournamentState when it is
 * called. Those that go through the manager cope with its absence, so they may run before it
 * exists. Bot tiers and player data numbers touch the same three state fields, so a write through
 * one is seen by the other.
 */
#include "game/meta/startournament/StarTournamentManager.h"
#include "game/meta/startournament/StarTournamentServices.h"
#include "game/meta/startournament/StarTournamentState.h"
#include "game/meta/startournament/StarTournamentTunables.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/save/states/GameRecordType.h"

namespace pitfold {
namespace {

// Ends at once, awaiting nothing, when there is no manager.
Task<> CheckStarTournament() {
    if (const auto manager = StarTournamentServices::Manager()) co_await manager->CheckStarTournament();
}

// The manager is tested first, so the tunables are dereferenced only once it is there. With the
// feature enabled, either a board about to open or the rewards loop's popup is enough.
bool IsTournamentAboutToOpen() {
    const auto manager = StarTournamentServices::Manager();
    return manager && StarTournamentTunables::Enabled(*StarTournamentServices::Tunables()) &&
           (manager->WillOpenLeaderboard() || manager->ShowPopUpDuringRewardsLoop);
}

/// Two hours into a board that the player has neither joined nor opened, or else into the next one; and its end.
void ProposeTournamentReminders(DateTime utcNow, std::vector<Notification>& notifications) {
    using namespace NotificationProcessorUtils;
    const auto manager = StarTournamentServices::Manager();
    if (!manager || !manager->StarTournamentInitialized || !StarTournamentManager::TournamentEnabled()) return;
    // Schedule questions below take the caller's utcNow rather than a clock of their own, so they
    // agree on one moment.
    const bool isRunning = manager->IsInTimeInterval(utcNow);
    bool proposedStart = false;
    if (isRunning) {
        const std::optional<DateTime> start = manager->GetEventStartTime(utcNow);
        // Without a start time the whole proposal stops here, the end reminder included.
        if (!start) return;
        proposedStart =
            TryCreateEventStart(utcNow, PfdNotificationIDs::StarTournamentStart, *start, manager->InTournament(),
                                PfdSaveGame::Get<StarTournamentState>().FirstTimeOpened, notifications);
    }
    // Both attempts use the same notification ID, and the second is made only if the first
    // proposed nothing. If the player has joined the running board, the next one is tried instead;
    // its two flags are false because nobody can have joined or opened it yet.
    if (!proposedStart)
        TryCreateEventStart(utcNow, PfdNotificationIDs::StarTournamentStart, manager->GetNextEventStartTime(utcNow),
                            false, false, notifications);
    // The end is announced only for a board that is running and not yet over, never for the next
    // one.
    if (!isRunning || manager->IsTournamentOver()) return;
    if (const std::optional<DateTime> end = manager->GetEventEndTime(utcNow))
        notifications.emplace_back(PfdNotificationIDs::StarTournamentEnded, *end);
}

/// The tournament as the older version kept it in the preferences.
void MigrateStarTournament() {
    namespace Older = MigrateFromPreferencesToGameStates::OlderKeys;
    auto& tournament = MigrateFromPreferencesToGameStates::StateToFill<StarTournamentState>();
    tournament.LastTournamentRank = Older::Int("last_tournament_rank");
    tournament.LastTournamentDifficultyTiers = Older::Int("last_tournament_difficulty_tiers");
    tournament.LastTournamentDifficultyTiersLevel = Older::Int("last_tournament_difficulty_tiers_level");
    // The debug copies fall back to -1 and -2, which keeps a missing key apart from a stored 0.
    tournament.LastTournamentDifficultyTiersDebug = Older::Int("LastTournamentDifficultyTiers_debug", -1);
    tournament.LastTournamentDifficultyTiersLevelDebug = Older::Int("LastTournamentDifficultyTiersLevel_debug", -2);
    tournament.LastTournamentFinalRankDebug = Older::Int("LastTournamentFinalRank_debug", -1);
    tournament.Rank = Older::Int("StarTournamentRank");
    tournament.CurrentStarTournament = Older::Int("CurrentStarTournament");
    tournament.FirstTimeOpened = Older::Flag("LeaderboardOpenedFirstTime");
    tournament.FirstTournamentDone = Older::Flag("FirstTournamentDone");
    // This key spells "Playfab" with a small f, unlike the field. The keys must match what was
    // once stored, letter for letter.
    tournament.CurrentStarTournamentPlayFabKey = Older::Text("StarTournamentCurrentStarTournamentPlayfabKey");
    // A start date left at DateTime() counts as none: the analytics' GetEventId then asks the
    // manager's schedule instead.
    tournament.StarTournamentStartDate = Older::DateText("StarTournamentStartDate");
    tournament.StarTournamentEndDate = Older::DateText("StarTournamentEndDate");
    tournament.CurrentGamesPlayedSinceTournamentOver = Older::Int("CurrentGamesPlayedSinceTournamentOver");
    tournament.NextDifficultyIndex = Older::Int("StarTournamentNextDifficultyIndex");
    tournament.StarsWonByPlayer = Older::Int("StarsWonByPlayer");
    tournament.HasJoinedTournament = Older::Flag("StarTournamentJoined");
    tournament.NumberOfStarTournamentJoined = Older::Int("NumberOfStarTournamentJoined");
    tournament.LastTournamentFinalRank = Older::Int("StarTournament_LastTournamentFinalRank", -1);
    // The "{}" fallback gives the parser an empty object. The analytics look in this dictionary
    // for the invitation's answer and for their marks.
    tournament.AnalyticsDict = Json::Parse(Older::Text("StarTournamentAnalyticsDict", "{}"));
}

StarTournamentState& Tournament(IGameState& state) {
    // Casting to a reference throws std::bad_cast if the state is of another type, so no null can
    // slip through.
    return dynamic_cast<StarTournamentState&>(state);
}

BotTiers LastBotTiers() {
    const StarTournamentState& state = PfdSaveGame::Get<StarTournamentState>();
    // The order is tier, bracket, rank, and the values are matched by position.
    return {state.LastTournamentDifficultyTiers, state.LastTournamentDifficultyTiersLevel, state.LastTournamentRank};
}

// Stores the tier and bracket, each with its debug copy, and leaves the rank alone. With a rank of
// 7, KeepBotTiers(3, 1) makes LastBotTiers return 3, 1, 7 and sets the debug final rank to 7.
void KeepBotTiers(int tier, int bracket) {
    StarTournamentState& state = PfdSaveGame::Get<StarTournamentState>();
    state.LastTournamentDifficultyTiers = state.LastTournamentDifficultyTiersDebug = tier;
    state.LastTournamentDifficultyTiersLevel = state.LastTournamentDifficultyTiersLevelDebug = bracket;
    state.LastTournamentFinalRankDebug = state.LastTournamentRank;
    // The fields were changed through a plain reference, so the save has to be told of it.
    PfdSaveGame::SetDirty<StarTournamentState>();
}

/// The player data's numbers of the last tournament.
constexpr const char* USER_DATA_LAST_TOURNAMENT_RANK = "lastTournamentRank";
constexpr const char* USER_DATA_LAST_TOURNAMENT_DIFFICULTY_TIERS = "lastTournamentDifficultyTiers";
constexpr const char* USER_DATA_LAST_TOURNAMENT_DIFFICULTY_TIERS_LEVEL = "lastTournamentDifficultyTiersLevel";

// Its constructor runs during static initialization. All else here is local to this file, so the
// feature is reachable only through this object. The accessors return int& so that a number can be
// both read and replaced in the state itself.
const FeatureRegistrar Registered({
    .Name = "StarTournament",
    .Factory = [] { return std::make_shared<StarTournamentManager>(); },
    .States =
        {{.Type = StateType::Of<StarTournamentState>(),
          .Slot = "StarTournament",
          .PlayerDataNumbers =
              {{USER_DATA_LAST_TOURNAMENT_RANK, GameRecordType::LastTournamentRank,
                [](IGameState& state) -> int& { return Tournament(state).LastTournamentRank; }},
               {USER_DATA_LAST_TOURNAMENT_DIFFICULTY_TIERS, GameRecordType::LastTournamentDifficultyTiers,
                [](IGameState& state) -> int& { return Tournament(state).LastTournamentDifficultyTiers; }},
               {USER_DATA_LAST_TOURNAMENT_DIFFICULTY_TIERS_LEVEL, GameRecordType::LastTournamentDifficultyTiersLevel,
                [](IGameState& state) -> int& { return Tournament(state).LastTournamentDifficultyTiersLevel; }}}}},
    .HomeChecks = {{"CheckStarTournament", CheckStarTournament}},
    .PlayLocks = {{"StarTournament", IsTournamentAboutToOpen}},
    .PreferenceCopies = {{"StarTournament", MigrateStarTournament}},
    .EventNotifications = {{"StarTournament", ProposeTournamentReminders}},
    .LastBotTiers = LastBotTiers,
    .KeepBotTiers = KeepBotTiers,
});

} // namespace
} // namespace pitfold
