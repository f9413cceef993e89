/*
 * Supplies a social event with computer-run opponents and moves their scores on as time passes.
 * `AddOpponents` draws a difficulty for each newcomer and a starting score that allows for the
 * time already gone. Later, `UpdateBots` ranks the players and adds to each bot what
 * `CalculateScoreToAdd` finds for the time since that bot was last updated. The rates and rules
 * come from the event's config, and the scores and times live in the event's own player list,
 * which `UpdateBots` sorts in place.
 */
#include "game/backend/hosted/social/BotEvent.h"

#include "core/math/Random.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/SocialEventManager.h"

namespace pitfold::BotEvent {
namespace {

constexpr int FillerDifficulty = 1;
constexpr int BucketCount = 4;
constexpr double FinalPhaseHours = 2;
/// However long the player stays away, one visit finds the opponents only this much further.
constexpr double MaxHoursPerUpdate = 12;
constexpr int SlowDownPercent = 50;

/// Saturates: the archetypes come from the remote values, which may hold any number.
int Tenths(float value) {
    return Math::RoundToInt(double(value) * 10);
}

// Drawn in whole tenths: limits of 2.5 and 4.0 become 25 and 40, and a draw of 31 means 3.1 points
// per hour.
float DrawPointsPerHour(const BotConfig& archetype) {
    return float(Random::Range(Tenths(archetype.offlinePointMin), Tenths(archetype.offlinePointMax))) / 10;
}

int DrawCopiedPoints(const BotConfig& archetype, int playerScore, int reductionPercent) {
    // The reduction is taken off the chance in percentage points: a win rate of 0.75 less 50
    // leaves 25, so a draw above 25 copies nothing.
    if (playerScore < 1 || archetype.copyPlayerWinRate * 100 - float(reductionPercent) < float(Random::Range(0, 100)))
        return 0;
    const int percent =
        Random::Range(int(archetype.copyPlayerPointMinRate * 100), int(archetype.copyPlayerPointMaxRate * 100));
    // Halves round to the even number in the default rounding mode: 25 percent of 10 points is 2.5
    // and gives 2.
    return int(std::nearbyint(float(percent) / 100 * float(playerScore)));
}

int SteadyPoints(const BotConfig& archetype, double hours) {
    const double counted = std::min(hours, MaxHoursPerUpdate);
    const int wholeHours = int(counted);
    // Each full hour has its own draw and the remainder a share of one more: 2.5 hours take three
    // draws, one of them halved. Rounding down waits until the sum is complete, so the hours'
    // fractions add up.
    float points = DrawPointsPerHour(archetype) * float(counted - wholeHours);
    for (int hour = 0; hour < wholeHours; ++hour)
        points += DrawPointsPerHour(archetype);
    return int(std::floor(points));
}

/// Near the end, those just behind the leaders ease off while the player is among the best.
int ReductionPercent(const SocialEventConfig& config, int rank, int playerRank) {
    // Turns a share of all players, the local one included, into a number of places, rounded up:
    // with 49 opponents, 25 percent of 50 is 12.5 and gives 13. The ranks compared with it count
    // from 0.
    const auto places = [&](int percent) {
        return std::ceil((config.nbOpponents + 1.0) * double(float(percent) / 100));
    };
    const SocialEventBotsConfig& rules = *config.botRules;
    const bool easesOff = playerRank <= places(rules.slowDownTopPercent) &&
                          rank > places(rules.reduceChanceForNextPercent) &&
                          rank <= places(rules.reduceChanceForAboveBotPercent);
    return easesOff ? SlowDownPercent : 0;
}

std::vector<int> DrawFromBuckets(int nbBots) {
    std::array<int, BucketCount> capacity{};
    // No difficulty from 0 to 3 may take more than half of the bots: 5 bots allow 2 of each. Only
    // a lone bot finds no bucket open, since 1 / 2 is 0, and it gets the filler.
    capacity.fill(nbBots / 2);
    std::vector<int> keys;
    for (int i = 0; i < nbBots; ++i) {
        std::vector<int> open;
        for (int bucket = 0; bucket < BucketCount; ++bucket)
            if (capacity.at(size_t(bucket)) > 0) open.push_back(bucket);
        keys.push_back(open.empty() ? FillerDifficulty : Random::Pick(open));
        --capacity.at(size_t(keys.back()));
    }
    return keys;
}

int DrawStartingScore(const BotConfig& archetype, double elapsedHours) {
    const int score = Random::Range(archetype.startPointsMin, archetype.startPointsMax + 1);
    if (elapsedHours <= 0) return score;
    // One rate, from 0 up to the archetype's maximum, stands for the whole time gone; the limit on
    // hours per update doesn't apply here.
    return score +
           int(std::floor(elapsedHours * double(float(Random::Range(0, Tenths(archetype.offlinePointMax))) / 10)));
}

} // namespace

std::vector<int> GetBotLevelList(const std::string& eventId, int botRepartitionKey, int nbBots) {
    const auto config = SocialEventManager::GetConfigForEvent(eventId);
    if (!config || !config->botRules || !config->botRules->botDistributions.contains(botRepartitionKey))
        return DrawFromBuckets(nbBots);

    std::vector<int> keys;
    for (const auto& [difficulty, percent] : config->botRules->botDistributions.at(botRepartitionKey)) {
        // Rounds down, so the list may come out short: three shares of 33 percent of 10 bots give
        // 3 each, 9 in all.
        const float count = std::floor(float(nbBots) / 100 * float(std::clamp(percent, 0, 100)));
        keys.insert(keys.end(), size_t(std::max(count, 0.0f)), difficulty);
    }
    return keys;
}

std::optional<BotConfig> GetBotConfig(const std::string& eventId, int difficulty) {
    const auto config = SocialEventManager::GetConfigForEvent(eventId);
    if (!config || !config->botRules) return std::nullopt;
    // An unknown difficulty falls back to archetype 0.
    for (int key : {difficulty, 0})
        if (config->botRules->botArchetypes.contains(key)) return config->botRules->botArchetypes.at(key);
    return std::nullopt;
}

void AddOpponents(SocialEventPlayers& players, const std::string& eventId, int botRepartitionKey, int count,
                  double elapsedHours) {
    const auto config = SocialEventManager::GetConfigForEvent(eventId);
    if (!config || !config->botRules || count <= 0) return;
    std::vector<int> keys = GetBotLevelList(eventId, botRepartitionKey, count);
    // Makes the list exactly `count` long: missing keys become fillers, and shares that add up to
    // more than 100 percent lose their surplus at the end.
    keys.resize(size_t(count), FillerDifficulty);

    const std::map<int, BotConfig>& archetypes = config->botRules->botArchetypes;
    for (int key : keys) {
        players.push_back(SocialEventManager::GenerateOpponent(players.size(), key));
        // No fallback to archetype 0 here: a bot whose key has no archetype keeps the score it was
        // generated with.
        if (archetypes.contains(key)) players.back()->Score = DrawStartingScore(archetypes.at(key), elapsedHours);
    }
}

int CalculateScoreToAdd(const std::string& eventId, int difficulty, int64_t lastConnexion, int playerScore, int rank,
                        int playerRank) {
    const std::optional<BotConfig> archetype = GetBotConfig(eventId, difficulty);
    if (!archetype) return 0;
    const DateTime end =
        DateTime::FromBinary(Require(SocialEventManager::FindEvent(eventId), "the social event")->EndDate);
    const DateTime finalPhase = end.AddHours(-FinalPhaseHours);
    const DateTime last = DateTime::FromBinary(lastConnexion);
    const DateTime now = IPlayfabManager::GetSecuredDateTime();

    int points = 0;
    // The time since the last update is split where the final phase starts. For an event ending at
    // 20:00, a visit at 19:00 after one at 17:00 counts one hour before 18:00 here and one after
    // it below. Each part that has any time also gets its own chance to copy the player's points.
    if (const double hours = (std::min(finalPhase, now) - std::min(finalPhase, last)).TotalHours(); hours > 0) {
        points += SteadyPoints(*archetype, hours);
        points += DrawCopiedPoints(*archetype, playerScore, 0);
    }
    // Both ends are held within the final phase, so time after the event's end earns nothing.
    if (const double hours = (std::min(now, end) - std::clamp(last, finalPhase, end)).TotalHours(); hours > 0) {
        const int reduction = ReductionPercent(*SocialEventManager::GetConfigForEvent(eventId), rank, playerRank);
        points += int(std::floor((1 - float(reduction) / 100) * DrawPointsPerHour(*archetype) * float(hours)));
        points += DrawCopiedPoints(*archetype, playerScore, reduction);
    }
    return points;
}

void UpdateBots(const std::string& eventId, int playerScore) {
    const std::shared_ptr<SocialEventData> event = Require(SocialEventManager::FindEvent(eventId), "the social event");
    SocialEventPlayers& players = event->PlayersData;
    SocialEventManager::SortByScore(players);
    const std::string playerId = SocialEventManager::LocalPlayerId();
    const auto own = std::ranges::find(players, playerId, &SocialEventPlayersData::id);
    // A player who isn't in the list counts as rank 0, the first place.
    const int playerRank = own == players.end() ? 0 : int(own - players.begin());

    // The ranks are those from before this update: scores change inside the loop without a new
    // sort, so a bot's gain doesn't affect how the next one is treated.
    for (int rank = 0; const auto& entry : players) {
        if (entry->id != playerId) {
            entry->Score +=
                CalculateScoreToAdd(eventId, entry->BotDifficulty, entry->LastConnexion, playerScore, rank, playerRank);
            // Moves the start of the next update's time span; without it the same hours would be
            // paid again.
            entry->LastConnexion = IPlayfabManager::GetSecuredDateTime().ToBinary();
        }
        ++rank;
    }
}

} // namespace pitfold::BotEvent
