#pragma once

#include "core/data/OrderedMap.h"
#include "core/object/Event.h"
#include "game/levelplay/balance/DynamicDifficultyConfig.h"

namespace pitfold {

class IPlayerProgression;
struct DynamicDifficultyPlayerData;

/// Judges the player at the end of each bracket of levels, and moves their difficulty tier by one step.
class DynamicDifficultyService final : public Object {
public:
    static DynamicDifficultyService& Instance();

    DynamicDifficultyService(std::shared_ptr<IPlayerProgression> playerProgression,
                             std::shared_ptr<DynamicDifficultyConfig> config);

    void Initialize();

    /// Counted even while the feature is off. `revives` includes extra times.
    void RecordAttempt(int totalTime, bool won, int revives);
    /// After a win has been recorded, and before the player's level moves on.
    void EvaluatePlayerTier();
    void TrackMoneySpentInBracket(int amount, int change);
    void BoosterUsed();

    /// Null when there is none; valid until the configuration changes.
    const DifficultyBracket* CurrentDifficultyBracket() const;
    const DifficultyBracket* GetBracketForLevel(int level) const;
    /// The player's tier with every modifier applied.
    DifficultyTier ActiveDifficultyModifier() const;

    /// The first modifier under a key stays until it is removed.
    void SetDifficultyTierModifier(const std::string& key, std::optional<DifficultyTierModifier> modifier);
    void RemoveDifficultyTierModifier(const std::string& key);
    int AmountOfDifficultyTierModifiers() const { return int(_difficultyTierModifiers.size()); }
    int GetDifficultyTierModifiersTimerAdjustment() const;
    bool IsMalusItemsDisabledByDifficultyTierModifiers() const;

    Event<> OnModifiersUpdated;

private:
    DynamicDifficultyPlayerData& PlayerData() const;
    DifficultyTier TierByProgression() const;
    int TierChangeFor(const DifficultyBracket& bracket) const;
    void ChangeTier(int change);
    void ResetCountersFor(int level);

    std::shared_ptr<IPlayerProgression> _playerProgression;
    std::shared_ptr<DynamicDifficultyConfig> _config;
    bool _isInitialized = false;
    OrderedMap<std::string, DifficultyTierModifier> _difficultyTierModifiers;
};

} // namespace pitfold
