/*
 * Keeps the competitions in the saved state, one event per id, and moves their opponents along.
 * Creation stores dates, a seed and a kind of opponents on the event, then builds a list with the
 * player first and the opponents after, and assigns it. On later calls the stored kind decides who
 * advances the opponents: `SocialEventBot`, `BotEvent`, or neither when the feature brings its
 * own. Lookups hand out shared pointers to the saved objects, so an edit through them changes the
 * saved data itself.
 */
#include "game/backend/hosted/social/SocialEventManager.h"

#include "core/data/CountLimits.h"
#include "core/math/Random.h"
#include "core/text/Text.h"
#include "game/backend/RunningGame.h"
#include "game/backend/hosted/IPlayfabConfigs.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/BotEvent.h"
#include "game/backend/hosted/social/BotNames.h"
#include "game/backend/hosted/social/SocialEventBot.h"
#include "game/backend/hosted/social/bots/BotTunables.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/DVR.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/AccountState.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {
namespace SocialEventManager {
namespace {

constexpr int SeedCount = 1'000'000;
constexpr int LevelForBots = 20;
constexpr int AvatarCount = 4;
constexpr int EmblemCount = 39;
// `GenerateOpponent` puts one letter on each side, so an opponent's id has 16 characters.
constexpr int IdBodyLength = 14;

PlayFabSocialEventsState& State() {
    return PfdSaveGame::Get<PlayFabSocialEventsState>();
}

void MarkChanged() {
    PfdSaveGame::SetDirty<PlayFabSocialEventsState>();
}

void Warn(const std::string& message) {
    LoggerFactory::Create("SocialEventManager")->LogWarning(message);
}

int64_t Now() {
    return IPlayfabManager::GetSecuredDateTime().ToBinary();
}

// The result is stored at creation, so a tunable that changes later doesn't switch the opponents
// of an event under way. Flash and race ids match anywhere in the text and in any case, while the
// other two must be equal.
int PickBotsVersion(const std::string& eventId) {
    if (Text::ContainsIgnoreCase(eventId, FlashEventId) || Text::ContainsIgnoreCase(eventId, RaceId))
        return SocialEventData::FeatureBots;
    if (eventId == IPlayfabConfigs::PoolLeaderboardEventKey) return DVR::PooledLeaderboardBotVersion().Value();
    if (eventId == StarTournamentId &&
        BotTunables::NewstarbotsEnabled(*Require(ABTestManager::Instance, "the tunables")))
        return SocialEventData::SessionBots;
    return SocialEventData::ArchetypeBots;
}

// Both tests are needed: the pooled leaderboard's version comes from a setting, and a 2 there must
// still lead to the archetype opponents.
bool HasSessionBots(const std::string& eventId, const SocialEventData& event) {
    return eventId == StarTournamentId && event.BotsVersion == SocialEventData::SessionBots;
}

std::string RulesText(const std::string& eventId) {
    if (eventId == IPlayfabConfigs::PoolLeaderboardEventKey) return DVR::PoolLeaderboardTitleDataBotRules();
    if (eventId == RaceId) return DVR::ClassicRaceTitleDataBotRules();
    if (eventId == FlashEventId) return DVR::FlashEventTitleDataBotRules();
    if (eventId == StarTournamentId) return DVR::StartTournamentTitleDataBotRules();
    Log::Error("No config found for the event:" + eventId);
    return {};
}

// Session opponents follow the clock, so they are updated whatever the gain. Archetype opponents
// move only when the player gained at least 1, and feature opponents are left alone.
void AdvanceOpponents(const std::string& eventId, const SocialEventData& event, int playerGain, float ratio) {
    if (HasSessionBots(eventId, event))
        SocialEventBot(eventId).UpdateBots();
    else if (event.BotsVersion != SocialEventData::FeatureBots && playerGain >= 1)
        BotEvent::UpdateBots(
            eventId, int(std::clamp(std::floor(double(playerGain) * ratio), 1.0, double(CountLimits::MaxCount))));
}

} // namespace

std::shared_ptr<SocialEventData> FindEvent(const std::string& eventId) {
    // Testing with `contains` first keeps a lookup from adding an empty entry to the saved map.
    return State().EventsData.contains(eventId) ? State().EventsData.at(eventId) : nullptr;
}

std::shared_ptr<SocialEventPlayersData> FindParticipant(const SocialEventPlayers& players, const std::string& id) {
    const auto found = std::ranges::find(players, id, &SocialEventPlayersData::id);
    return found == players.end() ? nullptr : *found;
}

void SortByScore(SocialEventPlayers& players) {
    // The projection yields score and "is the player" as a pair, compared in descending order. At
    // 50 points each, (50, true) comes before (50, false), so the player leads. The id is fetched
    // once for the whole sort.
    std::ranges::stable_sort(players, std::greater(), [playerId = LocalPlayerId()](const auto& entry) {
        return std::pair(entry->Score, entry->id == playerId);
    });
}

std::string LocalPlayerId() {
    return Require(IPlayerIdentity::Default, "the player's identity")->GetPlayerId();
}

namespace {

/// The opponents of a new list, after the player, and the list given to the event.
void AddOpponentsAndAssign(const std::string& eventId, const SocialEventData& event, SocialEventPlayers players,
                           int botRepartitionKey, int opponentCount, double elapsedHours,
                           const BotsProcessors& botsProcessors, bool tierSaved) {
    // For these events the list assigned here holds just the player, and the processors are
    // skipped, since there are no opponents to finish yet.
    const bool featureBringsBots = event.BotsVersion == SocialEventData::FeatureBots;
    if (HasSessionBots(eventId, event)) {
        const SocialEventBot bots(eventId);
        if (tierSaved)
            bots.AddOpponentsOfTheSavedTier(players, opponentCount);
        else
            bots.AddOpponents(players, opponentCount);
    } else if (!featureBringsBots) {
        BotEvent::AddOpponents(players, eventId, botRepartitionKey, opponentCount, elapsedHours);
    }
    AssignSocialEventPlayers(eventId, std::move(players), botsProcessors, !featureBringsBots);
}

// The player must be the first entry: opponents number themselves from the list's size, so the
// first of them gets `Order` 2.
SocialEventPlayers WithThePlayerAt(int score) {
    SocialEventPlayers players{GetMainPlayerData()};
    players[0]->Score = score;
    players[0]->Order = 1;
    players[0]->LastConnexion = Now();
    return players;
}

} // namespace

// An event that exists is reused rather than replaced, so pointers held elsewhere stay attached to
// the saved one. Without readable rules the dates, seed and version are still stored, but no list
// is assigned.
void CreateSocialEvent(const std::string& eventId, int botRepartitionKey, DateTime endDate, DateTime startDate,
                       bool useStartDate, int playerInitScore, const BotsProcessors& botsProcessors,
                       std::optional<int> opponentsCountOverride) {
    const std::shared_ptr<const SocialEventConfig> config = GetConfigForEvent(eventId);
    std::shared_ptr<SocialEventData> event = FindEvent(eventId);
    if (!event) event = State().EventsData[eventId] = std::make_shared<SocialEventData>(SocialEventData{.Id = eventId});
    event->EndDate = endDate.ToBinary();
    event->StartDate = startDate.ToBinary();
    // Seed, dates and version are set before any opponent is made, because the version picks which
    // class makes them and the session plans depend on the seed.
    event->Seed = Random::Range(0, SeedCount);
    event->BotsVersion = PickBotsVersion(eventId);
    event->LevelForBots = LevelForBots;
    MarkChanged();
    if (!config) return;

    const double elapsedHours = useStartDate ? (IPlayfabManager::GetSecuredDateTime() - startDate).TotalHours() : 0;
    AddOpponentsAndAssign(eventId, *event, WithThePlayerAt(playerInitScore), botRepartitionKey,
                          opponentsCountOverride.value_or(config->nbOpponents), elapsedHours, botsProcessors, false);
}

bool RebuildSocialEvent(const std::string& eventId, int botRepartitionKey, const BotsProcessors& botsProcessors) {
    const std::shared_ptr<SocialEventData> event = FindEvent(eventId);
    if (!event || !event->PlayersData.empty()) return false;
    // Missing rules don't stop the rebuild: the count becomes 0 and the player still gets an
    // entry.
    const std::shared_ptr<const SocialEventConfig> config = GetConfigForEvent(eventId);
    // The opponents played until the end, as on the board kept all along, and not after it.
    const DateTime now = IPlayfabManager::GetSecuredDateTime();
    // An `EndDate` of 0 means that no end is set, so the present is used. Otherwise an event from
    // 10:00 to 14:00 that is rebuilt at 20:00 counts 4 hours.
    const DateTime played = event->EndDate == 0 ? now : std::min(now, DateTime::FromBinary(event->EndDate));
    const double elapsedHours = (played - DateTime::FromBinary(event->StartDate)).TotalHours();
    AddOpponentsAndAssign(eventId, *event, WithThePlayerAt(event->LocalPlayerScore), botRepartitionKey,
                          config ? config->nbOpponents : 0, elapsedHours > LateJoinHours ? elapsedHours : 0,
                          botsProcessors, true);
    return true;
}

void AssignSocialEventPlayers(const std::string& eventId, SocialEventPlayers players,
                              const BotsProcessors& botsProcessors, bool triggerBotProcessors) {
    const std::shared_ptr<SocialEventData> event = Require(FindEvent(eventId), "the social event");
    event->PlayersData = std::move(players);
    MarkChanged();
    if (!triggerBotProcessors) return;
    // The processors get the stored list by reference, after the assignment, so their changes land
    // in the event. Empty functions are skipped.
    for (const auto& process : botsProcessors)
        if (process) process(event->PlayersData);
}

void UpdatePlayerScoreIfSocialEventDataExists(const std::string& eventId) {
    const std::shared_ptr<SocialEventData> event = FindEvent(eventId);
    if (!event) return;
    SortByScore(event->PlayersData);
    if (event->BotsVersion == SocialEventData::FeatureBots) return;

    if (HasSessionBots(eventId, *event))
        SocialEventBot(eventId).UpdateBots();
    else if (eventId != FlashEventId)
        BotEvent::UpdateBots(eventId, 0);
    // The stamps are renewed after the opponents have advanced; done earlier, they would wipe out
    // the time since the last update while it can still be needed.
    for (const auto& participant : event->PlayersData)
        participant->LastConnexion = Now();
}

void UpdateSocialEventScore(const std::string& eventId, int score, float scoreRationForBot) {
    const std::shared_ptr<SocialEventData> event = FindEvent(eventId);
    if (!event) return Warn(fmt::format("Event with ID {} is missing, can't update score to {}!", eventId, score));

    const std::string playerId = LocalPlayerId();
    // The offline copy is a separate object with its own entry for the player, so it gets the
    // score too, even when the live list is empty.
    if (const auto offline = State().OfflineEventsData.find(eventId);
        offline != State().OfflineEventsData.end() && offline->second)
        if (const auto own = FindParticipant(offline->second->PlayersData, playerId)) own->Score = score;

    if (event->PlayersData.empty()) {
        Warn("Players data has less entries than expected index: 0, can't proceed with bots update.");
    } else {
        event->LocalPlayerScore = score;
        if (const auto own = FindParticipant(event->PlayersData, playerId)) {
            // The stored score may be anything that the services handed down.
            const int64_t gain = int64_t(score) - std::exchange(own->Score, score);
            const int64_t bounded = std::clamp<int64_t>(gain, -CountLimits::MaxCount, CountLimits::MaxCount);
            AdvanceOpponents(eventId, *event, int(bounded), scoreRationForBot);
        }
    }
    // Reached with an empty list as well, since the offline copy may have changed.
    MarkChanged();
}

void CleanEventData(const std::string& eventId) {
    if (!FindEvent(eventId)) return;
    // A new object takes the old one's place, so participants, dates, seed and kept score return
    // to their defaults. A pointer obtained earlier keeps the old data and is no longer the saved
    // event.
    State().EventsData[eventId] =
        std::make_shared<SocialEventData>(SocialEventData{.Id = eventId, .LastUpdate = Now()});
    MarkChanged();
}

void TestUpdateEvent(const std::string& eventId, DateTime lastConnection, DateTime endDate) {
    const std::shared_ptr<SocialEventData> event = Require(FindEvent(eventId), "the social event");
    event->EndDate = endDate.ToBinary();
    for (const auto& participant : event->PlayersData) {
        participant->LastConnexion = lastConnection.ToBinary();
        participant->EndDate = event->EndDate;
    }
}

std::shared_ptr<const SocialEventConfig> GetConfigForEvent(const std::string& eventId) {
    // Every opponent's advance asks, so the text is parsed only when it changes.
    static std::map<std::string, std::pair<std::string, std::shared_ptr<const SocialEventConfig>>> parsed;
    std::string text = RulesText(eventId);
    if (text.empty()) return nullptr;
    auto& [parsedText, config] = parsed[eventId];
    if (!config || parsedText != text) {
        // Dropping the old rules first means that a failed parse yields null rather than outdated
        // rules. A null result is tried again on the next call, even for the same text. Callers
        // that still hold the former rules keep them alive through their own pointer.
        config.reset();
        Log::Guarded([&] { config = FromJson<std::shared_ptr<SocialEventConfig>>(Json::Parse(text, eventId)); });
        parsedText = std::move(text);
    }
    return config;
}

// Fills in identity and looks only; score, order and time stay 0 until the caller sets them, as
// `WithThePlayerAt` does.
std::shared_ptr<SocialEventPlayersData> GetMainPlayerData() {
    const AccountState& account = PfdSaveGame::Get<AccountState>();
    auto player = std::make_shared<SocialEventPlayersData>();
    player->id = LocalPlayerId();
    player->Nickname = account.DisplayName();
    player->AvatarPicture = account.AvatarPictureId();
    player->AvatarFrame = account.AvatarFrameId();
    return player;
}

const BotsProcessors& DefaultBotsGeneratedProcessors() {
    // The list is built once, but the percentage is read on each run, so a changed tunable applies
    // to the next new board.
    static const BotsProcessors processors = {[](SocialEventPlayers& players) {
        DistributeSeasonPassPremiumToBots(
            players, BotTunables::PremiumBotsPercentage(*Require(ABTestManager::Instance, "the tunables")));
    }};
    return processors;
}

void DistributeSeasonPassPremiumToBots(const SocialEventPlayers& bots, int percentage) {
    constexpr int AboveHighestRoll = 101;
    const bool isEnabled = RunningGame::SeasonPassOffered();
    const std::string playerId = LocalPlayerId();
    for (const auto& entry : bots) {
        if (entry->id == playerId)
            entry->HasSeasonPass = PfdSaveGame::Get<AccountState>().HasSeasonPass;
        else
            entry->HasSeasonPass = isEnabled && Random::Range(0, AboveHighestRoll) < percentage;
    }
}

// The result has no id yet; `GenerateOpponent` adds one, without which `FindParticipant` could not
// tell the entries apart.
std::shared_ptr<SocialEventPlayersData> GenerateRandomFakePlayer() {
    auto player = std::make_shared<SocialEventPlayersData>();
    player->Nickname = BotNames::GetRandomName();
    player->AvatarPicture = fmt::format("ap_0{}", Random::Range(0, AvatarCount));
    player->AvatarFrame = fmt::format("af_0{}", Random::Range(0, AvatarCount));
    player->TeamName = GroupDBEntryNames::GetRandomName();
    // The number is padded to five digits: 7 becomes "b_00007".
    player->TeamEmblemId = fmt::format("b_{:05}", Random::Range(0, EmblemCount));
    return player;
}

std::shared_ptr<SocialEventPlayersData> GenerateOpponent(size_t participantsSoFar, int difficulty) {
    auto opponent = GenerateRandomFakePlayer();
    opponent->id = "F" + RandomString(IdBodyLength) + "K";
    opponent->Order = int(participantsSoFar) + 1;
    opponent->BotDifficulty = difficulty;
    opponent->LastConnexion = Now();
    return opponent;
}

std::string RandomString(int length) {
    constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text;
    for (int i = 0; i < length; ++i)
        text += Random::Pick(Alphabet);
    return text;
}

} // namespace SocialEventManager

// With `increaseMinRank` 3 and `stayMinRank` 6, ranks up to 3 step up, 4 to 6 stay and 7 or worse
// steps down. The step up is tested first, so it wins if the limits overlap.
int SocialEventsDifficultyHelper::GetNextDifficulty(int currentDifficulty, int maxDifficulty, int increaseMinRank,
                                                    int stayMinRank, int finalRank) {
    int next = currentDifficulty;
    if (finalRank <= increaseMinRank)
        ++next;
    else if (finalRank > stayMinRank)
        --next;
    // At a maximum of 4, a step up from 4 stays at 4, and a step down from 0 stays at 0.
    return next < 0 ? 0 : std::min(next, maxDifficulty);
}

int SocialEventsDifficultyHelper::GetNextDifficulty(const std::string& eventId, int currentDifficulty,
                                                    int increaseMinRank, int stayMinRank, int finalRank) {
    const auto config = Require(SocialEventManager::GetConfigForEvent(eventId), "the event's rules");
    const int distributions = int(Require(config->botRules, "the opponents' rules")->botDistributions.size());
    // The count serves as the highest difficulty plus one: five distributions allow 0 to 4, which
    // fits keys that run from 0 without gaps.
    return GetNextDifficulty(currentDifficulty, distributions - 1, increaseMinRank, stayMinRank, finalRank);
}

} // namespace pitfold
