/*
 * Drives the team event through its manager, its saved state, its backend module, its analytics
 * and its join popup, with a clock and a save folder that the tests set. Most tests build an event
 * and its checkpoints with the fixture's helpers, hand them to the manager, change the saved
 * state, and then read back what may be claimed, who is shut out or which records went. The saved
 * state is shared by the manager, the analytics handler and the tests, so it must be in place
 * before the call that reads it. The tests of a lost file save, close, cut the file and open
 * again, in that order.
 */
#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "engine/anim/Animator.h"
#include "engine/render/Display.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabTeamEventModule.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/DVR.h"
#include "game/gameflow/GameManager.h"
#include "game/meta/social/teamevent/TeamEventAnalyticsHandler.h"
#include "game/meta/social/teamevent/TeamEventManager.h"
#include "game/meta/social/teamevent/TeamEventServices.h"
#include "game/meta/social/teamevent/TeamEventState.h"
#include "game/meta/social/teamevent/TeamEventViews.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/startup/identity/PlatformPreferencesPlayerIdentity.h"
#include "game/telemetry/liveops/AnalyticsEvents.h"
#include "sdk/foundation/IPlatformPreferences.h"
#include "support/EngineTest.h"
#include "support/SavedGameTest.h"
#include "support/TrackedEvents.h"
#include "support/UiDriving.h"

namespace pitfold {
namespace {

/// The player "me" at level 30, in the team "Garden Moles", and a team event manager of its own.
class TeamsGlobalMessageTest : public EngineTest {};

TEST_F(TeamsGlobalMessageTest, WritesTheMessageAndBringsItIn) {
    // Both "." paths point at the node itself, so the label and the animator that the message
    // drives are the ones read back below.
    const Ref<Node> line = Spawn(R"({ "use": "kit/label", "Animator": {},
      "TeamsGlobalMessage": { "messageText": ".", "_animator": "." } })");
    line->Get<TeamsGlobalMessage>()->ShowMessage("Welcome to the team!");
    EXPECT_EQ(line->Get<TextLabel>()->GetText(), "Welcome to the team!");
    // No frame runs between the call and this check, so the trigger is still seen as set.
    EXPECT_TRUE(line->Get<Animator>()->IsTriggerSet("Show")) << "the trigger that brings it in";
}

// Levels are set counting from zero, so 29 here is level 30. The player's id "me" is the key under
// which the tests enter the player's points in an event.
class TeamEventTest : public SavedGameTest {
protected:
    // The body runs after the manager member is built, so the identity, level and team set here
    // reach the manager through its later calls, not through its constructor.
    TeamEventTest() {
        IPlayerIdentity::Default = std::make_shared<PlatformPreferencesPlayerIdentity>(IPlatformPreferences::Default());
        IPlayerIdentity::Default->SetPlayerId("me");
        Player().SetLevel(29);
        auto& team = PfdSaveGame::Get<PlayFabTeamState>();
        team.TeamID = "moles";
        team.TeamName = "Garden Moles";
    }

    // Builds an event that runs from 4 January 2027 to 10 January 2027, both at midnight UTC.
    // Points are entered in the order given, which matters: the ranking test relies on that order
    // for ties.
    static std::shared_ptr<TeamEventData> Event(std::vector<std::pair<std::string, int>> active,
                                                std::vector<std::pair<std::string, int>> inactive = {}) {
        auto event = std::make_shared<TeamEventData>();
        event->StartTimestamp = DateTime::Utc(2027, 1, 4).Ticks();
        event->EndTimestamp = DateTime::Utc(2027, 1, 10).Ticks();
        for (auto& [id, points] : active)
            event->ActiveContributionsMap[id] = points;
        for (auto& [id, points] : inactive)
            event->InactiveContributionsMap[id] = points;
        return event;
    }

    // Each number is a team total to reach, not a step from the checkpoint before: with {10, 30},
    // a total of 30 reaches both. Every checkpoint pays the same ten coins.
    static std::shared_ptr<TeamEventDifficultyVariation> Checkpoints(std::vector<int> points) {
        auto variation = std::make_shared<TeamEventDifficultyVariation>();
        for (const int checkpoint : points)
            variation->variationData.push_back({checkpoint, {{RewardType::Coin, 10}}});
        return variation;
    }

    // Looked up again on each call, because some tests close and reopen the save; a reference held
    // across that would not follow to the state loaded afterwards.
    TeamEventState& State() const { return PfdSaveGame::Get<TeamEventState>(); }

    // Not initialized by the fixture: a test that needs it to hear game events must await
    // InitializeAsync itself.
    TeamEventManager manager;
};

TEST_F(TeamEventTest, CountsOnlyTheCheckpointsThatTheEventHasAsClaimable) {
    struct Case {
        std::vector<int> checkpoints;
        int total;
        std::vector<bool> claimed;
        int claimable;
        bool allUnlocked;
    };
    // A checkpoint counts once the total equals it, so 0 is reached with no points. With {10, 30,
    // 60} and 60 points, three are reached and one is claimed, which leaves 2, and all still count
    // as unlocked. The claim flags may outnumber the checkpoints: the third flag beside {10, 30}
    // adds nothing. An empty list is not "all unlocked", whatever the total.
    const Case cases[] = {
        {{10, 30}, 30, {false, false, false}, 2, true},    {{10, 30}, 15, {false, false, false}, 1, false},
        {{10, 30, 60}, 60, {true, false, false}, 2, true}, {{0, 30, 60}, 0, {false, false, false}, 1, false},
        {{}, 100, {false, false, false}, 0, false},
    };
    for (const Case& c : cases) {
        manager.CurrentDifficultyVariation = Checkpoints(c.checkpoints);
        manager.SetCurrentTeamEventData(Event({{"me", c.total}}));
        State().RewardsClaimed = c.claimed;
        // The count and the flag read below come from this call, so the checkpoints, the event and
        // the claims must be set first.
        manager.CheckIfTeamRewardsAvailable();
        EXPECT_EQ(manager.NumberOfTeamRewardsToClaim(), c.claimable) << c.total;
        EXPECT_EQ(manager.AllTeamRewardsUnlocked, c.allUnlocked) << c.total;
    }
}

// The event's file cut after the team's first two rewards and the player's own were claimed: the state that stands in
// until the services' copy comes holds no claim, and the team's total would offer them all again. Nothing is offered;
// the copy brings the claims, and only the third reward is still to be had.
TEST_F(TeamEventTest, AStateLostFromItsFileOffersNoRewardUntilTheServicesCopyBringsItsClaims) {
    // A day past the event's end.
    Clock::Set(DateTime::Utc(2027, 1, 11));
    manager.CurrentDifficultyVariation = Checkpoints({10, 30, 60});
    manager.SetCurrentTeamEventData(Event({{"me", 60}}));
    manager.IndividualRewards = {{RewardType::Coin, 5}};
    State().RewardsClaimed = {true, true, false};
    State().IndividualRewardsClaimed = true;
    PfdSaveGame::SetDirty<TeamEventState>();
    // Taken while the claims are still in the state, before the file is cut; this is what later
    // plays the services' copy.
    const std::string theirs = PfdSaveGame::CreateSerializer()->Snapshot(State(), true).Dump();
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    // Closed before the file is cut, so that the open save cannot write the whole state back over
    // it.
    PfdSaveGame::Close();
    Files::Write(SaveFolder() / "TeamEventState.save", R"({"Progressi)");
    OpenSave();
    // Without this mark the zeros below would prove nothing about waiting.
    ASSERT_TRUE(Player().AwaitsServicesCopySince("TeamEvents"));

    manager.CheckIfTeamRewardsAvailable();
    EXPECT_EQ(manager.NumberOfTeamRewardsToClaim(), 0);
    for (int index = 0; index < 3; ++index)
        EXPECT_FALSE(manager.IsRewardToBeHad(index)) << index;
    EXPECT_FALSE(manager.HasIndividualRewardsToClaim());

    // The exchange takes the copy, and lets the mark go.
    ASSERT_TRUE(PfdSaveGame::Overwrite(State(), theirs));
    // Let go after the copy is in: with the mark gone first, the state without claims would offer
    // all three rewards for the 60 points.
    Player().StopAwaitingServicesCopy("TeamEvents");
    manager.CheckIfTeamRewardsAvailable();
    // 60 points reach all three checkpoints and the copy holds two claims, so index 2 alone is
    // left.
    EXPECT_EQ(manager.NumberOfTeamRewardsToClaim(), 1);
    EXPECT_TRUE(manager.IsRewardToBeHad(2));
    EXPECT_FALSE(manager.HasIndividualRewardsToClaim());
    TakeErrors();
    TakeWarnings();
}

// The event's file cut after its start went, and the team's answer comes before the services' copy: the state that
// stands in joins the event again, and its start waits for the copy. A copy that holds the event joined says that the
// start went before the loss; one of a player not in it, or none at all, leaves one start to go.
TEST_F(TeamEventTest, AStateLostFromItsFileSendsItsStartOnceWhenTheTeamAnswersBeforeTheServicesCopy) {
    enum class Copy { Joined, NotJoined, None };
    const std::pair<Copy, const char*> rows[] = {
        {Copy::Joined, "a copy with the event joined"},
        {Copy::NotJoined, "a copy of a player not in the event"},
        {Copy::None, "no copy on the services"},
    };
    // Inside the event's window, so that the team's answer can join the player.
    Clock::Set(DateTime::Utc(2027, 1, 6));
    for (const auto& [copy, name] : rows) {
        SCOPED_TRACE(name);
        PfdSaveGame::Close();
        Files::DeleteFolder(SaveFolder());
        OpenSave();
        Player().SetLevel(29);
        PfdSaveGame::Get<PlayFabTeamState>().TeamID = "moles";
        // A manager for each row, apart from the fixture's, so that nothing held in memory passes
        // from one row to the next.
        TeamEventManager events;
        TrackedEvents tracked;
        // The same answer each time; the second that runs after it gives a start record the time
        // to go out.
        const auto answer = [&events] {
            events.OnTeamResultsReceivedFromServer(Event({{"me", 5}}), Checkpoints({10, 30, 60}), -1);
            RunSeconds(1);
        };
        // Must be taken before the first answer, since that answer joins the event.
        const std::string notJoined = PfdSaveGame::CreateSerializer()->Snapshot(State(), true).Dump();
        answer();
        ASSERT_TRUE(State().PlayerIsInTeamEvent);
        // Take also removes the records, so the later counts begin from none.
        ASSERT_EQ(tracked.Take("live_ops_event_started").size(), 1u);
        const std::string joined = PfdSaveGame::CreateSerializer()->Snapshot(State(), true).Dump();
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        PfdSaveGame::Close();
        Files::Write(SaveFolder() / "TeamEventState.save", R"({"Progressi)");
        OpenSave();
        ASSERT_TRUE(Player().AwaitsServicesCopySince("TeamEvents"));

        // Answered twice, so that neither the new join nor a repeated answer sends a start while
        // the copy is awaited.
        answer();
        answer();
        EXPECT_TRUE(State().PlayerIsInTeamEvent);
        EXPECT_THAT(tracked.Take("live_ops_event_started"), testing::IsEmpty()) << "while it waits";

        // The exchange takes the copy, and lets the mark go.
        if (copy != Copy::None) {
            ASSERT_TRUE(PfdSaveGame::Overwrite(State(), copy == Copy::Joined ? joined : notJoined));
            // Called by hand after the overwrite, in the exchange's place, so that the state can
            // settle its waiting start against the copy. With no copy, letting the mark go is all
            // that happens.
            State().OnServicesCopyTaken();
        }
        Player().StopAwaitingServicesCopy("TeamEvents");
        answer();
        answer();
        // The second answer adds nothing: the joined copy gives 0 starts, the other two rows 1
        // each, not 2.
        EXPECT_EQ(tracked.Take("live_ops_event_started").size(), copy == Copy::Joined ? 0u : 1u);
        EXPECT_TRUE(State().PlayerIsInTeamEvent);
    }
    TakeErrors();
    TakeWarnings();
}

TEST_F(TeamEventTest, RanksContributorsByPointsKeepingTheBackendsOrderForTies) {
    // Ranks count from zero. "me" and "bob" tie at 7 and "me" was entered first, hence 0; with
    // "bob" first it is 1. The total is 4 + 7 + 7 + 50 = 68, while "gone" with 50 points takes no
    // place in the ranking.
    manager.SetCurrentTeamEventData(Event({{"ann", 4}, {"me", 7}, {"bob", 7}}, {{"gone", 50}}));
    EXPECT_EQ(manager.GetPlayerTeamEventRank(), 0);
    EXPECT_EQ(manager.TeamTotal(), 68) << "Those who left count for the team.";
    manager.SetCurrentTeamEventData(Event({{"ann", 4}, {"bob", 7}, {"me", 7}}));
    EXPECT_EQ(manager.GetPlayerTeamEventRank(), 1);
    manager.SetCurrentTeamEventData(Event({{"ann", 4}, {"bob", 7}}));
    EXPECT_EQ(manager.GetPlayerTeamEventRank(), 2) << "Absent: one past the last.";
    EXPECT_EQ(manager.GetPlayerTeamEventScore(), 0);
    EXPECT_FALSE(manager.HasRewardsToClaim());
}

TEST_F(TeamEventTest, KeepsTheLevelsItemsOnlyUntilTheLevelIsLost) {
    manager.ItemCollected();
    manager.ItemCollected();
    EXPECT_EQ(State().ItemsCollectedDuringLevel, 2);
    GameManager::OnGameLost.Raise();
    EXPECT_EQ(State().ItemsCollectedDuringLevel, 2) << "Only a manager that runs listens.";
    // Subscribes the manager to the lost-game event; the loss raised before this left both items
    // in place.
    Await(manager.InitializeAsync());
    GameManager::OnGameLost.Raise();
    EXPECT_EQ(State().ItemsCollectedDuringLevel, 0);
    // One item after the reset to zero, so a loss that is still heard would show as 0 instead of
    // 1.
    manager.ItemCollected();
    manager.EndLifetime();
    GameManager::OnGameLost.Raise();
    EXPECT_EQ(State().ItemsCollectedDuringLevel, 1) << "Nor one whose lifetime has ended, though it is still held.";
}

TEST_F(TeamEventTest, KeepsTheEventOffForATableOfRewardsThatCannotBeRead) {
    ASSERT_TRUE(manager.ParseInfos());
    // The index counts from zero, so 2 is third place. Asserted because the next line dereferences
    // the result.
    ASSERT_TRUE(manager.Infos.GetIndividualRewards(2));
    EXPECT_EQ(*manager.Infos.GetIndividualRewards(2), (std::vector<RewardSettings>{{RewardType::Bonus_Compass, 1}}));
    EXPECT_FALSE(manager.Infos.GetIndividualRewards(3)) << "No reward from the fourth place on.";

    // Replaces the document with text that does not parse; the failed read must name the document
    // in its error and turn the event off.
    DVR::Document("TEAM_EVENT_INFOS").SetValue("{ not json");
    EXPECT_FALSE(manager.ParseInfos());
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("TEAM_EVENT_INFOS")));
    EXPECT_FALSE(manager.TeamEventEnabled());
}

TEST_F(TeamEventTest, ExcludesAPlayerBelowItsLevelAndUntilTheLeftEventEnds) {
    EXPECT_FALSE(manager.IsExcludedFromEvents());
    Player().SetLevel(21);
    EXPECT_TRUE(manager.IsExcludedFromEvents()) << "Level 22 is below 23.";
    Player().SetLevel(22);
    EXPECT_FALSE(manager.IsExcludedFromEvents());
    State().PlayerIsInTeamEvent = true;
    manager.SetCurrentTeamEventData(Event({{"me", 3}}));
    // Leaving shuts the player out until the event's end, midnight on 10 January, and the clock
    // set below is one hour past it.
    manager.PlayerLeftTeam();
    EXPECT_TRUE(manager.IsExcludedFromEvents());
    EXPECT_FALSE(State().PlayerIsInTeamEvent);
    Clock::Set(DateTime::Utc(2027, 1, 10, 1));
    EXPECT_FALSE(manager.IsExcludedFromEvents());
}

TEST_F(TeamEventTest, AnExclusionFurtherAheadThanAnyEventRunsShutsNobodyOut) {
    Player().SetLevel(22);
    // Read once, so that each row is measured from the same moment.
    const DateTime now = TeamEventServices::ServerTime();
    // The bound lies between seven and eight days ahead: the first still excludes, the second is
    // ignored. The extreme values check that the comparison holds at both ends of the range.
    const std::pair<int64_t, bool> exclusions[] = {
        {now.AddDays(7).Ticks(), true},
        {now.AddMinutes(-1).Ticks(), false},
        // Past the end of any event that the player could have left: an event runs six days.
        {now.AddDays(8).Ticks(), false},
        {now.AddDays(364).Ticks(), false},
        {std::numeric_limits<int64_t>::min(), false},
        {now.AddYears(20).Ticks(), false},
        {DateTime::MaxTicks, false},
        // A packed moment of this week read as bare ticks.
        {now.ToBinary(), false},
    };
    for (const auto& [until, excluded] : exclusions) {
        State().PlayerExcludedFromEventsUntil = until;
        EXPECT_EQ(manager.IsExcludedFromEvents(), excluded) << until;
    }
}

TEST_F(TeamEventTest, ReadsTheBackendsAnswersAndKeepsTheStateOnOneThatCannotBeRead) {
    PlayfabTeamEventModule module;
    // A null event still makes a result, with the next event's time read. The update below needs
    // that result to put its event in.
    module.OnTeamEventData(Json::Parse(R"({"CurrentTeamEventData": null, "NextEventTimestamp": 5, "Rewards": null})"));
    ASSERT_TRUE(module.TeamEventDataResult);
    EXPECT_FALSE(module.TeamEventDataResult->CurrentTeamEventData);
    EXPECT_EQ(module.TeamEventDataResult->NextEventTimestamp, 5);

    module.OnTeamEventUpdated(Json::Parse(R"({"StartTimestamp": 1, "ActiveContributionsMap": {"me": 2, "bob": 3}})"));
    ASSERT_TRUE(module.TeamEventDataResult->CurrentTeamEventData);
    // 2 + 3 from the active players; the answer names no inactive ones, and they add nothing.
    EXPECT_EQ(module.TeamEventDataResult->CurrentTeamEventData->GetTotalScore(), 5);
    module.OnTeamEventUpdated(Json());
    EXPECT_EQ(module.TeamEventDataResult->CurrentTeamEventData->GetTotalScore(), 5) << "A null answer changes nothing.";
    TakeWarnings();

    // The older player data, as the team event's registration restores it.
    const auto restore = FeatureRegistry::Global().Find("TeamEvent")->PreloadPlayerData;
    State().NumberOfTeamEventJoined = 4;
    // Text that cannot be read must leave the count of 4 alone, where a readable one replaces it
    // with 9.
    restore({{PlayfabTeamEventModule::TeamEventUserDataKey, "not json"}});
    EXPECT_EQ(State().NumberOfTeamEventJoined, 4);
    TakeErrors();
    restore({{PlayfabTeamEventModule::TeamEventUserDataKey, R"({"NumberOfTeamEventJoined": 9})"}});
    EXPECT_EQ(State().NumberOfTeamEventJoined, 9);
}

// The event's progress, made while its start waits for a write that holds it, goes after the start, kept as a join
// keeps it.
TEST_F(TeamEventTest, TheProgressGoesAfterAStartWhoseWriteFailed) {
    TrackedEvents tracked;
    // Reads the records without removing them, so the sizes add up: two after the first progress,
    // three after the second.
    const auto order = [&tracked] { return tracked.Order({"live_ops_event_started", "live_ops_event_progress"}); };
    KillTheWrites();
    // Succeeds although no write goes through: the start is kept in the state to wait for one.
    ASSERT_TRUE(EndRecordsKeptIn<TeamEventState>::KeepStartAndSend(
        PfdSaveGame::Instance, TeamEventAnalyticsHandler::EventStartRecord(), "Team event start"));
    RunSeconds(1);
    TakeErrors();
    ReviveTheWrites();
    const std::shared_ptr<TeamEventData> event = Event({{"me", 5}, {"mole", 3}});
    TeamEventAnalyticsHandler::SendEventProgressAnalytics(*event);
    RunSeconds(1);
    EXPECT_THAT(order(), testing::ElementsAre("live_ops_event_started", "live_ops_event_progress"));
    // No time runs before the check, so this record must go out within the call itself.
    TeamEventAnalyticsHandler::SendEventProgressAnalytics(*event);
    EXPECT_EQ(order().size(), 3u) << "with nothing held back, the next goes as it is made";
}

TEST_F(TeamEventTest, NamesTheEventByItsStart) {
    // With no start known the date reads "unknown" and the attempt 1. With a start and a count of
    // 2 the attempt is 2, so the count is used as it stands, not raised by one.
    EXPECT_EQ(TeamEventAnalyticsHandler::GetEventId(), "TeamGardening_unknown_attempt_1");
    TakeWarnings();
    State().CurrentTeamEventStartTimestamp = DateTime::Utc(2025, 3, 17).Ticks();
    State().NumberOfTeamEventJoined = 2;
    EXPECT_EQ(TeamEventAnalyticsHandler::GetEventId(), "TeamGardening_25-03-17_attempt_2");
}

TEST_F(TeamEventTest, JoiningFromTheInvitationIsOneCallToActionWithOrWithoutTheTutorial) {
    struct Case {
        bool seenTutorial;
        std::vector<std::string> taps;
    };
    // A player who has not seen the tutorial has a second button to tap, and the call to action is
    // counted at that last tap.
    const Case cases[] = {{true, {"joinButton"}}, {false, {"joinButton", "gotItButton"}}};
    Display::SetSize({1080, 1920});
    int calls = 0;
    AnalyticsEvents::CtaClicked.Subscribe(Forever, [&] { ++calls; });
    for (const Case& c : cases) {
        // The one subscription serves both rounds, so the count is set back here.
        calls = 0;
        State().HasSeenTutorial = c.seenTutorial;
        const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas", "children": [{"use": "screens/teamevent/join"}]})");
        const Ref<TeamEventJoinPopUp> popup = canvas->GetInChildren<TeamEventJoinPopUp>(Search::IncludeInactive);
        popup->SetActive(true);
        popup->Open();
        RunSeconds(1);
        for (const std::string& tap : c.taps) {
            // Checked before each tap: without the tutorial seen, "joinButton" must leave the
            // count at 0 and "gotItButton" bring it to 1.
            EXPECT_EQ(calls, 0) << "before " << tap;
            Ui::Tap(tap);
            RunSeconds(1);
        }
        EXPECT_EQ(calls, 1) << "tutorial seen: " << c.seenTutorial;
        // Destroyed, with frames run, so that the next round's tap on "joinButton" does not meet
        // this popup's button.
        canvas->Destroy();
        RunFrames();
    }
}

} // namespace
} // namespace pitfold
