/*
 * Describes the race's stages, rewards and opponents as configuration data and answers questions
 * about a stage by its zero-based index. The stage getters of ClassicRaceConfigParameters all go
 * through GetCurrentStageConfig(), so they agree on which stage applies. Past the end of the
 * configuration the last stage goes on; without one, a built-in stage is used.
 */
#include "game/meta/races/classicrace/ClassicRaceConfig.h"

namespace pitfold {
namespace {

constexpr int FallbackLevelsToBeat = 15;
constexpr int FallbackOpponents = 4;
constexpr int FallbackRewardedPlaces = 3;

} // namespace

void ContainedReward::Describe(Fields& fields) {
    fields("Type", Type);
    fields("Quantity", Quantity);
}

void RewardContainer::Describe(Fields& fields) {
    fields("Type", Type);
    fields("ContainerStyle", ContainerStyle);
    fields("ContainedRewards", ContainedRewards);
}

void RewardedPosition::Describe(Fields& fields) {
    fields("position", Position);
    fields("reward", Reward);
}

void ClassicRaceStage::Describe(Fields& fields) {
    fields("number", Number);
    fields("nbOpponents", NbOpponents);
    fields("levelsToBeat", LevelsToBeat);
    fields("RewardedPositions", RewardedPositions);
}

std::vector<int> ClassicRaceStage::GetRewardedPositionNumbers() const {
    std::vector<int> positions;
    for (const RewardedPosition& rewarded : RewardedPositions) positions.push_back(rewarded.Position);
    // The configuration may list places in any order: 3, 1, 2 comes out as 1, 2, 3. Duplicates are
    // kept.
    std::ranges::sort(positions);
    return positions;
}

bool ClassicRaceStage::IsPositionRewarded(int position) const {
    return GetRewardForPosition(position) != nullptr;
}

// The pointer leads into this stage's own list, so it must not outlive the stage.
// GetCurrentStageConfig() returns a copy: keep that copy in a variable before asking it.
const RewardedPosition* ClassicRaceStage::GetRewardForPosition(int position) const {
    const auto found = std::ranges::find(RewardedPositions, position, &RewardedPosition::Position);
    return found == RewardedPositions.end() ? nullptr : &*found;
}

void ClassicRaceStagesConfig::Describe(Fields& fields) {
    fields("stages", Stages);
}

const ClassicRaceStage* ClassicRaceStagesConfig::GetStageByIndex(int stageIndex) const {
    if (stageIndex < 0 || stageIndex >= int(Stages.size())) return nullptr;
    return &Stages[size_t(stageIndex)];
}

// Looks for the number written in the stage, which need not be its place in the list; it is not
// interchangeable with GetStageByIndex().
const ClassicRaceStage* ClassicRaceStagesConfig::GetStageByNumber(int stageNumber) const {
    const auto found = std::ranges::find(Stages, stageNumber, &ClassicRaceStage::Number);
    return found == Stages.end() ? nullptr : &*found;
}

void ClassicRaceBotsConfig::Describe(Fields& fields) {
    fields("BotsPerStage", BotsPerStage);
}

const std::vector<int>* ClassicRaceBotsConfig::GetStageBots(int stage) const {
    // The index counts from 0 and the keys from 1, so index 0 looks for a key with "1" in it.
    const std::string number = std::to_string(stage + 1);
    for (const auto& [key, bots] : BotsPerStage)
        if (key.find(number) != std::string::npos) return &bots;
    return nullptr;
}

ClassicRaceStage ClassicRaceConfigParameters::GetFallbackStage() {
    ClassicRaceStage stage{.Number = 1, .NbOpponents = FallbackOpponents, .LevelsToBeat = FallbackLevelsToBeat};
    // The places carry only their position; the reward itself stays at its default.
    for (int place = 1; place <= FallbackRewardedPlaces; ++place) stage.RewardedPositions.push_back({.Position = place});
    return stage;
}

ClassicRaceStage ClassicRaceConfigParameters::GetCurrentStageConfig(int stageIndex) const {
    if (stageIndex >= 0 && stages_config && !stages_config->Stages.empty()) {
        // With three stages, index 5 becomes 2. A negative index does not get here and takes the
        // fallback stage.
        const int last = int(stages_config->Stages.size()) - 1;
        if (const ClassicRaceStage* stage = stages_config->GetStageByIndex(std::min(stageIndex, last))) return *stage;
    }
    return GetFallbackStage();
}

std::vector<int> ClassicRaceConfigParameters::GetRewardedPositions(int stageIndex) const {
    return GetCurrentStageConfig(stageIndex).GetRewardedPositionNumbers();
}

int ClassicRaceConfigParameters::GetOpponentsCount(int stageIndex) const {
    return GetCurrentStageConfig(stageIndex).NbOpponents;
}

int ClassicRaceConfigParameters::GetLevelsToBeat(int stageIndex) const {
    return GetCurrentStageConfig(stageIndex).LevelsToBeat;
}

std::vector<int> ClassicRaceConfigParameters::GetCurrentBotsConfig(int stageIndex) const {
    if (stageIndex >= 0 && bots_config && !bots_config->BotsPerStage.empty()) {
        // Clamped by the number of bot entries, not of stages: with two entries, index 4 becomes 1
        // and looks for "2". If no key matches, the fallback list is used.
        const int last = int(bots_config->BotsPerStage.size()) - 1;
        if (const std::vector<int>* bots = bots_config->GetStageBots(std::min(stageIndex, last))) return *bots;
    }
    return GetFallbackBotsConfig();
}

} // namespace pitfold
