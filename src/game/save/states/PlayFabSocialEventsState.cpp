/*
 * Saves the social events, builds their upload and rebuilds what a download lacks. Before an
 * upload, the player's score is copied from the participants into the event itself. After a
 * download, that score gives the player's record back, and the bots are computed again: from the
 * event's seed and dates for the pooled leaderboard, from the join time and stage for the race.
 * The race also compares scores with `ClassicRaceEventState`, so that state must be there for its
 * restore.
 */
#include "game/save/states/PlayFabSocialEventsState.h"

#include "game/backend/ITime.h"
#include "game/backend/hosted/social/PlayfabSocialEventsModule.h"
#include "game/backend/hosted/social/bots/PooledLeaderboardBotSystem.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/DVR.h"
#include "game/meta/races/classicrace/ClassicRaceBotSystem.h"
#include "game/meta/races/classicrace/ClassicRaceConfig.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/CollectionsHelper.h"
#include "game/startup/identity/IPlayerIdentity.h"

namespace pitfold {
namespace {

using Events = PlayFabSocialEventsState::Events;

constexpr const char* PooledLeaderboardKey = "pooledLeaderboard";
constexpr const char* RaceKey = "Race";

// Copies the player's score into `LocalPlayerScore`, which both restores read when the
// participants are gone. Without a record for the player, the field keeps its earlier value.
void CaptureLocalPlayerScore(const Events& events) {
    const std::string playerId = Require(IPlayerIdentity::Default, "the player's identity")->GetPlayerId();
    for (const char* key : {PooledLeaderboardKey, RaceKey}) {
        if (!events.contains(key)) continue;
        SocialEventData& event = *events.at(key);
        const auto player = std::ranges::find(event.PlayersData, playerId, &SocialEventPlayersData::id);
        if (player != event.PlayersData.end()) event.LocalPlayerScore = (*player)->Score;
    }
}

// Bad JSON is logged and gives an empty list, which `RestorePooledBots` takes as a reason to add
// no bots. Other exceptions pass on to the guarded call in `RestorePooledLeaderboard`.
std::vector<int> PooledArchetypeIds() {
    try {
        return FromJson<std::vector<int>>(Json::Parse(DVR::PooledLeaderboardV5BotArchetypeIds().Value()));
    } catch (const JsonError& error) {
        Log::Exception(error, "Failed to deserialize pooled leaderboard archetype IDs.");
        return {};
    }
}

void RestorePooledBots(SocialEventData& event) {
    const std::vector<int> archetypeIds = PooledArchetypeIds();
    if (archetypeIds.empty()) return Log::Error("Cannot restore pooled leaderboard bots: archetype IDs unavailable");

    PooledLeaderboardBotSystem bots(event.Seed, archetypeIds);
    bots.InitializeBots(DateTime::FromBinary(event.StartDate), DateTime::FromBinary(event.EndDate));
    std::ranges::copy(bots.GetCurrentBots(), std::back_inserter(event.PlayersData));
    // The one taken off is the player's record, which goes in before the bots: 1 player and 49
    // bots log 49.
    Log::Info("Restored {} bots for pooled leaderboard (seed={})", std::ssize(event.PlayersData) - 1, event.Seed);
}

void RestorePooledLeaderboard(Events& events) {
    if (!events.contains(PooledLeaderboardKey)) return;
    SocialEventData& event = *events.at(PooledLeaderboardKey);
    // An event that ends exactly now counts as ended. One that still has participants is left
    // alone, so bots are not added twice.
    if (DateTime::FromBinary(event.EndDate) <= ITime::Default->UtcNow() || !event.PlayersData.empty()) return;

    // Bots of another version cannot be rebuilt to match, so the whole event goes. Erasing may
    // free what `event` refers to, hence the return at once. The race, by contrast, keeps such an
    // event and just skips its restore.
    if (event.BotsVersion != SocialEventData::FeatureBots) {
        events.erase(PooledLeaderboardKey);
        return Log::Info("Restarting pooled leaderboard event to regenerate bots (legacy bots version).");
    }
    // The player goes in outside the guarded call, so a failure with the bots leaves the record in
    // place.
    if (const auto player = PlayfabSocialEventsModule::GetLocalPlayerData()) {
        player->Score = event.LocalPlayerScore;
        event.PlayersData.push_back(player);
    }
    Log::Guarded([&event] { RestorePooledBots(event); }, "Failed to restore pooled leaderboard bots.");
}

// The number of opponents when the stage configuration is absent, unreadable or has no matching
// stage.
constexpr int ClassicRaceBotsCountFallback = 4;

// Empty text and any standard exception from parsing both give no value, without a log entry, and
// the callers then use their own fallbacks.
template <typename Config>
std::optional<Config> ReadRaceDocument(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        return FromJson<Config>(Json::Parse(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Every failure on the way gives an empty list, at which `RestoreRaceBots` stops.
std::vector<int> RaceArchetypeIds(int stageIndex) {
    if (!ABTestManager::Instance) return {};
    const auto bots = ReadRaceDocument<ClassicRaceBotsConfig>(ABTestManager::Instance->ClassicRaceStageBotsConfig());
    if (!bots) return {};
    const std::vector<int>* ids = bots->GetStageBots(stageIndex);
    // The ids are copied because `ids` points into `bots`, which ends with this function.
    return ids ? *ids : std::vector<int>{};
}

int RaceOpponentsCount(int stageIndex) {
    if (!ABTestManager::Instance) return ClassicRaceBotsCountFallback;
    const auto stages = ReadRaceDocument<ClassicRaceStagesConfig>(ABTestManager::Instance->ClassicRaceStagesConfig());
    if (!stages) return ClassicRaceBotsCountFallback;
    const int last = int(stages->Stages.size()) - 1;
    // A stage past the end uses the last one: with 3 stages, index 5 becomes 2. With no stages
    // `last` is -1, so index 0 is asked for instead of a negative one.
    const ClassicRaceStage* stage = stages->GetStageByIndex(last < 0 ? 0 : std::min(stageIndex, last));
    return stage ? stage->NbOpponents : ClassicRaceBotsCountFallback;
}

/// The player's own record: the higher of the downloaded and the local score wins, on both sides.
void RestoreRacePlayer(SocialEventData& event, ClassicRaceEntry& entry) {
    const std::string playerId = Require(IPlayerIdentity::Default, "the player's identity")->GetPlayerId();
    const auto found = std::ranges::find(event.PlayersData, playerId, &SocialEventPlayersData::id);
    if (found == event.PlayersData.end()) {
        Log::Info("Player data isn't present, restoring it.");
        const auto player = PlayfabSocialEventsModule::GetLocalPlayerData();
        if (!player) return Log::Warning("Failed to restore player data, local data is null!");
        // With no record to compare, the score that was uploaded with the event is used, and the
        // local race entry is not consulted.
        player->Score = event.LocalPlayerScore;
        event.PlayersData.push_back(player);
        return Log::Info("Player data restored with score {}", player->Score);
    }
    Log::Info("Player data is present, evaluating score update.");
    const int remote = (*found)->Score;
    // The first participant of the local entry is taken to be the player; an entry without
    // participants counts as 0.
    const int local = entry.Participants.empty() ? 0 : entry.Participants.front().Score;
    // With remote 12 and local 9, the local entry rises to 12; with remote 9 and local 12, the
    // event's record does. Equal scores take the second branch and change nothing.
    if (local < remote) {
        Log::Info("Remote score '{}' is greater than local '{}', applying to event.", remote, local);
        if (!entry.Participants.empty()) entry.Participants.front().Score = remote;
        // The entry belongs to another state than the one being overwritten, so that state has to
        // be marked as changed separately.
        PfdSaveGame::SetDirty<ClassicRaceEventState>();
    } else {
        Log::Info("Local score '{}' is greater than remote '{}', changing player data.", local, remote);
        (*found)->Score = local;
    }
}

// The opponents depend on the stage, the join time and the event's end. The join time must be the
// saved one, since another would give another seed and so other opponents.
void RestoreRaceBots(SocialEventData& event, const ClassicRaceLocalState& race) {
    const int stage = race.CurrentEntryState->Data.StageIndex;
    std::vector<int> archetypeIds = RaceArchetypeIds(stage);
    if (archetypeIds.empty()) return Log::Warning("Cannot restore Classic Race bots: archetype IDs unavailable.");
    const DateTime enrolled = DateTime::FromBinary(race.EnrollmentDate);
    ClassicRaceBotSystem bots(std::move(archetypeIds), RaceOpponentsCount(stage));
    bots.InitializeBots(enrolled, DateTime::FromBinary(event.EndDate));
    std::ranges::copy(bots.GetCurrentBots(), std::back_inserter(event.PlayersData));
    Log::Info("Restored {} bots for Classic Race (seed={})", std::ssize(event.PlayersData) - 1,
              ClassicRaceBotService::GetBotSystemSeed(enrolled));
}

/// Participants are not uploaded, so a downloaded race comes without them: the player's record and the opponents,
/// which are computed from the join time, are rebuilt here.
void RestoreClassicRace(Events& events) {
    if (!events.contains(RaceKey)) return Log::Info("Event ID 'Race' missing in events data, ignoring restore.");
    SocialEventData& event = *events.at(RaceKey);
    if (const DateTime now = ITime::Default->UtcNow(); DateTime::FromBinary(event.EndDate) <= now)
        return Log::Info("Event is ended at '{}', now {}, ignoring restore.", event.EndDate, now.ToString());
    if (event.BotsVersion != SocialEventData::FeatureBots)
        return Log::Info("Bot version is {} not 5, ignoring restore.", event.BotsVersion);
    // The stage and the join time are in this state and not in the downloaded event, so without a
    // race under way here there is nothing to rebuild from.
    const std::shared_ptr<ClassicRaceEventState> saved = PfdSaveGame::TryGet<ClassicRaceEventState>();
    if (!saved || !saved->State || !saved->State->IsParticipatingInRace || !saved->State->CurrentEntryState)
        return Log::Warning("Cannot restore Classic Race bots: player is not participating.");
    // This runs before the check for bots, so the scores are brought level even when the opponents
    // are already there.
    RestoreRacePlayer(event, *saved->State->CurrentEntryState);
    const bool hasBots = std::ranges::any_of(event.PlayersData, [](const auto& player) {
        // Bots are told from players by the start of their id alone.
        return player && player->id.starts_with("Bot_");
    });
    if (hasBots) return Log::Info("Event has bots data already, ignoring restore.");
    Log::Info("Restoring bots.");
    Log::Guarded([&event, &saved] { RestoreRaceBots(event, *saved->State); }, "Failed to restore Classic Race bots.");
}

} // namespace

// The saved maps carry the field names of the live ones. The offline events are marked local, so
// `CreateServerSnapshot` leaves them out.
void PlayFabSocialEventsState::Describe(Fields& fields) {
    fields("EventsData", SavableEventsData);
    fields("OfflineEventsData", SavableOfflineEventsData, Mark::LocalOnly);
}

// Saving works on the second pair of maps, so changes to the live pair must be brought over first.
void PlayFabSocialEventsState::OnBeforeSerialize() {
    CollectionsHelper::SafelyMoveToCleanDestination(EventsData, SavableEventsData);
    CollectionsHelper::SafelyMoveToCleanDestination(OfflineEventsData, SavableOfflineEventsData);
}

// The reverse way: what was read becomes the live events that the restores and the rest of the
// class work on.
void PlayFabSocialEventsState::OnAfterDeserialize() {
    CollectionsHelper::SafelyMove(SavableEventsData, EventsData);
    CollectionsHelper::SafelyMove(SavableOfflineEventsData, OfflineEventsData);
}

std::optional<Json> PlayFabSocialEventsState::CreateServerSnapshot() {
    // This has to come before the conversion, or the upload would carry the score of an earlier
    // capture.
    CaptureLocalPlayerScore(EventsData);
    return ToJson(*this, {.OmitLocalOnly = true});
}

void PlayFabSocialEventsState::ProcessServerSnapshot(const std::string& json) {
    // The sync must hear of this, or the stale events would go on to replace the backend's.
    if (!PfdSaveGame::Overwrite(*this, json)) throw std::runtime_error("The social events could not be applied.");
    Log::Guarded(
        [this] {
            // Both restores need the downloaded events in `EventsData`, so they follow the
            // overwrite. They share one guard: an exception that leaves the first skips the
            // second.
            RestorePooledLeaderboard(EventsData);
            RestoreClassicRace(EventsData);
        },
        "Failed to process server snapshot.");
}

} // namespace pitfold
