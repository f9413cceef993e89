/*
 * Puts the participants back into flash event duels whose player list is empty. The entry point
 * reads the clock once and hands each matching event to RestoreDuel, which adds the player's
 * record with the score from the save. RestoreOpponent then appends the simulated opponent to the
 * same list, using the archetype, seed and join offset that the save keeps. That second step runs
 * under a log guard and only for a running duel, so when it cannot be done the player's record
 * still stands.
 */
#include "game/meta/events/flashevent/FlashEventRestore.h"

#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/backend/hosted/social/bots/BotArchetype.h"
#include "game/meta/events/FlashEventTunables.h"
#include "game/meta/events/flashevent/FlashEventBotSystem.h"
#include "game/meta/events/flashevent/FlashEventServices.h"
#include "game/meta/events/flashevent/FlashEventState.h"
#include "game/save/PfdSaveGame.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

DateTime Utc(int64_t binary) {
    return DateTime::FromBinary(binary).WithKind(DateTimeKind::Utc);
}

/// The entry of the saved event, when there is one.
const FlashEventEntry* SavedEntry(const FlashEventState* saved) {
    // Each link can be missing, so the save, its local state and the entry are tested in that
    // order before the pointer is taken.
    return saved && saved->LocalState && saved->LocalState->CurrentEntryState
               ? saved->LocalState->CurrentEntryState.get()
               : nullptr;
}

/// A duel slot that a join filled names the duel's event.
bool HasRunningDuel(const FlashEventState* saved) {
    const FlashEventEntry* entry = SavedEntry(saved);
    return entry && saved->LocalState->IsParticipating && entry->Data &&
           !entry->CurrentDuelState.Data.PlayFabEventId.empty();
}

void RestoreOpponent(SocialEventData& event, const FlashEventState* saved) {
    if (!HasRunningDuel(saved))
        return Log::Warning(
            "Cannot restore Flash Event bots: FlashEventState not yet available or player not in duel.");
    // The bot system below takes the front of this list, so an empty one has to stop here.
    if (saved->LatestSelectedBotArchetypes.empty())
        return Log::Warning("Cannot restore Flash Event bots: LatestSelectedBotArchetypes is empty.");
    const std::shared_ptr<ABTestManager>& tunables = FlashEventServices::Tunables();
    std::vector<int> points =
        tunables ? FlashEventTunables::Config(*tunables).CollectablesPerTry.Value : std::vector<int>();
    if (points.empty())
        return Log::Error("Cannot restore Flash Event bots: flash_event_config or CollectablesPerTry is unavailable.");

    // HasRunningDuel has already proved that the entry and its data exist, so both can be
    // dereferenced.
    const FlashEventEntryData& entry = *SavedEntry(saved)->Data;
    // Whole minutes, the fraction dropped: a join 90.5 minutes after the start gives 90.
    const int joinOffset = int((entry.JoinTimeUtc.Value() - entry.StartTimeUtc.Value()).TotalMinutes());
    // The duel's opponent was simulated with the seed that the join drew from its time, which the saved event keeps;
    // the record's own seed is the backend's and would give somebody else.
    const int seed = saved->LocalState->BotSystemSeed;
    // The lookup holds its own copy of the points, indexed by misses. With points {5, 3, 1}, one
    // miss scores 3, and three misses, being past the end, score 0.
    FlashEventBotSystem bots(
        saved->LatestSelectedBotArchetypes.front(), seed, joinOffset,
        [points](int misses) { return misses >= 0 && misses < int(points.size()) ? points[size_t(misses)] : 0; },
        LoadCentralArchetypes("FlashEventBotSystem"));
    bots.InitializeBots(Utc(event.StartDate), Utc(event.EndDate), &event.PlayersData);
    Log::Info("Restored {} bots for Flash Event (seed={})", std::ssize(event.PlayersData) - 1, seed);
}

void RestoreDuel(SocialEventData& event, DateTime now) {
    if (Utc(event.EndDate) <= now) return;
    // A list that already holds somebody is left as it is, or the player would be in it twice.
    if (event.BotsVersion != SocialEventData::FeatureBots || !event.PlayersData.empty()) return;
    const std::shared_ptr<FlashEventState> saved = PfdSaveGame::TryGet<FlashEventState>();
    if (const auto player = IPlayfabSocialEvents::GetLocalPlayerData()) {
        const FlashEventEntry* entry = SavedEntry(saved.get());
        // The event's own score serves only when the save has no entry.
        player->Score = entry ? entry->CurrentDuelState.PlayerScore : event.LocalPlayerScore;
        event.PlayersData.push_back(player);
    }
    Log::Guarded([&event, &saved] { RestoreOpponent(event, saved.get()); }, "Failed to restore Flash Event bots.");
}

} // namespace

void RestoreFlashEventDuels(OrderedMap<std::string, std::shared_ptr<SocialEventData>>& events) {
    const std::shared_ptr<ITime>& clock = FlashEventServices::Clock();
    const DateTime now = clock ? clock->UtcNow() : Clock::Now();
    for (const auto& [key, event] : events)
        if (event && Text::ContainsIgnoreCase(key, "FlashEvent")) RestoreDuel(*event, now);
}

} // namespace pitfold
