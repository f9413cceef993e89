/*
 * Checks how a solo climb's score moves and how its checkpoint ladder is read, through static
 * functions and plain entries, without an instance of the manager. A progression is the history of
 * scores, and its last element is the current one. An entry built from join data uses the same
 * rules and adds counts, point ranges and a summary of its end. The last tests cover the choice of
 * a level bracket and the configurations that no player could climb. An index of -1 means no
 * checkpoint or no position, since 0 is a real index.
 */
#include <gmock/gmock.h>

#include "game/config/Rewards.h"
#include "game/meta/races/solorace/RaceSoloManager.h"
#include "game/meta/races/solorace/RaceSoloRecords.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Event = RaceSoloScoreEvent;

/// The first default ladder, each checkpoint paying one life refill.
std::vector<RaceSoloCheckpointData> Ladder(std::vector<int> points = {2, 4, 6, 8, 12, 16, 20, 25, 30, 40}) {
    std::vector<RaceSoloCheckpointData> ladder;
    for (int required : points)
        ladder.push_back({required, {{.Type = RewardType::LifeRefill, .Quantity = 1}}});
    return ladder;
}

class RaceSoloClimbTest : public EngineTest {};

TEST_F(RaceSoloClimbTest, AWinClimbsOnePointAndALossFallsBackToTheLastCheckpointReached) {
    struct Case {
        std::vector<int> Before;
        Event Outcome;
        std::vector<int> After;
        // Index into the ladder from 0, or -1 while the score is below the first checkpoint's 2
        // points.
        int LastReached;
    };
    // A loss at 5 falls to 4, the points of checkpoint 1, and appends that score; a loss at 4
    // already stands on the checkpoint and appends nothing. Below 2 points the fall goes to 0, and
    // at 0 a loss changes nothing. A win at 39 reaches 40, checkpoint 9, the top of the ladder,
    // after which neither a win nor a quit changes the history.
    const Case cases[] = {
        {{}, Event::LevelWon, {1}, -1},
        {{1}, Event::LevelWon, {1, 2}, 0},
        {{1, 2, 3, 4, 5}, Event::LevelLost, {1, 2, 3, 4, 5, 4}, 1},
        {{1, 2, 3, 4, 5, 4}, Event::LevelLost, {1, 2, 3, 4, 5, 4}, 1},
        {{1}, Event::LevelQuit, {1, 0}, -1},
        {{1, 0}, Event::LevelLost, {1, 0}, -1},
        {{39}, Event::LevelWon, {39, 40}, 9},
        {{39, 40}, Event::LevelWon, {39, 40}, 9},
        {{39, 40}, Event::LevelQuit, {39, 40}, 9},
    };
    for (const auto& [before, outcome, after, lastReached] : cases) {
        std::vector<int> progression = before;
        // A value that no case expects, so a call that fails to write the result is caught.
        int reached = 7;
        RaceSoloUtils::AddScoreEvent(outcome, progression, Ladder(), reached);
        EXPECT_EQ(progression, after) << testing::PrintToString(before) << " " << EnumName(outcome);
        EXPECT_EQ(reached, lastReached) << testing::PrintToString(before) << " " << EnumName(outcome);
    }
}

TEST_F(RaceSoloClimbTest, ScoresAreReadAtAClampedPositionAndCheckpointsFromTheTop) {
    std::vector<int> empty;
    // The position is clamped in place: with no scores, 3 comes back as -1 and the score reads 0.
    int position = 3;
    EXPECT_EQ(RaceSoloUtils::GetScore(empty, position), 0);
    EXPECT_EQ(position, -1);
    const std::vector<int> progression{1, 2, 1};
    // Position 9 clamps to the last index, 2, whose score is 1. Position -4 reads as 0, the score
    // before any level, and not as the first element.
    EXPECT_EQ(RaceSoloUtils::GetScoreAt(progression, 9), 1);
    EXPECT_EQ(RaceSoloUtils::GetScoreAt(progression, -4), 0);
    EXPECT_EQ(RaceSoloUtils::GetScoreAt(progression, 1), 2);

    // A checkpoint is reached when the score equals its points, so one that needs 0 is reached at
    // once. A score of 7 passes 2, 4 and 6 but not 8, which gives index 2.
    EXPECT_EQ(RaceSoloUtils::GetLastCheckpointReachedIndex(0, Ladder()), -1);
    EXPECT_EQ(RaceSoloUtils::GetLastCheckpointReachedIndex(0, Ladder({0, 3})), 0);
    EXPECT_EQ(RaceSoloUtils::GetLastCheckpointReachedIndex(7, Ladder()), 2);
    // A score of 0 is the floor and counts even with no ladder at all.
    EXPECT_TRUE(RaceSoloUtils::IsAtCheckpointOrFloor(0, {}));
    EXPECT_TRUE(RaceSoloUtils::IsAtCheckpointOrFloor(6, Ladder()));
    EXPECT_FALSE(RaceSoloUtils::IsAtCheckpointOrFloor(5, Ladder()));

    std::vector<RaceSoloCheckpointData> ladder = Ladder();
    ladder[2].Rewards.clear();
    // Reached: 0 to 3; 1 is claimed and 2 pays nothing.
    EXPECT_EQ(RaceSoloUtils::CalculateAvailableRewardsAtScore(9, ladder, {1}), 2);
}

// Rewards are named by strings here, unlike in Ladder; building an entry turns them into
// RewardType values.
RaceSoloEntryData JoinData(std::vector<int> points) {
    RaceSoloEntryData data;
    for (int required : points)
        data.Configuration.Checkpoints.push_back({required, {{"UnlimitedLives", 15}}});
    return data;
}

TEST_F(RaceSoloClimbTest, AnEntryCountsItsRewardsAndSpansItsCheckpoints) {
    RaceSoloEntry entry(JoinData({2, 4, 6, 8, 12, 16, 20, 25, 30, 40}));
    // Eight wins bring the score to 8, which is checkpoint 3. Checkpoints 0 to 3 are reached and 1
    // is claimed, so three rewards are left.
    for (int i = 0; i < 8; ++i)
        entry.AddScoreEvent(Event::LevelWon);
    entry.CheckpointRewardsClaimedIndices = {1};
    EXPECT_EQ(entry.LastCheckpointReachedIndex(), 3);
    EXPECT_EQ(entry.AvailableRewardsCount(), 3);
    EXPECT_EQ(entry.MaxScore(), 40);
    // A checkpoint's range runs from the points of the one before it to its own: 6 to 8 for
    // checkpoint 3, and from 0 for the first. An index outside the ladder gives -1 for both ends.
    EXPECT_EQ(entry.GetMinMaxPointsForCheckpoint(0), std::pair(0, 2));
    EXPECT_EQ(entry.GetMinMaxPointsForCheckpoint(3), std::pair(6, 8));
    EXPECT_EQ(entry.GetMinMaxPointsForCheckpoint(10), std::pair(-1, -1));
    EXPECT_EQ(entry.GetMinMaxPointsForCheckpoint(-1), std::pair(-1, -1));

    const LastRaceSoloEntry summary = entry.GetEndState();
    EXPECT_EQ(summary.Score, 8);
    EXPECT_EQ(summary.CheckpointsCount, 10);
    EXPECT_EQ(summary.CheckpointRewardsClaimedCount, 1);
    EXPECT_EQ(summary.LastCheckpointReachedIndex, 3);

    RaceSoloEntry empty;
    EXPECT_EQ(empty.LastCheckpointReachedIndex(), -1);
    empty.AddScoreEvent(Event::LevelWon);
    EXPECT_TRUE(empty.ScoreProgression().empty()) << "a ladder of nothing cannot be climbed";
}

TEST_F(RaceSoloClimbTest, ARewardOfAnUnknownKindIsLeftOutAndTheOthersStay) {
    RaceSoloEntryData data = JoinData({2});
    // Sits between two readable rewards, so the check also shows that those after it are kept, in
    // order.
    data.Configuration.Checkpoints[0].Rewards.push_back({"Spaceship", 1});
    data.Configuration.Checkpoints[0].Rewards.push_back({"Coin", 50});
    const RaceSoloEntry entry(data);
    ASSERT_EQ(entry.Checkpoints().size(), 1u);
    EXPECT_THAT(entry.Checkpoints()[0].Rewards,
                ElementsAre(RewardSettings{.Type = RewardType::UnlimitedLives, .Quantity = 15},
                            RewardSettings{.Type = RewardType::Coin, .Quantity = 50}));
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Unidentified reward of type \"Spaceship\"")));
}

TEST_F(RaceSoloClimbTest, ALevelPicksItsBracketAndTheLastOneAboveThemAll) {
    const std::vector<LevelBracketConfig> brackets = RaceSoloManager::GetDefaultConfiguration().LevelBracketConfigs;
    // A bracket includes its upper level: 100 is in the first and 101 in the second. Level 250,
    // above both, takes the last, and a level below the first bracket takes index 0. An empty list
    // gives 0 too, so the result alone does not prove that there is a bracket to read.
    const std::vector<LevelBracketConfig> two = {{0, 100, {}}, {101, 200, {}}};
    EXPECT_EQ(RaceSoloManager::GetLevelBracketConfigIndex(two, 100), 0);
    EXPECT_EQ(RaceSoloManager::GetLevelBracketConfigIndex(two, 101), 1);
    EXPECT_EQ(RaceSoloManager::GetLevelBracketConfigIndex(two, 250), 1);
    EXPECT_EQ(RaceSoloManager::GetLevelBracketConfigIndex({{5, 10, {}}, {11, 20, {}}}, 2), 0);
    EXPECT_EQ(RaceSoloManager::GetLevelBracketConfigIndex({}, 2), 0);
    // A join falls back on this built-in configuration when the remote one cannot be climbed, so
    // it has to be playable itself.
    ASSERT_EQ(brackets.size(), 1u);
    EXPECT_FALSE(RaceSoloManager::GetDefaultConfiguration().IsUnplayable());
}

TEST_F(RaceSoloClimbTest, ALadderThatCannotBeClimbedIsRecognised) {
    // Each row breaks one rule: there must be a bracket, a variation in it and a checkpoint in
    // that, the points must not fall from one checkpoint to the next (4, then 2), and the first
    // must need more than 0.
    const std::pair<const char*, LevelBracketsUserWiseConfiguration> cases[] = {
        {"no bracket", {}},
        {"no variation", {0, 0, {{0, 10, {}}}}},
        {"no checkpoint", {0, 0, {{0, 10, {{}}}}}},
        {"falling", {0, 0, {{0, 10, {{{{4, {}}, {2, {}}}}}}}}},
        {"from zero", {0, 0, {{0, 10, {{{{0, {}}, {2, {}}}}}}}}},
    };
    for (const auto& [what, configuration] : cases)
        EXPECT_TRUE(configuration.IsUnplayable()) << what;
}

} // namespace
} // namespace pitfold
