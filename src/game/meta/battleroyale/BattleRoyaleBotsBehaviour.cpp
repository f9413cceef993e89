/*
 * Turns a seed into the number of players left after each stage. Initialize has to run first: it
 * normalises the winner weights and draws the winners' fraction and one factor for each stage. The
 * const getters then only compute from those stored values, so repeated calls agree.
 */
#include "game/meta/battleroyale/BattleRoyaleBotsBehaviour.h"

#include <climits>

#include "game/meta/battleroyale/BattleRoyaleLogger.h"

namespace pitfold {
namespace {

constexpr float FactorFloor = 0.95f;

/// To the nearest whole number, halves to the even one, as the curve has always been rounded.
int RoundHalfEven(float value) {
    // Relies on the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(double(value)));
}

} // namespace

BattleRoyaleBotsBehaviour::BattleRoyaleBotsBehaviour(BattleRoyaleBotsConfig config, int numberOfStages)
    : _config(std::move(config)), _numberOfStages(numberOfStages) {}

// Can return exactly 1, since the largest draws round up to 2^31 as floats.
float BattleRoyaleBotsBehaviour::NextFraction() {
    return float(_random->Next(0, INT_MAX)) * 0x1p-31f;
}

void BattleRoyaleBotsBehaviour::Initialize(int botsCount, int seed) {
    _botsCount = botsCount;
    // A fresh generator restarts the sequence, so initializing again with the same seed repeats
    // the same draws.
    _random.emplace(seed);

    float sum = 0;
    for (const float weight : _config.WinnerProbability)
        sum += weight;
    _cumulativeProbabilities.clear();
    float running = 0;
    for (const float weight : _config.WinnerProbability) {
        running += weight / sum;
        _cumulativeProbabilities.push_back(running);
    }

    // The draws come in a fixed order, which a saved seed relies on: the winners first, then stage after stage.
    _winnersFraction = NextFraction();
    BattleRoyaleLogger::Log(fmt::format("Winners count: {}", GetWinnersCount()));
    _stageFactors.assign(size_t(std::max(_numberOfStages, 0)), 1.0f);
    for (int stage = 0; stage <= _numberOfStages; ++stage) {
        if (stage > 0) {
            // Throws if the config has fewer widths than there are stages.
            const float deviation = _config.RandDeviationFromCenter.at(size_t(stage - 1));
            _stageFactors[size_t(stage - 1)] = NextFraction() * deviation + FactorFloor;
        }
        BattleRoyaleLogger::Log(
            fmt::format("Stage {} participants left: {}", stage, GetParticipantsAmountAtEndOfStage(stage)));
    }
}

int BattleRoyaleBotsBehaviour::GetWinnersCount() const {
    for (size_t i = 0; i < _cumulativeProbabilities.size(); ++i)
        if (_winnersFraction <= _cumulativeProbabilities[i]) return int(i) + 1;
    // Reached when rounding leaves the last running sum just below the drawn fraction.
    return int(_cumulativeProbabilities.size());
}

int BattleRoyaleBotsBehaviour::GetParticipantsAmountAtEndOfStage(int stageNumber) const {
    const float bots = float(_botsCount);
    const float winners = float(GetWinnersCount());
    const float share = std::log(float(stageNumber + 1)) / std::log(float(_numberOfStages + 1));
    // With 99 bots, 9 winners and 7 stages, stage 1 has share ln 2 / ln 8 = 1/3, so 2/3 * 91 + 9 =
    // 69.67, rounded to 70; a factor of 1.1 makes it 77.
    const float onCurve = (1.0f - share) * (bots - winners + 1.0f) + winners;
    const int count = RoundHalfEven(onCurve);
    // Stage 0 is never scaled, so a run starts with exactly the bots plus the player.
    if (stageNumber <= 0 || int(_config.RandDeviationFromCenter.size()) < stageNumber ||
        stageNumber > int(_stageFactors.size()))
        return count;
    return RoundHalfEven(_stageFactors[size_t(stageNumber - 1)] * float(count));
}

} // namespace pitfold
