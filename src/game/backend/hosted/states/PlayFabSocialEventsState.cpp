/*
 * Saves the player's social events, exchanges them with the server and migrates them from the
 * older preferences. Play uses the live maps, and the serialization hooks pass them to and from
 * the savable maps that `Describe` lists. An upload first stores the player's own score in the
 * event, because most participants stay behind. A download overwrites the state, then rebuilds the
 * pooled board from the event's seed, dates and stored score, and lastly lets other features
 * restore their own events.
 */
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"

#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/social/bots/PooledLeaderboardBotSystem.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/DVR.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/save/states/CollectionsHelper.h"
#include "game/util/ITime.h"
#include "platform/device/Preferences.h"

namespace pitfold {
namespace {

void MigratePlayFabSocialEvents() {
    namespace Migration = MigrateFromPreferencesToGameStates;
    namespace Older = Migration::OlderKeys;
    PlayFabSocialEventsState& social = Migration::StateToFill<PlayFabSocialEventsState>();
    // The stored list of ids leads to the separate key of each event: the id "Race" reads
    // "SocialEvent_Race" and "SocialEventOffline_Race". The key checks keep an event that was
    // never stored from appearing as an empty one.
    for (const std::string& id : Older::FromText<std::vector<std::string>>("SocialEventsKey", "[]")) {
        const std::string online = "SocialEvent_" + id;
        const std::string offline = "SocialEventOffline_" + id;
        if (Preferences::HasKey(online))
            social.EventsData[id] = std::make_shared<SocialEventData>(Older::FromText<SocialEventData>(online, "{}"));
        if (Preferences::HasKey(offline))
            social.OfflineEventsData[id] =
                std::make_shared<SocialEventData>(Older::FromText<SocialEventData>(offline, "{}"));
    }
}

const FeatureRegistrar registered(FeatureRegistration::GameState("PlayFabSocialEvents",
                                                                 StateType::Of<PlayFabSocialEventsState>(),
                                                                 MigratePlayFabSocialEvents));

using Events = PlayFabSocialEventsState::Events;

// These are keys of the saved events map, so changing one would miss the events in existing saves.
constexpr const char* PooledLeaderboardKey = "pooledLeaderboard";
constexpr const char* RaceKey = "Race";
/// The events whose participants go up with them: nothing else can rebuild them on another device.
constexpr const char* TravellingBoards[] = {SocialEventManager::StarTournamentId};

// Copies the player's score from the list of participants into the event itself, where
// `RestorePooledLeaderboard` finds it after a download. If the player is not in the list, the
// score stored earlier stays.
void CaptureLocalPlayerScore(const Events& events) {
    const std::string playerId = Require(IPlayerIdentity::Default, "the player's identity")->GetPlayerId();
    for (const char* key : {PooledLeaderboardKey, RaceKey}) {
        if (!events.contains(key)) continue;
        SocialEventData& event = *events.at(key);
        const auto player = std::ranges::find(event.PlayersData, playerId, &SocialEventPlayersData::id);
        if (player != event.PlayersData.end()) event.LocalPlayerScore = (*player)->Score;
    }
}

// Unreadable JSON gives an empty list, which `RestorePooledBots` takes as a reason to add no bots.
std::vector<int> PooledArchetypeIds() {
    try {
        return FromJson<std::vector<int>>(Json::Parse(DVR::PooledLeaderboardV5BotArchetypeIds().Value()));
    } catch (const JsonError& error) {
        Log::Exception(error, "Failed to deserialize pooled leaderboard archetype IDs.");
        return {};
    }
}

// Builds the bots anew from the event's seed, its dates and the configured archetype ids, then
// appends them behind whoever is already on the board.
void RestorePooledBots(SocialEventData& event) {
    const std::vector<int> archetypeIds = PooledArchetypeIds();
    if (archetypeIds.empty()) return Log::Error("Cannot restore pooled leaderboard bots: archetype IDs unavailable");

    PooledLeaderboardBotSystem bots(event.Seed, archetypeIds);
    bots.InitializeBots(DateTime::FromBinary(event.StartDate), DateTime::FromBinary(event.EndDate));
    std::ranges::copy(bots.GetCurrentBots(), std::back_inserter(event.PlayersData));
    Log::Info("Restored {} bots for pooled leaderboard (seed={})", std::ssize(event.PlayersData) - 1, event.Seed);
}

void RestorePooledLeaderboard(Events& events) {
    if (!events.contains(PooledLeaderboardKey)) return;
    SocialEventData& event = *events.at(PooledLeaderboardKey);
    // Only a running event without participants is rebuilt. One that still has its participants
    // would otherwise get the player and the bots a second time.
    if (DateTime::FromBinary(event.EndDate) <= ITime::Default->UtcNow() || !event.PlayersData.empty()) return;

    if (event.BotsVersion != SocialEventData::FeatureBots) {
        // The erase may destroy the object behind `event`, so nothing may use that reference
        // afterwards.
        events.erase(PooledLeaderboardKey);
        return Log::Info("Restarting pooled leaderboard event to regenerate bots (legacy bots version).");
    }
    // The player joins before the bots, so the board still has the player if the bots cannot be
    // restored.
    if (const auto player = IPlayfabSocialEvents::GetLocalPlayerData()) {
        player->Score = event.LocalPlayerScore;
        event.PlayersData.push_back(player);
    }
    Log::Guarded([&event] { RestorePooledBots(event); }, "Failed to restore pooled leaderboard bots.");
}

} // namespace

void PlayFabSocialEventsState::Describe(Fields& fields) {
    fields("EventsData", SavableEventsData);
    // The mark keeps offline events out of the server snapshot, which is made with
    // `OmitLocalOnly`.
    fields("OfflineEventsData", SavableOfflineEventsData, Mark::LocalOnly);
}

void PlayFabSocialEventsState::OnBeforeSerialize() {
    CollectionsHelper::SafelyMoveToCleanDestination(EventsData, SavableEventsData);
    CollectionsHelper::SafelyMoveToCleanDestination(OfflineEventsData, SavableOfflineEventsData);
}

void PlayFabSocialEventsState::OnAfterDeserialize() {
    CollectionsHelper::SafelyMove(SavableEventsData, EventsData);
    CollectionsHelper::SafelyMove(SavableOfflineEventsData, OfflineEventsData);
}

std::optional<Json> PlayFabSocialEventsState::CreateServerSnapshot() {
    // This must come before the conversion to JSON, or the snapshot would carry an older score.
    CaptureLocalPlayerScore(EventsData);
    Json snapshot = ToJson(*this, {.OmitLocalOnly = true});
    // The star tournament's opponents are drawn at random and move on at random, so nothing that the services hold
    // of its event makes them again: its board goes up whole, and another device that takes this progress goes on
    // with the same tournament, opponents, places and stars.
    for (const char* key : TravellingBoards) {
        Json* const events = snapshot.Find("EventsData");
        Json* const event = events ? events->Find(key) : nullptr;
        const auto saved = SavableEventsData.find(key);
        // The board is added only when the event is in the snapshot and its saved form has
        // participants; otherwise the snapshot stays as it was.
        if (event && saved != SavableEventsData.end() && saved->second && !saved->second->PlayersData.empty())
            event->Set("PlayersData", ToJson(saved->second->PlayersData, {.OmitLocalOnly = true}));
    }
    return snapshot;
}

void PlayFabSocialEventsState::ProcessServerSnapshot(const std::string& json) {
    // The sync must hear of this, or the stale events would go on to replace the backend's.
    if (!PfdSaveGame::Overwrite(*this, json)) throw std::runtime_error("The social events could not be applied.");
    // By now the new state is in place, so trouble in rebuilding boards is logged under this
    // message and kept apart from the failure thrown above.
    Log::Guarded(
        [this] {
            RestorePooledLeaderboard(EventsData);
            for (const auto& restore : FeatureHooks(&FeatureRegistration::RestoreSocialEvents))
                restore(EventsData);
        },
        "Failed to process server snapshot.");
}

} // namespace pitfold
