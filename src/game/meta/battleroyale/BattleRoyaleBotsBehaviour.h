#pragma once

#include "core/math/Random.h"
#include "game/meta/battleroyale/BattleRoyaleBotsConfig.h"

namespace pitfold {

/// How many players are left at the end of each stage of a run.
class IBattleRoyaleBotsBehaviour {
public:
    virtual ~IBattleRoyaleBotsBehaviour() = default;
    virtual void Initialize(int botsCount, int seed) = 0;
    /// The player counted; stage 0 is the start of the run.
    virtual int GetParticipantsAmountAtEndOfStage(int stageNumber) const = 0;
};

/// Thins the field along a logarithmic curve from everyone down to a drawn number of winners, each stage's count
/// scaled by a drawn factor of at least 0.95. All in single precision, so that a seed gives the same run everywhere.
class BattleRoyaleBotsBehaviour final : public IBattleRoyaleBotsBehaviour {
public:
    BattleRoyaleBotsBehaviour(BattleRoyaleBotsConfig config, int numberOfStages);

    void Initialize(int botsCount, int seed) override;
    int GetParticipantsAmountAtEndOfStage(int stageNumber) const override;
    int GetWinnersCount() const;

    float WinnersFraction() const { return _winnersFraction; }
    const std::vector<float>& StageFactors() const { return _stageFactors; }

private:
    float NextFraction();

    BattleRoyaleBotsConfig _config;
    int _numberOfStages;
    int _botsCount = 0;
    std::optional<SeededRandom> _random;
    float _winnersFraction = 0;
    std::vector<float> _stageFactors;
    std::vector<float> _cumulativeProbabilities;
};

} // namespace pitfold
