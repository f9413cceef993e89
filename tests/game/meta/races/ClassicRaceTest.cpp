#include <gmock/gmock.h>

#include <map>
#include <set>

#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "game/backend/hosted/social/PlayfabSocialEventsModule.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/config/ChestType.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/IPopupManager.h"
#include "game/meta/races/classicrace/ClassicRaceBotSystem.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceTunables.h"
#include "game/meta/races/classicrace/UIClassicRaceTrack.h"
#include "game/notifications/processors/GameNotificationProcessors.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "server/Database.h"
#include "support/AskedPopups.h"
#include "support/BackendTest.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Monday 2 March 2026, 09:00 UTC: an hour into that day's window.
const DateTime Monday = DateTime::Utc(2026, 3, 2, 9);

/// Opponents that win every attempt: all four reach a target of 5 within their first session.
constexpr const char* UnbeatableBots =
    R"({"BotsPerStage": {"stage_1": [8, 8, 8, 8], "stage_2": [8, 8, 8, 8], "stage_3": [8, 8, 8, 8]}})";

std::string Stages(const std::string& positions) {
    return R"({"stages": [{"number": 1, "nbOpponents": 4, "levelsToBeat": 5, "RewardedPositions": [)" + positions +
           "]}]}";
}

class ClassicRaceTest : public BackendTest {
protected:
    ClassicRaceTest() {
        Clock::Set(Monday);
        Player().SetLevel(31);
    }
    ~ClassicRaceTest() override {
        ClassicRaceTunables::Remote::Stages().SetValue(_stages);
        ClassicRaceTunables::Remote::StageBotsConfig().SetValue(_bots);
        ClassicRaceTunables::Remote::GrantUnlimitedLivesForFirstStage().SetValue(_joinLives);
    }

    /// As the game's end: the manager goes.
    void Close() {
        if (_node) _node->Destroy();
        RunFrames(1);
    }

    /// A manager as the first game scene of a launch makes it.
    ClassicRaceManager& Launch() {
        Close();
        _node = Spawn(R"({"ClassicRaceManager": {}})");
        Manager()->OnPlayFabLoaded();
        RunFrames(1);
        return *Manager();
    }

    static Ref<ClassicRaceManager> Manager() { return ClassicRaceManager::Instance(); }
    static ClassicRaceEventState& Saved() { return PfdSaveGame::Get<ClassicRaceEventState>(); }

    /// Saves the window of `now` as won to its last stage, three entries in, with `last` as the entry that won it.
    static void SaveTheWindowWon(const ClassicRaceManager::JoinSettings& now, ClassicRacePreviousEntryData last) {
        Saved().State->CompletedAllStagesEvents = {
            {.WeekInYearIndex = now.WeekInYearIndex, .EventInWeekIndex = now.EventInWeekIndex}};
        Saved().State->EventEntriesCount = 3;
        last.WeekInYearIndex = now.WeekInYearIndex;
        last.EventInWeekIndex = now.EventInWeekIndex;
        Saved().State->PreviousEntryState = last;
    }

    /// Quits the game with its states written, and launches it again from the files with the clock at `when`.
    ClassicRaceManager& RelaunchFromTheFiles(DateTime when) {
        Close();
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        OpenSave();
        Clock::Set(when);
        Player().SetSessionsCount(Player().SessionsCount() + 1);
        return Launch();
    }

    /// A new install with a player at the race's level, the clock on `Monday`.
    void NewPlayer() {
        Close();
        PfdSaveGame::Close();
        Files::DeleteFolder(SaveFolder());
        OpenSave();
        Clock::Set(Monday);
        Player().SetLevel(31);
    }

    /// The race's copy as this device would send it, and that of its competition.
    static std::string RaceCopy() { return Saved().CreateServerSnapshot()->Dump(); }
    static std::string CompetitionCopy() {
        return PfdSaveGame::Get<PlayFabSocialEventsState>().CreateServerSnapshot()->Dump();
    }

    /// The end records sent since `events` began, by race, each with the scores it was sent with.
    static std::map<std::string, std::vector<int>> EndsByRace(TrackedEvents& events) {
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        std::map<std::string, std::vector<int>> ends;
        for (const Json& ended : events.Take("live_ops_event_ended"))
            ends[ended["event_id"].AsString()].push_back(ended["players_score"].AsInt());
        return ends;
    }

    /// The opponents' scores that `race` will show at `when`, from its join.
    static std::vector<int> OpponentsAt(ClassicRaceManager& race, DateTime when) {
        const DateTime now = Clock::UtcNow();
        Clock::Set(when);
        std::vector<int> scores = race.GetCurrentBotsArrayScore();
        Clock::Set(now);
        return scores;
    }

    static std::string RaceId(DateTime windowStart) {
        return fmt::format("submarine_race_{}_stage_1", windowStart.ToString("yyyy-MM-dd"));
    }

    static void Join(ClassicRaceManager& race) {
        std::string reason;
        ASSERT_TRUE(race.Join(reason)) << reason;
    }

    static void WinLevels(ClassicRaceManager& race, int count) {
        for (int level = 0; level < count; ++level)
            race.OnLevelWon();
    }

    static std::vector<int> Scores(const std::vector<MetaEventParticipant>& participants) {
        std::vector<int> scores;
        for (const MetaEventParticipant& participant : participants)
            scores.push_back(participant.Score);
        return scores;
    }

    static std::shared_ptr<SocialEventPlayersData> Record(std::string id, int score) {
        auto record = std::make_shared<SocialEventPlayersData>();
        record->id = std::move(id);
        record->Nickname = record->id;
        record->Score = score;
        return record;
    }

private:
    Ref<Node> _node;
    const std::string _stages = ClassicRaceTunables::Remote::Stages().Value();
    const std::string _bots = ClassicRaceTunables::Remote::StageBotsConfig().Value();
    const int _joinLives = ClassicRaceTunables::Remote::GrantUnlimitedLivesForFirstStage().Value();
};

TEST(ClassicRaceConfig, LooksUpStagesAndBotsWithTheirFallbacks) {
    ClassicRaceConfigParameters config;
    config.stages_config =
        FromJson<ClassicRaceStagesConfig>(Json::Parse(R"({"stages": [{"levelsToBeat": 5}, {"levelsToBeat": 10},
            {"levelsToBeat": 15, "RewardedPositions": [{"position": 3}, {"position": 1}, {"position": 2}]}]})"));
    config.bots_config = FromJson<ClassicRaceBotsConfig>(
        Json::Parse(R"({"BotsPerStage": {"stage_11": [9], "stage_1": [1], "stage_2": [2], "stage_3": [3]}})"));
    const std::pair<int, int> levels[] = {{0, 5}, {1, 10}, {2, 15}, {7, 15}, {-1, 15}};
    for (const auto& [stage, expected] : levels)
        EXPECT_EQ(config.GetLevelsToBeat(stage), expected) << stage;
    EXPECT_EQ(config.GetOpponentsCount(-1), 4) << "the fallback stage";
    EXPECT_THAT(config.GetRewardedPositions(2), ElementsAre(1, 2, 3));
    EXPECT_THAT(config.GetCurrentBotsConfig(0), ElementsAre(9)) << "a key is matched as text, in document order";
    EXPECT_THAT(config.GetCurrentBotsConfig(9), IsEmpty()) << "clamped to four keys, and no key names a stage 4";
    config.bots_config->BotsPerStage = {{"stage_1", {1}}, {"stage_2", {2}}};
    EXPECT_THAT(config.GetCurrentBotsConfig(9), ElementsAre(2));

    config.stages_config->Stages.clear();
    config.bots_config.reset();
    EXPECT_EQ(config.GetLevelsToBeat(0), 15);
    EXPECT_THAT(config.GetRewardedPositions(0), ElementsAre(1, 2, 3));
    EXPECT_THAT(config.GetCurrentBotsConfig(0), IsEmpty());
}

TEST(ClassicRaceBots, PadOrCutTheStagesArchetypesToTheOpponentCount) {
    EXPECT_THAT(ClassicRaceBotService::FitToCount({5}, 3), ElementsAre(5, 5, 5));
    EXPECT_THAT(ClassicRaceBotService::FitToCount({1, 2, 3, 4, 5}, 3), ElementsAre(1, 2, 3));
    EXPECT_THAT(ClassicRaceBotService::FitToCount({}, 3), IsEmpty());
}

TEST_F(ClassicRaceTest, OpensFromLevelThirtyTwoAndJoinsTheDaysFirstStage) {
    Player().SetLevel(30);
    EXPECT_FALSE(Launch().IsEventAvailable());
    Player().SetLevel(31);
    ClassicRaceManager& race = Launch();
    ASSERT_TRUE(race.IsEventAvailable());
    EXPECT_TRUE(race.WillDisplayClassicRacePopup()) << "the invitation holds Play";
    Join(race);

    EXPECT_TRUE(Saved().State->IsParticipatingInRace);
    EXPECT_EQ(race.CurrentEntryEndTimeUtc(), DateTime::Utc(2026, 3, 3, 8));
    EXPECT_EQ(race.CurrentEntryLevelsToBeat(), 5);
    EXPECT_EQ(race.EventId(), "submarine_race_2026-03-02_stage_1");
    EXPECT_THAT(Scores(race.CurrentEntrySortedParticipants()), ElementsAre(0, 0, 0, 0, 0));
    EXPECT_TRUE(ClassicRaceManager::IsLocalPlayer(race.CurrentEntryParticipants().front()));
    EXPECT_EQ(race.EventEntriesCount(), 1);
    EXPECT_EQ(race.EventsPlayedCount(), 1);
    EXPECT_FALSE(race.WillDisplayClassicRacePopup());

    std::string reason;
    EXPECT_FALSE(race.Join(reason)) << "one entry at a time";
    EXPECT_THAT(reason, HasSubstr("could not"));
}

TEST_F(ClassicRaceTest, AJoinSendsItsStartRecordOnlyOnceTheDiskHoldsItAndOnceInAllThoughAKillCutsIt) {
    TrackedEvents events;
    Join(Launch());
    const size_t sentAtTheJoin = events.Ids("live_ops_event_started").size();
    // Killed now: the next launch reads what was written.
    Close();
    OpenSave();
    if (sentAtTheJoin > 0)
        EXPECT_TRUE(Saved().State->IsParticipatingInRace) << "a start record went for a join that the disk lost";
    ClassicRaceManager& race = Launch();
    if (!race.IsParticipating()) Join(race);
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    RunFrames(2);
    const std::vector<EventId>& starts = events.Ids("live_ops_event_started");
    EXPECT_EQ(std::set<EventId>(starts.begin(), starts.end()).size(), 1u) << "one start, under one id";
    TakeErrors();
}

// A level's progress, made while the race's start waits for a write that holds it, goes after the start.
TEST_F(ClassicRaceTest, ALevelsProgressGoesAfterAStartWhoseWriteFailed) {
    TrackedEvents tracked;
    const auto order = [&tracked] { return tracked.Order({"live_ops_event_started", "live_ops_event_progress"}); };
    ClassicRaceManager& race = Launch();
    KillTheWrites();
    Join(race);
    RunSeconds(1);
    TakeErrors();
    ReviveTheWrites();
    WinLevels(race, 1);
    RunSeconds(1);
    EXPECT_THAT(order(), ElementsAre("live_ops_event_started", "live_ops_event_progress"));
    TakeErrors();
}

TEST_F(ClassicRaceTest, APlayerWhoHasNotJoinedIsRemindedTwoHoursIntoTheNextRace) {
    const auto reminders = [] {
        std::vector<Notification> notifications;
        EventsNotificationProcessor().GenerateNotifications(notifications);
        std::vector<std::pair<std::string, DateTime>> proposed;
        for (const Notification& notification : notifications)
            if (notification.Id == "submarine_race_start")
                proposed.emplace_back(notification.Id, notification.ScheduledTime);
        return proposed;
    };
    Player().SetLevel(30);
    Launch();
    EXPECT_THAT(reminders(), IsEmpty()) << "before the race opens";
    Player().SetLevel(31);
    Launch();
    // Today's window opened at 08:00, so the reminder is for tomorrow's.
    EXPECT_THAT(reminders(),
                ElementsAre(std::pair<std::string, DateTime>("submarine_race_start", DateTime::Utc(2026, 3, 3, 10))));
}

TEST_F(ClassicRaceTest, FiveQuickWinsTakeFirstPlaceAndItsGoldChestThenTheNextStage) {
    ClassicRaceManager& race = Launch();
    Join(race);
    WinLevels(race, 4);
    EXPECT_FALSE(race.CurrentEntryIsFinished());
    WinLevels(race, 1);
    ASSERT_EQ(race.CurrentEntryEndState(), ClassicRaceEndStates::Won);
    EXPECT_EQ(race.CurrentEntryPlayerPosition(), 0);
    EXPECT_TRUE(race.CurrentEntryIsRewardAvailable());

    const int coins = Player().Coins();
    const ClassicRaceManager::ClaimRewardsResult claim = Await(ClassicRaceManager::TryClaimRewardsAsync());
    ASSERT_TRUE(claim.Success);
    EXPECT_EQ(claim.ChestType, ChestType::GOLD);
    EXPECT_THAT(claim.Rewards, ElementsAre(RewardSettings{.Type = RewardType::Coin, .Quantity = 100},
                                           RewardSettings{.Type = RewardType::UnlimitedLives, .Quantity = 15},
                                           RewardSettings{.Type = RewardType::Bonus_Chrono, .Quantity = 1},
                                           RewardSettings{.Type = RewardType::Bonus_Lightning, .Quantity = 1}));
    EXPECT_EQ(Player().Coins(), coins + 100);
    EXPECT_FALSE(Await(ClassicRaceManager::TryClaimRewardsAsync()).Success) << "a prize is paid once";
    EXPECT_EQ(Player().Coins(), coins + 100);
    TakeErrors();

    ASSERT_TRUE(Await(ClassicRaceManager::LeaveAsync()));
    EXPECT_FALSE(Await(ClassicRaceManager::LeaveAsync()));
    ClassicRaceManager::JoinSettings next;
    ASSERT_TRUE(race.TryCalculateJoinSettings(next));
    EXPECT_EQ(next.EntryInEventIndex, 1);
    EXPECT_EQ(next.LevelsToBeat, 10);
    Join(race);
    EXPECT_EQ(race.CurrentEntryStageIndex(), 1);
    EXPECT_EQ(race.CurrentEntryDifficultyIndex(), 1) << "a first place makes the opponents harder";
    EXPECT_EQ(race.EventsPlayedCount(), 1) << "the same window";
}

TEST_F(ClassicRaceTest, LosesOnceThreeOpponentsFinishFirstAndIsLeftAfterTheResultAndALevel) {
    ClassicRaceTunables::Remote::StageBotsConfig().SetValue(UnbeatableBots);
    TrackedEvents events;
    ClassicRaceManager& race = Launch();
    Join(race);
    // The join's write stands before the first level ends, so that each level's progress goes as it is made.
    RunSeconds(1);
    WinLevels(race, 2);
    Clock::Advance(TimeSpan::FromMinutes(40));
    race.OnLevelLost();
    ASSERT_EQ(race.CurrentEntryEndState(), ClassicRaceEndStates::Lost);
    EXPECT_THAT(Scores(race.CurrentEntrySortedParticipants()), ElementsAre(5, 5, 5, 5, 2)) << "clamped to the target";
    EXPECT_FALSE(race.CurrentEntryIsRewardAvailable());
    EXPECT_TRUE(race.WillDisplayClassicRacePopup()) << "the result is still to be seen";

    race.OnProgressionScreenShown();
    race.OnLevelWon();
    EXPECT_EQ(race.CurrentEntryLevelsPlayedSinceEventEndedCount(), 1);
    race.UpdateButtonAndLeaveEventIfAppropriate({});
    EXPECT_TRUE(race.IsParticipating()) << "a button update without a button does nothing";
    ClassicRaceManager& relaunched = Launch();
    EXPECT_FALSE(relaunched.IsParticipating()) << "a lost race of an earlier launch is left";
    EXPECT_EQ(relaunched.PreviousEntry().EndState, ClassicRaceEndStates::Lost);
    EXPECT_EQ(relaunched.GetNextStageIndex(), 0) << "a loss repeats the stage";
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u) << "one entry, one end record, when it is left";
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 2);
    EXPECT_EQ(ended[0]["leaderboard_place"].AsInt(), 5);
    EXPECT_FALSE(ended[0]["rewards_granted"][0]["claimed"].AsBool()) << "a lost race pays nothing";
}

TEST_F(ClassicRaceTest, ARaceThatIsOverAsksForItsResultAsItsEndAndAWaitingPrizeAsSuch) {
    const auto popups = std::make_shared<AskedPopups>();
    IPopupManager::Instance = popups;
    const auto homeVisit = [&](ClassicRaceManager& race) {
        popups->Clear();
        Await(race.CheckSubmarine());
        Await(race.CheckScreensToOpen());
        return popups->TypesFrom(TriggerSource::SubmarineRace);
    };
    ClassicRaceManager& race = Launch();
    Join(race);
    EXPECT_THAT(homeVisit(race), IsEmpty()) << "a race under way asks for nothing";
    WinLevels(race, 5);
    ASSERT_TRUE(race.CurrentEntryIsRewardAvailable());
    EXPECT_THAT(homeVisit(race), ElementsAre(TriggerType::UnclaimedRewards));
    ASSERT_TRUE(Await(ClassicRaceManager::LeaveAsync()));

    // The next race runs out overnight.
    ClassicRaceTunables::Remote::StageBotsConfig().SetValue(R"({"BotsPerStage": {"stage_1": [490]}})");
    ClassicRaceManager& next = Launch();
    Clock::Advance(TimeSpan::FromHours(24));
    Join(next);
    next.OnLevelWon();
    Clock::Advance(TimeSpan::FromHours(24));
    RunFrames(1);
    ASSERT_EQ(next.CurrentEntryEndState(), ClassicRaceEndStates::TimedOut);
    EXPECT_THAT(homeVisit(next), ElementsAre(TriggerType::EventEnd));
    IPopupManager::Destroy();
}

TEST_F(ClassicRaceTest, TheOpponentsOfEachStageTakeHoursToFinishButFinishWithinTheDay) {
    const int start = ClassicRaceTunables::Remote::DifficultyVariationStart().Value();
    for (int stage = 0; stage < 3; ++stage) {
        ClassicRaceTunables::Remote::DifficultyVariationStart().SetValue(stage);
        ClassicRaceManager& race = Launch();
        Join(race);
        const int target = race.CurrentEntryLevelsToBeat();
        const DateTime joined = Clock::UtcNow();
        std::optional<double> first;
        for (int minutes = 10; minutes < 23 * 60 && !first; minutes += 10) {
            Clock::Set(joined.AddMinutes(minutes));
            race.OnLevelLost();
            if (race.CurrentEntrySortedParticipants().front().Score >= target) first = minutes / 60.0;
        }
        ASSERT_TRUE(first) << "stage " << stage + 1 << ": an opponent finishes within the day";
        EXPECT_GT(*first, 1) << "stage " << stage + 1 << ": a player who wins levels in a row leads";
        Clock::Set(joined);
        Close();
        Saved().State = std::make_shared<ClassicRaceLocalState>();
    }
    ClassicRaceTunables::Remote::DifficultyVariationStart().SetValue(start);
}

TEST_F(ClassicRaceTest, FinishersKeepTheOrderInWhichTheyReachedTheTarget) {
    ClassicRaceManager& race = Launch();
    Join(race);
    const std::string me = race.CurrentEntryParticipants().front().Id;
    struct Update {
        std::vector<std::pair<std::string, int>> Records;
        std::vector<std::string> Standings;
        std::vector<int> Scores;
        ClassicRaceEndStates End;
    };
    const Update updates[] = {
        {{{me, 3}, {"Bot_1", 5}, {"Bot_2", 5}, {"Bot_3", 1}},
         {"Bot_1", "Bot_2", me, "Bot_3"},
         {5, 5, 3, 1},
         ClassicRaceEndStates::None},
        // Two reach the target together: the higher unclamped score finishes first, and both then show 5.
        {{{me, 4}, {"Bot_1", 5}, {"Bot_2", 5}, {"Bot_3", 7}},
         {"Bot_1", "Bot_2", "Bot_3", me},
         {5, 5, 5, 4},
         ClassicRaceEndStates::Lost},
    };
    for (const Update& update : updates) {
        SocialEventPlayers records;
        for (const auto& [id, score] : update.Records)
            records.push_back(Record(id, score));
        race.UpdateParticipantsLists(records);
        race.CheckIfPlayerWonOrLost(false);
        std::vector<std::string> ids;
        for (const MetaEventParticipant& participant : race.CurrentEntrySortedParticipants())
            ids.push_back(participant.Id);
        EXPECT_EQ(ids, update.Standings);
        EXPECT_EQ(Scores(race.CurrentEntrySortedParticipants()), update.Scores);
        EXPECT_EQ(race.CurrentEntryEndState(), update.End);
    }
}

TEST_F(ClassicRaceTest, AKillDuringTheSaveOfAPodiumChestKeepsItsCoinsAndTheClaimTogether) {
    int coins = 0;
    const int writes = CutEachWrite(
        [&] {
            Player().SetLevel(31);
            ClassicRaceManager& race = Launch();
            Join(race);
            WinLevels(race, 5);
            coins = Player().Coins();
        },
        [] {
            ASSERT_TRUE(Await(ClassicRaceManager::TryClaimRewardsAsync()).Success);
            RunSeconds(1);
        },
        [&](int cut) {
            // As the launch finds it, before a claimed entry gives way to the next one.
            const bool paid = Player().Coins() == coins + 100;
            EXPECT_TRUE(paid || Player().Coins() == coins) << "cut " << cut;
            EXPECT_EQ(Saved().State->CurrentEntryState->IsRewardClaimed, paid) << "cut " << cut;
        });
    EXPECT_GE(writes, 3) << "the journal, the player and the race";
}

/// Another device of the player, a new install, takes what this one sent of a claimed chest: it pays it no more.
TEST_F(ClassicRaceTest, AChestClaimedHereIsNotPaidAgainOnAnotherDeviceThatDownloadsTheClaim) {
    ClassicRaceManager& race = Launch();
    Join(race);
    WinLevels(race, 5);
    ASSERT_TRUE(Await(ClassicRaceManager::TryClaimRewardsAsync()).Success);
    const int coins = Player().Coins();
    Close();
    ASSERT_TRUE(Await(sync->SynchronizeStatesAsync(StateConflictResolutionPolicy::Ignore, false, true)).IsSuccess);

    PfdSaveGame::Close();
    Files::DeleteFolder(SaveFolder());
    OpenSave();
    LogIn();
    ASSERT_TRUE(Await(sync->SynchronizeStatesAsync(StateConflictResolutionPolicy::Ignore, false, true)).IsSuccess);
    ClassicRaceManager& there = Launch();
    ASSERT_EQ(Player().Coins(), coins) << "the chest's coins came down with the claim";
    ASSERT_TRUE(there.IsParticipating());
    EXPECT_TRUE(there.CurrentEntryIsRewardClaimed());
    EXPECT_FALSE(Await(ClassicRaceManager::TryClaimRewardsAsync()).Success);
    EXPECT_EQ(Player().Coins(), coins);
    TakeErrors();
    TakeWarnings();
}

/// The phone joins the day's race, starts its stage and wins a level; the tablet, at home on the same account, takes
/// the phone's copies as an exchange brings them, its competition first. Whatever the tablet does next, it plays the
/// phone's race with the phone's score, and the stage has one start record between the two.
TEST_F(ClassicRaceTest, ADownloadedRaceIsPlayedOnAsItCameAndItsStageStartsOnceAcrossDevices) {
    enum class Then { JoinTapped, LevelWon, NextScene };
    for (const Then then : {Then::JoinTapped, Then::LevelWon, Then::NextScene}) {
        SCOPED_TRACE(int(then));
        NewPlayer();
        TrackedEvents events;
        ClassicRaceManager& phone = Launch();
        Join(phone);
        phone.OnLevelWon();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::string phoneRace = RaceCopy();
        const std::string phoneCompetition = CompetitionCopy();

        NewPlayer();
        Clock::Advance(TimeSpan::FromMinutes(20));
        ClassicRaceManager& tablet = Launch();
        ASSERT_TRUE(tablet.CanPlayerJoin());
        PfdSaveGame::Get<PlayFabSocialEventsState>().ProcessServerSnapshot(phoneCompetition);
        Saved().ProcessServerSnapshot(phoneRace);
        switch (then) {
        case Then::JoinTapped: {
            std::string reason;
            EXPECT_FALSE(tablet.Join(reason)) << "the race is joined already";
            break;
        }
        case Then::LevelWon: tablet.OnLevelWon(); break;
        case Then::NextScene:
            Manager()->OnSceneLoaded();
            RunFrames(1);
            break;
        }
        ClassicRaceManager& race = *Manager();
        ASSERT_TRUE(race.IsParticipating());
        EXPECT_EQ(race.CurrentEntryPlayerScore(), then == Then::LevelWon ? 2 : 1) << "the phone's score, and on";
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        std::vector<std::string> starts;
        for (const Json& started : events.Take("live_ops_event_started"))
            starts.push_back(started["event_id"].AsString());
        EXPECT_THAT(starts, ElementsAre("submarine_race_2026-03-02_stage_1"));
        TakeErrors();
        TakeWarnings();
    }
}

/// A race joined here pays its lives; before this device sends the join, the player plays on another device, and at the
/// next start keeps that device's progress. The lives went with this device's: the race's join pays them there, once.
TEST_F(ClassicRaceTest, AJoinPaidHereAndNotSentPaysItsLivesOnceOnTheOtherDevicesProgressWhenThePlayerTakesIt) {
    ClassicRaceTunables::Remote::GrantUnlimitedLivesForFirstStage().SetValue(30);
    const auto sync = [this](StateConflictResolutionPolicy policy) {
        return Await(this->sync->SynchronizeStatesAsync(policy, false, true));
    };
    const auto joinPays = [](ClassicRaceManager& race) {
        const DateTime before = Player().UnlimitedLivesTimer;
        Join(race);
        return Player().UnlimitedLivesTimer != before;
    };
    ClassicRaceManager& race = Launch();
    ASSERT_TRUE(sync(StateConflictResolutionPolicy::Ignore).IsSuccess);
    ASSERT_TRUE(joinPays(race));
    Close();

    // The other device plays a level and sends its progress, which knows nothing of the join.
    Json main;
    {
        server::Database db(services.DataFolder());
        db.Transaction([&] {
            main = Json::Parse(db.Row("SELECT document FROM states WHERE key = 'Main'")["document"].AsString());
        });
    }
    main.Set("Score", 32);
    ASSERT_TRUE(SendFromTablet({{{"Main"}, main}}));

    ASSERT_TRUE(sync(StateConflictResolutionPolicy::Flag).ConflictResolutionNeeded);
    ASSERT_TRUE(sync(StateConflictResolutionPolicy::Download).IsSuccess);
    ASSERT_EQ(Player().Level(), 32);
    ASSERT_LE(Player().UnlimitedLivesTimer, Clock::UtcNow()) << "the lives paid here are gone with its progress";
    ClassicRaceManager& there = Launch();
    ASSERT_FALSE(there.IsParticipating());
    EXPECT_TRUE(there.ShouldGrantUnlimitedLivesOnJoin());
    EXPECT_TRUE(joinPays(there));
    EXPECT_EQ(Player().UnlimitedLivesTimer, Clock::UtcNow().AddMinutes(30));

    // Left and joined again in the window, the race pays them no more.
    there.Leave();
    EXPECT_FALSE(there.ShouldGrantUnlimitedLivesOnJoin());
    TakeErrors();
    TakeWarnings();
}

// The race's file cut after a join paid its lives: the state made in its place knows nothing of them, and takes no join
// until the services' copy has come, which brings the race joined; its lives are paid once in all.
TEST_F(ClassicRaceTest, ARaceLostFromItsFileTakesNoJoinUntilTheServicesCopyComes) {
    ClassicRaceTunables::Remote::GrantUnlimitedLivesForFirstStage().SetValue(30);
    ClassicRaceManager& race = Launch();
    Join(race);
    ASSERT_EQ(Player().UnlimitedLivesTimer, Clock::UtcNow().AddMinutes(30));
    const std::string theirs = Saved().CreateServerSnapshot()->Dump();
    Player().UnlimitedLivesTimer = Clock::UtcNow();
    Close();
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    PfdSaveGame::Close();
    Files::Write(SaveFolder() / "ClassicRaceEventState.save", R"({"State)");
    OpenSave();
    ASSERT_TRUE(Player().AwaitsServicesCopySince("ClassicRace"));
    ClassicRaceManager& standIn = Launch();
    std::string reason;
    EXPECT_FALSE(standIn.Join(reason)) << "while it waits";
    EXPECT_LE(Player().UnlimitedLivesTimer, Clock::UtcNow()) << "no lives paid again";

    // The exchange takes the copy, and lets the mark go.
    Saved().ProcessServerSnapshot(theirs);
    Player().StopAwaitingServicesCopy("ClassicRace");
    ClassicRaceManager& after = Launch();
    EXPECT_TRUE(after.IsParticipating());
    EXPECT_FALSE(after.ShouldGrantUnlimitedLivesOnJoin());
    EXPECT_LE(Player().UnlimitedLivesTimer, Clock::UtcNow());
    TakeErrors();
    TakeWarnings();
}

TEST_F(ClassicRaceTest, APlaceBetweenTwoPaidOnesCanStillBeClaimedAndPaysNothing) {
    ClassicRaceTunables::Remote::Stages().SetValue(
        Stages(R"({"position": 2, "reward": {"ContainedRewards": [{"Type": "Coin", "Quantity": 40}]}},
        {"position": 4}, {"position": 6})"));
    ClassicRaceManager& race = Launch();
    EXPECT_EQ(ClassicRaceManager::GetChestType(3), ChestType::SILVER);
    EXPECT_EQ(ClassicRaceManager::GetChestType(0), ChestType::NONE);
    EXPECT_THAT(race.GetRewardsForPosition(0), IsEmpty());
    EXPECT_THAT(race.GetRewardsForPosition(1), ElementsAre(RewardSettings{.Type = RewardType::Coin, .Quantity = 40}));
    Join(race);
    const std::string me = race.CurrentEntryParticipants().front().Id;
    race.UpdateParticipantsLists({Record(me, 5), Record("Bot_1", 0)});
    race.CheckIfPlayerWonOrLost(false);
    ASSERT_EQ(race.CurrentEntryEndState(), ClassicRaceEndStates::CompletedAllStages) << "the only stage";
    ASSERT_TRUE(race.CurrentEntryIsRewardAvailable()) << "first place, which pays nothing here";

    // The player's lane must offer the claim, or the screen, whose close button waits for it, could not be left.
    const Ref<UIClassicRaceTrack> track =
        Prefab<UIClassicRaceTrack>(std::string("screens/races/classic/track")).Instantiate();
    track->Display({.PlayerData = race.CurrentEntryParticipants().front(),
                    .MaxScore = 5,
                    .Position = 0,
                    .IsLocalPlayer = true,
                    .IsRewardClaimed = false});
    EXPECT_TRUE(track->GetNode()->Find("prize/claimButton")->IsActive());

    const ClassicRaceManager::ClaimRewardsResult claim = Await(ClassicRaceManager::TryClaimRewardsAsync());
    EXPECT_TRUE(claim.Success);
    EXPECT_THAT(claim.Rewards, IsEmpty());
    EXPECT_EQ(claim.ChestType, ChestType::NONE);
    EXPECT_FALSE(race.CurrentEntryIsRewardAvailable());
    // The lane above asked for its place's prize already. The screens ask at every redraw, and an unpaid place is
    // reported once per reading of the configuration.
    const auto unpaidRankWarnings = [this] {
        return std::ranges::count_if(TakeInfos(), [](const std::string& line) {
            return line.find("No rewards found in stage config for rank 1.") != std::string::npos;
        });
    };
    EXPECT_EQ(unpaidRankWarnings(), 1);
    for (int redraw = 0; redraw < 3; ++redraw)
        EXPECT_THAT(*ClassicRaceManager::GetRewardsForUIDisplay(1), IsEmpty());
    EXPECT_EQ(unpaidRankWarnings(), 0);
    ASSERT_TRUE(race.TryCacheConfigParameters());
    for (int redraw = 0; redraw < 3; ++redraw)
        EXPECT_THAT(*ClassicRaceManager::GetRewardsForUIDisplay(1), IsEmpty());
    EXPECT_EQ(unpaidRankWarnings(), 1);
}

TEST_F(ClassicRaceTest, ABrokenLadderOrBotsDocumentIsTakenAsAbsentAndTheRaceRunsOnWithTheOther) {
    const std::string goodStages = ClassicRaceTunables::Remote::Stages().Value();
    const std::string goodBots = ClassicRaceTunables::Remote::StageBotsConfig().Value();
    {
        SCOPED_TRACE("broken stages");
        ClassicRaceTunables::Remote::Stages().SetValue("{\"stages\": [");
        ClassicRaceManager& race = Launch();
        ASSERT_TRUE(race.IsInitialized());
        EXPECT_TRUE(race.IsEventAvailable());
        EXPECT_EQ(race.MaxStage(), 1);
        EXPECT_EQ(race.GetCurrentLevelsToBeat(), 15) << "the fallback stage";
        EXPECT_EQ(race.GetCurrentOpponentsCount(), 4);
        EXPECT_THAT(race.GetCurrentBotsConfig(), testing::Not(IsEmpty())) << "the bots document is still read";
        EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("[Classic Race] Failed to parse stages config JSON: ")));
        Join(race);
        EXPECT_EQ(race.CurrentEntryLevelsToBeat(), 15);
        race.Leave();
        ClassicRaceTunables::Remote::Stages().SetValue(goodStages);
    }
    {
        SCOPED_TRACE("broken bots");
        ClassicRaceTunables::Remote::StageBotsConfig().SetValue("{\"BotsPerStage\": ");
        ClassicRaceManager& race = Launch();
        ASSERT_TRUE(race.IsInitialized());
        EXPECT_TRUE(race.IsEventAvailable());
        EXPECT_EQ(race.MaxStage(), 3) << "the stages document is still read";
        EXPECT_THAT(race.GetCurrentBotsConfig(), IsEmpty()) << "no opponents";
        EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("[Classic Race] Failed to parse bots config JSON: ")));
        ClassicRaceTunables::Remote::StageBotsConfig().SetValue(goodBots);
    }
}

TEST_F(ClassicRaceTest, AnEntryOfTheSameWeekNumberAYearEarlierLeavesThisWindowANewEvent) {
    ClassicRaceManager& race = Launch();
    ClassicRaceManager::JoinSettings now;
    ASSERT_TRUE(race.TryCalculateJoinSettings(now));
    Saved().State->EventEntriesCount = 1;
    Saved().State->PreviousEntryState = {.WeekInYearIndex = now.WeekInYearIndex,
                                         .EventInWeekIndex = now.EventInWeekIndex,
                                         .StartTimeUtc = now.EventStartTimeUtc.AddDays(-364)};
    ClassicRaceManager& relaunched = Launch();
    ClassicRaceManager::JoinSettings settings;
    ASSERT_TRUE(relaunched.TryCalculateJoinSettings(settings));
    EXPECT_TRUE(settings.IsNewEvent);
    EXPECT_EQ(settings.EntryInEventIndex, 0) << "its first stage, not the one after last year's";
    Join(relaunched);
    EXPECT_EQ(relaunched.EventsPlayedCount(), 1) << "counted as an event of its own";
}

TEST_F(ClassicRaceTest, AWindowWonToItsLastStageAYearEarlierInTheSameWeekIsOpenAgain) {
    ClassicRaceManager::JoinSettings now;
    ASSERT_TRUE(Launch().TryCalculateJoinSettings(now));
    SaveTheWindowWon(now, {.StartTimeUtc = now.EventStartTimeUtc.AddDays(-364)});
    EXPECT_TRUE(Launch().IsEventAvailable()) << "last year's win";
    Saved().State->PreviousEntryState.StartTimeUtc = now.EventStartTimeUtc;
    EXPECT_FALSE(Launch().IsEventAvailable()) << "this window's own win";
}

TEST_F(ClassicRaceTest, AWindowWonToItsLastStageStaysClosedAfterAStartWithTheClockInAnotherWeek) {
    ClassicRaceManager::JoinSettings now;
    ASSERT_TRUE(Launch().TryCalculateJoinSettings(now));
    SaveTheWindowWon(now, {.StartTimeUtc = now.EventStartTimeUtc,
                           .StageIndex = 2,
                           .EndState = ClassicRaceEndStates::CompletedAllStages});
    ASSERT_FALSE(Launch().IsEventAvailable());
    for (const TimeSpan moved : {TimeSpan::FromDays(-7), TimeSpan::FromDays(7), TimeSpan::FromDays(365)}) {
        Clock::Set(Monday + moved);
        Launch();
        Clock::Set(Monday.AddHours(1));
        EXPECT_FALSE(Launch().IsEventAvailable()) << "after a start " << moved.TotalDays() << " days away";
    }
}

TEST_F(ClassicRaceTest, AnEventCompletedInAnEarlierWeekNoLongerBarsTheRace) {
    auto& completed = Saved().State->CompletedAllStagesEvents;
    completed = {{.WeekInYearIndex = 9, .EventInWeekIndex = 0}, {.WeekInYearIndex = 10, .EventInWeekIndex = 0}};
    Saved().State->EventEntriesCount = 3;
    ClassicRaceManager& race = Launch();
    EXPECT_THAT(race.State().CompletedAllStagesEvents, ElementsAre(EventIdentifier{10, 0}));
    EXPECT_FALSE(race.IsEventAvailable()) << "this week's own completed window stays closed";
    Clock::Advance(TimeSpan::FromDays(7));
    EXPECT_TRUE(Launch().IsEventAvailable());
    EXPECT_THAT(Manager()->State().CompletedAllStagesEvents, IsEmpty());
}

TEST_F(ClassicRaceTest, ARaceThatRanOutWhileTheGameWasClosedTimesOutAtTheNextLaunch) {
    // Opponents that never win leave the race to run out.
    ClassicRaceTunables::Remote::StageBotsConfig().SetValue(R"({"BotsPerStage": {"stage_1": [490]}})");
    ClassicRaceManager& race = Launch();
    Join(race);
    race.OnLevelWon();
    Close();
    Clock::Advance(TimeSpan::FromHours(30));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ClassicRaceManager& relaunched = Launch();
    ASSERT_TRUE(relaunched.IsParticipating()) << "kept until its result has been seen";
    EXPECT_EQ(relaunched.CurrentEntryEndState(), ClassicRaceEndStates::TimedOut);
    EXPECT_EQ(relaunched.State().CurrentEntryState->EndSessionIndex, Player().SessionsCount() - 1)
        << "it ended while the game was closed";
    EXPECT_TRUE(relaunched.WillDisplayClassicRacePopup());

    // Seen, and a level played since: the next launch leaves it, and the day's new window can be joined.
    relaunched.OnProgressionScreenShown();
    relaunched.OnLevelLost();
    EXPECT_EQ(relaunched.CurrentEntryLevelsPlayedSinceEventEndedCount(), 1);
    EXPECT_FALSE(Launch().IsParticipating());
    EXPECT_TRUE(Manager()->CanPlayerJoin());
}

TEST_F(ClassicRaceTest, ARaceThatAStartAYearAheadEndedIsBackAsItWasOnceTheClockIsRight) {
    ClassicRaceManager& race = Launch();
    Join(race);
    race.OnLevelWon();
    Clock::Advance(TimeSpan::FromHours(1));
    race.OnLevelLost();
    const DateTime end = race.CurrentEntryEndTimeUtc();
    const auto standings = [](ClassicRaceManager& race) {
        std::vector<std::pair<std::string, int>> rows;
        for (const MetaEventParticipant& participant : race.CurrentEntrySortedParticipants())
            rows.emplace_back(participant.Id, participant.Score);
        return rows;
    };
    const auto anHourIn = standings(race);
    ASSERT_EQ(anHourIn.size(), 5u);
    Close();
    TrackedEvents events;

    // A year ahead the opponents have run the whole day and the window is over; the player leaves the race.
    Clock::Set(Monday.AddDays(365));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ClassicRaceManager& ahead = Launch();
    ASSERT_TRUE(ahead.CurrentEntryIsFinished());
    ahead.Leave();
    ASSERT_FALSE(ahead.IsParticipating());
    Close();
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "held back while the race may come back";

    Clock::Set(Monday.AddHours(1));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ClassicRaceManager& back = Launch();
    ASSERT_TRUE(back.IsParticipating());
    EXPECT_FALSE(back.CurrentEntryIsFinished());
    EXPECT_EQ(back.CurrentEntryPlayerScore(), 1);
    EXPECT_EQ(back.CurrentEntryEndTimeUtc(), end);
    EXPECT_EQ(standings(back), anHourIn) << "the same opponents, where they are an hour into the race";
    EXPECT_FALSE(Saved().EntryEndedAhead);
    back.OnLevelWon();
    EXPECT_EQ(back.CurrentEntryPlayerScore(), 2) << "and it goes on";
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "what the year ahead found is no end";
    back.Leave();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u) << "the race's own end, once";
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 2);
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(ClassicRaceTest, ARaceLeftAYearAheadIsReportedOnceTheClockStandsRightAfterItsWindow) {
    ClassicRaceManager& race = Launch();
    Join(race);
    race.OnLevelWon();
    const DateTime end = race.CurrentEntryEndTimeUtc();
    Close();
    TrackedEvents events;

    Clock::Set(Monday.AddDays(365));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    Launch().Leave();
    Close();
    ASSERT_THAT(events.Take("live_ops_event_ended"), IsEmpty());

    // The save is read from its files again, as a launch reads it.
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    OpenSave();
    Clock::Set(end.AddHours(1));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    EXPECT_FALSE(Launch().IsParticipating());
    std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u) << "the end stands, and is reported as it was found";
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 1);
    EXPECT_FALSE(Saved().EntryEndedAhead);

    Clock::Set(Monday.AddHours(1));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    EXPECT_FALSE(Launch().IsParticipating()) << "nor does it come back";
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());
    TakeErrors();
}

TEST_F(ClassicRaceTest, ARaceJoinedAYearAheadIsLetGoOnTheRightClockAndTheRaceThatClockEndedComesBack) {
    ClassicRaceManager& race = Launch();
    Join(race);
    race.OnLevelWon();
    const DateTime end = race.CurrentEntryEndTimeUtc();
    Close();
    TrackedEvents events;

    // A year ahead the race is over; the player leaves it and joins that clock's own race.
    Clock::Set(Monday.AddDays(364));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ClassicRaceManager& ahead = Launch();
    ASSERT_TRUE(ahead.CurrentEntryIsFinished());
    ahead.Leave();
    Join(ahead);
    ASSERT_TRUE(ahead.IsParticipating());
    ASSERT_EQ(ahead.CurrentEntryStartTimeUtc().Year(), 2027);
    ahead.OnLevelWon();
    Close();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "that clock may be put right";

    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    OpenSave();
    Clock::Set(Monday.AddHours(1));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ClassicRaceManager& back = Launch();
    ASSERT_TRUE(back.IsParticipating());
    EXPECT_EQ(back.CurrentEntryStartTimeUtc().Year(), 2026) << "the race that the year ahead ended is back";
    EXPECT_EQ(back.CurrentEntryEndTimeUtc(), end);
    EXPECT_FALSE(back.CurrentEntryIsFinished());
    EXPECT_EQ(back.CurrentEntryPlayerScore(), 1);
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u) << "the race let go sent its start, and sends its end";
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 1);
    EXPECT_NE(ended[0]["event_id"].AsString().find("2027"), std::string::npos) << ended[0]["event_id"].AsString();

    back.OnLevelWon();
    EXPECT_EQ(back.CurrentEntryPlayerScore(), 2) << "and it goes on";
    back.Leave();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u) << "the race's own end, once";
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 2);
    TakeErrors();
}

/// As above, but the clock is put right past the window of the race the year ahead ended: the race joined there goes
/// with its one end, the ended race's end stands with its own, and the day's race is offered.
TEST_F(ClassicRaceTest, ARaceJoinedAYearAheadIsLetGoOnTheRightClockPastTheEndedRacesWindow) {
    ClassicRaceManager& race = Launch();
    Join(race);
    race.OnLevelWon();
    const DateTime end = race.CurrentEntryEndTimeUtc();
    Close();
    TrackedEvents events;

    Clock::Set(Monday.AddDays(364));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ClassicRaceManager& ahead = Launch();
    ASSERT_TRUE(ahead.CurrentEntryIsFinished());
    ahead.Leave();
    Join(ahead);
    ASSERT_EQ(ahead.CurrentEntryStartTimeUtc().Year(), 2027);
    Close();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());

    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    OpenSave();
    Clock::Set(end.AddHours(2));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ClassicRaceManager& back = Launch();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    std::vector<Json> ended = events.Take("live_ops_event_ended");
    std::ranges::sort(ended, {}, [](const Json& record) { return record["event_id"].AsString(); });
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0]["event_id"].AsString(), "submarine_race_2026-03-02_stage_1");
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 1) << "the ended race's own end";
    EXPECT_NE(ended[1]["event_id"].AsString().find("2027"), std::string::npos) << ended[1]["event_id"].AsString();
    EXPECT_FALSE(Saved().BeforeJoin);
    EXPECT_FALSE(Saved().EntryEndedAhead);
    EXPECT_FALSE(back.IsParticipating());
    ASSERT_TRUE(back.IsEventAvailable()) << "the day's race is offered";
    Join(back);
    EXPECT_EQ(back.EventId(), "submarine_race_2026-03-03_stage_1");

    Clock::Set(Monday.AddHours(1));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    Launch();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "neither comes back nor ends again";
    TakeErrors();
}

// A running race whose window the clock stands before is set aside as it stands, with its competition, and the clock's
// own race is joined and played meanwhile. Once the clock comes to the race's window again, it is back with its score
// and its opponents, goes on, and pays its chest once; each race ends once.
TEST_F(ClassicRaceTest, ARaceWhoseWindowTheClockStandsBeforeIsSetAsideAndComesBackAsItStood) {
    struct Row {
        const char* Name;
        /// Where the race is joined, and where the clock stands meanwhile, from the Monday.
        TimeSpan JoinedAt, MeanwhileAt;
    };
    for (const auto& [name, joinedAt, meanwhileAt] :
         {Row{"a year ahead, the right clock, a year ahead again", TimeSpan::FromDays(364), {}},
          Row{"the right clock, set back two months, the right clock again", {}, TimeSpan::FromDays(-63)}}) {
        SCOPED_TRACE(name);
        NewPlayer();
        TrackedEvents events;
        Clock::Set(Monday + joinedAt);
        ClassicRaceManager& race = Launch();
        Join(race);
        WinLevels(race, 2);
        const DateTime window = race.CurrentEntryStartTimeUtc();
        const DateTime windowEnd = race.CurrentEntryEndTimeUtc();
        const std::vector<int> opponents = OpponentsAt(race, Monday + joinedAt + TimeSpan::FromHours(2));

        ClassicRaceManager& meanwhile = RelaunchFromTheFiles(Monday + meanwhileAt + TimeSpan::FromHours(1));
        EXPECT_FALSE(meanwhile.IsParticipating()) << "set aside";
        ASSERT_THAT(Saved().RacesSetAside, testing::SizeIs(1));
        ASSERT_TRUE(meanwhile.CanPlayerJoin()) << "this clock's window is to be played";
        Join(meanwhile);
        const DateTime meanwhileWindow = meanwhile.CurrentEntryStartTimeUtc();
        EXPECT_EQ(meanwhile.CurrentEntryPlayerScore(), 0);
        meanwhile.OnLevelWon();

        ClassicRaceManager& back = RelaunchFromTheFiles(Monday + joinedAt + TimeSpan::FromHours(2));
        ASSERT_TRUE(back.IsParticipating());
        EXPECT_EQ(back.CurrentEntryStartTimeUtc(), window) << "the race set aside is back";
        EXPECT_FALSE(back.CurrentEntryIsFinished());
        EXPECT_EQ(back.CurrentEntryPlayerScore(), 2);
        EXPECT_EQ(back.GetCurrentBotsArrayScore(), opponents) << "the same opponents, where they stand now";
        EXPECT_THAT(Saved().RacesSetAside, IsEmpty());
        const int coins = Player().Coins();
        WinLevels(back, 3);
        ASSERT_EQ(back.CurrentEntryEndState(), ClassicRaceEndStates::Won);
        ASSERT_TRUE(Await(ClassicRaceManager::TryClaimRewardsAsync()).Success);
        EXPECT_GT(Player().Coins(), coins) << "its chest pays";
        EXPECT_THAT(Saved().ChestsPaid, ElementsAre(PaidInWindow{.Window = window, .Ids = {0}}));
        const int paid = Player().Coins();

        RelaunchFromTheFiles(windowEnd.AddHours(1));
        RelaunchFromTheFiles(windowEnd.AddHours(2));
        // The end of the race played meanwhile, found by the clock that brought the other back, waits while the clock
        // may still go back to its window; a start a month on lets it stand.
        RelaunchFromTheFiles(windowEnd.AddDays(40));
        EXPECT_EQ(Player().Coins(), paid) << "nothing is paid again";
        EXPECT_THAT(EndsByRace(events),
                    testing::UnorderedElementsAre(testing::Pair(RaceId(window), ElementsAre(5)),
                                                  testing::Pair(RaceId(meanwhileWindow), ElementsAre(1))))
            << "each race ends once";
        TakeErrors();
        TakeWarnings();
    }
}

// A copy that comes down while a race is set aside settles it once. The race's own copy, sent before it was set
// aside, brings it back with its own competition and its score, however the race played meanwhile holds the key that
// every race goes by; another device's later race of the window, played through, lets it go with its end; and the other
// device's progress kept at a conflict lets it go with its end.
TEST_F(ClassicRaceTest, ACopyThatComesDownWhileARaceIsSetAsideSettlesItOnce) {
    const DateTime ahead = Monday.AddDays(364);
    // Another device's race of the window joined ahead, an hour after this one's, played and left.
    NewPlayer();
    Clock::Set(ahead.AddHours(1));
    ClassicRaceManager& other = Launch();
    Join(other);
    other.OnLevelWon();
    other.Leave();
    const std::string anotherRaceOfTheWindow = RaceCopy();
    NewPlayer();
    const std::string nothing = RaceCopy();

    enum class Road { ItsOwnCopy, AnotherRaceOfTheWindow, TheOtherDeviceKept };
    enum class Competition { Stays, ComesDown, ComesDownHigher };
    struct Row {
        const char* Name;
        Road Way;
        Competition WithIt;
        /// The copy comes down, and the next scene is set up, with the clock in the race's window, the game running.
        bool InItsWindow;
        /// The race's score when it comes back, or none.
        std::optional<int> ComesBackWith;
    };
    for (const auto& [name, road, competition, inItsWindow, comesBackWith] :
         {Row{"its own copy", Road::ItsOwnCopy, Competition::Stays, false, 2},
          Row{"its own copy in its window", Road::ItsOwnCopy, Competition::Stays, true, 2},
          Row{"its own copy and its competition in its window", Road::ItsOwnCopy, Competition::ComesDown, true, 2},
          // Played on by another device that took the copy.
          Row{"its own copy with a higher score", Road::ItsOwnCopy, Competition::ComesDownHigher, true, 3},
          Row{"another race of the window", Road::AnotherRaceOfTheWindow, Competition::Stays, false, std::nullopt},
          Row{"the other device's progress kept", Road::TheOtherDeviceKept, Competition::Stays, false, std::nullopt}}) {
        SCOPED_TRACE(name);
        NewPlayer();
        Clock::Set(ahead);
        ClassicRaceManager& race = Launch();
        Join(race);
        WinLevels(race, 2);
        const DateTime window = race.CurrentEntryStartTimeUtc();
        const std::string itsOwnCopy = RaceCopy();
        std::string itsCompetition = CompetitionCopy();
        if (competition == Competition::ComesDownHigher) {
            Json higher = Json::Parse(itsCompetition);
            higher.Find("EventsData")->Find("Race")->Set("LocalPlayerScore", 3);
            itsCompetition = higher.Dump();
        }
        TrackedEvents events;

        // Set aside, and this clock's race joined: the key that every race goes by is that race's now.
        ClassicRaceManager& right = RelaunchFromTheFiles(Monday.AddHours(1));
        ASSERT_FALSE(right.IsParticipating());
        Join(right);
        ASSERT_EQ(right.CurrentEntryStartTimeUtc(), Monday.Date().AddHours(8));
        if (inItsWindow) Clock::Set(ahead.AddHours(2));
        switch (road) {
        case Road::ItsOwnCopy: Saved().ProcessServerSnapshot(itsOwnCopy); break;
        case Road::AnotherRaceOfTheWindow: Saved().ProcessServerSnapshot(anotherRaceOfTheWindow); break;
        case Road::TheOtherDeviceKept: Saved().TakeServerSnapshotWhole(nothing); break;
        }
        if (competition != Competition::Stays)
            PfdSaveGame::Get<PlayFabSocialEventsState>().ProcessServerSnapshot(itsCompetition);
        if (inItsWindow) {
            Manager()->OnSceneLoaded();
            RunFrames(1);
        } else {
            ClassicRaceManager& again = RelaunchFromTheFiles(Monday.AddHours(2));
            EXPECT_FALSE(again.IsParticipating() && again.CurrentEntryStartTimeUtc() == window)
                << "no race of a year ahead in play on this clock";
            RelaunchFromTheFiles(ahead.AddHours(2));
        }
        ClassicRaceManager& there = *Manager();
        EXPECT_EQ(there.IsParticipating() && there.CurrentEntryStartTimeUtc() == window, comesBackWith.has_value());
        if (comesBackWith && there.IsParticipating()) {
            EXPECT_EQ(there.CurrentEntryPlayerScore(), *comesBackWith);
            EXPECT_FALSE(there.CurrentEntryIsFinished());
            there.OnLevelWon();
            EXPECT_EQ(there.CurrentEntryPlayerScore(), *comesBackWith + 1) << "and it goes on";
        }
        EXPECT_THAT(Saved().RacesSetAside, IsEmpty());
        RelaunchFromTheFiles(ahead.AddDays(2));
        RelaunchFromTheFiles(ahead.AddDays(2).AddHours(1));
        const std::map<std::string, std::vector<int>> ends = EndsByRace(events);
        ASSERT_TRUE(ends.contains(RaceId(window)));
        EXPECT_THAT(ends.at(RaceId(window)), ElementsAre(comesBackWith ? *comesBackWith + 1 : 2))
            << "the race set aside ends once";
        TakeErrors();
        TakeWarnings();
    }
}

// A race set aside comes back at a join tapped once the clock, moved while the game runs, has come to its window: no
// second start, and no second price. Past the most races kept aside, the earliest window's goes with its one end.
TEST_F(ClassicRaceTest, ARaceSetAsideComesBackAtAJoinInItsWindowAndPastTheMostKeptTheEarliestEnds) {
    ClassicRaceTunables::Remote::GrantUnlimitedLivesForFirstStage().SetValue(30);
    const DateTime ahead = Monday.AddDays(364);
    Clock::Set(ahead);
    ClassicRaceManager& race = Launch();
    Join(race);
    race.OnLevelWon();
    ClassicRaceManager& right = RelaunchFromTheFiles(Monday.AddDays(-1));
    ASSERT_FALSE(right.IsParticipating());
    TrackedEvents events;
    Clock::Set(ahead.AddHours(1));
    RunFrames(1);
    ASSERT_TRUE(right.CanPlayerJoin());
    const DateTime lives = Player().UnlimitedLivesTimer;
    Join(right);
    ASSERT_TRUE(right.IsParticipating());
    EXPECT_EQ(right.CurrentEntryStartTimeUtc(), ahead.Date().AddHours(8));
    EXPECT_EQ(right.CurrentEntryPlayerScore(), 1) << "the race set aside, not a new one";
    EXPECT_THAT(Saved().RacesSetAside, IsEmpty());
    EXPECT_EQ(Player().UnlimitedLivesTimer, lives) << "its join paid its lives already";
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_THAT(events.Take("live_ops_event_started"), IsEmpty()) << "its start was sent at its join";

    NewPlayer();
    std::vector<DateTime> windows;
    // Latest first: a clock past a window brings its race back.
    for (int week = 5; week >= 1; --week) {
        Clock::Set(ahead.AddDays(7 * week));
        Join(Launch());
        windows.push_back(Manager()->CurrentEntryStartTimeUtc());
        ASSERT_FALSE(RelaunchFromTheFiles(Monday.AddHours(1)).IsParticipating());
    }
    ASSERT_THAT(Saved().RacesSetAside, testing::SizeIs(4));
    EXPECT_EQ(Saved().RacesSetAside.front().Entry->Data.StartTimeUtc.Value(), windows[3]);
    EXPECT_THAT(EndsByRace(events), ElementsAre(testing::Pair(RaceId(windows[4]), ElementsAre(0))));
    TakeErrors();
    TakeWarnings();
}

// The phone plays the day's race; the tablet, its clock behind, starts on the phone's copy and sends its own back,
// which the phone takes in an ordinary exchange. A clock minutes, a day or a week behind the race's window keeps the
// race in play on the tablet, so the phone goes on with its score and sends no second start; only one more than a
// month behind sets it aside there.
TEST_F(ClassicRaceTest, ARaceTakenUpOnADeviceWhoseClockIsBehindStaysInPlayUnlessFarBehind) {
    struct Row {
        const char* Name;
        TimeSpan Behind;
        bool SetAside;
    };
    for (const auto& [name, behind, setAside] : {Row{"90 minutes behind", TimeSpan::FromMinutes(-90), false},
                                                 Row{"a day behind", TimeSpan::FromDays(-1), false},
                                                 Row{"a week behind", TimeSpan::FromDays(-7), false},
                                                 Row{"two months behind", TimeSpan::FromDays(-63), true}}) {
        SCOPED_TRACE(name);
        NewPlayer();
        TrackedEvents events;
        ClassicRaceManager& phone = Launch();
        Join(phone);
        WinLevels(phone, 2);
        const DateTime window = phone.CurrentEntryStartTimeUtc();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::string phoneRace = RaceCopy();
        const std::string phoneCompetition = CompetitionCopy();

        NewPlayer();
        Clock::Set(Monday + behind);
        PfdSaveGame::Get<PlayFabSocialEventsState>().ProcessServerSnapshot(phoneCompetition);
        Saved().ProcessServerSnapshot(phoneRace);
        ClassicRaceManager& tablet = Launch();
        EXPECT_EQ(tablet.IsParticipating(), !setAside);
        EXPECT_THAT(Saved().RacesSetAside, testing::SizeIs(setAside ? 1 : 0));
        if (!setAside) {
            EXPECT_EQ(tablet.CurrentEntryStartTimeUtc(), window);
            EXPECT_EQ(tablet.CurrentEntryPlayerScore(), 2);
        }
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::string tabletRace = RaceCopy();
        const std::string tabletCompetition = CompetitionCopy();
        if (setAside) continue;

        NewPlayer();
        Clock::Set(Monday.AddMinutes(30));
        PfdSaveGame::Get<PlayFabSocialEventsState>().ProcessServerSnapshot(phoneCompetition);
        Saved().ProcessServerSnapshot(phoneRace);
        Launch();
        PfdSaveGame::Get<PlayFabSocialEventsState>().ProcessServerSnapshot(tabletCompetition);
        Saved().ProcessServerSnapshot(tabletRace);
        RunFrames(1);
        ClassicRaceManager& again = RelaunchFromTheFiles(Monday.AddMinutes(40));
        ASSERT_TRUE(again.IsParticipating()) << "the phone's race is not lost";
        EXPECT_EQ(again.CurrentEntryStartTimeUtc(), window);
        EXPECT_EQ(again.CurrentEntryPlayerScore(), 2);
        again.OnLevelWon();
        EXPECT_EQ(again.CurrentEntryPlayerScore(), 3) << "and it goes on";
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        EXPECT_THAT(events.Take("live_ops_event_started"), testing::SizeIs(1)) << "one start for the race";
        EXPECT_THAT(EndsByRace(events), IsEmpty());
        TakeErrors();
        TakeWarnings();
    }
}

/// Where a race was joined, and where the clock stood at the start between that join and the one that finds it again.
struct FarFromTheClock {
    const char* Name;
    TimeSpan JoinedAt, SeenAt;
};

class ClassicRaceFarFromTheClockTest : public ClassicRaceTest, public testing::WithParamInterface<FarFromTheClock> {};

/// With no race held over its join, a race whose window lies more than a month from the clock's stays: it may be the
/// right clock's race seen on a clock set back, and back on the right clock it goes on with its score. A race joined a
/// year ahead stays too: set aside on the right clock, it is back at its window.
TEST_P(ClassicRaceFarFromTheClockTest, ARaceWithNothingHeldStays) {
    TrackedEvents events;
    Clock::Set(Monday + GetParam().JoinedAt);
    ClassicRaceManager& race = Launch();
    Join(race);
    race.OnLevelWon();
    const DateTime joined = race.CurrentEntryStartTimeUtc();
    const int score = race.CurrentEntryPlayerScore();
    ASSERT_GT(score, 0);
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    events.Take("live_ops_event_ended");

    RelaunchFromTheFiles(Monday + GetParam().SeenAt);
    ClassicRaceManager& back = RelaunchFromTheFiles(Monday + GetParam().JoinedAt + TimeSpan::FromHours(2));
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    ASSERT_TRUE(back.IsParticipating());
    EXPECT_EQ(back.CurrentEntryStartTimeUtc(), joined);
    EXPECT_FALSE(back.CurrentEntryIsFinished());
    EXPECT_EQ(back.CurrentEntryPlayerScore(), score);
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "no end was sent for it";
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(ClassicRaceTest, ClassicRaceFarFromTheClockTest,
                         testing::Values(FarFromTheClock{"SetBack60Days", {}, TimeSpan::FromDays(-60)},
                                         FarFromTheClock{"SetBack35Days", {}, TimeSpan::FromDays(-35)},
                                         FarFromTheClock{"JoinedAYearAhead", TimeSpan::FromDays(364), {}}),
                         [](const testing::TestParamInfo<FarFromTheClock>& info) { return std::string(info.param.Name); });

/// The starts on the clock a year ahead that follow the one that ended the race, from that start, and whether the race
/// comes back when the clock is then put right inside its window.
struct StartsOnTheClockAhead {
    const char* Name;
    std::vector<TimeSpan> Starts;
    bool ComesBack;
};

class ClassicRaceStartsAheadTest : public ClassicRaceTest, public testing::WithParamInterface<StartsOnTheClockAhead> {};

/// A race ended a year ahead stays kept through further starts on that clock, a restart after a kill there and one a
/// day on; only a start a month on from it lets the end stand. Back in the window, the race kept comes back.
TEST_P(ClassicRaceStartsAheadTest, KeepTheRaceEndedThereUnlessAMonthOn) {
    ClassicRaceManager& race = Launch();
    Join(race);
    race.OnLevelWon();
    Close();
    TrackedEvents events;

    const DateTime ahead = Monday.AddDays(365);
    Clock::Set(ahead);
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ASSERT_TRUE(Launch().CurrentEntryIsFinished());
    for (const TimeSpan start : GetParam().Starts) {
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        OpenSave();
        Clock::Set(ahead + start);
        Player().SetSessionsCount(Player().SessionsCount() + 1);
        Launch();
    }
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_EQ(events.Take("live_ops_event_ended").size(), GetParam().ComesBack ? 0u : 1u);

    Clock::Set(Monday.AddHours(1));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ClassicRaceManager& back = Launch();
    EXPECT_EQ(back.IsParticipating() && !back.CurrentEntryIsFinished(), GetParam().ComesBack);
    if (GetParam().ComesBack) {
        EXPECT_EQ(back.CurrentEntryPlayerScore(), 1) << "the race goes on where it was";
        back.Leave();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        EXPECT_EQ(events.Take("live_ops_event_ended").size(), 1u) << "its own end, once";
    } else {
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());
    }
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(
    ClassicRaceTest, ClassicRaceStartsAheadTest,
    testing::Values(
        // A restart after a kill there, and one a day on.
        StartsOnTheClockAhead{"RestartedThere", {TimeSpan::FromMinutes(5), TimeSpan::FromDays(1)}, true},
        StartsOnTheClockAhead{"AMonthOnFromThere", {TimeSpan::FromDays(31)}, false}),
    [](const testing::TestParamInfo<StartsOnTheClockAhead>& info) { return std::string(info.param.Name); });

/// A start on the right clock soon after the window ends the race, which the player leaves; the starts that follow it,
/// each from the files, when they are from that start.
struct StartsAfterARightEnd {
    const char* Name;
    /// From Monday.
    TimeSpan FoundAt;
    std::vector<TimeSpan> Starts;
};

class ClassicRaceRightEndTest : public ClassicRaceTest, public testing::WithParamInterface<StartsAfterARightEnd> {};

TEST_P(ClassicRaceRightEndTest, AnEndFoundSoonAfterTheWindowStandsThroughAClockSetBackIntoItAndPaysNothingAgain) {
    // Opponents that never win leave the race to run out; its join pays lives.
    ClassicRaceTunables::Remote::StageBotsConfig().SetValue(R"({"BotsPerStage": {"stage_1": [490]}})");
    ClassicRaceTunables::Remote::GrantUnlimitedLivesForFirstStage().SetValue(30);
    TrackedEvents events;
    ClassicRaceManager& race = Launch();
    Join(race);
    WinLevels(race, 2);
    const DateTime windowEnd = race.CurrentEntryEndTimeUtc();
    Close();

    const DateTime found = Monday + GetParam().FoundAt;
    ASSERT_GT(found, windowEnd);
    Clock::Set(found);
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ClassicRaceManager& over = Launch();
    ASSERT_EQ(over.CurrentEntryEndState(), ClassicRaceEndStates::TimedOut);
    over.Leave();
    const int played = over.EventsPlayedCount();
    const int entries = over.EventEntriesCount();
    Close();

    for (const TimeSpan start : GetParam().Starts) {
        SCOPED_TRACE((found + start).ToString());
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        OpenSave();
        Clock::Set(found + start);
        Player().SetSessionsCount(Player().SessionsCount() + 1);
        ClassicRaceManager& later = Launch();
        EXPECT_FALSE(later.IsParticipating() && later.CurrentEntryEntryIndex() == 0 && !later.CurrentEntryIsFinished())
            << "the race does not come back to take more wins";
        EXPECT_FALSE(Saved().EntryEndedAhead);
        EXPECT_EQ(later.EventsPlayedCount(), played);
        EXPECT_EQ(later.EventEntriesCount(), entries);
        EXPECT_EQ(later.PreviousEntry().EndState, ClassicRaceEndStates::TimedOut) << "the race left stays as left";
        EXPECT_EQ(later.PreviousEntry().StageIndex, 0);
        if (found + start < windowEnd) {
            EXPECT_FALSE(later.ShouldGrantUnlimitedLivesOnJoin()) << "a join there pays the window's lives no more";
            EXPECT_EQ(later.CurrentRaceEntryIndex(), entries + 1) << "a join there is the window's next entry";
        }
    }
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_EQ(std::ranges::count_if(
                  events.Take("live_ops_event_ended"),
                  [](const Json& record) { return record["event_id"] == "submarine_race_2026-03-02_stage_1"; }),
              1)
        << "its end, once";
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(
    ClassicRaceTest, ClassicRaceRightEndTest,
    testing::Values(StartsAfterARightEnd{"BackADayThenForward",
                                         TimeSpan::FromDays(1) + TimeSpan::FromHours(2),
                                         {TimeSpan::FromDays(-1), TimeSpan::FromHours(1)}},
                    StartsAfterARightEnd{"BackAWeekThenForward",
                                         TimeSpan::FromDays(7) + TimeSpan::FromHours(2),
                                         {TimeSpan::FromDays(-7), TimeSpan::FromHours(1)}},
                    StartsAfterARightEnd{"AYearAheadThenBack",
                                         TimeSpan::FromDays(1) + TimeSpan::FromHours(2),
                                         {TimeSpan::FromDays(365), TimeSpan::FromDays(-1), TimeSpan::FromHours(1)}}),
    [](const testing::TestParamInfo<StartsAfterARightEnd>& info) { return std::string(info.param.Name); });

/// A launch with the clock set back a day plays the day before's race, which leaves that window's entry as the last
/// one: the next join of this window, back on the right clock, begins its run again from its first entry. That entry's
/// chest, paid already, pays no more, while a real later entry of the same stage in the window pays its own.
class ClassicRaceRunChestTest : public ClassicRaceTest, public testing::WithParamInterface<bool> {
protected:
    /// Joins, and takes second place behind an opponent: a paid place, after which the next entry of the window stays
    /// at the same stage. Gives what the claim paid in coins.
    int JoinTakeSecondPlaceAndClaim(ClassicRaceManager& race) {
        if (race.IsParticipating() && race.CurrentEntryIsFinished()) race.Leave();
        Join(race);
        const std::string me = race.CurrentEntryParticipants().front().Id;
        race.UpdateParticipantsLists({Record(me, race.CurrentEntryLevelsToBeat()), Record("Bot_1", 9)});
        race.CheckIfPlayerWonOrLost(false);
        EXPECT_EQ(race.CurrentEntryPlayerPosition(), 1);
        EXPECT_EQ(race.CurrentEntryStageIndex(), 0);
        EXPECT_TRUE(race.CurrentEntryIsRewardAvailable());
        const int coins = Player().Coins();
        EXPECT_TRUE(Await(ClassicRaceManager::TryClaimRewardsAsync()).Success);
        return Player().Coins() - coins;
    }
};

TEST_P(ClassicRaceRunChestTest, AStageChestIsPaidOnceForEachEntryOfTheWindowsRun) {
    const bool backADay = GetParam();
    ClassicRaceManager& race = Launch();
    const int chest = JoinTakeSecondPlaceAndClaim(race);
    ASSERT_GT(chest, 0);
    const DateTime window = race.CurrentEntryStartTimeUtc();
    int paid = chest;
    if (backADay) {
        EXPECT_EQ(JoinTakeSecondPlaceAndClaim(RelaunchFromTheFiles(Monday.AddDays(-1))), chest)
            << "the day before's own race pays there";
        ClassicRaceManager& back = RelaunchFromTheFiles(Monday.AddHours(1));
        paid += JoinTakeSecondPlaceAndClaim(back);
        EXPECT_EQ(back.CurrentEntryStartTimeUtc(), window);
        EXPECT_FALSE(back.CurrentEntryIsRewardAvailable()) << "the entry is closed";
        EXPECT_EQ(paid, chest) << "the first entry's chest, once";
    } else {
        paid += JoinTakeSecondPlaceAndClaim(race);
        EXPECT_EQ(race.CurrentEntryStartTimeUtc(), window) << "the same window";
        EXPECT_EQ(paid, 2 * chest) << "each entry its chest";
    }
    // A launch after the claims pays nothing again.
    ClassicRaceManager& later = RelaunchFromTheFiles(Monday.AddHours(2));
    EXPECT_FALSE(later.CurrentEntryIsRewardAvailable());
    TakeErrors();
    TakeWarnings();
}

INSTANTIATE_TEST_SUITE_P(ClassicRaceTest, ClassicRaceRunChestTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ClaimedBackADayForwardAgain"
                                                           : "ARealSecondRunOfTheStage");
                         });

/// Each trip ahead joins that clock's race, which pays its lives there and is let go on the right clock; however many
/// trips were made, each of those races pays nothing more when the real clock comes to it.
TEST_F(ClassicRaceTest, ARacesJoinPaysItsLivesOnceThoughJoinsOnClocksAheadWereLetGo) {
    ClassicRaceTunables::Remote::GrantUnlimitedLivesForFirstStage().SetValue(30);
    const auto joinPays = [](ClassicRaceManager& race) {
        const DateTime before = Player().UnlimitedLivesTimer;
        Join(race);
        return Player().UnlimitedLivesTimer != before;
    };
    ClassicRaceManager& race = Launch();
    ASSERT_TRUE(joinPays(race)) << "the first join of a race pays its lives";
    race.OnLevelWon();

    // Two trips a year ahead, a week apart: each finds the race over, and joins that clock's race, which pays its lives
    // there; the right clock lets it go.
    std::vector<DateTime> windowsAhead;
    for (const int days : {364, 371}) {
        SCOPED_TRACE(days);
        ClassicRaceManager& ahead = RelaunchFromTheFiles(Monday.AddDays(days));
        ASSERT_TRUE(ahead.CurrentEntryIsFinished());
        ahead.Leave();
        ASSERT_TRUE(joinPays(ahead));
        windowsAhead.push_back(ahead.CurrentEntryStartTimeUtc());
        ASSERT_EQ(windowsAhead.back().Year(), 2027);
        ClassicRaceManager& back = RelaunchFromTheFiles(Monday.AddHours(windowsAhead.size()));
        ASSERT_EQ(back.CurrentEntryStartTimeUtc().Year(), 2026) << "the race joined ahead is let go";
    }
    ASSERT_LT(windowsAhead[0], windowsAhead[1]);

    // The next day's race is another race, and pays.
    ClassicRaceManager& nextDay = RelaunchFromTheFiles(Monday.AddDays(1).AddHours(1));
    if (nextDay.IsParticipating()) nextDay.Leave();
    EXPECT_TRUE(joinPays(nextDay));
    ASSERT_LT(nextDay.CurrentEntryStartTimeUtc(), windowsAhead[0]);

    // The real clock comes to each race joined ahead: its lives were paid.
    for (size_t trip = 0; trip < windowsAhead.size(); ++trip) {
        SCOPED_TRACE(trip);
        ClassicRaceManager& again = RelaunchFromTheFiles(windowsAhead[trip].AddHours(1));
        if (again.IsParticipating()) again.Leave();
        EXPECT_FALSE(again.ShouldGrantUnlimitedLivesOnJoin()) << "nor promised on its invitation";
        EXPECT_FALSE(joinPays(again)) << "the lives of that race are paid once";
        EXPECT_EQ(again.CurrentEntryStartTimeUtc(), windowsAhead[trip]);
    }
    TakeErrors();
}

TEST_F(ClassicRaceTest, ARaceJoinedAfterAWeekAwayIsNotLetGoByAClockSetBackAWeekAndGoesOnOnTheRightClock) {
    ClassicRaceManager& race = Launch();
    Join(race);
    race.OnLevelWon();
    Close();
    TrackedEvents events;

    // Away a real week: the start keeps the race it finds over, and the player joins the race of the day.
    Clock::Set(Monday.AddDays(7).AddHours(2));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ClassicRaceManager& later = Launch();
    if (later.IsParticipating()) later.Leave();
    Join(later);
    WinLevels(later, 2);
    const DateTime start = later.CurrentEntryStartTimeUtc();
    Close();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    events.Take("live_ops_event_ended");

    // A start with the clock set back a week, into the first race's window, then the right clock again.
    Clock::Set(Monday.AddHours(2));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    Launch();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "the race of the right clock does not end";
    Close();
    Clock::Set(Monday.AddDays(7).AddHours(3));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ClassicRaceManager& right = Launch();
    ASSERT_TRUE(right.IsParticipating());
    EXPECT_EQ(right.CurrentEntryStartTimeUtc(), start);
    EXPECT_EQ(right.CurrentEntryPlayerScore(), 2) << "its two wins";
    TakeErrors();
}

/// A start with the clock moved, after a level won in the race, and what it does.
struct MovedRaceStart {
    const char* Name;
    TimeSpan Ahead;
    bool JoinsANewRace = false;
    const char* Bots = nullptr;
};

class ClassicRaceMovedStartTest : public ClassicRaceTest, public testing::WithParamInterface<MovedRaceStart> {};

TEST_P(ClassicRaceMovedStartTest, LeavesAnEndThatTheWindowSawOrANewJoinAsItIs) {
    if (GetParam().Bots) ClassicRaceTunables::Remote::StageBotsConfig().SetValue(GetParam().Bots);
    ClassicRaceManager& race = Launch();
    Join(race);
    race.OnLevelWon();
    Close();

    Clock::Set(Monday + GetParam().Ahead);
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ClassicRaceManager& moved = Launch();
    ASSERT_TRUE(moved.CurrentEntryIsFinished());
    if (GetParam().JoinsANewRace) {
        moved.Leave();
        Join(moved);
    }
    Close();

    Clock::Set(Monday.AddMinutes(30));
    Player().SetSessionsCount(Player().SessionsCount() + 1);
    ClassicRaceManager& back = Launch();
    EXPECT_FALSE(back.IsParticipating() && back.CurrentEntryEntryIndex() == 0 && !back.CurrentEntryIsFinished())
        << "the first race does not run again";
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(
    ClassicRaceTest, ClassicRaceMovedStartTest,
    testing::Values(MovedRaceStart{"ANewRaceJoinedThreeDaysOn", TimeSpan::FromDays(3), true},
                    MovedRaceStart{"LostInsideItsWindow", TimeSpan::FromHours(3), false, UnbeatableBots}),
    [](const testing::TestParamInfo<MovedRaceStart>& info) { return std::string(info.param.Name); });

TEST_F(ClassicRaceTest, ADownloadedRaceGetsBackThePlayerAndTheSameOpponentsAndKeepsTheHigherScore) {
    ClassicRaceManager& race = Launch();
    Join(race);
    WinLevels(race, 2);
    Clock::Advance(TimeSpan::FromHours(3));
    const auto standings = [](const SocialEventPlayers& players) {
        std::vector<std::pair<std::string, int>> rows;
        for (const auto& player : players)
            rows.emplace_back(player->Nickname, player->Score);
        return rows;
    };
    const auto liveBots = standings(race.GetPlayerAndBotsWithCurrentScores({}));
    ASSERT_EQ(liveBots.size(), 4u);

    // A download brings the race without its participants, as on a second device.
    PlayFabSocialEventsState& social = PfdSaveGame::Get<PlayFabSocialEventsState>();
    const std::shared_ptr<SocialEventData> live = social.EventsData.at("Race");
    social.EventsData.clear();
    social.SavableEventsData.clear();
    social.ProcessServerSnapshot(fmt::format(
        R"({{"EventsData":{{"Race":{{"StartDate":{},"EndDate":{},"BotsVersion":5,"LocalPlayerScore":2}}}}}})",
        live->StartDate, live->EndDate));
    SocialEventPlayers& restored = social.EventsData.at("Race")->PlayersData;
    ASSERT_EQ(restored.size(), 5u);
    const std::string playerId = IPlayerIdentity::Default->GetPlayerId();
    EXPECT_EQ(restored.front()->id, playerId);
    EXPECT_EQ(restored.front()->Score, 2);
    EXPECT_EQ(standings({restored.begin() + 1, restored.end()}), liveBots) << "the same opponents, scored alike";

    // Restoring twice adds no opponents, and a higher downloaded score reaches the race.
    restored.front()->Score = 4;
    social.ProcessServerSnapshot("{}");
    EXPECT_EQ(social.EventsData.at("Race")->PlayersData.size(), 5u);
    EXPECT_EQ(Saved().State->CurrentEntryState->Participants.front().Score, 4);
    restored.front()->Score = 1;
    social.ProcessServerSnapshot("{}");
    EXPECT_EQ(restored.front()->Score, 4) << "the local score stands when it is higher";
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(ClassicRaceTest, TestersMoveTheSameOpponentsOnInTimeAndCanRunTheRaceOut) {
    ClassicRaceManager& race = Launch();
    Join(race);
    Clock::Advance(TimeSpan::FromMinutes(30));
    const auto opponents = [&race] {
        std::map<std::string, int> scores;
        for (const auto& bot : race.GetPlayerAndBotsWithCurrentScores({}))
            scores[bot->Nickname] = bot->Score;
        return scores;
    };
    const std::map<std::string, int> before = opponents();
    race.DebugFastForwardBots(12 * 60);
    const std::map<std::string, int> after = opponents();
    ASSERT_EQ(after.size(), 4u);
    int gained = 0;
    for (const auto& [name, score] : after) {
        ASSERT_TRUE(before.contains(name)) << name << ": the same opponents";
        EXPECT_GE(score, before.at(name)) << name;
        gained += score - before.at(name);
    }
    EXPECT_GT(gained, 0);
    EXPECT_EQ(race.State().DebugOffsetMinutes, 12 * 60) << "kept with the race";

    race.DebugTimeOut();
    RunFrames(1);
    EXPECT_TRUE(race.CurrentEntryIsFinished());
}

} // namespace
} // namespace pitfold
