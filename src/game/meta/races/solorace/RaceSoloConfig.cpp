/*
 * Names the fields of the climb's configuration for the field system, prints the configuration as
 * indented text, and tells whether its ladders can be played. The text is built from the outside
 * in: each type prints its own values and passes a deeper prefix to the elements of its list.
 */
#include "game/meta/races/solorace/RaceSoloConfig.h"

#include <fmt/format.h>

namespace pitfold {
namespace {

std::string Indented(std::string_view prefix) {
    return std::string(prefix) + "    ";
}

// Prints a heading at the given prefix and the elements four spaces deeper. Elements are joined
// without a separator, so each ContentsToString must end its own last line. An empty list leaves
// just the heading.
template <class T>
std::string ListToString(const std::vector<T>& list, std::string_view name, std::string_view prefix) {
    std::string text = fmt::format("{}{}:\n", prefix, name);
    for (const T& element : list)
        text += element.ContentsToString(Indented(prefix));
    return text;
}

} // namespace

void Checkpoint::Describe(Fields& fields) {
    fields("PointsRequired", PointsRequired);
    fields("Rewards", Rewards);
}

// Rewards have a loop of their own because they are printed through ToString, which takes no
// prefix.
std::string Checkpoint::ContentsToString(std::string_view linePrefix) const {
    std::string text = fmt::format("{}PointsRequired: {}\n{}Rewards:\n", linePrefix, PointsRequired, linePrefix);
    for (const ServerRewardSettings& reward : Rewards)
        text += fmt::format("{}    {}\n", linePrefix, reward.ToString());
    return text;
}

void DifficultyVariation::Describe(Fields& fields) {
    fields("Checkpoints", Checkpoints);
}

std::string DifficultyVariation::ContentsToString(std::string_view linePrefix) const {
    return ListToString(Checkpoints, "Checkpoints", linePrefix);
}

void LevelBracketConfig::Describe(Fields& fields) {
    fields("LevelMin", LevelMin);
    fields("LevelMax", LevelMax);
    fields("DifficultyVariations", DifficultyVariations);
}

std::string LevelBracketConfig::ContentsToString(std::string_view linePrefix) const {
    return fmt::format("{}LevelMin: {}\n{}LevelMax: {}\n", linePrefix, LevelMin, linePrefix, LevelMax) +
           ListToString(DifficultyVariations, "DifficultyVariations", linePrefix);
}

void LevelBracketsUserWiseConfiguration::Describe(Fields& fields) {
    fields("MinCheckpointsReachedPercentToIncreaseDifficulty", MinCheckpointsReachedPercentToIncreaseDifficulty);
    fields("MinCheckpointsReachedPercentToMaintainDifficulty", MinCheckpointsReachedPercentToMaintainDifficulty);
    fields("LevelBracketConfigs", LevelBracketConfigs);
}

// Every nested list adds four spaces. From an empty prefix, LevelMin is indented by 4, the
// Checkpoints heading by 8, PointsRequired by 12 and each reward by 16.
std::string LevelBracketsUserWiseConfiguration::ContentsToString(std::string_view linePrefix) const {
    return fmt::format("{}MinCheckpointsReachedPercentToIncreaseDifficulty: {}\n"
                       "{}MinCheckpointsReachedPercentToMaintainDifficulty: {}\n",
                       linePrefix, MinCheckpointsReachedPercentToIncreaseDifficulty, linePrefix,
                       MinCheckpointsReachedPercentToMaintainDifficulty) +
           ListToString(LevelBracketConfigs, "LevelBracketConfigs", linePrefix);
}

// Stops at the first flaw found. The level bounds, the two percentages and the rewards are not
// looked at, so a checkpoint without rewards still passes.
bool LevelBracketsUserWiseConfiguration::IsUnplayable() const {
    if (LevelBracketConfigs.empty()) return true;
    for (const LevelBracketConfig& bracket : LevelBracketConfigs) {
        if (bracket.DifficultyVariations.empty()) return true;
        for (const DifficultyVariation& variation : bracket.DifficultyVariations) {
            if (variation.Checkpoints.empty()) return true;
            // Starts again at 0 for each ladder, so the first checkpoint needs at least 1 point
            // and each later one more than the one before. 5, 10, 15 passes, while 5, 10, 10 fails
            // at the third, as 10 is not above 10.
            int below = 0;
            for (const Checkpoint& checkpoint : variation.Checkpoints)
                if (checkpoint.PointsRequired <= below)
                    return true;
                else
                    below = checkpoint.PointsRequired;
        }
    }
    return false;
}

} // namespace pitfold
