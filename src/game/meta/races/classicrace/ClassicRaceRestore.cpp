/*
 * Completes a downloaded race in place, using the saved entry and the tunables. Control passes a
 * row of early exits: no race, race over, other bots version, player not taking part. Then the
 * player's score is reconciled, and opponents are added only if the record has none. The order
 * matters, because the score must be settled even when the opponents are already there.
 */
#include "game/meta/races/classicrace/ClassicRaceRestore.h"

#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/meta/races/classicrace/ClassicRaceBotSystem.h"
#include "game/meta/races/classicrace/ClassicRaceConfig.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/meta/races/classicrace/ClassicRaceTunables.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

/// The race's key among the social events.
constexpr const char* RaceKey = "Race";
constexpr int ClassicRaceBotsCountFallback = 4;

// Gives an empty optional both for missing text and for text that fails to parse or convert, so
// callers need a single check before choosing their own fallback.
template <typename Config>
std::optional<Config> ReadRaceDocument(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        return FromJson<Config>(Json::Parse(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// An empty list stands for each way this can fail: no tunables, an unreadable document or no list
// for the stage.
std::vector<int> RaceArchetypeIds(int stageIndex) {
    const auto& tunables = ClassicRaceServices::Tunables();
    if (!tunables) return {};
    const auto bots = ReadRaceDocument<ClassicRaceBotsConfig>(ClassicRaceTunables::StageBotsConfig(*tunables));
    if (!bots) return {};
    const std::vector<int>* ids = bots->GetStageBots(stageIndex);
    // Copied out, since the parsed document ends with this function.
    return ids ? *ids : std::vector<int>{};
}

// The fallback mainly serves a stages document that can't be read: without tunables,
// RestoreRaceBots has already stopped for want of archetypes.
int RaceOpponentsCount(int stageIndex) {
    const auto& tunables = ClassicRaceServices::Tunables();
    if (!tunables) return ClassicRaceBotsCountFallback;
    const auto stages = ReadRaceDocument<ClassicRaceStagesConfig>(ClassicRaceTunables::StagesConfig(*tunables));
    if (!stages) return ClassicRaceBotsCountFallback;
    // The cast to int comes before the subtraction, so no stages gives -1 and not a huge unsigned
    // number. With three stages last is 2, and a stageIndex of 5 reads stage 2.
    const int last = int(stages->Stages.size()) - 1;
    const ClassicRaceStage* stage = stages->GetStageByIndex(last < 0 ? 0 : std::min(stageIndex, last));
    return stage ? stage->NbOpponents : ClassicRaceBotsCountFallback;
}

/// The player's own record: the higher of the downloaded and the local score wins, on both sides.
void RestoreRacePlayer(SocialEventData& event, ClassicRaceEntry& entry) {
    const std::string playerId = Require(ClassicRaceServices::Identity(), "the player's identity")->GetPlayerId();
    const auto found = std::ranges::find(event.PlayersData, playerId, &SocialEventPlayersData::id);
    if (found == event.PlayersData.end()) {
        Log::Info("Player data isn't present, restoring it.");
        const auto player = IPlayfabSocialEvents::GetLocalPlayerData();
        if (!player) return Log::Warning("Failed to restore player data, local data is null!");
        player->Score = event.LocalPlayerScore;
        event.PlayersData.push_back(player);
        return Log::Info("Player data restored with score {}", player->Score);
    }
    Log::Info("Player data is present, evaluating score update.");
    const int remote = (*found)->Score;
    // The local player comes first in Participants; an empty list counts as a score of 0.
    const int local = entry.Participants.empty() ? 0 : entry.Participants.front().Score;
    // With local 5 and remote 7 the entry is raised to 7; with local 7 and remote 5 the downloaded
    // record is. Equal scores take the second branch, which then changes nothing.
    if (local < remote) {
        Log::Info("Remote score '{}' is greater than local '{}', applying to event.", remote, local);
        if (!entry.Participants.empty()) entry.Participants.front().Score = remote;
        // Only this branch touches the saved entry, so only it marks the save dirty.
        PfdSaveGame::SetDirty<ClassicRaceEventState>();
    } else {
        Log::Info("Local score '{}' is greater than remote '{}', changing player data.", local, remote);
        (*found)->Score = local;
    }
}

void RestoreRaceBots(SocialEventData& event, const ClassicRaceLocalState& race) {
    const int stage = race.CurrentEntryState->Data.StageIndex;
    std::vector<int> archetypeIds = RaceArchetypeIds(stage);
    if (archetypeIds.empty()) return Log::Warning("Cannot restore Classic Race bots: archetype IDs unavailable.");
    const DateTime enrolled = DateTime::FromBinary(race.EnrollmentDate);
    ClassicRaceBotSystem bots(std::move(archetypeIds), RaceOpponentsCount(stage));
    bots.InitializeBots(enrolled, DateTime::FromBinary(event.EndDate));
    // Appends without looking for existing bots, so a second run would double them; the caller's
    // hasBots check prevents that.
    std::ranges::copy(bots.GetCurrentBots(), std::back_inserter(event.PlayersData));
    Log::Info("Restored {} bots for Classic Race (seed={})", std::ssize(event.PlayersData) - 1,
              ClassicRaceBotService::GetBotSystemSeed(enrolled));
}

} // namespace

void RestoreClassicRace(SocialEvents& events) {
    if (!events.contains(RaceKey)) return Log::Info("Event ID 'Race' missing in events data, ignoring restore.");
    SocialEventData& event = *events.at(RaceKey);
    // The end itself counts as over: a race ending at 12:00 is ignored at 12:00 sharp.
    if (const DateTime now = ClassicRaceServices::Clock()->UtcNow(); DateTime::FromBinary(event.EndDate) <= now)
        return Log::Info("Event is ended at '{}', now {}, ignoring restore.", event.EndDate, now.ToString());
    if (event.BotsVersion != SocialEventData::FeatureBots)
        return Log::Info("Bot version is {} not 5, ignoring restore.", event.BotsVersion);
    const std::shared_ptr<ClassicRaceEventState> saved = PfdSaveGame::TryGet<ClassicRaceEventState>();
    if (!saved || !saved->State || !saved->State->IsParticipatingInRace || !saved->State->CurrentEntryState)
        return Log::Warning("Cannot restore Classic Race bots: player is not participating.");
    RestoreRacePlayer(event, *saved->State->CurrentEntryState);
    // One id with this prefix is enough to leave the opponents as they came.
    const bool hasBots = std::ranges::any_of(
        event.PlayersData, [](const auto& player) { return player && player->id.starts_with("Bot_"); });
    if (hasBots) return Log::Info("Event has bots data already, ignoring restore.");
    Log::Info("Restoring bots.");
    Log::Guarded([&event, &saved] { RestoreRaceBots(event, *saved->State); }, "Failed to restore Classic Race bots.");
}

} // namespace pitfold
