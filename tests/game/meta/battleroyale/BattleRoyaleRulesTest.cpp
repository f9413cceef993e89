#include <gmock/gmock.h>

#include <algorithm>
#include <map>

#include "core/data/ValueBounds.h"
#include "core/time/Clock.h"
#include "game/backend/hosted/social/bots/BotProfileService.h"
#include "game/config/tunables/DVR.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/battleroyale/BattleRoyaleAnalyticsHandler.h"
#include "game/meta/battleroyale/BattleRoyaleBotsBehaviour.h"
#include "game/meta/battleroyale/BattleRoyaleBotsSystem.h"
#include "game/meta/battleroyale/BattleRoyaleController.h"
#include "game/meta/battleroyale/BattleRoyaleModel.h"
#include "game/meta/battleroyale/BattleRoyaleScreenCommands.h"
#include "game/meta/battleroyale/BattleRoyaleStateCommands.h"
#include "game/meta/battleroyale/BattleRoyaleStateSnapshotProvider.h"
#include "game/meta/battleroyale/ui/BattleRoyaleBadgeViewModel.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/progression/LevelCompletedData.h"
#include "game/progression/LevelData.h"
#include "game/progression/LevelPackData.h"
#include "game/progression/ProgressionService.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/states/SegmentationState.h"
#include "game/startup/identity/PlatformPreferencesPlayerIdentity.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "sdk/foundation/IPlatformPreferences.h"
#include "support/SavedGameTest.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Result = BattleRoyaleState::Result;

/// How the day's run joined on a clock a year ahead goes there.
const struct {
    const char* name;
    /// Then a start there past the joined run's window: the joined run's end found there is that clock's too.
    bool launchedThereAfter;
    /// The run joined there won, its end sent and its pot claimed there.
    bool wonThere;
    /// The run joined there lost, its end sent at the loss.
    bool lostThere = false;
} JoinedAheadCases[] = {
    {"played there", false, false},
    {"played there, then a start there past its window", true, false},
    {"won there", false, true},
    {"won there, then a start there past its window", true, true},
    {"lost there", false, false, true},
    {"lost there, then a start there past its window", true, false, true},
};

/// Friday 6 March 2026, the day's window runs from 08:00 to 07:00 the next morning.
DateTime Friday(int hour, int minute = 0, int second = 0) {
    return DateTime::Utc(2026, 3, 6, hour, minute, second);
}

std::vector<std::string> Ids(const SocialEventPlayers& players) {
    std::vector<std::string> ids;
    for (const auto& player : players)
        ids.push_back(player->Id());
    return ids;
}

class BattleRoyaleRulesTest : public SavedGameTest {
protected:
    BattleRoyaleRulesTest() {
        Clock::Set(Friday(9));
        Player().SetLevel(60);
        IPlayerIdentity::Default = std::make_shared<PlatformPreferencesPlayerIdentity>(IPlatformPreferences::Default());
        IPlayerIdentity::Default->SetToken("tester");
        Model = BattleRoyaleModel::CreateFromConfig();
        Bots = std::make_unique<BattleRoyaleBotsSystem>(
            std::make_shared<BattleRoyaleBotsBehaviour>(Model->BotsConfig, Model->NumberOfStages),
            std::make_shared<DefaultBotProfileService>(), Model.get());
    }

    BattleRoyaleState& State() { return PfdSaveGame::Get<BattleRoyaleState>(); }

    void Enrol(int seed = 7) {
        State().LastEnrollmentTime = Clock::UtcNow();
        State().AttemptsToday = 1;
        State().TotalEventsPlayed = 1;
        Bots->Initialize(Model->BotsConfig.BotsCount, seed);
    }

    void EnrolInARunOfThreeWins() {
        Enrol();
        State().LastConsecutiveWins = 3;
        State().LastResult = Result::Progressed;
    }

    /// The run as it stands written, and the save opened again as a new launch opens it.
    static void Relaunch() {
        PfdSaveGame::SetDirty<BattleRoyaleState>();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        OpenSave();
        Player().SetLevel(60);
    }

    /// A start of the game at that clock, as far as the run goes, with what it changed written; whether the player is
    /// in a run then.
    static bool StartAt(DateTime clock) {
        Relaunch();
        return BuildTheSceneAt(clock);
    }

    /// The scene built again at that clock after a level, the game still running, with what it changed written;
    /// whether the player is in a run then.
    static bool BuildTheSceneAt(DateTime clock) {
        Clock::Set(clock);
        const auto controller = std::make_shared<BattleRoyaleController>();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const bool enrolled = controller->IsEnrolled();
        controller->EndLifetime();
        return enrolled;
    }

    /// A start at that clock that joins the day's run there, with what it changed written.
    void JoinAt(DateTime clock) {
        Relaunch();
        Clock::Set(clock);
        const auto controller = std::make_shared<BattleRoyaleController>();
        controller->BadgeViewModel()->OnEnrollButtonClicked();
        // The join's screens have no interface to open on here.
        TakeErrors();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        controller->EndLifetime();
    }

    /// The run joined wins its last stage at the clock of now, its end goes, and its pot is claimed; the coins paid.
    int WinAndClaimThePot() {
        Model->RefreshDates(Clock::UtcNow());
        Bots->Initialize(Model->BotsConfig.BotsCount, State().LastBotSystemSeed);
        State().LastConsecutiveWins = Model->NumberOfStages;
        State().LastResult = Result::Won;
        BattleRoyaleAnalyticsHandler(Model.get(), &State(), Bots.get()).SendEventEndAnalytics();
        const int coins = Player().Coins();
        std::make_shared<BattleRoyaleOpenRewardPopupCommand>(Model.get(), &State(), Bots.get(), true)
            ->OnRewardClaimButtonClicked();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        return Player().Coins() - coins;
    }

    /// A run of three wins joined at Friday 09:00, kept by a start at `ahead`, where the day's run is joined and
    /// played one stage on, then won with its pot claimed, or lost there.
    void JoinAheadOverARunOfThreeWins(DateTime ahead, bool won, bool lost = false) {
        State() = BattleRoyaleState();
        Clock::Set(Friday(9));
        EnrolInARunOfThreeWins();
        JoinAt(ahead);
        State().LastConsecutiveWins = 1;
        State().LastResult = Result::Progressed;
        if (won) ASSERT_GT(WinAndClaimThePot(), 0) << "the pot pays there";
        if (lost) {
            State().LevelStartTime = Clock::UtcNow();
            ASSERT_TRUE(BattleRoyaleFailStageCommand(Model.get(), &State()).Execute());
            Bots->Initialize(Model->BotsConfig.BotsCount, State().LastBotSystemSeed);
            BattleRoyaleAnalyticsHandler(Model.get(), &State(), Bots.get()).SendEventEndAnalytics();
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        }
    }

    /// A start at that clock, with what it changed written; where the badge stands then.
    static BattleRoyaleBadgeState BadgeAt(DateTime clock) {
        Relaunch();
        Clock::Set(clock);
        const auto controller = std::make_shared<BattleRoyaleController>();
        const BattleRoyaleBadgeState badge = controller->BadgeViewModel()->GetCurrentBadgeState();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        controller->EndLifetime();
        return badge;
    }

    bool CompleteStage(std::optional<DateTime> started) {
        BattleRoyaleCompleteStageCommand command(
            Model.get(), &State(), [started] { return started; }, [] { return Clock::UtcNow(); });
        return command.Execute();
    }

    std::unique_ptr<BattleRoyaleModel> Model;
    std::unique_ptr<BattleRoyaleBotsSystem> Bots;
};

TEST_F(BattleRoyaleRulesTest, TheFieldOfASeedIsFrozenAndTheSameOnEveryInitialisation) {
    struct Golden {
        int seed;
        int winners;
        std::vector<int> participants;
        std::vector<std::string> firstShuffled;
    };
    const Golden goldens[] = {
        {0, 12, {100, 82, 62, 44, 32, 25, 19, 12}, {"Bot_22", "Bot_1", "Bot_98", "Bot_5", "Bot_63"}},
        {2147483646, 10, {100, 76, 50, 41, 33, 23, 16, 10}, {"Bot_56", "Bot_92", "Bot_16", "Bot_39", "Bot_96"}},
    };
    for (const Golden& golden : goldens) {
        BattleRoyaleBotsBehaviour behaviour(Model->BotsConfig, Model->NumberOfStages);
        behaviour.Initialize(99, golden.seed);
        EXPECT_EQ(behaviour.GetWinnersCount(), golden.winners) << golden.seed;
        std::vector<int> counts;
        for (int stage = 0; stage <= Model->NumberOfStages; ++stage)
            counts.push_back(behaviour.GetParticipantsAmountAtEndOfStage(stage));
        EXPECT_THAT(counts, ElementsAreArray(golden.participants)) << golden.seed;

        Bots->Initialize(99, golden.seed);
        const SocialEventPlayers first = Bots->GetAllBotsShuffled();
        std::vector<std::string> front = Ids(first);
        front.resize(golden.firstShuffled.size());
        EXPECT_THAT(front, ElementsAreArray(golden.firstShuffled)) << golden.seed;
        const std::vector<float> factors = behaviour.StageFactors();

        BattleRoyaleBotsBehaviour again(Model->BotsConfig, Model->NumberOfStages);
        again.Initialize(99, golden.seed);
        EXPECT_EQ(again.StageFactors(), factors);
        EXPECT_EQ(again.WinnersFraction(), behaviour.WinnersFraction());
        EXPECT_EQ(Ids(Bots->GetAllBotsShuffled()), Ids(first));
        for (const float factor : factors) {
            EXPECT_GE(factor, 0.95f);
            EXPECT_LE(factor, 1.2f);
        }
    }
}

TEST_F(BattleRoyaleRulesTest, AControllerWhoseLifetimeHasEndedCountsNoMoreRevivesThoughItIsStillHeld) {
    Enrol();
    const int& revives = PfdSaveGame::Get<SegmentationState>().LastBattleRoyalePlayerRevives;
    const auto controller = std::make_shared<BattleRoyaleController>();
    ASSERT_TRUE(controller->IsInitialized());
    GameEventsProxy::OnPlayerRevived.Raise();
    ASSERT_EQ(revives, 1) << "a revive counts while it lives";

    controller->EndLifetime();
    GameEventsProxy::OnPlayerRevived.Raise();
    EXPECT_EQ(revives, 1);
}

TEST_F(BattleRoyaleRulesTest, AWonRunIsReportedOnceAndTheLevelsAfterItReportNothing) {
    // One pack of plain levels, so that each level start can tell that it is no break.
    auto pack = std::make_shared<LevelPackData>(LevelPackData{"test", 0});
    pack->LevelDatas.push_back(std::make_shared<LevelData>(LevelData{.Name = "l0", .Type = "normal"}));
    DVR::ProgressionDataLive().SetValue(ToJson(LevelPackConfig{"test", {pack}, {pack}}).Dump());
    Await(ProgressionService::Instance()->Initialize());
    Player().SetProgressionData({{"test", 0, 0}});
    Enrol();
    TrackedEvents tracked;
    const auto controller = std::make_shared<BattleRoyaleController>();
    ASSERT_TRUE(controller->IsInitialized());
    const auto playWonLevel = [&] {
        GameEventsProxy::OnLevelStarted.Raise(false);
        GameEventsProxy::OnLevelCompleted.Raise(LevelCompletedData{});
        return controller->GetEndOfLevelEvent();
    };
    for (int stage = 1; stage <= 7; ++stage)
        playWonLevel();
    ASSERT_EQ(State().LastResult, Result::Won);
    EXPECT_EQ(tracked.Take("live_ops_event_progress").size(), 7u);
    EXPECT_THAT(tracked.Take("live_ops_event_ended"), testing::IsEmpty())
        << "nothing goes before the end is on the disk";
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    ASSERT_EQ(tracked.Take("live_ops_event_ended").size(), 1u);

    // The next level is played straight from the level's screens, before home has looked at the badge again;
    // then one after the pot was claimed and home has refreshed it, and one with the pot still unclaimed.
    playWonLevel();
    State().LastClaimedRewardTime = Clock::UtcNow();
    controller->BadgeViewModel()->TryRefresh(false);
    playWonLevel();
    State().LastClaimedRewardTime = {};
    controller->BadgeViewModel()->TryRefresh(false);
    playWonLevel();
    EXPECT_THAT(tracked.Take("live_ops_event_progress"), IsEmpty()) << "a level after the run's end counts for nothing";
    EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty()) << "the run had one end";
    EXPECT_EQ(State().LastConsecutiveWins, 7);
}

TEST_F(BattleRoyaleRulesTest, SurvivorsAreAPrefixOfOneOrderAndTheFallenAreEveryoneElse) {
    Enrol(12345);
    EXPECT_EQ(Bots->GetParticipantsAmountAtStartOfEvent(), 100);
    const SocialEventPlayers start = Bots->GetParticipantsDataAtStartOfEvent();
    ASSERT_EQ(start.size(), 100u);
    EXPECT_TRUE(start.front()->IsLocalPlayer());
    EXPECT_THAT(Bots->GetFailingBots(0), IsEmpty());

    const std::vector<std::string> order = Ids(Bots->GetAllBotsShuffled());
    for (int stage = 0; stage <= Model->NumberOfStages; ++stage) {
        const std::vector<std::string> survivors = Ids(Bots->GetBotsDataAtEndOfStage(stage));
        EXPECT_THAT(survivors, ElementsAreArray(order.begin(), order.begin() + long(survivors.size()))) << stage;
        std::vector<std::string> everyone = survivors;
        for (const std::string& id : Ids(Bots->GetFailingBots(stage)))
            everyone.push_back(id);
        std::ranges::sort(everyone);
        std::vector<std::string> all = order;
        std::ranges::sort(all);
        EXPECT_EQ(everyone, all) << stage;
    }
}

TEST_F(BattleRoyaleRulesTest, BeforeItsSeedTheFieldIsEmpty) {
    EXPECT_EQ(Bots->GetParticipantsAmountAtEndOfEvent(), 0);
    EXPECT_THAT(Bots->GetBotsDataAtEndOfStage(3), IsEmpty());
    EXPECT_THAT(Bots->GetFailingBots(3), IsEmpty());
    EXPECT_THAT(Bots->GetParticipantsDataAtStartOfEvent(), IsEmpty());
}

TEST_F(BattleRoyaleRulesTest, ATuningThatCannotBeUsedFallsBackToTheCompiledOne) {
    const std::string shortDeviation =
        R"({"bots_count": 50, "winner_probability": [1], "rand_deviation_from_center": [0.1,0.1,0.1,0.1,0.1,0.1]})";
    const std::string noBots = R"({"bots_count": 0, "winner_probability": [1], "rand_deviation_from_center": [])"
                               R"(0.1,0.1,0.1,0.1,0.1,0.1,0.1]})";
    for (const std::string& text : {std::string("{not json"), shortDeviation, noBots, std::string("{}")}) {
        const BattleRoyaleBotsConfig config = BattleRoyaleBotsConfig::FromJson(text, *Model);
        EXPECT_EQ(config.BotsCount, 99) << text;
        EXPECT_EQ(config.WinnerProbability.size(), 12u) << text;
    }
    TakeErrors();
    const std::string good =
        R"({"bots_count": 50, "winner_probability": [1], "rand_deviation_from_center": [0,0,0,0,0,0,0]})";
    EXPECT_EQ(BattleRoyaleBotsConfig::FromJson(good, *Model).BotsCount, 50);
    EXPECT_EQ(Model->BotsConfig.WinnerProbability.size(), 15u) << "the remote default is the one in use";
}

TEST_F(BattleRoyaleRulesTest, OneWinnerWithoutBoostLeavesThePlayerAlone) {
    DVR::Document("BATTLE_ROYALE_BOTS_CONFIG")
        .SetValue(R"({"bots_count": 99, "winner_probability": [1], "rand_deviation_from_center": [0,0,0,0,0,0,0]})");
    Model = BattleRoyaleModel::CreateFromConfig();
    Bots = std::make_unique<BattleRoyaleBotsSystem>(
        std::make_shared<BattleRoyaleBotsBehaviour>(Model->BotsConfig, Model->NumberOfStages),
        std::make_shared<DefaultBotProfileService>(), Model.get());
    Enrol();
    EXPECT_EQ(Bots->GetParticipantsAmountAtEndOfEvent(), 1);
    EXPECT_THAT(Bots->GetBotsDataAtEndOfStage(7), IsEmpty());
    ASSERT_EQ(Bots->GetParticipantsDataAtEndOfEvent().size(), 1u);
    EXPECT_EQ(Model->GetCoinsPerPlayer(1), 10000);
}

TEST_F(BattleRoyaleRulesTest, TheWindowsOfTheDefaultScheduleAndTheirEdges) {
    EXPECT_TRUE(Model->IsAvailable());
    Player().SetLevel(48);
    EXPECT_FALSE(Model->IsAvailable()) << "below the level";
    Player().SetLevel(49);
    EXPECT_TRUE(Model->IsAvailable()) << "the next level to play is the fiftieth";
    EXPECT_EQ(Model->StartDate, Friday(8));
    EXPECT_EQ(Model->EndDate, DateTime::Utc(2026, 3, 7, 7));

    Model->RefreshDates(DateTime::Utc(2026, 3, 7, 7, 30));
    EXPECT_FALSE(Model->IsAvailable());
    EXPECT_EQ(Model->NextStartDate, DateTime::Utc(2026, 3, 7, 8));
    EXPECT_EQ(Model->StartDate, Friday(8)) << "the dates of the window that closed stay";

    Clock::Set(DateTime::Utc(2026, 3, 7, 7, 30));
    const auto between = BattleRoyaleModel::CreateFromConfig();
    EXPECT_EQ(between->StartDate, DateTime());
    EXPECT_FALSE(between->IsEnrolled(State())) << "the zero time is never in a window, even a zero one";

    Clock::Set(DateTime::Utc(2026, 3, 7, 6, 30, 1));
    EXPECT_FALSE(Model->CanEnroll()) << "less than a cooldown is left";
    Clock::Set(DateTime::Utc(2026, 3, 7, 6, 30));
    EXPECT_TRUE(Model->CanEnroll());
}

TEST_F(BattleRoyaleRulesTest, ACooldownRunsFromTheFailureForItsMinutes) {
    Enrol();
    State().LastResult = Result::Failed;
    State().LastBattleRoyaleResultTime = Friday(10);
    EXPECT_TRUE(Model->IsPlayerOnCooldown(State(), Friday(10, 29, 59)));
    EXPECT_FALSE(Model->IsPlayerOnCooldown(State(), Friday(10, 30)));
    EXPECT_EQ(Model->GetCoinsPerPlayer(13), 769);
    EXPECT_EQ(Model->GetCoinsPerPlayer(0), 0);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(BattleRoyaleRulesTest, SnapshotsShowWhatChangedSinceTheLastLook) {
    Enrol();
    const BattleRoyaleStateSnapshotProvider provider(Bots.get(), Model.get());
    struct Case {
        int wins;
        int shown;
        Result result;
        std::vector<std::pair<Result, int>> steps;
    };
    const Case cases[] = {
        {3, 3, Result::Progressed, {}},
        {7, 6, Result::Won, {{Result::Won, 7}}},
        {4, 3, Result::Failed, {{Result::Progressed, 4}, {Result::Failed, 4}}},
        {2, 5, Result::Failed, {}},
        {2, 2, Result::Failed, {{Result::Failed, 2}}},
    };
    for (const Case& c : cases) {
        State().LastConsecutiveWins = c.wins;
        State().LastDisplayedConsecutiveWins = c.shown;
        State().LastResult = c.result;
        std::vector<std::pair<Result, int>> steps;
        for (const BattleRoyaleStateSnapshot& snapshot : provider.GetSnapshot(State()))
            steps.emplace_back(snapshot.ResultType, snapshot.CurrentStage);
        EXPECT_EQ(steps, c.steps) << c.wins << " shown " << c.shown;
    }
    const BattleRoyaleStateSnapshot failure = provider.CreateFailureSnapshot(4);
    EXPECT_EQ(Ids(failure.BotsToProgress), Ids(Bots->GetBotsDataAtEndOfStage(5)));
    EXPECT_EQ(failure.GetCurrentParticipantsAmount(), int(failure.BotsToProgress.size()));
}

TEST_F(BattleRoyaleRulesTest, WinsClimbToTheLastStageAndAnUnstartedWinFailsTheRun) {
    Enrol();
    for (int stage = 1; stage <= 7; ++stage) {
        ASSERT_TRUE(CompleteStage(Clock::UtcNow()));
        EXPECT_EQ(State().LastConsecutiveWins, stage);
        EXPECT_EQ(State().LastResult, stage < 7 ? Result::Progressed : Result::Won);
    }
    EXPECT_FALSE(CompleteStage(Clock::UtcNow())) << "a won run is over";
    EXPECT_EQ(State().LastConsecutiveWins, 7);

    PfdSaveGame::Instance->Replace<BattleRoyaleState>(std::make_shared<BattleRoyaleState>());
    Enrol();
    State().LastConsecutiveWins = 2;
    EXPECT_TRUE(CompleteStage(std::nullopt));
    EXPECT_EQ(State().LastResult, Result::Failed);
    EXPECT_EQ(State().LastConsecutiveWins, 0);
    EXPECT_TRUE(Model->IsPlayerOnCooldown(State(), Clock::UtcNow()));
    EXPECT_FALSE(CompleteStage(Clock::UtcNow())) << "nothing counts on a cooldown";

    PfdSaveGame::Instance->Replace<BattleRoyaleState>(std::make_shared<BattleRoyaleState>());
    Enrol();
    EXPECT_TRUE(CompleteStage(Friday(7, 59)));
    EXPECT_EQ(State().LastResult, Result::Failed) << "started before the window";
}

TEST_F(BattleRoyaleRulesTest, AFailureKeepsTheStageAndAResetKeepsTheHistory) {
    Enrol();
    State().LastConsecutiveWins = 4;
    State().LastResult = Result::Progressed;
    State().LastDisplayedResult = Result::Progressed;
    State().LevelStartTime = Clock::UtcNow();
    EXPECT_TRUE(BattleRoyaleFailStageCommand(Model.get(), &State()).Execute());
    EXPECT_EQ(State().LastResult, Result::Failed);
    EXPECT_EQ(State().LastConsecutiveWins, 4);
    EXPECT_FALSE(BattleRoyaleFailStageCommand(Model.get(), &State()).Execute()) << "already failed";

    State().TotalEventsPlayed = 5;
    EXPECT_TRUE(BattleRoyaleResetStateCommand(Model.get(), &State()).Execute());
    EXPECT_EQ(State().LastResult, Result::None);
    EXPECT_EQ(State().LastConsecutiveWins, 0);
    EXPECT_EQ(State().LastEnrollmentTime, DateTime());
    EXPECT_EQ(State().TotalEventsPlayed, 5);
    EXPECT_EQ(State().LastDisplayedResult, Result::Progressed);
    EXPECT_FALSE(State().LevelStartTime) << "an old level start must not fail the next run";

    EXPECT_THROW(BattleRoyaleFailStageCommand(nullptr, &State()), std::invalid_argument);
    EXPECT_THROW(BattleRoyaleFailStageCommand(Model.get(), nullptr), std::invalid_argument);
}

TEST_F(BattleRoyaleRulesTest, RevivesAreCountedInARunAndForgottenAfterThreeDays) {
    SegmentationState& segmentation = PfdSaveGame::Get<SegmentationState>();
    EXPECT_FALSE(BattleRoyaleUpdateReviveCountCommand(Model.get(), &State()).Execute()) << "not enrolled";
    Enrol();
    EXPECT_TRUE(BattleRoyaleUpdateReviveCountCommand(Model.get(), &State()).Execute());
    EXPECT_TRUE(BattleRoyaleUpdateReviveCountCommand(Model.get(), &State()).Execute());
    EXPECT_EQ(segmentation.LastBattleRoyalePlayerRevives, 2);
    EXPECT_EQ(segmentation.BattleRoyalePlayerRevivesFirstCountTime, Friday(9));

    Clock::Set(Friday(9).AddDays(2.9));
    EXPECT_FALSE(BattleRoyaleResetSegmentationCommand(Model.get(), &State()).Execute());
    Clock::Set(Friday(9).AddDays(3));
    EXPECT_TRUE(BattleRoyaleResetSegmentationCommand(Model.get(), &State()).Execute());
    EXPECT_EQ(segmentation.LastBattleRoyalePlayerRevives, 0);
}

/// The end record waits in the state for the write that holds the run's end, goes under the id it was kept with
/// however often it is sent again, and is forgotten once the collector has it.
TEST_F(BattleRoyaleRulesTest, TheEndRecordIsKeptUnderOneIdUntilTheCollectorHasIt) {
    Enrol();
    State().LastConsecutiveWins = 2;
    State().LastResult = Result::Failed;
    TrackedEvents tracked;
    const auto& sent = tracked.Ids("live_ops_event_ended");
    BattleRoyaleAnalyticsHandler analytics(Model.get(), &State(), Bots.get());
    analytics.SendEventEndAnalytics();
    EXPECT_TRUE(State().EndRecordSent);
    const std::string kept = State().EndRecordId;
    ASSERT_FALSE(kept.empty());
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    ASSERT_EQ(sent, std::vector<EventId>{kept});

    // The game's flow starts again within the process, and the run's end is looked for again.
    analytics.SendEventEndAnalytics();
    BattleRoyaleAnalyticsHandler::SendKeptEndRecord();
    EXPECT_EQ(sent.size(), 1u);

    BattleRoyaleAnalyticsHandler::OnRecordDelivered(kept);
    EXPECT_TRUE(State().EndRecordId.empty()) << "nothing is kept once the collector has it";
    EXPECT_TRUE(State().EndRecord.empty());
    BattleRoyaleAnalyticsHandler::SendKeptEndRecord();
    EXPECT_EQ(sent.size(), 1u);
}

/// A start whose clock was set back before the run began, between two windows, into the day before or the week
/// before, ends nothing: the run goes on when the clock is right again, and ends once, after its own window, as a
/// later start past it tells.
TEST_F(BattleRoyaleRulesTest, AClockSetBackBeforeTheRunEndsNothingAndTheRunGoesOn) {
    EnrolInARunOfThreeWins();
    TrackedEvents tracked;
    for (const DateTime back : {Friday(7, 30), Friday(9).AddDays(-1), Friday(9).AddDays(-7)}) {
        StartAt(back);
        EXPECT_FALSE(State().EndRecordSent) << back.ToIso();
        EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty()) << back.ToIso();
    }

    EXPECT_TRUE(StartAt(Friday(10)));
    EXPECT_EQ(State().LastConsecutiveWins, 3);
    StartAt(Friday(9).AddDays(1));
    StartAt(Friday(10).AddDays(1));
    const std::vector<Json> ended = tracked.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["end_reason"].AsString(), "expired");
}

/// A start whose clock runs a year ahead finds the run's window closed. Its end record waits, through levels played
/// there without a join, the scene built again after each: put right inside the window, the clock finds the run going
/// on, and the run has one end, its own, which a start past the window again sends.
TEST_F(BattleRoyaleRulesTest, AnEndFoundByAClockAheadComesUndoneInsideTheWindowAndTheRunEndsOnce) {
    EnrolInARunOfThreeWins();
    TrackedEvents tracked;
    const DateTime ahead = Friday(9).AddDays(366);
    StartAt(ahead);
    EXPECT_TRUE(State().EndRecordSent);
    EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty()) << "held back while the clock may have run ahead";
    EXPECT_FALSE(BuildTheSceneAt(ahead.AddMinutes(3)));
    EXPECT_FALSE(BuildTheSceneAt(ahead.AddMinutes(6)));
    // A restart after a kill there, one with that clock an hour back from it (a year ahead still), and one a day on.
    StartAt(ahead.AddMinutes(30));
    StartAt(ahead.AddHours(-1));
    StartAt(ahead.AddDays(1));
    EXPECT_TRUE(State().EndedAhead);
    EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty()) << "the clock ahead tells nothing of the right one";

    Relaunch();
    Clock::Set(Friday(10));
    const auto back = std::make_shared<BattleRoyaleController>();
    EXPECT_TRUE(back->IsEnrolled());
    EXPECT_FALSE(State().EndRecordSent) << "the run goes on";
    EXPECT_FALSE(back->ShouldSkipCurrentLevel()) << "and its next level counts";
    back->EndLifetime();
    EXPECT_EQ(State().LastConsecutiveWins, 3);
    State().LastConsecutiveWins = 4;
    StartAt(Friday(9).AddDays(1));
    EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty());
    StartAt(Friday(10).AddDays(1));
    StartAt(Friday(11).AddDays(1));
    const std::vector<Json> ended = tracked.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["end_reason"].AsString(), "expired");
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 4) << "the run's own end, as it stood at its window's close";
}

/// A run whose window closes while the game runs ends when the scene is next built: the clock has run on there, and
/// its end goes at once. One that a start finds over a few hours past its window is held, as any found by a start,
/// and the scene built again after a level there lets it stand: that clock is only hours on.
TEST_F(BattleRoyaleRulesTest, ARunFoundOverWhileTheGameRunsOrHoursAfterItsWindowEndsThen) {
    EnrolInARunOfThreeWins();
    TrackedEvents tracked;
    EXPECT_TRUE(StartAt(Friday(10)));
    EXPECT_FALSE(BuildTheSceneAt(Friday(9).AddDays(1)));
    EXPECT_FALSE(State().EndedAhead);
    std::vector<Json> ended = tracked.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["end_reason"].AsString(), "expired");
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 3);
    StartAt(Friday(10).AddDays(1));
    EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty());

    EnrolInARunOfThreeWins();
    State().EndRecordSent = false;
    StartAt(Friday(10).AddDays(2));
    EXPECT_TRUE(State().EndedAhead);
    EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty());
    BuildTheSceneAt(Friday(10, 5).AddDays(2));
    EXPECT_FALSE(State().EndedAhead);
    ended = tracked.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["event_id"].AsString(),
              "RovidodiRov_" + Friday(10).AddDays(1).ToString("yy-MM-dd") + "_attempt_1");
}

/// A start whose clock runs a year ahead finds the run over, and the player joins the day's run there, and may win it.
/// Put right inside the first run's window, a start lets the run joined ahead go, with its one end, and the first run
/// goes on with its streak; it ends once, with its own end, after its window. A pot won ahead is paid once.
TEST_F(BattleRoyaleRulesTest, ARunJoinedOnAClockAheadIsLetGoAndTheRunItReplacedComesBackWithItsStreak) {
    for (const auto& [name, launchedThereAfter, wonThere, lostThere] : JoinedAheadCases) {
        SCOPED_TRACE(name);
        TrackedEvents tracked;
        const DateTime ahead = Friday(9).AddDays(366);
        JoinAheadOverARunOfThreeWins(ahead, wonThere, lostThere);
        if (HasFatalFailure()) return;
        const bool endedThere = wonThere || lostThere;
        ASSERT_EQ(tracked.Take("live_ops_event_ended").size(), endedThere ? 1u : 0u) << "a run ends at its win or loss";
        // The scene built again after a level there, and a later start on that clock: a run lost there is cleared at
        // the end of its cooldown.
        EXPECT_TRUE(BuildTheSceneAt(ahead));
        EXPECT_EQ(StartAt(ahead.AddHours(1)), !lostThere);
        if (launchedThereAfter) {
            EXPECT_FALSE(StartAt(ahead.AddDays(3)));
            BuildTheSceneAt(ahead.AddDays(3).AddMinutes(5));
            EXPECT_TRUE(State().BeforeJoin);
        }
        ASSERT_EQ(State().LastEnrollmentTime, lostThere ? DateTime() : ahead);
        EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty()) << "the first run's end waits";

        EXPECT_TRUE(StartAt(Friday(10)));
        EXPECT_EQ(State().LastEnrollmentTime, Friday(9));
        EXPECT_EQ(State().LastConsecutiveWins, 3);
        EXPECT_EQ(State().LastResult, Result::Progressed);
        EXPECT_EQ(State().TotalEventsPlayed, 1);
        EXPECT_FALSE(State().EndRecordSent);
        EXPECT_FALSE(State().BeforeJoin);
        const std::vector<Json> letGo = tracked.Take("live_ops_event_ended");
        ASSERT_EQ(letGo.size(), endedThere ? 0u : 1u) << "the run joined ahead ends once";
        if (!endedThere)
            EXPECT_EQ(letGo[0]["event_id"].AsString(), "RovidodiRov_" + ahead.ToString("yy-MM-dd") + "_attempt_1");
        EXPECT_TRUE(StartAt(Friday(11)));
        EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty());

        State().LastConsecutiveWins = 4;
        StartAt(Friday(9).AddDays(1));
        StartAt(Friday(10).AddDays(1));
        const std::vector<Json> ended = tracked.Take("live_ops_event_ended");
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0]["event_id"].AsString(), "RovidodiRov_26-03-06_attempt_1");
        EXPECT_EQ(ended[0]["players_score"].AsInt(), 4);

        if (wonThere) {
            // The window won ahead, come round again: its run joined and won anew pays no second pot.
            JoinAt(ahead);
            EXPECT_EQ(WinAndClaimThePot(), 0) << "the pot of that window is paid once";
        }
    }
}

/// A run kept by a start a year ahead, and the day's run joined there, and may be won there. Put right past the kept
/// run's window, a start lets the run joined ahead go with its one end, the kept run ends with its own, and the day's
/// run is there to join; its join sends no end of any other run. A pot won ahead is paid once.
TEST_F(BattleRoyaleRulesTest, ARunJoinedAheadIsLetGoOnTheRightClockPastTheKeptRunsWindow) {
    for (const auto& [name, launchedThereAfter, wonThere, lostThere] : JoinedAheadCases) {
        SCOPED_TRACE(name);
        TrackedEvents tracked;
        const DateTime ahead = Friday(9).AddDays(366);
        JoinAheadOverARunOfThreeWins(ahead, wonThere, lostThere);
        if (HasFatalFailure()) return;
        const bool endedThere = wonThere || lostThere;
        const std::vector<Json> won = tracked.Take("live_ops_event_ended");
        ASSERT_EQ(won.size(), endedThere ? 1u : 0u) << "a run ends at its win or loss";
        if (wonThere) EXPECT_EQ(won[0]["end_reason"].AsString(), "completed");
        EXPECT_EQ(StartAt(ahead.AddHours(1)), !lostThere);
        if (launchedThereAfter) StartAt(ahead.AddDays(3));
        EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty());

        const DateTime saturday = Friday(9).AddDays(1);
        EXPECT_FALSE(StartAt(saturday));
        EXPECT_FALSE(State().BeforeJoin);
        EXPECT_FALSE(State().EndedAhead);
        std::vector<Json> ended = tracked.Take("live_ops_event_ended");
        ASSERT_EQ(ended.size(), endedThere ? 1u : 2u) << "a run won or lost there ended then";
        std::ranges::sort(ended, {}, [](const Json& record) { return record["event_id"].AsString(); });
        EXPECT_EQ(ended[0]["event_id"].AsString(), "RovidodiRov_26-03-06_attempt_1");
        EXPECT_EQ(ended[0]["players_score"].AsInt(), 3) << "the kept run's own end";
        if (!endedThere) {
            EXPECT_EQ(ended[1]["event_id"].AsString(), "RovidodiRov_" + ahead.ToString("yy-MM-dd") + "_attempt_1");
            EXPECT_EQ(ended[1]["players_score"].AsInt(), 1) << "the run joined ahead ends once";
        }

        JoinAt(saturday.AddHours(1));
        EXPECT_EQ(State().LastEnrollmentTime, saturday.AddHours(1));
        EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty());
        EXPECT_TRUE(StartAt(saturday.AddHours(2)));
        StartAt(saturday.AddDays(1));
        StartAt(saturday.AddDays(1).AddHours(1));
        ended = tracked.Take("live_ops_event_ended");
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0]["event_id"].AsString().substr(0, 21), "RovidodiRov_26-03-07_");

        if (wonThere) {
            // The window won ahead, come round again: its run joined and won anew pays no second pot.
            JoinAt(ahead);
            EXPECT_EQ(WinAndClaimThePot(), 0) << "the pot of that window is paid once";
        }
    }
}

/// A run found over by a start two hours past its window, the right clock's: a start with the clock then set back
/// inside that window, with no level between, lets its end stand, once.
TEST_F(BattleRoyaleRulesTest, ARunFoundOverOnTheRightClockStaysOverWhenTheClockIsSetBackIntoItsWindow) {
    EnrolInARunOfThreeWins();
    TrackedEvents tracked;
    StartAt(Friday(9).AddDays(1));
    ASSERT_TRUE(State().EndedAhead);
    EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty());
    StartAt(Friday(10));
    EXPECT_TRUE(State().EndRecordSent) << "the run stays over";
    EXPECT_FALSE(State().EndedAhead);
    StartAt(Friday(9).AddDays(1).AddHours(1));
    const std::vector<Json> ended = tracked.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["event_id"].AsString(), "RovidodiRov_26-03-06_attempt_1");
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 3);
}

/// A run whose end stood, by whichever road, is over: with the clock then set back inside its window, the run is not in
/// play, its levels count for nothing, and it can be neither won nor paid.
TEST_F(BattleRoyaleRulesTest, ARunWhoseEndStoodIsNotPlayedOnWithTheClockSetBackIntoItsWindow) {
    const DateTime ahead = Friday(9).AddDays(366);
    const struct {
        const char* name;
        /// The starts, each at its clock, that end the run and let its end stand.
        std::vector<DateTime> starts;
        /// The scene built again at that clock after the starts, as after a level.
        std::optional<DateTime> sceneBuilt;
    } cases[] = {
        {"found over a day on, set back at once", {Friday(9).AddDays(1)}, {}},
        {"found over while the game ran", {Friday(10)}, Friday(9).AddDays(1)},
        {"found over a year ahead, then on the right clock past its window", {ahead, Friday(10).AddDays(1)}, {}},
    };
    for (const auto& [name, starts, sceneBuilt] : cases) {
        SCOPED_TRACE(name);
        State() = BattleRoyaleState();
        Clock::Set(Friday(9));
        EnrolInARunOfThreeWins();
        for (const DateTime start : starts)
            StartAt(start);
        if (sceneBuilt) BuildTheSceneAt(*sceneBuilt);
        // The next start lets an end held by the last one stand, as a start set back inside the window does.
        StartAt(Friday(9).AddDays(1).AddHours(2));
        ASSERT_TRUE(State().EndRecordSent);
        ASSERT_FALSE(State().EndedAhead);

        Relaunch();
        Clock::Set(Friday(10));
        const auto controller = std::make_shared<BattleRoyaleController>();
        EXPECT_TRUE(State().EndRecordSent) << "the end stays";
        EXPECT_TRUE(controller->ShouldSkipCurrentLevel()) << "no level plays for the run";
        controller->EndLifetime();
        State().LevelStartTime = Friday(10);
        EXPECT_FALSE(CompleteStage(Friday(10)));
        EXPECT_EQ(State().LastConsecutiveWins, 3);
        EXPECT_EQ(State().LastResult, Result::Progressed);
    }
}

/// A run found over by a start a week on, the player away, and the day's run joined then: the join lets the first
/// run's end stand, and a clock then set back a week, inside the first run's window, lets no run go.
TEST_F(BattleRoyaleRulesTest, ARunJoinedAWeekOnStaysWhenTheClockIsSetBackAWeek) {
    EnrolInARunOfThreeWins();
    TrackedEvents tracked;
    const DateTime weekOn = Friday(9).AddDays(7);
    JoinAt(weekOn);
    const std::vector<Json> ended = tracked.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["event_id"].AsString(), "RovidodiRov_26-03-06_attempt_1");
    State().LastConsecutiveWins = 2;
    State().LastResult = Result::Progressed;

    EXPECT_FALSE(StartAt(Friday(10)));
    EXPECT_EQ(State().LastEnrollmentTime, weekOn);
    EXPECT_TRUE(StartAt(weekOn.AddHours(1)));
    EXPECT_EQ(State().LastConsecutiveWins, 2);
    EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty());
}

/// The older road's record, downloaded at a start, replaces the run as another device left it, but not what only this
/// device holds: a start record that the collector has not confirmed, and the run's end held back by a start a year
/// ahead, which still comes undone on the right clock; an end record of a run that the download replaces goes, once.
TEST_F(BattleRoyaleRulesTest, TheOlderRoadsRecordKeepsWhatOnlyTheDeviceHolds) {
    EnrolInARunOfThreeWins();
    TrackedEvents tracked;
    const std::string sameRun = ToJson(State()).Dump();
    StartAt(Friday(9).AddDays(366));
    ASSERT_TRUE(State().EndedAhead);
    KeptEndRecords::Keep(State().EndRecords, Json::Parse(R"({"event_id":"waiting"})"), KeptEndRecords::StartName());
    BattleRoyaleState::SetFromBackend({{BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE, sameRun}});
    EXPECT_TRUE(State().EndedAhead);
    ASSERT_EQ(State().EndRecords.size(), 1u);
    EXPECT_TRUE(StartAt(Friday(10))) << "the held end comes undone";
    EXPECT_FALSE(State().EndRecordSent);
    EXPECT_EQ(State().LastConsecutiveWins, 3);
    EXPECT_THAT(tracked.Take("live_ops_event_ended"), IsEmpty());

    StartAt(Friday(9).AddDays(366));
    Json otherRun = Json::Parse(sameRun);
    otherRun.Set("LastEnrollmentTime", Json(Friday(9).AddDays(2).ToIso()));
    BattleRoyaleState::SetFromBackend({{BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE, otherRun.Dump()}});
    EXPECT_FALSE(State().EndedAhead);
    StartAt(Friday(9).AddDays(2));
    const std::vector<Json> ended = tracked.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["event_id"].AsString(), "RovidodiRov_26-03-06_attempt_1");
}

/// The older road's record of the same run, downloaded at a start, carries no word of an end that this device found:
/// as uploaded before that end, it leaves the run ended, once, as it ended here. One that says the run was lost on
/// another device is the later truth over an end held here from a clock that had run ahead: the held end goes, and
/// neither comes undone nor is sent.
TEST_F(BattleRoyaleRulesTest, AnEndIsSentOnceWhateverTheOlderRoadsRecordOfTheSameRunSays) {
    enum class Here { ExpiredAndSent, Lost, HeldAhead };
    const struct {
        const char* name;
        Here here;
        /// The end records of the run that this device sends in all.
        size_t endsSentHere;
        Result result;
    } cases[] = {
        {"ended here as its window closed", Here::ExpiredAndSent, 1, Result::Progressed},
        {"lost here", Here::Lost, 1, Result::Failed},
        {"held here from a clock ahead, lost on another device", Here::HeldAhead, 0, Result::Failed},
    };
    for (const auto& [name, here, endsSentHere, result] : cases) {
        SCOPED_TRACE(name);
        State() = BattleRoyaleState();
        Clock::Set(Friday(9));
        EnrolInARunOfThreeWins();
        TrackedEvents tracked;
        // The record as the older road last took it, before the end.
        Json downloaded = ToJson(State());
        switch (here) {
        case Here::ExpiredAndSent:
            StartAt(Friday(9).AddDays(1));
            BuildTheSceneAt(Friday(9, 5).AddDays(1));
            break;
        case Here::Lost:
            Clock::Set(Friday(9, 30));
            ASSERT_TRUE(BattleRoyaleFailStageCommand(Model.get(), &State()).Execute());
            BattleRoyaleAnalyticsHandler(Model.get(), &State(), Bots.get()).SendEventEndAnalytics();
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            break;
        case Here::HeldAhead:
            StartAt(Friday(9).AddDays(366));
            ASSERT_TRUE(State().EndedAhead);
            // The other device's loss, its end record sent and confirmed there.
            downloaded.Set("LastResult", Json(int(Result::Failed)));
            downloaded.Set("LastBattleRoyaleResultTime", Json(Friday(9, 30).ToIso()));
            downloaded.Set("EndRecordSent", Json(true));
            break;
        }
        ASSERT_TRUE(State().EndRecordSent);
        BattleRoyaleState::SetFromBackend({{BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE, downloaded.Dump()}});
        EXPECT_TRUE(State().EndRecordSent);
        EXPECT_FALSE(State().EndedAhead);
        EXPECT_EQ(State().LastResult, result);

        // Back inside the window: a lost run's cooldown is over, and the player may join again.
        EXPECT_EQ(StartAt(Friday(10)), result != Result::Failed);
        EXPECT_TRUE(State().EndRecordSent) << "the run stays over";
        StartAt(Friday(10).AddDays(1));
        StartAt(Friday(11).AddDays(1));
        std::vector<EventId> ids = tracked.Ids("live_ops_event_ended");
        std::ranges::sort(ids);
        ids.erase(std::ranges::unique(ids).begin(), ids.end());
        EXPECT_EQ(ids.size(), endsSentHere);
    }
}

/// A run won in a window whose pot was paid already, in another run of it: the player is shown no share, the claim
/// pays nothing, and neither the end record nor the level's block says that coins were won, nor, once the claim is
/// settled, the record of the main screen closed after it, here or on a device that downloads the state.
TEST_F(BattleRoyaleRulesTest, APotPaidAlreadyIsShownAndRecordedAsNoPrize) {
    // The coins that the record of the main screen closed lists.
    const auto closedCoins = [&](TrackedEvents& tracked) {
        BattleRoyaleAnalyticsHandler screen(Model.get(), &State(), Bots.get());
        screen.OnMainScreenOpened();
        screen.OnMainScreenClosed();
        const std::vector<Json> closed = tracked.Take("menu_closed");
        EXPECT_EQ(closed.size(), 1u);
        return closed.empty() ? -1 : closed[0]["claimed_rewards"].AsInt();
    };
    JoinAt(Friday(9));
    State().MarkPotPaid(Friday(8));
    TrackedEvents tracked;
    State().LastConsecutiveWins = Model->NumberOfStages;
    State().LastResult = Result::Won;
    EXPECT_TRUE(Model->IsPotPaidAlready(State()));
    EXPECT_EQ(
        BattleRoyaleAnalyticsHandler(Model.get(), &State(), Bots.get()).GetEndOfLevelEvent()["coins_earned"].AsInt(),
        0);
    // The copy of the older road that the services hold of the run won, not claimed yet, its win stamped an hour on
    // (as another device's clock may stamp it).
    State().LastBattleRoyaleResultTime = Clock::UtcNow().AddHours(1);
    const Json beforeTheClaim = PfdSaveGame::CreateSerializer()->Snapshot(State(), true);
    EXPECT_EQ(WinAndClaimThePot(), 0);
    const std::vector<Json> ended = tracked.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["end_reason"].AsString(), "completed");
    EXPECT_EQ(ended[0]["rewards_collected"].AsInt(), 0);
    EXPECT_EQ(
        ended[0]["rewards_granted"].Dump().find(std::to_string(10000 / Bots->GetParticipantsAmountAtEndOfEvent())),
        std::string::npos);
    EXPECT_EQ(closedCoins(tracked), 0) << "the claim settled unpaid";
    const Json uploaded = PfdSaveGame::CreateSerializer()->Snapshot(State(), true);
    BattleRoyaleState::SetFromBackend({{BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE, beforeTheClaim.Dump()}});
    EXPECT_EQ(closedCoins(tracked), 0) << "over the older road's copy taken before the claim";
    const int coins = Player().Coins();
    std::make_shared<BattleRoyaleOpenRewardPopupCommand>(Model.get(), &State(), Bots.get(), true)
        ->OnRewardClaimButtonClicked();
    EXPECT_EQ(Player().Coins(), coins) << "nor is it paid at a claim after that copy";
    TakeWarnings();
    State() = BattleRoyaleState();
    ASSERT_TRUE(PfdSaveGame::Overwrite(State(), uploaded.Dump()));
    EXPECT_EQ(closedCoins(tracked), 0) << "on a device that downloads the state";

    // The pot of the next window is this run's to pay.
    JoinAt(Friday(9).AddDays(1));
    EXPECT_FALSE(Model->IsPotPaidAlready(State()));
    const int paid = WinAndClaimThePot();
    EXPECT_GT(paid, 0);
    EXPECT_EQ(tracked.Take("live_ops_event_ended").at(0)["rewards_collected"].AsInt(), 1);
    EXPECT_EQ(closedCoins(tracked), paid) << "a claim that paid lists what it paid";
}

/// The clock set back into a window before the latest one played offers no run there, whatever was played in the
/// latest: no pot is paid for a window not played on the real clock, and the real window's run comes back as it was
/// once the clock is right, with its streak, or with its pot paid once.
TEST_F(BattleRoyaleRulesTest, AClockSetBackOffersNoRunBeforeTheLatestWindowPlayed) {
    const DateTime ahead = Friday(9).AddDays(366);
    const struct {
        const char* name;
        /// The starts away from the real clock, then back on it.
        std::vector<DateTime> away;
        /// The run of the real window was won and its pot claimed, or stands at three wins.
        bool won;
        /// A start at the second clock away is killed before anything it changed is written.
        bool killed;
        /// The run was joined by an earlier build, which kept no latest window.
        bool earlierBuild = false;
    } cases[] = {
        {"back a day, then forward, the run joined by an earlier build", {Friday(10).AddDays(-1)}, false, false, true},
        {"back a day, then forward", {Friday(10).AddDays(-1)}, false, false},
        {"back a day, then forward, the run won", {Friday(10).AddDays(-1)}, true, false},
        {"back a week, then forward", {Friday(10).AddDays(-7), Friday(12).AddDays(-7)}, false, true},
        {"back a week, then forward, the run won", {Friday(10).AddDays(-7), Friday(12).AddDays(-7)}, true, true},
        {"ahead a year, then back a day and forward", {ahead, Friday(10).AddDays(-1)}, false, false},
        {"ahead a year, then back a day and forward, the run won", {ahead, Friday(10).AddDays(-1)}, true, true},
    };
    for (const auto& [name, away, won, killed, earlierBuild] : cases) {
        SCOPED_TRACE(name);
        State() = BattleRoyaleState();
        JoinAt(Friday(9));
        if (earlierBuild) State().LatestWindowPlayed = DateTime();
        if (won) {
            State().LastBattleRoyaleResultTime = Clock::UtcNow();
            ASSERT_GT(WinAndClaimThePot(), 0);
        } else {
            State().LastConsecutiveWins = 3;
            State().LastResult = Result::Progressed;
        }
        const int coins = Player().Coins();
        for (size_t i = 0; i < away.size(); ++i) {
            const DateTime clock = away[i];
            if (killed && i == 1) {
                Relaunch();
                Clock::Set(clock);
                const auto controller = std::make_shared<BattleRoyaleController>();
                controller->EndLifetime();
                OpenSave();
                Player().SetLevel(60);
                continue;
            }
            const BattleRoyaleBadgeState badge = BadgeAt(clock);
            if (clock == ahead) {
                EXPECT_NE(badge, BattleRoyaleBadgeState::NotAvailable) << "a later window is offered";
                continue;
            }
            EXPECT_EQ(badge, BattleRoyaleBadgeState::NotAvailable) << clock.ToIso();
        }
        EXPECT_EQ(Player().Coins(), coins) << "no pot for a window not played on the real clock";
        EXPECT_EQ(BadgeAt(Friday(10)), won ? BattleRoyaleBadgeState::BattleRoyaleFinishedRewardClaimed
                                           : BattleRoyaleBadgeState::BattleRoyaleOngoing);
        EXPECT_EQ(State().LastEnrollmentTime, Friday(9));
        EXPECT_EQ(State().LastConsecutiveWins, won ? Model->NumberOfStages : 3) << "the streak stays";
        if (won) {
            EXPECT_EQ(WinAndClaimThePot(), 0) << "the real window's pot is paid once";
        }
        // The next window is offered, as ever.
        EXPECT_NE(BadgeAt(Friday(9).AddDays(1)), BattleRoyaleBadgeState::NotAvailable);
    }
}

/// A join that comes straight to the join call, not through the badge, is held to the badge's terms: refused where the
/// badge offers no run, it changes nothing of the run that holds the player; taken where it offers one.
TEST_F(BattleRoyaleRulesTest, AJoinIsRefusedWhereTheBadgeOffersNoRunWhateverWayItComes) {
    const struct {
        const char* name;
        /// What the player has of the run joined on Friday at 09:00, then the clock of the join.
        Result result;
        DateTime join;
        bool taken;
    } cases[] = {
        {"the clock set back a day", Result::Progressed, Friday(10).AddDays(-1), false},
        {"the clock set back a week", Result::Progressed, Friday(10).AddDays(-7), false},
        {"a run going on in the window", Result::Progressed, Friday(11), false},
        {"a run won with its pot to claim", Result::Won, Friday(11), false},
        {"a run lost, on its cooldown", Result::Failed, Friday(10, 10), false},
        {"a run lost, its cooldown over", Result::Failed, Friday(11), true},
        {"the next window", Result::Progressed, Friday(9).AddDays(1), true},
    };
    for (const auto& [name, result, join, taken] : cases) {
        SCOPED_TRACE(name);
        State() = BattleRoyaleState();
        JoinAt(Friday(9));
        State().LastConsecutiveWins = result == Result::Won ? Model->NumberOfStages : 3;
        State().LastResult = result;
        State().LastBattleRoyaleResultTime = Friday(10);
        const int played = State().TotalEventsPlayed;
        JoinAt(join);
        if (taken) {
            EXPECT_EQ(State().LastEnrollmentTime, join);
            EXPECT_EQ(State().LastConsecutiveWins, 0);
            continue;
        }
        EXPECT_EQ(State().LastEnrollmentTime, Friday(9)) << "the run stays";
        EXPECT_EQ(State().LastResult, result);
        EXPECT_EQ(State().LastConsecutiveWins, result == Result::Won ? Model->NumberOfStages : 3);
        EXPECT_EQ(State().TotalEventsPlayed, played);
        EXPECT_EQ(State().LatestWindowPlayed, Friday(8));
        if (result == Result::Won) {
            Clock::Set(Friday(11));
            EXPECT_GT(WinAndClaimThePot(), 0) << "its pot is still there to claim";
        }
    }
    TakeWarnings();
}

/// The latest window played stays on the device as its pots paid do: a whole state downloaded from the services,
/// by either road, may be another device's older copy, and a clock set back after it still offers no earlier window.
TEST_F(BattleRoyaleRulesTest, AnOlderCopyFromAnotherDeviceLowersNoLatestWindowPlayed) {
    for (const bool olderRoad : {false, true}) {
        SCOPED_TRACE(olderRoad ? "the older road" : "the states' road");
        State() = BattleRoyaleState();
        // The other device last uploaded after a join a week before.
        JoinAt(Friday(9).AddDays(-7));
        const Json older = PfdSaveGame::CreateSerializer()->Snapshot(State(), true);
        JoinAt(Friday(9));
        if (olderRoad)
            BattleRoyaleState::SetFromBackend({{BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE, older.Dump()}});
        else
            ASSERT_TRUE(PfdSaveGame::Overwrite(State(), older.Dump()));
        EXPECT_EQ(State().LatestWindowPlayed, Friday(8));
        EXPECT_EQ(BadgeAt(Friday(10).AddDays(-1)), BattleRoyaleBadgeState::NotAvailable) << "the day before";
        JoinAt(Friday(10).AddDays(-1));
        EXPECT_EQ(State().LastEnrollmentTime, Friday(9).AddDays(-7)) << "no run of the day before is joined";
        EXPECT_NE(BadgeAt(Friday(9).AddDays(1)), BattleRoyaleBadgeState::NotAvailable) << "the next window";
    }
    TakeWarnings();
}

/// The older road's record leaves out the pots that only this device paid, and one read with more paid windows than
/// the services take keeps the latest of them, and the latest window played of both.
TEST_F(BattleRoyaleRulesTest, TheOlderRoadsRecordHoldsNoPotOfTheDeviceAndIsCutToWhatTheServicesTake) {
    State().MarkPotPaid(Friday(8));
    State().LatestWindowPlayed = Friday(8);
    std::string sent;
    for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
        for (const FeatureRegistration::SavedState& saved : feature.States)
            if (saved.PlayerDataKey == BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE && saved.PlayerDataForm)
                sent = saved.PlayerDataForm(State());
    ASSERT_FALSE(sent.empty());
    Json record = Json::Parse(sent);
    EXPECT_FALSE(record.Contains("PotsPaidHere"));
    EXPECT_EQ(FromJson<std::vector<DateTime>>(record["PotsPaid"]), std::vector<DateTime>{Friday(8)});

    // Read over a device that holds no paid window, and with more than the services take.
    State() = BattleRoyaleState();
    std::vector<DateTime> windows;
    for (int day = 0; day < 70; ++day)
        windows.push_back(Friday(8).AddDays(day));
    record.Set("PotsPaid", ToJson(windows));
    record.Set("LatestWindowPlayed", Json(Friday(8).AddDays(3).ToIso()));
    BattleRoyaleState::SetFromBackend({{BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE, record.Dump()}});
    EXPECT_EQ(State().PotsPaid, std::vector<DateTime>(windows.end() - ptrdiff_t(PaidWindows::Kept), windows.end()));
    EXPECT_EQ(State().LatestWindowPlayed, Friday(8).AddDays(3));
    EXPECT_EQ(ValueBounds::FirstListTooLong("BattleRoyale", PfdSaveGame::CreateSerializer()->Snapshot(State(), true)),
              "");
    TakeWarnings();
}

// The run's progress, made while its start waits for a write that holds it, goes after the start.
TEST_F(BattleRoyaleRulesTest, TheProgressOfARunGoesAfterAStartWhoseWriteFailed) {
    Enrol();
    BattleRoyaleAnalyticsHandler analytics(Model.get(), &State(), Bots.get());
    TrackedEvents tracked;
    const auto order = [&tracked] { return tracked.Order({"live_ops_event_started", "live_ops_event_progress"}); };
    KillTheWrites();
    analytics.SendEventStartAnalytics();
    RunSeconds(1);
    TakeErrors();
    ReviveTheWrites();
    analytics.SendEventProgressAnalytics(true);
    RunSeconds(1);
    EXPECT_THAT(order(), ElementsAre("live_ops_event_started", "live_ops_event_progress"));
    analytics.SendEventProgressAnalytics(true);
    EXPECT_EQ(order().size(), 3u) << "with nothing held back, the next goes as it is made";
}

TEST_F(BattleRoyaleRulesTest, AWonRunReportsTheSharedPotAndItsEnd) {
    Enrol();
    TrackedEvents tracked;
    BattleRoyaleAnalyticsHandler analytics(Model.get(), &State(), Bots.get());
    EXPECT_EQ(analytics.GetEventId(), "RovidodiRov_26-03-06_attempt_1");

    State().LastConsecutiveWins = 7;
    State().LastResult = Result::Won;
    const int coins = 10000 / Bots->GetParticipantsAmountAtEndOfEvent();
    const Json block = analytics.GetEndOfLevelEvent();
    EXPECT_EQ(block["coins_earned"].AsInt(), coins);
    EXPECT_EQ(block["won_battle_royale"].AsString(), "Won");
    EXPECT_EQ(block["win_streak_battle_royale"].AsInt(), 7);

    analytics.SendEventEndAnalytics();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = tracked.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["end_reason"].AsString(), "completed");
    EXPECT_EQ(ended[0]["rewards_collected"].AsInt(), 1);
    EXPECT_EQ(ended[0]["rewards_granted"].Dump().find(std::to_string(coins)) != std::string::npos, true);

    State().LastConsecutiveWins = 2;
    State().LastResult = Result::Failed;
    analytics.SendEventProgressAnalytics(false);
    const std::vector<Json> progress = tracked.Take("live_ops_event_progress");
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0]["points_earned"].AsInt(), 0);
    EXPECT_EQ(progress[0]["players_score"].AsInt(), 3) << "the stage being played was the third";
}


// A join on a clock a year ahead with no run held over it, then the right clock: every real window is offered, on this
// device and on a new install that downloads that copy.
TEST_F(BattleRoyaleRulesTest, AJoinAYearAheadWithNothingHeldHoldsBackNoRealWindow) {
    const DateTime ahead = Friday(9).AddDays(366);
    for (const Result result : {Result::Progressed, Result::Failed}) {
        SCOPED_TRACE(int(result));
        State() = BattleRoyaleState();
        Clock::Set(Friday(9));
        JoinAt(ahead);
        State().LastConsecutiveWins = result == Result::Progressed ? 1 : 0;
        State().LastResult = result;
        State().LastBattleRoyaleResultTime = ahead;
        Json record = ToJson(State());
        record.Remove("PotsPaidHere");
        Relaunch();
        EXPECT_NE(BadgeAt(Friday(9)), BattleRoyaleBadgeState::NotAvailable) << "today's real window";
        EXPECT_NE(BadgeAt(Friday(9).AddDays(1)), BattleRoyaleBadgeState::NotAvailable) << "tomorrow's";
        EXPECT_NE(BadgeAt(Friday(9).AddDays(30)), BattleRoyaleBadgeState::NotAvailable) << "a month on";

        State() = BattleRoyaleState();
        Relaunch();
        OrderedMap<std::string, std::string> data;
        data[BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE] = record.Dump();
        BattleRoyaleState::SetFromBackend(data);
        EXPECT_NE(BadgeAt(Friday(9).AddDays(1)), BattleRoyaleBadgeState::NotAvailable) << "a new install's next window";
    }
}

/// A run joined on the right clock, going on at three wins or won with its pot still to claim, then a start with the
/// clock set back two months or a year, where that clock's own run is joined or not, and the right clock again at
/// 10:00, inside the run's window and after its join or before it: the run comes back as it stood, its pot pays once,
/// and it ends once.
TEST_F(BattleRoyaleRulesTest, ARunJoinedOnTheRightClockComesBackAsItStoodAfterAClockSetBackMoreThanAMonth) {
    TrackedEvents events;
    const std::string realRun = fmt::format("{}_26-03-06_attempt_1", BattleRoyaleAnalyticsHandler::EventName);
    for (const int joinHour : {9, 12})
        for (const int daysBack : {63, 364})
            for (const bool won : {false, true})
                for (const bool joinedThere : {false, true}) {
                    if (joinHour == 12 && won) continue;
                    SCOPED_TRACE(fmt::format("joined at {}:00, {} days back, {}, {}", joinHour, daysBack,
                                             won ? "won" : "three wins",
                                             joinedThere ? "joined there" : "not joined there"));
                    const DateTime joined = Friday(joinHour);
                    State() = BattleRoyaleState();
                    JoinAt(joined);
                    if (won) {
                        Model->RefreshDates(Clock::UtcNow());
                        Bots->Initialize(Model->BotsConfig.BotsCount, State().LastBotSystemSeed);
                        State().LastConsecutiveWins = Model->NumberOfStages;
                        State().LastResult = Result::Won;
                        State().LastBattleRoyaleResultTime = Clock::UtcNow();
                        BattleRoyaleAnalyticsHandler(Model.get(), &State(), Bots.get()).SendEventEndAnalytics();
                    } else {
                        State().LastConsecutiveWins = 3;
                        State().LastResult = Result::Progressed;
                    }
                    StartAt(joined.AddMinutes(30));
                    const int coins = Player().Coins();

                    const DateTime back = joined.AddDays(-daysBack);
                    EXPECT_NE(BadgeAt(back), BattleRoyaleBadgeState::NotAvailable)
                        << "that clock's own window is offered";
                    if (joinedThere) {
                        JoinAt(back);
                        ASSERT_EQ(State().LastEnrollmentTime, back);
                        State().LastConsecutiveWins = 1;
                        State().LastResult = Result::Progressed;
                        // The older road's record leaves out the run set aside, which a download of it keeps here.
                        std::string sent;
                        for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
                            for (const FeatureRegistration::SavedState& saved : feature.States)
                                if (saved.PlayerDataKey == BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE &&
                                    saved.PlayerDataForm)
                                    sent = saved.PlayerDataForm(State());
                        EXPECT_FALSE(Json::Parse(sent).Contains("RunSetAside"));
                        BattleRoyaleState::SetFromBackend({{BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE, sent}});
                    }

                    StartAt(Friday(10));
                    EXPECT_EQ(BadgeAt(Friday(10, 30)),
                              won ? BattleRoyaleBadgeState::BattleRoyaleFinishedRewardNotClaimed
                                  : BattleRoyaleBadgeState::BattleRoyaleOngoing);
                    EXPECT_EQ(State().LastEnrollmentTime, joined) << "the run as it stood";
                    EXPECT_EQ(State().LastConsecutiveWins, won ? Model->NumberOfStages : 3) << "with its streak";
                    EXPECT_FALSE(State().RunSetAside);
                    JoinAt(Friday(10, 35));
                    EXPECT_EQ(State().LastEnrollmentTime, joined) << "no second run of its window";
                    if (won) {
                        EXPECT_GT(WinAndClaimThePot(), 0) << "its pot pays";
                        EXPECT_EQ(WinAndClaimThePot(), 0) << "once";
                    }
                    EXPECT_EQ(Player().Coins() > coins, won);
                    StartAt(Friday(9).AddDays(1));
                    StartAt(Friday(9).AddDays(2));
                    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
                    int real = 0, others = 0;
                    for (const Json& ended : events.Take("live_ops_event_ended"))
                        ++(ended["event_id"].AsString() == realRun ? real : others);
                    EXPECT_EQ(real, 1) << "one end for the real run";
                    EXPECT_EQ(others, joinedThere ? 1 : 0) << "and one for the run joined on the clock set back";
                }
    TakeWarnings();
}

/// The clock comes to the window of a run set aside while the game runs on the clock set back, and the player taps
/// the join there: the run set aside comes back in place of a second run of its window, and the run that it replaces
/// ends once.
TEST_F(BattleRoyaleRulesTest, AJoinOnceTheClockHasComeToTheWindowOfARunSetAsideBringsThatRunBackFirst) {
    TrackedEvents events;
    JoinAt(Friday(9));
    State().LastConsecutiveWins = 3;
    State().LastResult = Result::Progressed;
    StartAt(Friday(9, 30));
    JoinAt(Friday(9).AddDays(-63));
    ASSERT_TRUE(State().RunSetAside);
    Relaunch();
    Clock::Set(Friday(9).AddDays(-63).AddMinutes(10));
    const auto controller = std::make_shared<BattleRoyaleController>();
    Clock::Set(Friday(10));
    controller->BadgeViewModel()->OnEnrollButtonClicked();
    TakeErrors();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    controller->EndLifetime();
    EXPECT_EQ(State().LastEnrollmentTime, Friday(9));
    EXPECT_EQ(State().LastConsecutiveWins, 3);
    EXPECT_FALSE(State().RunSetAside);
    StartAt(Friday(9).AddDays(1));
    StartAt(Friday(9).AddDays(2));
    std::map<std::string, int> ends;
    for (const Json& ended : events.Take("live_ops_event_ended"))
        ++ends[ended["event_id"].AsString()];
    EXPECT_EQ(ends, (std::map<std::string, int>{{"RovidodiRov_26-01-02_attempt_1", 1},
                                                {"RovidodiRov_26-03-06_attempt_1", 1}}));
    TakeWarnings();
}

/// Another device's copy of the battle royale, downloaded over this device's run or over a run set aside here, by an
/// exchange, as the progress that the player chose, or by the older road: the runs that the copy leaves in play end
/// once each, and a run set aside here comes back only over an earlier run of a copy other than the progress chosen,
/// never over its own window's run. The run joined on the clock set back, in play when the copy comes, was never held
/// by the copy's device, which says so: it ends once here, and so does a run in play while another is set aside.
TEST_F(BattleRoyaleRulesTest, ACopyOfAnotherRunOverTheRunHereOrTheRunSetAsideEndsEachRunKeptOnce) {
    // Each device counts its own attempts: a run of the same day joined on each is "attempt_1" on both.
    const std::string thursday = "RovidodiRov_26-03-05_attempt_1", friday = "RovidodiRov_26-03-06_attempt_1";
    const std::string theirs = "RovidodiRov_25-12-26_attempt_1", inPlay = "RovidodiRov_26-01-02_attempt_1";
    enum class Here {
        LostYesterday,
        SetAsideOverThursdaysCopy,
        SetAsideOverItsOwnCopy,
        SetAsideOverAnotherOfItsWindow,
        InPlayBesideOneSetAside,
        /// The same, and then a record of the run in play here, which another device went on with.
        InPlayBesideOneSetAsideThenItsRecord
    };
    enum class Road { Exchange, Chosen, Older };
    const struct {
        const char* name;
        Here here;
        Road road;
        /// The run in play at Friday 10:00, and its wins.
        DateTime joined;
        int wins;
        std::map<std::string, int> ends;
    } cases[] = {
        {"today's run over yesterday's, lost here", Here::LostYesterday, Road::Exchange, Friday(9), 2, {{friday, 1}}},
        {"today's run over yesterday's, lost here, chosen", Here::LostYesterday, Road::Chosen, Friday(9), 2,
         {{friday, 1}}},
        {"Thursday's run over Friday's set aside", Here::SetAsideOverThursdaysCopy, Road::Exchange, Friday(9), 3,
         {{thursday, 1}, {inPlay, 1}, {friday, 1}}},
        {"Thursday's run over Friday's set aside, chosen", Here::SetAsideOverThursdaysCopy, Road::Chosen,
         Friday(9).AddDays(-1), 1, {{thursday, 1}, {inPlay, 1}}},
        {"Thursday's run over Friday's set aside, older road", Here::SetAsideOverThursdaysCopy, Road::Older, Friday(9),
         3, {{thursday, 1}, {inPlay, 1}, {friday, 1}}},
        {"Friday's run at one win over itself set aside", Here::SetAsideOverItsOwnCopy, Road::Exchange, Friday(9), 1,
         {{inPlay, 1}, {friday, 1}}},
        {"Friday's run at one win over itself set aside, chosen", Here::SetAsideOverItsOwnCopy, Road::Chosen, Friday(9),
         1, {{inPlay, 1}, {friday, 1}}},
        {"Friday's run at one win over itself set aside, older road", Here::SetAsideOverItsOwnCopy, Road::Older,
         Friday(9), 1, {{inPlay, 1}, {friday, 1}}},
        {"another run of Friday's window over Friday's set aside", Here::SetAsideOverAnotherOfItsWindow, Road::Exchange,
         Friday(9, 30), 1, {{inPlay, 1}, {friday, 2}}},
        {"another run of Friday's window over Friday's set aside, chosen", Here::SetAsideOverAnotherOfItsWindow,
         Road::Chosen, Friday(9, 30), 1, {{inPlay, 1}, {friday, 1}}},
        {"another run of Friday's window over Friday's set aside, older road", Here::SetAsideOverAnotherOfItsWindow,
         Road::Older, Friday(9, 30), 1, {{inPlay, 1}, {friday, 2}}},
        // Joined on a clock set back two months, over Friday's run set aside; the copy's run is a week before it.
        {"an earlier run over the run in play beside Friday's set aside", Here::InPlayBesideOneSetAside,
         Road::Exchange, Friday(9), 3, {{theirs, 1}, {inPlay, 1}, {friday, 1}}},
        // The copy's run, found over ten weeks past its window, holds its end for a later launch off that clock.
        {"an earlier run over the run in play beside Friday's set aside, chosen", Here::InPlayBesideOneSetAside,
         Road::Chosen, Friday(9).AddDays(-70), 1, {{inPlay, 1}}},
        {"an earlier run over the run in play beside Friday's set aside, older road", Here::InPlayBesideOneSetAside,
         Road::Older, Friday(9), 3, {{theirs, 1}, {inPlay, 1}, {friday, 1}}},
        {"an earlier run over the run in play beside Friday's set aside, then that run's record",
         Here::InPlayBesideOneSetAsideThenItsRecord, Road::Exchange, Friday(9), 3,
         {{theirs, 1}, {inPlay, 1}, {friday, 1}}},
        {"an earlier run over the run in play beside Friday's set aside, then that run's record, older road",
         Here::InPlayBesideOneSetAsideThenItsRecord, Road::Older, Friday(9), 3,
         {{theirs, 1}, {inPlay, 1}, {friday, 1}}},
    };
    for (const auto& [name, here, road, joined, wins, ends] : cases) {
        SCOPED_TRACE(name);
        State() = BattleRoyaleState();
        std::string copy, inPlaysRecord;
        const auto takeTheCopy = [&] { copy = State().CreateServerSnapshot()->Dump(); };
        const auto joinWithOneWin = [&](DateTime at) {
            JoinAt(at);
            State().LastConsecutiveWins = 1;
            State().LastResult = Result::Progressed;
        };
        switch (here) {
        case Here::LostYesterday:
            JoinAt(Friday(9));
            State().LastConsecutiveWins = 2;
            State().LastResult = Result::Progressed;
            takeTheCopy();
            State() = BattleRoyaleState();
            JoinAt(Friday(9).AddDays(-1));
            State().LastConsecutiveWins = 1;
            State().LastResult = Result::Failed;
            State().LastBattleRoyaleResultTime = Clock::UtcNow();
            Bots->Initialize(Model->BotsConfig.BotsCount, State().LastBotSystemSeed);
            BattleRoyaleAnalyticsHandler(Model.get(), &State(), Bots.get()).SendEventEndAnalytics();
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            ASSERT_TRUE(State().EndRecordSent);
            break;
        case Here::InPlayBesideOneSetAside:
        case Here::InPlayBesideOneSetAsideThenItsRecord:
            joinWithOneWin(Friday(9).AddDays(-70));
            takeTheCopy();
            State() = BattleRoyaleState();
            joinWithOneWin(Friday(9));
            State().LastConsecutiveWins = 3;
            StartAt(Friday(9, 30));
            JoinAt(Friday(9).AddDays(-63));
            ASSERT_TRUE(State().RunSetAside);
            StartAt(Friday(9, 30).AddDays(-63));
            State().LastConsecutiveWins = 1;
            State().LastResult = Result::Progressed;
            inPlaysRecord = State().CreateServerSnapshot()->Dump();
            break;
        case Here::SetAsideOverThursdaysCopy:
        case Here::SetAsideOverItsOwnCopy:
        case Here::SetAsideOverAnotherOfItsWindow:
            if (here == Here::SetAsideOverThursdaysCopy) {
                joinWithOneWin(Friday(9).AddDays(-1));
                takeTheCopy();
                StartAt(Friday(10).AddDays(-1));
            } else if (here == Here::SetAsideOverAnotherOfItsWindow) {
                // The other device joined the window on its own.
                joinWithOneWin(Friday(9, 30));
                takeTheCopy();
                State() = BattleRoyaleState();
            }
            joinWithOneWin(Friday(9));
            if (here == Here::SetAsideOverItsOwnCopy) takeTheCopy();
            State().LastConsecutiveWins = 3;
            StartAt(Friday(9, 30));
            JoinAt(Friday(9).AddDays(-63));
            ASSERT_TRUE(State().RunSetAside);
            break;
        }
        TrackedEvents events;
        switch (road) {
        case Road::Exchange: State().ProcessServerSnapshot(copy); break;
        case Road::Chosen: State().TakeServerSnapshotWhole(copy); break;
        case Road::Older:
            BattleRoyaleState::SetFromBackend({{BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE, copy}});
            break;
        }
        if (here == Here::InPlayBesideOneSetAsideThenItsRecord) {
            // Before any set-up: the run let go here is in play again under that record, and ends once; the run of
            // the first copy, which that record's device never held, is let go in its place.
            ASSERT_EQ(State().RunsLetGo.size(), 1u);
            if (road == Road::Older)
                BattleRoyaleState::SetFromBackend({{BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE, inPlaysRecord}});
            else
                State().ProcessServerSnapshot(inPlaysRecord);
            EXPECT_TRUE(std::ranges::none_of(State().RunsLetGo, [&](const auto& run) {
                return run->LastEnrollmentTime == State().LastEnrollmentTime;
            }));
        }
        StartAt(Friday(10));
        EXPECT_EQ(State().LastEnrollmentTime, joined);
        EXPECT_EQ(State().LastConsecutiveWins, wins);
        StartAt(Friday(9).AddDays(1));
        StartAt(Friday(9).AddDays(2));
        StartAt(Friday(9).AddDays(3));
        EXPECT_FALSE(State().RunSetAside);
        std::map<std::string, int> sent;
        for (const Json& ended : events.Take("live_ops_event_ended"))
            ++sent[ended["event_id"].AsString()];
        EXPECT_EQ(sent, ends);
    }
    TakeWarnings();
    TakeErrors();
}

/// A run joined a year ahead with two wins, back on the right clock, and another device's copy of another window by the
/// exchange: Thursday's or next Friday's over the run set aside by a join there, or Friday's at a start before any
/// join, also by the older road. When the clock comes to the window joined ahead, that run is back with its streak, and
/// it and the copy's run end once each.
TEST_F(BattleRoyaleRulesTest, ARunJoinedAYearAheadKeepsItsStreakUnderACopyOfAnotherWindow) {
    const DateTime ahead = Friday(9).AddDays(364);
    const struct {
        const char* name;
        DateTime theirs;
        bool joinedHere;
        bool olderRoad;
    } rows[] = {
        {"Thursday's copy over the run set aside", Friday(9).AddDays(-1), true, false},
        {"next Friday's copy over the run set aside", Friday(9).AddDays(7), true, false},
        {"Friday's copy at a start before any join", Friday(9), false, false},
        {"Friday's copy at a start before any join, older road", Friday(9), false, true},
    };
    const auto id = [](DateTime joined) {
        return fmt::format("{}_{}_attempt_1", BattleRoyaleAnalyticsHandler::EventName, joined.ToString("yy-MM-dd"));
    };
    for (const auto& [name, theirs, joinedHere, olderRoad] : rows) {
        SCOPED_TRACE(name);
        State() = BattleRoyaleState();
        JoinAt(theirs);
        State().LastConsecutiveWins = 1;
        State().LastResult = Result::Progressed;
        const std::string copy = State().CreateServerSnapshot()->Dump();
        State() = BattleRoyaleState();
        TrackedEvents events;
        JoinAt(ahead);
        State().LastConsecutiveWins = 2;
        State().LastResult = Result::Progressed;
        StartAt(ahead.AddMinutes(30));
        if (joinedHere) {
            JoinAt(Friday(9));
            ASSERT_TRUE(State().RunSetAside);
        } else {
            StartAt(Friday(9, 30));
        }
        if (olderRoad)
            BattleRoyaleState::SetFromBackend({{BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE, copy}});
        else
            State().ProcessServerSnapshot(copy);
        for (const DateTime clock : {Friday(10), Friday(9).AddDays(8), Friday(9).AddDays(9)})
            StartAt(clock);
        StartAt(ahead.AddHours(1));
        EXPECT_EQ(State().LastEnrollmentTime, ahead) << "the run joined ahead";
        EXPECT_EQ(State().LastConsecutiveWins, 2) << "with its streak";
        StartAt(ahead.AddDays(1));
        StartAt(ahead.AddDays(2));
        std::map<std::string, int> ends;
        for (const Json& ended : events.Take("live_ops_event_ended"))
            ++ends[ended["event_id"].AsString()];
        EXPECT_EQ(ends[id(ahead)], 1);
        EXPECT_EQ(ends[id(theirs)], 1);
    }
    TakeWarnings();
    TakeErrors();
}

/// Two devices take turns on the right clock: A joins Friday's run and wins two stages; B takes A's record at its
/// launch on Saturday, where that run is over and ends, and joins Saturday's; A launches later on Saturday and B's
/// record comes down, by the exchange or the older road. Friday's run ends once, on B, and Saturday's once, on A. Where
/// A's record never went up, B never held Friday's run, which ends on A; where only an older record of it went, B ends
/// that, and B's record of the run it ended keeps A from ending it again. B updated since, its first start of the
/// update on a clock set back days before Friday's join, still tells A that it may have ended that run.
TEST_F(BattleRoyaleRulesTest, TwoDevicesTakingTurnsOnTheRightClockEndEachRunOnce) {
    const auto id = [](DateTime joined) {
        return fmt::format("{}_{}_attempt_1", BattleRoyaleAnalyticsHandler::EventName, joined.ToString("yy-MM-dd"));
    };
    const DateTime saturday = Friday(11).AddDays(1);
    enum class Sent { AllOfIt, AnOlderRecord, Nothing };
    const struct Row {
        const char* name;
        bool olderRoad;
        Sent sent;
        /// B's record is taken once it has joined Saturday's run, or at its launch, of the run it ended.
        bool bJoins;
        /// The runs ended on B, and in all.
        std::map<std::string, int> onB, ends;
        /// B ended Friday's run under a build that noted no ends, and was updated before its record went.
        bool bUpdatedSince = false;
        /// The ends that B notes before its record goes, past Friday's: of later runs, or of earlier ones where
        /// below 0.
        int bEndsMore = 0;
        /// B, updated since, first starts on a clock set back this many days, then on the right clock.
        int bSetBackDays = 0;
    } rows[] = {
        {"B updated since", false, Sent::AllOfIt, true, {{id(Friday(9)), 1}}, {{id(Friday(9)), 1}, {id(saturday), 1}},
         true},
        {"B updated since, first started 8 days back", false, Sent::AllOfIt, true, {{id(Friday(9)), 1}},
         {{id(Friday(9)), 1}, {id(saturday), 1}}, true, 0, 8},
        {"B updated since, first started 40 days back", false, Sent::AllOfIt, true, {{id(Friday(9)), 1}},
         {{id(Friday(9)), 1}, {id(saturday), 1}}, true, 0, 40},
        {"B updated since, older road", true, Sent::AllOfIt, true, {{id(Friday(9)), 1}},
         {{id(Friday(9)), 1}, {id(saturday), 1}}, true},
        {"B ends 16 later runs", false, Sent::AllOfIt, true, {{id(Friday(9)), 1}},
         {{id(Friday(9)), 1}, {id(saturday), 1}}, false, 16},
        {"B ends 16 earlier runs since", false, Sent::AllOfIt, true, {{id(Friday(9)), 1}},
         {{id(Friday(9)), 1}, {id(saturday), 1}}, false, -16},
        {"B ends 16 earlier runs since, older road", true, Sent::AllOfIt, true, {{id(Friday(9)), 1}},
         {{id(Friday(9)), 1}, {id(saturday), 1}}, false, -16},
        {"exchange", false, Sent::AllOfIt, true, {{id(Friday(9)), 1}}, {{id(Friday(9)), 1}, {id(saturday), 1}}},
        {"older road", true, Sent::AllOfIt, true, {{id(Friday(9)), 1}}, {{id(Friday(9)), 1}, {id(saturday), 1}}},
        {"A's record never went", false, Sent::Nothing, true, {}, {{id(Friday(9)), 1}, {id(saturday), 1}}},
        {"A's record never went, older road", true, Sent::Nothing, true, {}, {{id(Friday(9)), 1}, {id(saturday), 1}}},
        {"B ended an older record", false, Sent::AnOlderRecord, false, {{id(Friday(9)), 1}}, {{id(Friday(9)), 1}}},
        {"B ended an older record, older road",
         true, Sent::AnOlderRecord, false, {{id(Friday(9)), 1}}, {{id(Friday(9)), 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TrackedEvents events;
        State() = BattleRoyaleState();
        JoinAt(Friday(9));
        State().LastConsecutiveWins = 1;
        State().LastResult = Result::Progressed;
        std::optional<std::string> aRecord;
        if (row.sent == Sent::AnOlderRecord) aRecord = State().CreateServerSnapshot()->Dump();
        State().LastConsecutiveWins = 2;
        Relaunch();
        if (row.sent == Sent::AllOfIt) aRecord = State().CreateServerSnapshot()->Dump();
        const BattleRoyaleState onA = State();

        State() = BattleRoyaleState();
        Relaunch();
        if (aRecord) State().ProcessServerSnapshot(*aRecord);
        BuildTheSceneAt(Friday(9).AddDays(1));
        StartAt(Friday(10).AddDays(1));
        if (row.bJoins) {
            JoinAt(saturday);
            State().LastConsecutiveWins = 1;
            State().LastResult = Result::Progressed;
        }
        Relaunch();
        if (row.bUpdatedSince) {
            State().RunsEnded.clear();
            State().RunsEndedFrom.reset();
        }
        if (row.bSetBackDays != 0) {
            StartAt(Friday(10).AddDays(1 - row.bSetBackDays));
            StartAt(Friday(11).AddDays(1));
        }
        if (row.bEndsMore != 0) {
            ASSERT_EQ(State().RunsEnded.size(), 1u);
            const DateTime ended = State().RunsEnded.front();
            for (int i = 1; i <= std::abs(row.bEndsMore); ++i)
                State().NoteTheEnd(ended.AddDays(row.bEndsMore > 0 ? 30 + i : -30 - i));
        }
        const std::string bRecord = State().CreateServerSnapshot()->Dump();
        std::map<std::string, int> ends;
        for (const Json& ended : events.Take("live_ops_event_ended"))
            ++ends[ended["event_id"].AsString()];
        ASSERT_EQ(ends, row.onB) << "ended where it was found over";

        State() = onA;
        Relaunch();
        if (row.olderRoad)
            BattleRoyaleState::SetFromBackend({{BattleRoyaleState::USER_DATA_BATTLE_ROYALE_STATE, bRecord}});
        else
            State().ProcessServerSnapshot(bRecord);
        EXPECT_FALSE(State().RunSetAside);
        BuildTheSceneAt(Friday(12).AddDays(1));
        if (row.bJoins) {
            EXPECT_EQ(State().LastEnrollmentTime, saturday);
            EXPECT_EQ(State().LastConsecutiveWins, 1);
        }
        for (const DateTime clock : {Friday(13).AddDays(1), Friday(9).AddDays(2), Friday(9).AddDays(3)})
            StartAt(clock);
        for (const Json& ended : events.Take("live_ops_event_ended"))
            ++ends[ended["event_id"].AsString()];
        EXPECT_EQ(ends, row.ends);
    }
    TakeWarnings();
    TakeErrors();
}

} // namespace
} // namespace pitfold
