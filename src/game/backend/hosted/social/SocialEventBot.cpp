/*
 * Simulates opponents who play in sessions spread over an event. LoadConfig comes first, as the
 * other steps read its event id and tables. The player's level picks a bracket, the last result
 * moves the tier within it, and the tier yields one bot level for each opponent. Scores are never
 * accumulated: GetBotPoints rebuilds the opponent's whole schedule from the event's seed, the
 * bot's level and its stored variance, and counts the points up to the current minute.
 */
#include "game/backend/hosted/social/SocialEventBot.h"

#include "core/math/Random.h"
#include "core/time/Clock.h"
#include "game/backend/hosted/PlayerDataRecords.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/social/bots/BotTunables.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {
namespace {

constexpr int PodiumPlaces = 3;
constexpr int TenthPlace = 10;
constexpr int SessionCountSpread = 2;
constexpr int MinutesPerHour = 60;

// On malformed JSON the error is logged and config keeps its former value, since the assignment is
// not reached.
template <class Config>
void ReadConfig(const std::string& text, Config& config, const char* failure) {
    try {
        config = FromJson<Config>(Json::Parse(text));
    } catch (const JsonError& error) {
        Log::Error("{}{}", failure, error.what());
    }
}

// Goes step/steps of the way between two values and rounds. From 20 to 1, step 1 of 10 gives 18.1,
// so 18. Steps beyond the end stay at the target.
int Blend(int from, int to, int step, int steps) {
    return int(std::nearbyint(float(from) + std::clamp(float(step) / float(steps), 0.0f, 1.0f) * float(to - from)));
}

/// The last element for an index beyond the end; an empty list throws.
template <class List>
const auto& AtOrLast(const List& list, int index) {
    return list.at(size_t(std::max(0, std::min(index, int(list.size()) - 1))));
}

} // namespace

void SocialEventBot::LoadConfig(std::string eventId) {
    _eventId = std::move(eventId);
    const ABTestManager& tunables = *Require(ABTestManager::Instance, "the tunables");
    ReadConfig(BotTunables::NewstarbotsConfig(tunables), BotConfigs, "Error loading bot config: ");
    ReadConfig(BotTunables::NewstarbotsDifficultyTiers(tunables), BotDifficultyConfigs,
               "Error loading bot difficulty config: ");
}

// Returns an index from 0. A negative LevelMax leaves the bracket open upwards. If no bracket
// holds the level, the result is one past the end, which AtOrLast later turns into the last
// bracket.
int SocialEventBot::GetLevelbracket() const {
    const int level = PfdSaveGame::Get<PlayerState>().Level() + 1;
    const std::vector<TiersConfigLevel>& brackets = BotDifficultyConfigs.DifficultyConfigs;
    const auto holdsLevel = [&](const TiersConfigLevel& bracket) {
        return bracket.LevelMin <= level && (bracket.LevelMax >= level || bracket.LevelMax < 0);
    };
    return int(std::ranges::find_if(brackets, holdsLevel) - brackets.begin());
}

const std::vector<TiersConfigBot>& SocialEventBot::TiersOf(int bracket) const {
    return AtOrLast(BotDifficultyConfigs.DifficultyConfigs, bracket).DifficultyTiers;
}

// Tiers count from 1. With tier 3 last time and thresholds of 3 for up and 15 for down, rank 2
// leads to tier 4 and rank 16 to tier 2, within the tiers the bracket has. A final rank below 1
// changes nothing.
int SocialEventBot::GetDifficultyTiers(int indexLevel) const {
    const std::vector<std::function<BotTiers()>> kept = FeatureHooks(&FeatureRegistration::LastBotTiers);
    const BotTiers last = kept.empty() ? BotTiers() : kept.front()();
    // A player who has climbed to a higher bracket starts again at its first tier.
    if (last.Bracket < indexLevel) return 1;

    int tier = last.Tier;
    if (const int rank = last.FinalRank; rank >= 1) {
        if (rank >= BotDifficultyConfigs.RanktoToTiersDown) tier = std::max(tier - 1, 1);
        if (rank <= BotDifficultyConfigs.RankToTiersUp) ++tier;
    }
    return std::max(1, std::min(tier, int(TiersOf(indexLevel).size())));
}

void SocialEventBot::SaveDifficultyTiers() const {
    const int bracket = GetLevelbracket();
    const int tier = GetDifficultyTiers(bracket);
    // The hooks take the tier first and then the bracket, the reverse of GetDifficultyTiersConfig.
    for (const auto& keep : FeatureHooks(&FeatureRegistration::KeepBotTiers))
        keep(tier, bracket);
    PlayerDataRecords::Record(GameRecordType::LastTournamentDifficultyTiers);
    PlayerDataRecords::Record(GameRecordType::LastTournamentDifficultyTiersLevel);
}

TiersConfigBot SocialEventBot::GetDifficultyTiersConfig() const {
    const int bracket = GetLevelbracket();
    const int tier = GetDifficultyTiers(bracket);
    Log::Info("Difficulty tiers : {}/{}", bracket, tier);
    return GetDifficultyTiersConfig(bracket, tier);
}

TiersConfigBot SocialEventBot::GetDifficultyTiersConfig(int levelBracker, int difficultyTiers) const {
    // Brackets count from 0 but tiers from 1, hence the subtraction.
    return AtOrLast(TiersOf(levelBracker), difficultyTiers - 1);
}

namespace {

/// Strongest first: the podium's levels, blended down to the tenth place's, and from there down to level 1.
std::vector<int> LevelsOfTier(const TiersConfigBot& tier, int nbOpponents) {
    std::vector<int> levels = {tier.Top1, tier.Top2, tier.Top3};
    for (int place = PodiumPlaces + 1; place <= nbOpponents; ++place) {
        // With Top3 at 30 and Top10 at 18, place 4 gets 28 and place 9 gets 18; place 10 is held
        // at 18 by the clamp in Blend.
        if (place <= TenthPlace)
            levels.push_back(Blend(tier.Top3, tier.Top10, place - PodiumPlaces, TenthPlace - 1 - PodiumPlaces));
        else
            levels.push_back(Blend(tier.Top10, 1, place - TenthPlace, nbOpponents - TenthPlace));
    }
    // Cuts the podium when fewer than three opponents are wanted; a negative count gives none.
    levels.resize(size_t(std::max(nbOpponents, 0)));
    return levels;
}

} // namespace

std::vector<int> SocialEventBot::GetBotLevelList(int nbOpponents) const {
    Log::Info("GetBotLevelList :");
    return LevelsOfTier(GetDifficultyTiersConfig(), nbOpponents);
}

// The event must already be findable under _eventId, because the starting score is computed from
// its dates and seed. The variance is drawn once and stored, so later updates give the opponent
// the same schedule.
void SocialEventBot::AddOpponentsOfLevels(SocialEventPlayers& players, const std::vector<int>& levels) const {
    for (int level : levels) {
        auto opponent = SocialEventManager::GenerateOpponent(players.size(), level);
        opponent->PointVariance = Random::Range(-BotConfigs.PointVariance, BotConfigs.PointVariance + 1);
        opponent->Score = GetBotPoints(level, opponent->PointVariance);
        players.push_back(std::move(opponent));
    }
}

void SocialEventBot::AddOpponents(SocialEventPlayers& players, int count) const {
    AddOpponentsOfLevels(players, GetBotLevelList(count));
    // Saving comes last, so that the levels and the saved tier are both worked out from the
    // previous result.
    SaveDifficultyTiers();
}

// Uses the kept bracket and tier as they are, without moving the tier by the last rank and without
// saving it again.
void SocialEventBot::AddOpponentsOfTheSavedTier(SocialEventPlayers& players, int count) const {
    const std::vector<std::function<BotTiers()>> kept = FeatureHooks(&FeatureRegistration::LastBotTiers);
    const BotTiers saved = kept.empty() ? BotTiers() : kept.front()();
    AddOpponentsOfLevels(players,
                         LevelsOfTier(GetDifficultyTiersConfig(saved.Bracket, std::max(saved.Tier, 1)), count));
}

void SocialEventBot::UpdateBots() const {
    const std::string playerId = SocialEventManager::LocalPlayerId();
    const std::shared_ptr<SocialEventData> event = Require(SocialEventManager::FindEvent(_eventId), "the social event");
    for (const auto& entry : event->PlayersData) {
        if (entry->id == playerId) continue;
        // The score is replaced, not added to, so calling this often does no harm to the totals.
        entry->Score = GetBotPoints(*event, entry->BotDifficulty, entry->PointVariance, 0);
        entry->LastConnexion = IPlayfabManager::GetSecuredDateTime().ToBinary();
    }
}

int SocialEventBot::GetBotPoints(int botLevel, int pointVariance) const {
    return GetBotPoints(*Require(SocialEventManager::FindEvent(_eventId), "the social event"), botLevel, pointVariance,
                        0);
}

int SocialEventBot::GetBotPoints(SocialEventData& eventData, int botLevel, int pointVariance, int forcedTime) const {
    // A missing start is set to now in the event itself, so later calls count from the same
    // moment.
    if (eventData.StartDate == 0) eventData.StartDate = Clock::UtcNow().ToBinary();
    const DateTime start = DateTime::FromBinary(eventData.StartDate);
    const int hours = int(std::floor(float((DateTime::FromBinary(eventData.EndDate) - start).TotalHours())));
    const int minute = forcedTime >= 1 ? forcedTime : int(std::floor((Clock::UtcNow() - start).TotalMinutes()));

    // Bot levels count from 1 and the tables from 0. Levels below 1 use the first entry; those
    // beyond a table throw.
    const auto level = size_t(std::max(botLevel, 1) - 1);
    const float pointsPerMinute = BotConfigs.AveragePointsPerMinutes.at(level);
    if (pointsPerMinute <= 0) throw std::out_of_range("A bot level must score some points a minute.");
    // Seeding anew on each call repeats the same draws, which keeps the sessions in place between
    // updates. The order and number of draws matter: changing them would reshuffle events already
    // running.
    SeededRandom random(eventData.Seed);
    const int usual = std::max(BotConfigs.AverageNbOfSession.at(level), 0);
    const int sessions = random.Next(std::max(usual - SessionCountSpread, 0), usual + SessionCountSpread + 1);
    const auto first = float(std::max(BotConfigs.FirstSession.at(level) + pointVariance, 1));
    const auto target = float(std::max(TargetScore(hours, level) + pointVariance, 1));
    // The first session has its own score and the others share the rest evenly. With 100 for the
    // first, a target of 500 and 5 sessions, each later one brings 100. The max avoids dividing by
    // zero for a single session.
    const float next = (target - first) / float(std::max(sessions - 1, 1));

    const auto available = float(hours - 1) * MinutesPerHour;
    const float spread = float(BotConfigs.StartingTimeVariancePc) / 100;
    std::vector<int> starts;
    std::vector<int> lengths;
    for (int session = 0; session < sessions; ++session) {
        // A variance of 20 percent gives a factor from 0.8 up to 1.2. It is drawn for the first
        // session too, which starts at 0 regardless.
        const float stretch = 1 - spread + 2 * spread * float(random.NextDouble());
        float begin = 0;
        if (session > 0) {
            const float gap = (available - float(starts.back() + lengths.back())) / float(sessions - session);
            begin = gap * stretch + float(starts.back());
        }
        starts.push_back(int(std::ceil(begin)));
        // A session lasts as long as its points take to earn: 100 points at 2.5 a minute make 40
        // minutes.
        lengths.push_back(int(std::ceil((session == 0 ? first : next) / pointsPerMinute)));
    }
    return CalculatePointsAtSpecificTime(starts, lengths, first, next, pointsPerMinute, minute);
}

// The score a bot should reach in an event of that many hours: 0 below one hour, the base at one,
// then a growing share of the way to the maximum. With coefficients 0, 0, 0.25, 0.25, 0.5, a base
// of 100 and a maximum of 500, 3 hours give 300. Longer events than the table covers use its last
// row.
int SocialEventBot::TargetScore(int hours, size_t levelIndex) const {
    const std::vector<float>& coefficients = BotConfigs.AdjustKeyCoef;
    const int row = std::min(hours, int(coefficients.size()) - 1);
    const int base = BotConfigs.ScoresPerLevelBase.at(levelIndex);
    if (row <= 1) return row == 1 ? base : 0;
    // The 0.0f makes the sum a float; starting from an integer 0 would drop the fractions at each
    // step.
    const float progress = std::accumulate(coefficients.begin(), coefficients.begin() + row + 1, 0.0f);
    return int(std::nearbyint(progress * float(BotConfigs.MaxScorePerLevel.at(levelIndex) - base) + float(base)));
}

// Rows are hours and columns are level indexes from 0, so bot level 1 is in column 0.
std::vector<std::vector<int>> SocialEventBot::GenerateTargetScoreMatrix() const {
    std::vector<std::vector<int>> matrix(BotConfigs.AdjustKeyCoef.size());
    for (size_t hours = 0; hours < matrix.size(); ++hours)
        for (size_t level = 0; level < BotConfigs.ScoresPerLevelBase.size(); ++level)
            matrix[hours].push_back(TargetScore(int(hours), level));
    return matrix;
}

// A finished session counts its full points, a running one its minutes times the rate, and a
// future one nothing. With starts 0 and 100, lengths of 40, 100 points each and 2.5 a minute,
// minute 110 gives 100 + 25 = 125.
int SocialEventBot::CalculatePointsAtSpecificTime(const std::vector<int>& sessionStartingTimes,
                                                  const std::vector<int>& sessionDuration, float firstSessionPoints,
                                                  float nextSessionPoints, float averagePointsPerMinutes, int time) {
    float points = 0;
    for (size_t session = 0; session < sessionStartingTimes.size(); ++session) {
        const int played = time - sessionStartingTimes[session];
        if (played > sessionDuration.at(session))
            points += session == 0 ? firstSessionPoints : nextSessionPoints;
        else if (played > 0)
            points += float(played) * averagePointsPerMinutes;
    }
    return int(std::ceil(points));
}

} // namespace pitfold
