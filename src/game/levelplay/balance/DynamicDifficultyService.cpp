/*
 * Judges the player's skill bracket by bracket and turns the result into a saved difficulty tier.
 * Attempts, time, revives, boosters and spent coins gather in the player's data; at a bracket's
 * last level `EvaluatePlayerTier` compares some of these with the bracket's thresholds, moves the
 * tier by at most one step and starts the counters afresh. `ActiveDifficultyModifier` then
 * combines the saved tier with temporary modifiers, which live only in this object. `Initialize`
 * must run before coin spending is tracked or the remote configuration is followed.
 */
#include "game/levelplay/balance/DynamicDifficultyService.h"

#include "game/progression/PlayerDataProgression.h"
#include "game/save/states/DynamicDifficultyPlayerData.h"

namespace pitfold {
namespace {

/// A loss that took no longer than this was not really an attempt.
constexpr int MaxSecondsOfIgnoredLoss = 10;

/// Up, down, or nothing when the metric is absent or the value lies between its thresholds.
int Judge(const std::optional<SkillMetric>& metric, double value) {
    // With thresholds 2 and 6, a value of 2 gives 1, 4 gives 0 and 6 gives -1. The lower test
    // comes first, so it wins where both thresholds are equal.
    if (!metric) return 0;
    if (value <= metric->IncreaseThreshold) return 1;
    return value >= metric->DecreaseThreshold ? -1 : 0;
}

} // namespace

// Built on the first call and shared from then on; its configuration is made to follow the remote
// variables.
DynamicDifficultyService& DynamicDifficultyService::Instance() {
    static DynamicDifficultyService instance(std::make_shared<PlayerDataProgression>(),
                                             std::make_shared<DynamicDifficultyConfig>(true));
    return instance;
}

DynamicDifficultyService::DynamicDifficultyService(std::shared_ptr<IPlayerProgression> playerProgression,
                                                   std::shared_ptr<DynamicDifficultyConfig> config)
    : _playerProgression(std::move(playerProgression)), _config(std::move(config)) {}

void DynamicDifficultyService::Initialize() {
    // Every time, since a change of account brings a new player state; subscribing twice to one changes nothing.
    _playerProgression->OnCoinsChanged().Subscribe(this, &DynamicDifficultyService::TrackMoneySpentInBracket);
    // `std::exchange` hands back the old flag, so only the first call starts the configuration.
    if (!std::exchange(_isInitialized, true)) _config->UpdateConfiguration();
}

// Looked up on each use instead of being stored, because the player state can be replaced when the
// account changes.
DynamicDifficultyPlayerData& DynamicDifficultyService::PlayerData() const {
    return _playerProgression->DynamicDifficultyData();
}

void DynamicDifficultyService::RecordAttempt(int totalTime, bool won, int revives) {
    if (!won && totalTime <= MaxSecondsOfIgnoredLoss) return;
    DynamicDifficultyPlayerData& data = PlayerData();
    // No bracket has ended yet for a new player, so no reset has set this mark. Setting it to 1
    // lets a bracket that starts at level 1 be judged at its end.
    if (_playerProgression->CompletedLevels() == 0) data.EvaluationStartedAtLevel = 1;
    data.TotalTimeSpentInCurrentBracket += totalTime;
    ++data.AttemptsInCurrentBracket;
    if (won) ++data.CompletedLevelsInCurrentBracket;
    data.RevivesInCurrentBracket += revives;
}

// Only a falling balance counts as spending: a change of -30 adds 30, while earnings are ignored.
// The sum stops at the type's limit instead of overflowing.
void DynamicDifficultyService::TrackMoneySpentInBracket(int, int change) {
    if (change < 0) PlayerData().CoinsSpent = Math::SaturatingAdd(PlayerData().CoinsSpent, -change);
}

void DynamicDifficultyService::BoosterUsed() {
    ++PlayerData().BoostersUsed;
}

const DifficultyBracket* DynamicDifficultyService::CurrentDifficultyBracket() const {
    return GetBracketForLevel(_playerProgression->CurrentLevel());
}

// The first core bracket that holds the level wins, so order matters if brackets overlap. The
// pointer leads into the configuration, and a new bracket text replaces what it points to, so use
// it at once and do not keep it.
const DifficultyBracket* DynamicDifficultyService::GetBracketForLevel(int level) const {
    const DifficultyBrackets& brackets = _config->DifficultyBrackets;
    // Without core brackets the looping one is not used either.
    if (!_config->Enabled || brackets.CoreLevelsDifficultyBrackets.empty()) return nullptr;
    for (const DifficultyBracket& bracket : brackets.CoreLevelsDifficultyBrackets)
        if (level >= bracket.MinLevel && level <= bracket.MaxLevel) return &bracket;
    return brackets.FallbackLoopingBracket ? &*brackets.FallbackLoopingBracket : nullptr;
}

void DynamicDifficultyService::EvaluatePlayerTier() {
    const DifficultyBracket* bracket = CurrentDifficultyBracket();
    // A bracket with its limits reversed has no levels, and would otherwise lead to a division by
    // zero in the remainder below.
    if (!bracket || bracket->LevelsInBracket() <= 0) return;

    // Only the looping bracket can be past its end; the level folds back into it.
    int level = _playerProgression->CurrentLevel();
    // For a looping bracket of 101 to 110, level 125 becomes 101 + 24 % 10 = 105, and level 130
    // becomes 110, an end at which the player is judged.
    if (level > bracket->MaxLevel)
        level = int(bracket->MinLevel + (int64_t{level} - bracket->MinLevel) % bracket->LevelsInBracket());
    if (level < bracket->MaxLevel) return;

    // The counters are judged only if they began with this bracket. If the limits have moved in
    // the meantime, they cover other levels, so they are dropped by the reset without changing the
    // tier.
    if (PlayerData().EvaluationStartedAtLevel == bracket->MinLevel) ChangeTier(TierChangeFor(*bracket));
    // This uses the folded level: after 110 in the example comes 111, which leads to the looping
    // bracket again unless a core bracket holds it.
    ResetCountersFor(level + 1);
}

// Metrics are asked in a fixed order, and the first that is not neutral decides alone; time counts
// only when the extra runs say nothing, and attempts per success only after both.
int DynamicDifficultyService::TierChangeFor(const DifficultyBracket& bracket) const {
    const DynamicDifficultyPlayerData& data = PlayerData();
    const DifficultyMetrics& metrics = bracket.SkillMetrics;
    // A flawless run through ten levels gives 0 extra; 14 attempts and 2 revives give 6.
    const auto extraRuns =
        double(data.AttemptsInCurrentBracket + data.RevivesInCurrentBracket - bracket.LevelsInBracket());
    if (const int change = Judge(metrics.ExtraLevelAttemptsAndRevives, extraRuns)) return change;
    if (const int change = Judge(metrics.TimeSpent, data.TotalTimeSpentInCurrentBracket)) return change;
    return Judge(metrics.Aps, data.AttemptsPerSuccess());
}

// The clamp relies on the tiers being sorted by id. With ids from -2 to 2, a rise from 2 stays at
// 2 but still counts as a change; a rise from -1 gives 0, the neutral tier.
void DynamicDifficultyService::ChangeTier(int change) {
    if (change == 0) return;
    DynamicDifficultyPlayerData& data = PlayerData();
    const std::vector<DifficultyTier>& tiers = _config->DifficultyTiers;
    ++data.DifficultyTierChanges;
    data.DifficultyTier =
        tiers.empty() ? 0 : Math::Clamp(data.DifficultyTier + change, tiers.front().Id, tiers.back().Id);
}

void DynamicDifficultyService::ResetCountersFor(int level) {
    DynamicDifficultyPlayerData& data = PlayerData();
    const DifficultyBracket* bracket = GetBracketForLevel(level);
    // The new record is complete before it is assigned, so the tier and its change count are still
    // read from the old one. Members not named here return to their defaults, so a new member that
    // must outlast a bracket has to be carried over in this list.
    data = {.EvaluationStartedAtLevel = bracket ? bracket->MinLevel : 0,
            .DifficultyTier = data.DifficultyTier,
            .DifficultyTierChanges = data.DifficultyTierChanges,
            .CoinsAtStartOfBracket = _playerProgression->Coins()};
}

DifficultyTier DynamicDifficultyService::TierByProgression() const {
    const std::vector<DifficultyTier>& tiers = _config->DifficultyTiers;
    const int saved = PlayerData().DifficultyTier;
    if (!_config->Enabled || saved == 0 || tiers.empty()) return {};

    // The saved tier may come from a longer list than the present one: a saved 4 with ids up to 2
    // is read as 2, while the saved value itself stays as it is.
    const auto found =
        std::ranges::find(tiers, Math::Clamp(saved, tiers.front().Id, tiers.back().Id), &DifficultyTier::Id);
    // Clamping does not help with a gap between the ids, such as a saved 2 in a list of -1, 1 and
    // 3.
    if (found != tiers.end()) return *found;
    Log::Error("There is no difficulty tier {}; using the neutral one.", saved);
    return {};
}

// Works on a copy, so the configured tiers stay unchanged. Modifiers apply even to the neutral
// tier, and thus also while dynamic difficulty is switched off.
DifficultyTier DynamicDifficultyService::ActiveDifficultyModifier() const {
    DifficultyTier tier = TierByProgression();
    tier.TimerAdjustment += GetDifficultyTierModifiersTimerAdjustment();
    tier.DisableMalusItems = IsMalusItemsDisabledByDifficultyTierModifiers();
    return tier;
}

void DynamicDifficultyService::SetDifficultyTierModifier(const std::string& key,
                                                         std::optional<DifficultyTierModifier> modifier) {
    // The first modifier under a key stays: setting the key again changes nothing and raises no
    // event. To replace one, remove it first.
    if (modifier && _difficultyTierModifiers.try_emplace(key, *modifier).second) OnModifiersUpdated.Raise();
}

void DynamicDifficultyService::RemoveDifficultyTierModifier(const std::string& key) {
    // Listeners hear of a removal only if the key was present, so removing twice is harmless.
    if (_difficultyTierModifiers.erase(key) > 0) OnModifiersUpdated.Raise();
}

int DynamicDifficultyService::GetDifficultyTierModifiersTimerAdjustment() const {
    int seconds = 0;
    // Deltas add up across keys, so +10 and -4 give 6 seconds; without modifiers the sum is 0.
    for (const auto& [key, modifier] : _difficultyTierModifiers)
        seconds += modifier.TimerAdjustmentDelta;
    return seconds;
}

bool DynamicDifficultyService::IsMalusItemsDisabledByDifficultyTierModifiers() const {
    // One modifier that disables malus items is enough, whatever the others say.
    return std::ranges::any_of(_difficultyTierModifiers,
                               [](const auto& entry) { return entry.second.DisableMalusItems; });
}

} // namespace pitfold
