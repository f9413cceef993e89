#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "game/backend/hosted/social/bots/BotArchetype.h"
#include "game/backend/hosted/social/bots/BotProfileService.h"
#include "game/config/Rewards.h"
#include "game/framework/IPopupManager.h"
#include "game/meta/strikerush/StrikeRushAnalytics.h"
#include "game/meta/strikerush/StrikeRushBadgeViewModel.h"
#include "game/meta/strikerush/StrikeRushBotService.h"
#include "game/meta/strikerush/StrikeRushController.h"
#include "game/meta/strikerush/StrikeRushEndOfLevel.h"
#include "game/meta/strikerush/StrikeRushLogicService.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/meta/strikerush/StrikeRushState.h"
#include "game/meta/strikerush/StrikeRushTunables.h"
#include "game/meta/strikerush/StrikeRushViewModel.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum StrikeRushSoloMilestoneState;

/// Friday 6 March 2026, when a rush runs from 08:00 to Saturday 08:00 with the shipped schedule.
DateTime Friday(int hour, int minute = 0) {
    return DateTime::Utc(2026, 3, 6).AddHours(hour).AddMinutes(minute);
}

/// The shipped configuration, as the remote values give it at `now`.
StrikeRushConfigObject ShippedConfig(DateTime now) {
    StrikeRushConfigProcessorData data{
        .DateAndDuration = StrikeRushTunables::Remote::StartDateAndDuration().Value(),
        .TimeRemainingThreshold = 60,
        .WeekAppearance = StrikeRushTunables::Remote::WeekAppearance().Value(),
        .MultiplierValues = "1_5_10_20_100",
        .OpponentsCount = 49,
        .SoloMilestones = StrikeRushTunables::Remote::SoloProgressionRewardsNewEconomy().Value(),
        .LeaderboardConfig = StrikeRushTunables::Remote::LeaderboardRewards().Value(),
        .Bots = StrikeRushTunables::Remote::BotsConfigNewEconomy().Value(),
        .LeaderboardTiersConfig = StrikeRushTunables::Remote::DifficultyTiersConfig().Value(),
        .Today = now,
    };
    return *Require(StrikeRushConfigProcessor::GetConfig(data), "the shipped configuration");
}

std::string States(const StrikeRushModel& model) {
    std::string states;
    for (const auto& milestone : model.SoloMilestones)
        states += "IACX"[int(milestone->CurrentState)];
    return states;
}

/// A track of checkpoints in those states, each needing `points`.
std::shared_ptr<StrikeRushModel> Track(std::string_view states, int points = 10) {
    auto model = std::make_shared<StrikeRushModel>();
    model->MultiplierValues = {1, 5, 10, 20, 100};
    for (size_t i = 0; i < states.size(); ++i) {
        auto milestone = std::make_shared<StrikeRushSoloMilestone>(
            int(i), points, std::vector<RewardSettings>{{.Type = RewardType::Coin, .Quantity = int(i + 1)}});
        milestone->SetState(StrikeRushSoloMilestoneState(std::string_view("IACX").find(states[i])));
        model->SoloMilestones.push_back(milestone);
    }
    return model;
}

class StrikeRushConfigTest : public EngineTest {};

TEST_F(StrikeRushConfigTest, FindsTheWindowThatHoldsNowOrElseTheNextToOpen) {
    const DateTime none = DateTime::MinValue();
    const struct {
        const char* schedule;
        DateTime now;
        DateTime start, end;
    } cases[] = {
        {"5_8_24|6_8_24|7_8_24", Friday(9), Friday(8), Friday(32)},
        // Saturday before eight still belongs to Friday's rush, and at eight the next one begins.
        {"5_8_24|6_8_24|7_8_24", Friday(24 + 7, 59), Friday(8), Friday(32)},
        {"5_8_24|6_8_24|7_8_24", Friday(24 + 8), Friday(32), Friday(56)},
        // One minute before the only window opens, it is that window, not the one a week on.
        {"5_8_24", Friday(7, 59), Friday(8), Friday(32)},
        {"5_8_24", Friday(-24), Friday(8), Friday(32)},
        {"5_8_24", Friday(24 * 2 + 9), Friday(24 * 7 + 8), Friday(24 * 8 + 8)},
        {"abc", Friday(9), none, none},
        {"", Friday(9), none, none},
    };
    for (const auto& [schedule, now, start, end] : cases) {
        const auto [foundStart, foundEnd] = StrikeRushConfigProcessor::GetStartAndEndDate(schedule, now);
        EXPECT_EQ(foundStart, start) << schedule << " at " << now;
        EXPECT_EQ(foundEnd, end) << schedule << " at " << now;
    }
}

TEST_F(StrikeRushConfigTest, CountsWeeksFromTheFirstWithFourDaysAndKeepsLateDecemberInItsYear) {
    const std::pair<DateTime, int> cases[] = {
        {DateTime::Utc(2026, 3, 6), 10}, {DateTime::Utc(2026, 1, 1), 1},    {DateTime::Utc(2027, 1, 1), 53},
        {DateTime::Utc(2027, 1, 4), 1},  {DateTime::Utc(2026, 12, 31), 53}, {DateTime::Utc(2024, 12, 30), 53},
        {DateTime::Utc(2021, 1, 3), 53},
    };
    for (const auto& [date, week] : cases)
        EXPECT_EQ(StrikeRushConfigProcessor::GetWeekOfYear(date), week) << date;
}

TEST_F(StrikeRushConfigTest, RunsOnlyInTheWeeksThatTheListSwitchesOnAndNeedsItsTexts) {
    StrikeRushConfigProcessorData data{.DateAndDuration = "5_8_24",
                                       .WeekAppearance = "1",
                                       .MultiplierValues = "1_x_10",
                                       .SoloMilestones = R"({"Checkpoints": [{"Id": "7", "PointsRequired": 1},
                                                                             {"Id": "x", "PointsRequired": 2}]})",
                                       .Today = DateTime::Utc(2026, 1, 2)};
    const auto config = StrikeRushConfigProcessor::GetConfig(data);
    ASSERT_TRUE(config);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Some Multiplier value is not a number")));
    EXPECT_THAT(config->Multipliers, ElementsAre(1, 0, 10));
    ASSERT_EQ(config->SoloMilestones.size(), 2u);
    EXPECT_EQ(config->SoloMilestones[0].Id, "0") << "the ids are the positions, whatever the text said";
    EXPECT_EQ(config->SoloMilestones[1].Id, "1");

    data.Today = DateTime::Utc(2026, 1, 9);
    EXPECT_FALSE(StrikeRushConfigProcessor::GetConfig(data)) << "week 2 is past the list";
    data.WeekAppearance = "1_0";
    EXPECT_FALSE(StrikeRushConfigProcessor::GetConfig(data));
    data.WeekAppearance = std::string(52 * 2 - 1, '1');
    data.Today = DateTime::Utc(2026, 12, 31);
    EXPECT_FALSE(StrikeRushConfigProcessor::GetConfig(data)) << "a week 53 in a list of 52";
    EXPECT_THAT(TakeErrors(), IsEmpty()) << "a week that is off is not an error";
    data.SoloMilestones.clear();
    EXPECT_FALSE(StrikeRushConfigProcessor::GetConfig(data));
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("ConfigProcessor Data is not valid")));
}

TEST_F(StrikeRushConfigTest, PlacesTheShippedArchetypesFromEachMemberToTheNext) {
    const StrikeRushConfigObject config = ShippedConfig(Friday(9));
    EXPECT_EQ(config.SoloMilestones.size(), 20u);
    EXPECT_EQ(config.LeaderboardConfig.Config.size(), 10u);
    EXPECT_EQ(config.BotConfig.BotArchetypesUsed.size(), 39u);
    const DifficultyConfig* low = config.LeaderboardTiersConfig.GetDifficultyConfigForLevel(12);
    ASSERT_TRUE(low);
    const std::vector<int> positions = low->GetBotsArchetypesByDifficulty(0, 49);
    ASSERT_EQ(positions.size(), 49u);
    EXPECT_THAT(std::vector(positions.begin(), positions.begin() + 11),
                ElementsAre(5, 2, 10, 10, 10, 10, 10, 10, 10, 7, 7));
    EXPECT_EQ(positions.back(), 7);
    EXPECT_EQ(low->GetBotsArchetypesByDifficulty(9, 3), low->GetBotsArchetypesByDifficulty(3, 3))
        << "past the last tier";
    EXPECT_EQ(config.LeaderboardTiersConfig.GetDifficultyConfigForLevel(201)->LevelMin, 201);
    ASSERT_TRUE(config.BotConfig.GetParticipantConfigForBotId(105));
    EXPECT_EQ(config.BotConfig.GetParticipantConfigForBotId(105)->InitialPoints, 36);
    EXPECT_FALSE(config.BotConfig.GetParticipantConfigForBotId(999));

    const auto tiers = FromJson<StrikeRushLeaderboardTiersConfig>(Json::Parse(R"({"DifficultyConfigs": [
        {"LevelMin": 10, "LevelMax": 0, "DifficultyTiers": [{"Top3": 4, "Top5": 6, "TopX": 9, "Name": 1}]}]})"));
    EXPECT_FALSE(tiers.GetDifficultyConfigForLevel(9));
    ASSERT_TRUE(tiers.GetDifficultyConfigForLevel(5000)) << "a maximum below the minimum leaves the band open";
    EXPECT_THAT(tiers.DifficultyConfigs[0].GetBotsArchetypesByDifficulty(0, 6), ElementsAre(4, 4, 4, 4, 6, 6));
}

/// The clock stands still between frames here.
class StrikeRushModelTest : public EngineTest {};

TEST_F(StrikeRushModelTest, FindsTheCurrentCheckpointAmongDoneActiveAndUntouchedOnes) {
    const struct {
        const char* states;
        int milestone, index;
    } cases[] = {{"III", 0, 0}, {"XXX", 2, 2}, {"XCC", 2, -1}, {"CII", -1, -1}, {"CAI", 1, 1}, {"", -1, -1}};
    for (const auto& [states, milestone, index] : cases) {
        const auto model = Track(states);
        const auto current = model->GetCurrentSoloMilestone();
        EXPECT_EQ(current ? current->Id : -1, milestone) << states;
        EXPECT_EQ(model->GetCurrentMilestoneIndex(), index) << states;
    }
}

TEST_F(StrikeRushModelTest, EndsAfterItsLastMomentAndClosesJoiningAtTheThreshold) {
    StrikeRushModel model;
    model.EndDate = Friday(10);
    model.TimeRemainingThreshold = 60;
    Clock::Set(Friday(10));
    EXPECT_FALSE(model.IsFinished());
    EXPECT_FALSE(model.CanEnroll()) << "exactly the threshold left";
    Clock::Set(Friday(8, 59));
    EXPECT_TRUE(model.CanEnroll());
    Clock::Set(Friday(10).AddSeconds(1));
    EXPECT_TRUE(model.IsFinished());
}

TEST_F(StrikeRushModelTest, ClaimingAllTakesTheStarterAlongButNeverListsItsRewards) {
    const auto model = Track("CCAI");
    EXPECT_THAT(model->GetUnclaimedSoloMilestonesRewards(),
                ElementsAre(RewardSettings{.Type = RewardType::Coin, .Quantity = 2}));
    model->ClaimAllUnclaimedSoloMilestonesRewards();
    EXPECT_EQ(States(*model), "XXAI");
    EXPECT_FALSE(model->HasUnclaimedSoloMilestonesRewards());
}

TEST(StrikeRushLogicTest, SixWinsInARowScoreUpTheLadderAndALossStartsItAgain) {
    const auto model = Track("IIIIIIII", 1000);
    StrikeRushLogicService logic(model);
    std::vector<int> scored;
    for (int win = 0; win < 6; ++win) {
        logic.Progress(1, 30);
        scored.push_back(model->LastPointsAdded);
    }
    EXPECT_THAT(scored, ElementsAre(1, 5, 10, 20, 100, 100));
    EXPECT_EQ(model->Points, 236);
    EXPECT_EQ(model->MultiplierIndex, 4);
    EXPECT_EQ(model->WinStreak, 6);

    const StrikeRushOutcomeList loss = logic.Progress(0, 30);
    ASSERT_EQ(loss.size(), 1u);
    EXPECT_EQ(loss[0].OutcomeType, StrikeRushOutcomeType::MultiplierChanged);
    EXPECT_EQ(loss[0].Multiplier, 0);
    EXPECT_EQ(model->LastPointsAdded, 0);
    EXPECT_EQ(model->CurrentGameMultiplier, 100) << "the multiplier that the loss was played at";
    EXPECT_THAT(logic.Progress(0, 30), IsEmpty()) << "a loss at the first step changes nothing";
    logic.Progress(1, 30);
    EXPECT_EQ(model->LastPointsAdded, 1);
    EXPECT_EQ(model->Points, 237);
}

TEST(StrikeRushLogicTest, AWinFillsCheckpointsInTurnAndDropsWhatIsLeftPastTheLast) {
    const auto model = Track("III", 3);
    model->MultiplierIndex = 1;
    StrikeRushLogicService logic(model);
    const StrikeRushOutcomeList first = logic.Progress(1, 30);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].Points, 5);
    std::vector<int> ids;
    for (const auto& milestone : first[1].AffectedSoloMilestones)
        ids.push_back(milestone->Id);
    EXPECT_THAT(ids, ElementsAre(0, 1)) << "the first filled, the second half-filled and active";
    EXPECT_EQ(States(*model), "CAI");
    EXPECT_EQ(model->SoloMilestones[1]->CurrentProgress, 2);
    logic.Progress(1, 30);
    EXPECT_EQ(States(*model), "CCC");
    EXPECT_EQ(model->Points, 15) << "the spare points count in the total alone";

    const auto empty = Track("");
    StrikeRushLogicService none(empty);
    const StrikeRushOutcomeList onEmpty = none.Progress(1, 30);
    ASSERT_EQ(onEmpty.size(), 2u) << "points and multiplier, no checkpoint";
    EXPECT_EQ(onEmpty[1].OutcomeType, StrikeRushOutcomeType::MultiplierChanged);
}

TEST(StrikeRushLogicTest, ALadderShortenedSinceTheSaveNeitherOverrunsNorClimbs) {
    const auto model = Track("I");
    model->MultiplierValues = {3};
    model->MultiplierIndex = 4;
    StrikeRushLogicService logic(model);
    logic.Progress(1, 30);
    EXPECT_EQ(model->LastPointsAdded, 3);
    EXPECT_EQ(model->MultiplierIndex, 0);
    model->MultiplierValues.clear();
    EXPECT_NO_THROW(logic.Progress(1, 30));
    EXPECT_EQ(model->LastPointsAdded, 0);
}

TEST(StrikeRushOutcomesTest, WaitingChangesKeepOneOfEachKindWithTheCheckpointsJoined) {
    const auto model = Track("CAI");
    const auto copyOfFirst = std::make_shared<StrikeRushSoloMilestone>(*model->SoloMilestones[0]);
    StrikeRushOutcomeList pending;
    MergeOutcomes(pending,
                  {{.Points = 1},
                   {.OutcomeType = StrikeRushOutcomeType::MilestonesUnlocked, .AffectedSoloMilestones = {copyOfFirst}},
                   {.OutcomeType = StrikeRushOutcomeType::MultiplierChanged, .Multiplier = 1}},
                  true);
    MergeOutcomes(pending,
                  {{.Points = 5},
                   {.OutcomeType = StrikeRushOutcomeType::MilestonesUnlocked,
                    .AffectedSoloMilestones = {model->SoloMilestones[0], model->SoloMilestones[1]}},
                   {.OutcomeType = StrikeRushOutcomeType::MultiplierChanged, .Multiplier = 2},
                   {.OutcomeType = StrikeRushOutcomeType::EventFinished}},
                  false);
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].Points, 6);
    ASSERT_EQ(pending[1].AffectedSoloMilestones.size(), 2u);
    EXPECT_EQ(pending[1].AffectedSoloMilestones[0], copyOfFirst) << "the waiting copy wins";
    EXPECT_EQ(pending[2].Multiplier, 2);

    RelinkMilestones(pending, *model);
    EXPECT_EQ(pending[1].AffectedSoloMilestones[0], model->SoloMilestones[0])
        << "a copy from disk becomes the live one";
}

TEST(StrikeRushStateTest, TheSnapshotCarriesFlagsAsNumbersAndOnlyOneReadsAsTrue) {
    StrikeRushState state;
    state.CurrentStrikeRush = Track("CAI");
    state.CurrentStrikeRush->StartDate = Friday(8);
    state.CurrentStrikeRush->EndDate = Friday(32);
    state.CurrentStrikeRush->SoloMilestones[1]->CurrentProgress = 4;
    state.CurrentStrikeRush->HasSeenPopupOnboarding = true;
    state.StateFlags.LatestMultiplierSeenOnOnboarding = 3;
    const Json snapshot = *state.CreateServerSnapshot();
    EXPECT_EQ(snapshot["HasSeenPopupOnboarding"].AsInt(), 1);
    EXPECT_EQ(snapshot["HasSeenScreenAfterFirstWin"].AsInt(), 0);
    EXPECT_EQ(snapshot["CurrentProgress"].AsInt(), 4);
    EXPECT_EQ(snapshot["SoloMilestoneStates"].Dump(), "[2,1,0]");
    EXPECT_EQ(snapshot.Members().front().Name, "StartDate");

    Json downloaded = snapshot;
    downloaded.Set("HasSeenPopupOnboarding", 2);
    downloaded.Set("HasSeenInfoScreenAsFtue", 1);
    StrikeRushConfigObject config;
    config.SoloMilestones = {{.Id = "0", .PointsRequired = 5},
                             {.Id = "1", .PointsRequired = 5},
                             {.Id = "2", .PointsRequired = 5},
                             {.Id = "3", .PointsRequired = 5}};
    StrikeRushState restored;
    restored.ApplySnapshot(FromJson<StrikeRushBackendSnapshot>(downloaded), config);
    ASSERT_TRUE(restored.CurrentStrikeRush);
    EXPECT_FALSE(restored.CurrentStrikeRush->HasSeenPopupOnboarding) << "2 is not 1";
    EXPECT_TRUE(restored.StateFlags.HasSeenInfoScreenAsFtue);
    EXPECT_EQ(restored.StateFlags.LatestMultiplierSeenOnOnboarding, 3);
    EXPECT_EQ(States(*restored.CurrentStrikeRush), "CAII") << "a checkpoint the snapshot lacks stays untouched";
    EXPECT_EQ(restored.CurrentStrikeRush->SoloMilestones[1]->CurrentProgress, 4);

    downloaded.Set("StartDate", ToJson(DateTime::MinValue()));
    restored.ApplySnapshot(FromJson<StrikeRushBackendSnapshot>(downloaded), config);
    EXPECT_FALSE(restored.CurrentStrikeRush);
    EXPECT_FALSE(restored.CreateServerSnapshot());
}

/// What the screens and the badge showed last is of the rush played here: a download of the same join keeps it, and
/// one of another join or another window, by either road, leaves the screens to start from the rush that came.
TEST(StrikeRushStateTest, TheScreensMemoriesGoWithTheRushThatADownloadReplaces) {
    StrikeRushConfigObject config;
    config.SoloMilestones = {{.Id = "0", .PointsRequired = 5}, {.Id = "1", .PointsRequired = 5}};
    const struct {
        const char* name;
        int64_t enrolledLater;
        int daysLater;
        bool kept;
    } rows[] = {
        {"the same join", 0, 0, true},
        {"another join of the window", 60, 0, false},
        {"another window", 0, 7, false},
    };
    for (const auto& [name, enrolledLater, daysLater, kept] : rows)
        for (const bool whole : {false, true}) {
            SCOPED_TRACE(fmt::format("{}, {}", name, whole ? "the copy kept" : "by the exchange"));
            StrikeRushState state;
            state.CurrentStrikeRush = Track("CA");
            state.CurrentStrikeRush->StartDate = Friday(8);
            state.CurrentStrikeRush->EndDate = Friday(32);
            state.CurrentStrikeRush->IsEnrolled = true;
            state.CurrentStrikeRush->EnrollmentDate = Friday(9).ToUnixSeconds();
            state.CurrentStrikeRush->Points = 16;
            state.CurrentStrikeRush->MultiplierIndex = 3;
            state.CurrentStrikeRushViewModelSaved =
                std::make_shared<StrikeRushViewModelSavedModel>(*state.CurrentStrikeRush);
            state.CurrentStrikeRushViewModelSaved->LastViewedMultiplier = 3;
            state.BadgeViewModelSavedModel = std::make_shared<StrikeRushBadgeViewModelSavedModel>();
            state.BadgeViewModelSavedModel->LastViewedMultiplier = 3;
            StrikeRushBackendSnapshot copy = *state.BuildBackendSnapshot();
            copy.StartDate = copy.StartDate.AddDays(daysLater);
            copy.EndDate = copy.EndDate.AddDays(daysLater);
            copy.EnrollmentDate += enrolledLater;
            copy.Points = 36;
            copy.MultiplierIndex = 4;
            state.ApplySnapshot(copy, config, whole);
            EXPECT_EQ(bool(state.CurrentStrikeRushViewModelSaved), kept);
            EXPECT_EQ(bool(state.BadgeViewModelSavedModel), kept);
        }
}

/// The joins whose end went, of this device and of a copy taken: the latest by join, whichever device noted them, and
/// complete from the later of the two moments, or from now where the copy does not say.
TEST(StrikeRushStateTest, TheEndsOfACopyJoinThoseHereByJoinAndReachBackNoFurtherThanEither) {
    StrikeRushConfigObject config;
    config.SoloMilestones = {{.Id = "0", .PointsRequired = 1}};
    std::vector<int64_t> sixteen;
    for (int64_t join = 1; join <= 16; ++join)
        sixteen.push_back(join * 100);
    const struct {
        const char* name;
        std::optional<int64_t> fromThere;
        std::vector<int64_t> kept;
        /// None for now.
        std::optional<int64_t> from;
    } rows[] = {
        // The device's own later end stays, and the earliest of the copy's goes.
        {"sixteen earlier ends, complete from the first", 100,
         {300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 5000, 9000}, 300},
        {"sixteen earlier ends of a copy that does not say from when", std::nullopt,
         {300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 5000, 9000}, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int64_t now = StrikeRushProxy::GetSecuredDateTime().ToUnixSeconds();
        StrikeRushState device;
        device.StateFlags.HasFirstEnrolled = true;
        device.EndsSent = {5000, 9000};
        device.EndsSentFrom = 50;
        StrikeRushBackendSnapshot copy;
        copy.StartDate = Friday(8);
        copy.EndDate = Friday(32);
        copy.IsEnrolled = true;
        copy.EnrollmentDate = 7000;
        copy.EndsSent = sixteen;
        copy.EndsSentFrom = row.fromThere;
        device.ApplySnapshot(copy, config);
        EXPECT_EQ(device.EndsSent, row.kept);
        ASSERT_TRUE(device.EndsSentFrom);
        if (row.from)
            EXPECT_EQ(*device.EndsSentFrom, *row.from);
        else
            EXPECT_GE(*device.EndsSentFrom, now);
    }
}

/// The windows whose starter was paid go up with the rush, or without one, and a download keeps both what the device
/// knew and what the services bring, the latest 64 of them; a snapshot of an earlier build, which has none, takes none
/// away.
TEST(StrikeRushStateTest, TheWindowsWhoseStarterWasPaidGoUpAndADownloadForgetsNoneOfThem) {
    const auto windows = [](int first, int count) {
        std::vector<DateTime> starts;
        for (int week = first; week < first + count; ++week)
            starts.push_back(Friday(8).AddDays(7 * week));
        return starts;
    };
    StrikeRushConfigObject config;
    config.SoloMilestones = {{.Id = "0", .PointsRequired = 1}, {.Id = "1", .PointsRequired = 5}};
    StrikeRushState uploading;
    uploading.CurrentStrikeRush = Track("CA");
    uploading.CurrentStrikeRush->StartDate = Friday(8);
    uploading.CurrentStrikeRush->EndDate = Friday(32);
    uploading.StartersPaid = windows(0, 2);
    const Json uploaded = Json::Parse(uploading.CreateServerSnapshot()->Dump());
    ASSERT_TRUE(uploaded.Contains("StartersPaid"));
    Json older = uploaded;
    older.Remove("StartersPaid");

    const struct {
        const char* name;
        std::vector<DateTime> own;
        Json downloaded;
        std::vector<DateTime> kept;
    } rows[] = {
        {"a new install", {}, uploaded, windows(0, 2)},
        {"a device that paid another window", windows(5, 1), uploaded, {windows(0, 2)[0], windows(0, 2)[1], windows(5, 1)[0]}},
        {"a snapshot of an earlier build", windows(3, 2), older, windows(3, 2)},
        {"more than are kept", windows(2, 64), uploaded, windows(2, 64)},
        {"the same windows", windows(0, 2), uploaded, windows(0, 2)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StrikeRushState device;
        device.StartersPaid = row.own;
        device.ApplySnapshot(FromJson<StrikeRushBackendSnapshot>(row.downloaded), config);
        EXPECT_EQ(device.StartersPaid, row.kept);
    }

    // Without a rush, as a download of none or the testers' reset leaves the state, they go up all the same.
    StrikeRushState without;
    without.CurrentStrikeRush = nullptr;
    without.StartersPaid = windows(0, 2);
    without.CheckpointsPaid = {{.WindowStart = Friday(8), .Ids = {1}}};
    const std::optional<Json> alone = without.CreateServerSnapshot();
    ASSERT_TRUE(alone);
    StrikeRushState install;
    install.ApplySnapshot(FromJson<StrikeRushBackendSnapshot>(*alone), config);
    EXPECT_EQ(install.StartersPaid, windows(0, 2));
    EXPECT_EQ(install.CheckpointsPaid, without.CheckpointsPaid);
    EXPECT_FALSE(install.CurrentStrikeRush) << "and bring no rush";
}

class StrikeRushEndOfLevelTest : public EngineTest {};

TEST_F(StrikeRushEndOfLevelTest, TheRowShowsTheMultiplierAtStakeCountedFromTheTopOfTheLadder) {
    const struct {
        int index;
        std::vector<int> fromEnd;
        bool matches;
    } cases[] = {{4, {0}, true}, {3, {1}, true}, {0, {4}, true}, {2, {0, 1, 3}, false}, {2, {}, false}};
    for (const auto& [index, fromEnd, matches] : cases)
        EXPECT_EQ(DebugStrikeRushEndOfLevelScreenViewModel(true, false, index, 1, 5)
                      .IsStrikeRushMultiplierIndexFromEnd(fromEnd),
                  matches)
            << index;

    const Ref<UIStrikeRushLossWarningInfoItem> row =
        Spawn(R"({ "use": "screens/strikerush/loss_row" })")->Get<UIStrikeRushLossWarningInfoItem>();
    UIStrikeRushLossWarningInfoItem& item = *row;
    item.BindViewModel(std::make_shared<DebugStrikeRushEndOfLevelScreenViewModel>(true, false, 4, 100, 5));
    EXPECT_TRUE(item.ShouldShowLossInfoInQuitScreen());
    EXPECT_EQ(item.GetLossInfoString(), "x100");
    EXPECT_EQ(item.GetOrderIndex(), 30);
    for (const auto& idle : {std::make_shared<DebugStrikeRushEndOfLevelScreenViewModel>(true, false, 0, 1, 5),
                             std::make_shared<DebugStrikeRushEndOfLevelScreenViewModel>(true, true, 2, 10, 5),
                             std::make_shared<DebugStrikeRushEndOfLevelScreenViewModel>(false, false, 2, 10, 5)}) {
        item.BindViewModel(idle);
        EXPECT_FALSE(item.ShouldShowLossInfoInQuitScreen());
        EXPECT_FALSE(item.ShouldShowLossInfo());
    }
    EXPECT_THROW(item.BindViewModel(std::make_shared<EndOfLevelViewModelBase>()), std::invalid_argument);
}

} // namespace
} // namespace pitfold
