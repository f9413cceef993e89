/*
 * Runs the team battle on a saved game: its reward ladder, the places paid at its end, its
 * analytics records, the backend's answers, the boards and the reminders. The fixture loads the
 * configured remote values, makes the player "me" of the team "red", and builds a config, a model
 * over the loaded TeamBattleState and a logic service over that model. Tests act through the
 * service, the model or the controller and read the outcome from the state they share. A test that
 * needs what reached the disk reopens the save and loads the state anew, because a model keeps the
 * state it was built with.
 */
#include <gmock/gmock.h>

#include "core/Environment.h"
#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "engine/assets/Assets.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/DVR.h"
#include "game/meta/battles/teambattle/TeamBattleController.h"
#include "game/meta/battles/teambattle/TeamBattleLeaderboards.h"
#include "game/meta/battles/teambattle/TeamBattleLogicService.h"
#include "game/meta/battles/teambattle/TeamBattleTunables.h"
#include "game/meta/template/MetaFeatureTunables.h"
#include "game/notifications/NotificationSettings.h"
#include "game/notifications/NotificationsService.h"
#include "game/progression/LevelData.h"
#include "game/startup/identity/PlatformPreferencesPlayerIdentity.h"
#include "platform/notify/DeviceNotifications.h"
#include "sdk/foundation/IPlatformPreferences.h"
#include "support/SavedGameTest.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

/// The battle as the local services configure it by default, for the player "me" of the team "red".
class TeamBattleTest : public SavedGameTest {
protected:
    TeamBattleTest() {
        // The remote values have to be in place before the config's Init below, which reads them:
        // a value set later is seen only by a config initialised after it.
        const std::filesystem::path file = Environment::ShareFolder() / "content/config/service_remote_values.json";
        const Json values = Json::Parse(Files::Read(file));
        // Each value is stored under its own JSON type. Whatever is no bool, integer or string,
        // such as a table or a list, becomes a string setting that holds its JSON text.
        for (const JsonMember& value : values.Members()) {
            if (value.Value.IsBool())
                DVR::Bool(value.Name, false).SetValue(value.Value.AsBool());
            else if (value.Value.IsInteger())
                DVR::Int(value.Name, 0).SetValue(value.Value.AsInt());
            else if (value.Value.IsString())
                DVR::String(value.Name, "").SetValue(value.Value.AsString());
            else
                DVR::String(value.Name, "").SetValue(value.Value.Dump());
        }
        IPlayerIdentity::Default = std::make_shared<PlatformPreferencesPlayerIdentity>(IPlatformPreferences::Default());
        // Ranks, scores and contributions are found by this id, so the battles made for the tests
        // name their own player "me" too.
        IPlayerIdentity::Default->SetPlayerId("me");
        Await(PfdSaveGame::Instance->LoadOrCreateNewAsync<TeamBattleState>());
        auto& team = PfdSaveGame::Get<PlayFabTeamState>();
        team.TeamID = "red";
        team.CachedTeamEntries["red"].MembersCount = 10;
        auto config = std::make_shared<TeamBattleConfig>();
        config->Init(FeatureId::TeamBattle);
        model = std::make_shared<TeamBattleModel>(config, PfdSaveGame::Instance->Get<TeamBattleState>());
        logic = std::make_shared<TeamBattleLogicService>(model, std::make_shared<TeamBattleAnalyticsHandler>(model));
        // The id matches the EventId that Battle() gives, so the cached battle and the player's
        // record belong together from the start.
        State().CurrentEventId = "battle";
    }

    // Goes through the model, so after the save is reopened it still gives the earlier state until
    // the model is rebuilt.
    TeamBattleState& State() const { return model->BattleState(); }
    /// As a new launch of the player of the team "red" would: what was not written is lost.
    void Relaunch() {
        OpenSave();
        Await(PfdSaveGame::Instance->LoadOrCreateNewAsync<TeamBattleState>());
        PfdSaveGame::Get<PlayFabTeamState>().TeamID = "red";
        // The config is carried over from the model being replaced, so remote values changed since
        // it was initialised are not read again here. The model and the service are replaced
        // together; otherwise the service would go on working on the state from before the launch.
        model = std::make_shared<TeamBattleModel>(std::static_pointer_cast<TeamBattleConfig>(model->Config),
                                                  PfdSaveGame::Instance->Get<TeamBattleState>());
        logic = std::make_shared<TeamBattleLogicService>(model, std::make_shared<TeamBattleAnalyticsHandler>(model));
    }
    // Belongs to the current event id, so a test that clears CurrentEventId or the events has to
    // set the id again before it relies on this record. The reference is into the present state
    // and should not be held across a relaunch.
    TeamBattleEventData& Record() const { return *State().CurrentBattle(); }

    /// A battle whose players and teams have these counts, in this order.
    static std::shared_ptr<TeamBattleDTO> Battle(std::vector<std::pair<std::string, int>> players,
                                                 std::vector<std::pair<std::string, int>> teams) {
        // The entries keep the order they are given in, and the tests read ranks as positions in
        // it counted from zero, so callers list players and teams from the highest count down. The
        // dates stay unset; a test that needs a running battle sets CreatedAt and ExpiresAt
        // itself.
        auto battle = std::make_shared<TeamBattleDTO>();
        battle->EventId = "battle";
        for (auto& [id, items] : players)
            battle->Players.push_back({.PlayerId = id, .TeamBattleCollectedItems = items, .CanContribute = true});
        for (auto& [id, items] : teams) {
            TeamBattleDTO::Team team;
            team.TeamId = id;
            team.TeamBattleCollectedItems = items;
            battle->Teams.push_back(team);
        }
        return battle;
    }

    std::shared_ptr<TeamBattleModel> model;
    std::shared_ptr<TeamBattleLogicService> logic;
};

// The first steps of the ladder stand at 5 and 15 items. From 13 to 17 passes 15 and pays the 100
// coins; from 0 to 40 passes three steps in one go and pays them in order; from 0 to 4 reaches
// none; from 5 to 14 pays nothing, as the step at 5 was reached before and 15 is not reached yet.
TEST_F(TeamBattleTest, GrantsEachStepOfTheLadderOnceAsTheItemsPassIt) {
    using enum RewardType;
    struct Case {
        int before, added;
        std::vector<RewardSettings> granted;
    };
    const Case cases[] = {
        {13, 4, {{Coin, 100}}},
        {0, 40, {{UnlimitedLives, 15}, {Coin, 100}, {Bonus_TimeFreeze, 1}}},
        {0, 4, {}},
        {5, 9, {}},
    };
    for (const Case& c : cases) {
        // The count is set past the service, which pays nothing for it. The second case expects
        // the coins that the first already paid, so what is granted follows from the counts before
        // and after, not from what earlier cases paid.
        Record().CollectedItems.SetCurrent(c.before);
        State().PendingRewards.clear();
        logic->AddCollectedItems(c.added);
        EXPECT_EQ(Record().CollectedItems.Current(), c.before + c.added);
        EXPECT_EQ(State().PendingRewards, c.granted) << c.before << " + " << c.added;
    }
}

// The battle's file cut while the team's battle runs, with steps of its ladder paid: the state that stands in until
// the services' copy comes is in no battle, and taking the running battle up there would climb the ladder again from
// nothing and pay those steps twice. Neither an onboarding nor a team joined takes it up until the copy comes.
TEST_F(TeamBattleTest, AStateLostFromItsFileTakesUpNoBattleUntilTheServicesCopyComes) {
    // The dates set next put the present inside the battle, so it could be taken up if the lost
    // state did not stand in the way.
    const std::shared_ptr<TeamBattleDTO> battle = Battle({{"me", 17}}, {{"red", 17}});
    battle->CreatedAt = Clock::UtcNow().AddDays(-1);
    battle->ExpiresAt = Clock::UtcNow().AddDays(3);
    // Seventeen items pass the steps at 5 and 15, so there are rewards that could be paid twice;
    // the assertion below makes sure of it.
    logic->AddCollectedItems(17);
    ASSERT_FALSE(State().PendingRewards.empty());
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    // The save is closed before its file is overwritten with JSON that breaks off in the middle,
    // as a write cut short would leave it.
    PfdSaveGame::Close();
    Files::Write(SaveFolder() / "TeamBattleState.save", R"({"EventsDa)");
    Relaunch();
    ASSERT_TRUE(Player().AwaitsServicesCopySince("TeamBattle"));
    State().CachedDTO = battle;
    EXPECT_FALSE(model->CanOnboard());
    TeamBattleController controller;
    Await(controller.PreInitializeAsync());
    // The battle is put in the cache again after the initialisation, so that joining the team has
    // a running battle before it whatever the initialisation left there.
    State().CachedDTO = battle;
    Await(controller.OnPlayerSetTeamData(SetTeamDataMode::JoinTeam));
    EXPECT_EQ(State().CurrentEventId, "") << "a team joined meanwhile";
    EXPECT_FALSE(model->IsOnboarded());

    // The exchange lets the mark go once it has taken the copy.
    Player().StopAwaitingServicesCopy("TeamBattle");
    // The same model refused before, and the mark is what the test has lifted in between, so it
    // was the mark that held the onboarding back.
    EXPECT_TRUE(model->CanOnboard());
    TakeErrors();
    TakeWarnings();
}

// Progress counts from the threshold of the step before. With 17 items the steps at 5 and 15 are
// done, so step 3 is being climbed with 17 - 15 = 2. The tenth step begins at 300 and spans 80:
// 379 items give 79, while 400 stay at step 10 with the progress held at 80 and the last step
// reported as completed.
TEST_F(TeamBattleTest, FindsTheStepBeingClimbedAndTheProgressWithinIt) {
    struct Case {
        int items, step;
        bool lastCompleted;
        int progress;
    };
    const Case cases[] = {{0, 1, false, 0},  {4, 1, false, 4},     {5, 2, false, 0},   {15, 3, false, 0},
                          {17, 3, false, 2}, {379, 10, false, 79}, {400, 10, true, 80}};
    for (const Case& c : cases) {
        Record().CollectedItems.SetCurrent(c.items);
        bool last = false;
        const MetaFeatureMilestone* current = model->GetCurrentMilestone(last);
        ASSERT_TRUE(current) << c.items;
        EXPECT_EQ(current->Step, c.step) << c.items;
        EXPECT_EQ(last, c.lastCompleted) << c.items;
        EXPECT_EQ(model->GetPointsProgress(c.items), c.progress) << c.items;
    }
    Record().CollectedItems.SetCurrent(15);
    // Milestones are indexed from zero while steps count from one: index 1 is step 2, reached at
    // exactly 15 items, and index 2 is step 3, still being climbed.
    EXPECT_TRUE(model->IsCompleted(model->Milestones()[1]));
    EXPECT_FALSE(model->IsCompleted(model->Milestones()[2]));
    EXPECT_FALSE(model->HasCompletedAndViewedAllMilestones());
}

TEST_F(TeamBattleTest, PaysThePlayersAndTheTeamsPlacesAtTheEndOnlyToAContributor) {
    // The player third in the team, the team sixth: the team's table pays five places.
    State().CachedDTO =
        Battle({{"a", 30}, {"b", 20}, {"me", 9}}, {{"t1", 9}, {"t2", 8}, {"t3", 7}, {"t4", 6}, {"t5", 5}, {"red", 4}});
    // The using-declaration makes the battle's end callable from the test, so no clock has to run
    // to the end of the event.
    struct Access : TeamBattleLogicService {
        using TeamBattleLogicService::OnOnlineEventEnd;
    };
    static_cast<Access&>(*logic).OnOnlineEventEnd();
    // The two boosters are for the player's third place. The team is sixth, one past the last
    // place that pays, and so adds nothing.
    EXPECT_EQ(State().PendingRewards, (std::vector<RewardSettings>{{RewardType::Bonus_Enlarge, 2}}));
    // Known ranks count from zero: third is 2 and sixth is 5. The team's rank is kept even though
    // it pays nothing.
    EXPECT_EQ(Record().LastKnownLeaderboardPlayerRank, 2);
    EXPECT_EQ(Record().LastKnownLeaderboardTeamRank, 5);

    State().PendingRewards.clear();
    // Player and team both stand first here, so it is the zero count, not the place, that keeps
    // the rewards away.
    State().CachedDTO = Battle({{"me", 0}, {"a", 0}}, {{"red", 0}});
    static_cast<Access&>(*logic).OnOnlineEventEnd();
    EXPECT_TRUE(State().PendingRewards.empty()) << "Nothing for a player who brought nothing.";
}

TEST_F(TeamBattleTest, TheEndRecordListsEveryRewardThatTheBattlePaysWithItsAmount) {
    struct Access : TeamBattleLogicService {
        using TeamBattleLogicService::OnOnlineEventEnd;
    };
    // Seventeen items reach the first two steps, of which the first is claimed; the player is third in the team,
    // which is second among the teams.
    Record().CollectedItems.SetCurrent(17);
    // Marks step 1 as claimed and leaves step 2 reached but unclaimed, which is the difference
    // that ", claimed" shows in the lines below.
    Record().LastClaimedMilestone = 1;
    TrackedEvents events;
    // Flattens the rewards of the end events taken into one line each. Taking removes them, so the
    // second call below sees the second end alone.
    const auto listed = [&] {
        const std::vector<Json> ended = events.Take("live_ops_event_ended");
        std::vector<std::string> entries;
        for (const Json& end : ended)
            for (const Json& reward : end["rewards_granted"].Items())
                entries.push_back(fmt::format(
                    "{} {}: {} coins {} boosters {} minutes{}", reward["step"].AsInt(), reward["product_id"].AsString(),
                    reward["coins_granted"].AsInt(), reward["booster_granted"].AsInt(),
                    reward["time_limited_hearts_granted"].AsInt(), reward["claimed"].AsBool() ? ", claimed" : ""));
        return entries;
    };

    State().CachedDTO = Battle({{"a", 30}, {"b", 20}, {"me", 17}}, {{"t1", 90}, {"red", 67}, {"t3", 7}});
    static_cast<Access&>(*logic).OnOnlineEventEnd();
    // The end itself only keeps its record; this call sends it, so without it there would be no
    // event to list.
    logic->SendKeptEndRecords();
    // Each of them is in the pending rewards, to be claimed.
    EXPECT_EQ(State().PendingRewards.size(), 5u);
    // Seven entries against five pending rewards: the two steps come from the count of 17, which
    // was set directly and so put nothing in the pending rewards. The other five carry step 0, as
    // places have no step: one for the player's third place and four for the team's second.
    EXPECT_THAT(listed(),
                testing::ElementsAre(
                    "1 UnlimitedLives: 0 coins 0 boosters 15 minutes, claimed",
                    "2 Coin: 100 coins 0 boosters 0 minutes", "0 Bonus_Enlarge: 0 coins 2 boosters 0 minutes",
                    "0 Coin: 2000 coins 0 boosters 0 minutes", "0 Bonus_Lightning: 0 coins 1 boosters 0 minutes",
                    "0 Bonus_Chrono: 0 coins 1 boosters 0 minutes", "0 Bonus_Enlarge: 0 coins 1 boosters 0 minutes"));

    // A player whom the services do not count has the steps that the device reached, and no place.
    State().PendingRewards.clear();
    // "me" is missing from the players, so neither the player's place nor the team's is paid,
    // although the team is listed first. The steps come from the device's own count, still 17.
    State().CachedDTO = Battle({{"a", 30}}, {{"red", 30}});
    static_cast<Access&>(*logic).OnOnlineEventEnd();
    logic->SendKeptEndRecords();
    EXPECT_TRUE(State().PendingRewards.empty());
    EXPECT_THAT(listed(), testing::ElementsAre("1 UnlimitedLives: 0 coins 0 boosters 15 minutes, claimed",
                                               "2 Coin: 100 coins 0 boosters 0 minutes"));
}

TEST_F(TeamBattleTest, KeepsTheEndRecordWithTheEndAndSendsItUnderOneIdUntilTheCollectorHasIt) {
    struct Access : TeamBattleLogicService {
        using TeamBattleLogicService::OnOnlineEventEnd;
    };
    TrackedEvents tracked;
    // A reference to the growing list of ids, so the later checks see events sent after this line.
    const auto& sent = tracked.Ids("live_ops_event_ended");
    // Reopens the save and rebuilds the model and the service from what the disk holds. The test
    // never calls SendKeptEndRecords itself: a start is enough to send a kept record.
    const auto start = [&] {
        OpenSave();
        Await(PfdSaveGame::Instance->LoadOrCreateNewAsync<TeamBattleState>());
        model = std::make_shared<TeamBattleModel>(std::static_pointer_cast<TeamBattleConfig>(model->Config),
                                                  PfdSaveGame::Instance->Get<TeamBattleState>());
        logic = std::make_shared<TeamBattleLogicService>(model, std::make_shared<TeamBattleAnalyticsHandler>(model));
    };
    const auto save = [] {
        PfdSaveGame::SetDirty<TeamBattleState>();
        Await(PfdSaveGame::Instance->SaveSingleStateAsync<TeamBattleState>("test"));
    };

    Record().CollectedItems.SetCurrent(17);
    State().CachedDTO = Battle({{"a", 30}, {"me", 17}}, {{"red", 67}});
    static_cast<Access&>(*logic).OnOnlineEventEnd();
    // Copied before the restart, because the state is replaced then. The assertion that follows
    // keeps the later comparison from passing on two empty lists.
    const std::vector<RewardSettings> places = State().PendingRewards;
    ASSERT_FALSE(places.empty());
    EXPECT_THAT(sent, testing::IsEmpty()) << "nothing goes before the end is on the disk";
    save();
    // A crash before the record went: the next start has the record with the places, and sends it.
    start();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(PfdSaveGame::Instance->Get<TeamBattleState>()->PendingRewards, places)
        << "the places are in the same write as the record";
    const EventId id = sent[0];
    EXPECT_EQ(State().BattleData("battle")->EndRecordId, id) << "a start after a crash sends it under this id again";
    // The game's flow starts again in the same process while the record is on its way: it goes once.
    start();
    EXPECT_EQ(sent.size(), 1u);

    // Stands for the collector's confirmation. It clears the kept record in the state, and the
    // save after it has to come before the start, which reads from the disk and would otherwise
    // bring the record back.
    AnalyticsEventTracker::EventDelivered.Raise(id);
    save();
    start();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(State().BattleData("battle")->EndRecordId.empty()) << "nothing is kept once the collector has it";
    EXPECT_TRUE(State().BattleData("battle")->EndRecord.empty());
}

// The battle's start goes only once the mark that it went is on the disk, with the record kept there: a kill before
// the write leaves neither, and one after it sends the kept record again under its id, never a second start. The
// battle's record is made for the mark where the onboarding has not made it yet.
TEST_F(TeamBattleTest, TheStartGoesOnceItsMarkIsWrittenAndAgainUnderItsIdUntilTheCollectorHasIt) {
    TrackedEvents tracked;
    const auto& sent = tracked.Ids("live_ops_event_started");
    // The cached battle is put back after each relaunch, so that TrackStarted has a battle to
    // report again.
    const auto start = [&] {
        Relaunch();
        State().CachedDTO = Battle({{"me", 0}}, {{"red", 0}});
    };
    // Without any record of the battle, TrackStarted has to make one before it can set its mark;
    // the assertions below check both.
    State().EventsData.clear();
    State().CachedDTO = Battle({{"me", 0}}, {{"red", 0}});
    // Killed before the write.
    KillTheWrites();
    TeamBattleAnalyticsHandler(model).TrackStarted();
    ASSERT_TRUE(State().BattleData("battle"));
    EXPECT_TRUE(State().BattleData("battle")->StartReported);
    // The mark is already set in memory, but the sending waits for a write that succeeds. This one
    // fails, so no id appears in the list.
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    TakeErrors();
    EXPECT_THAT(sent, testing::IsEmpty()) << "nothing goes before the mark is on the disk";

    // The next start has no mark, and the start goes once, after its own write.
    start();
    // Either outcome is right here: no record of the battle at all, or one without the mark.
    ASSERT_FALSE(State().BattleData("battle") && State().BattleData("battle")->StartReported);
    // Set again because the failed write left no current event on the disk. The later starts need
    // no such line, as by then a write has succeeded.
    State().CurrentEventId = "battle";
    TeamBattleAnalyticsHandler(model).TrackStarted();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    ASSERT_EQ(sent.size(), 1u);
    const EventId id = sent[0];

    // Started again once the write stood: the mark holds, and the disk keeps the record under its id, to go again at
    // each launch until the collector has it; within this process it is on its way already.
    start();
    TeamBattleAnalyticsHandler(model).TrackStarted();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_EQ(sent.size(), 1u) << "no second start";
    // The kept start stands in EndRecords, whatever the name of that list suggests, under the id
    // it was first sent with, so a repeat can be recognised as the same event.
    ASSERT_EQ(State().EndRecords.size(), 1u);
    EXPECT_EQ(State().EndRecords[0].Id, id);

    AnalyticsEventTracker::EventDelivered.Raise(id);
    // Writes the state without the delivered record; the start that follows reads the disk and
    // would otherwise find the record and keep it.
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    start();
    TeamBattleAnalyticsHandler(model).TrackStarted();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_THAT(State().EndRecords, testing::IsEmpty()) << "nothing is kept once the collector has it";
}

TEST_F(TeamBattleTest, KeepsTheItemsOfEachBattleAcrossLaunches) {
    Record().CollectedItems.SetCurrent(12);
    Record().LastClaimedMilestone = 1;
    PfdSaveGame::SetDirty<TeamBattleState>();
    Await(PfdSaveGame::Instance->SaveSingleStateAsync<TeamBattleState>("test"));
    OpenSave();
    Await(PfdSaveGame::Instance->LoadOrCreateNewAsync<TeamBattleState>());
    // Read from the newly loaded state and not through Record(), since the model was not rebuilt
    // and still holds the values set above, which would pass even if nothing had been saved.
    const auto reloaded = PfdSaveGame::Instance->Get<TeamBattleState>()->BattleData("battle");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->CollectedItems.Current(), 12);
    EXPECT_EQ(reloaded->LastClaimedMilestone, 1);
}

TEST_F(TeamBattleTest, ReadsTheBackendsAnswerAndMarksTheTeamsFirstMember) {
    const std::string body = R"({"Error": null, "EventId": "battle", "TeamBattleObject": {"EventId": "battle",
        "ExpiresAt": "2027-01-11T08:00:00.0000000Z", "Players": [{"PlayerId": "me", "ActivityScore": 26},
        {"PlayerId": "me", "ActivityScore": 3}], "Teams": [{"TeamId": "RED"}, {"TeamId": "red"}]}})";
    // The status decides the first member: 201 means that this request made the battle, 200 that
    // it was there already. The same body is read with both, and the flag does not go into the
    // JSON, as it is no part of the body.
    const auto created = TeamBattleDataResponse::Read(201, body);
    const auto& battle = static_cast<const TeamBattleDTO&>(*created->DTO);
    EXPECT_TRUE(battle.IsFirstMember);
    EXPECT_EQ(battle.SeedPlayerActivityScore, 26) << "The first entry with the player's id.";
    EXPECT_EQ(battle.GetLocalPlayerRank(), 0);
    // "RED" stands at position 0 and does not match, so the team is found at position 1.
    EXPECT_EQ(battle.GetTeamRank("red"), 1) << "Ids are matched exactly.";
    EXPECT_FALSE(ToJson(battle).Contains("IsFirstMember"));

    EXPECT_FALSE(static_cast<const TeamBattleDTO&>(*TeamBattleDataResponse::Read(200, body)->DTO).IsFirstMember);
    // Drops the warnings logged so far, so that the check for none below covers just the failed
    // answers.
    TakeWarnings();
    // A failed status still gives a response that carries the status, without a battle and without
    // trying to parse the body. No status at all gives no response, so callers have to tell the
    // two apart.
    const auto gone = TeamBattleDataResponse::Read(410, "not json");
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->StatusCode, 410);
    EXPECT_FALSE(gone->DTO);
    EXPECT_FALSE(TeamBattleDataResponse::Read(std::nullopt, ""));
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty()) << "An answer that failed says so by its status alone.";

    const std::string path = "/api/v1/team/red/TeamBattleData";
    // With a status of success, a body that cannot be read still gives a response, but without a
    // battle, and one warning that names the path and the body. The second body is valid JSON with
    // a number where an object is expected, so it fails by its type and not by its syntax.
    for (const std::string unreadable : {"not json", R"({"TeamBattleObject": 7})", ""}) {
        const auto answer = TeamBattleDataResponse::Read(200, unreadable, path);
        ASSERT_TRUE(answer) << unreadable;
        EXPECT_FALSE(answer->DTO);
        EXPECT_THAT(TakeWarnings(),
                    testing::ElementsAre(testing::StartsWith(path + " API failed to deserialize response - " +
                                                             unreadable + " with exception: ")));
    }
}

TEST_F(TeamBattleTest, EveryRecordOfTheBattleTellsTheFirstMembersScoreAsTheAnswerThatMadeTheBattleGaveIt) {
    struct Access : TeamBattleLogicService {
        using TeamBattleLogicService::KeepTheFirstMembersScore;
    };
    // The doubled braces are how fmt writes a single one; the lone pair takes the score.
    const auto answer = [](int status, int score) {
        const std::string body = fmt::format(R"({{"EventId": "battle", "TeamBattleObject": {{"EventId": "battle",
            "Players": [{{"PlayerId": "me", "ActivityScore": {}}}], "Teams": [{{"TeamId": "red"}}]}}}})",
                                             score);
        return std::static_pointer_cast<TeamBattleDTO>(TeamBattleDataResponse::Read(status, body)->DTO);
    };
    // As a fetch stores an answer: each takes what it may from the answer that it replaces.
    const auto fetch = [&](int status, int score) {
        const std::shared_ptr<TeamBattleDTO> before = State().CachedBattle();
        const std::shared_ptr<TeamBattleDTO> battle = answer(status, score);
        static_cast<Access&>(*logic).KeepTheFirstMembersScore(*battle, before.get());
        State().CachedDTO = battle;
    };
    TrackedEvents events;
    // Sends a progress event and reads the score from the last one taken. -1 means that no event
    // was sent, which sets it apart from a real score of 0.
    const auto previous = [&] {
        TeamBattleAnalyticsHandler(model).OnTeamBattleProgress();
        const std::vector<Json> progress = events.Take("live_ops_event_progress");
        return progress.empty() ? -1 : progress.back()["team_battle_info"]["i_previous_pas"].AsInt();
    };

    // The team's first fetch makes the battle, before the player has joined it and so before its record.
    State().CurrentEventId.clear();
    State().EventsData.clear();
    fetch(201, 26);
    State().CurrentEventId = "battle";
    // Now that the battle is current, the score can go into its record. There is no earlier answer
    // to take it from, hence the null; the cached battle carries it itself.
    static_cast<Access&>(*logic).KeepTheFirstMembersScore(*State().CachedBattle(), nullptr);
    fetch(200, 40);
    EXPECT_EQ(previous(), 26) << "the next fetch in the same session";

    // After a start the record has it.
    PfdSaveGame::SetDirty<TeamBattleState>();
    Await(PfdSaveGame::Instance->SaveSingleStateAsync<TeamBattleState>("test"));
    Relaunch();
    // The answer says 200 and 41, yet the score stays 26 and the player still counts as the first
    // member: both come from the saved record and not from this answer.
    fetch(200, 41);
    EXPECT_EQ(previous(), 26) << "the first fetch after a start";
    EXPECT_TRUE(State().CachedBattle()->IsFirstMember);

    // A player who joined a battle that the team had already made has no such score.
    State().Clear();
    State().CurrentEventId = "battle";
    fetch(200, 12);
    fetch(200, 13);
    EXPECT_EQ(previous(), 0);
    EXPECT_FALSE(State().CachedBattle()->IsFirstMember);
}

TEST_F(TeamBattleTest, AStartAfterAKillInALevelLetsTheBattleEndWithoutWaitingForAnotherLevel) {
    // A level of Friday's battle was in play when the game was killed; the game starts again after the battle.
    Player().SetLevel(30);
    // The battle runs from Friday 8:00 to Monday 8:00 UTC. The player joined on Friday at 8:30,
    // the level began on Sunday at 20:00, and the clock then moves to Monday 9:00, an hour after
    // the end, with LevelStartTime still in the file.
    Clock::Set(DateTime::Utc(2027, 1, 8, 9));
    State().LastOnboardingTime = DateTime::Utc(2027, 1, 8, 8, 30);
    State().LevelStartTime = DateTime::Utc(2027, 1, 10, 20);
    PfdSaveGame::SetDirty<TeamBattleState>();
    Await(PfdSaveGame::Instance->SaveSingleStateAsync<TeamBattleState>("test"));
    Clock::Set(DateTime::Utc(2027, 1, 11, 9));
    OpenSave();
    Await(PfdSaveGame::Instance->LoadOrCreateNewAsync<TeamBattleState>());

    TeamBattleController battle;
    // Initialising drops the level's start time found in the file, since a level cannot still be
    // in play when the game has just started. If it stayed, the state would be held for a level
    // that never finishes.
    Await(battle.PreInitializeAsync());
    ASSERT_TRUE(battle.Model());
    EXPECT_FALSE(battle.Model()->IsInLevel());
    EXPECT_FALSE(battle.Model()->ShouldPreserveStateForOngoingLevel()) << "nothing holds the battle's end back";
    // The mark is gone from the file too.
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    OpenSave();
    Await(PfdSaveGame::Instance->LoadOrCreateNewAsync<TeamBattleState>());
    EXPECT_FALSE(PfdSaveGame::Instance->Get<TeamBattleState>()->LevelStartTime);
}

TEST_F(TeamBattleTest, ShowsTheDevicesCountAheadOfTheBackendsInBothBoards) {
    // The device counts 15 items and the backend 12 for the same player. On the players' board 15
    // lifts "me" over the two with 14, who keep their order. On the teams' board the difference of
    // 3 makes 100 into 103, level with "blue", and the player's own team goes first on the tie.
    Record().CollectedItems.SetCurrent(15);
    const auto battle = Battle({{"a", 20}, {"b", 14}, {"c", 14}, {"me", 12}}, {{"blue", 103}, {"red", 100}});
    const TeamBattlePlayerLeaderboardViewModel players(model, *battle);
    std::vector<std::string> order;
    for (const auto& entry : players.CurrentEntryParticipants())
        order.push_back(entry->Id());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "me", "b", "c"}));

    const TeamBattleTeamLeaderboardViewModel teams(model, *battle);
    EXPECT_EQ(teams.CurrentEntryParticipants().front()->Id(), "red");
    EXPECT_EQ(teams.PlayerMetaEventParticipant()->Points(), 103);
    EXPECT_EQ(teams.LeaderboardPlayerRank(), 1) << "The backend's place, not the predicted one.";

    // Without a current battle the device's count is not applied, so "me" stays at the backend's
    // 12 and in fourth place, index 3.
    State().CurrentEventId.clear();
    const TeamBattlePlayerLeaderboardViewModel unpredicted(model, *battle);
    EXPECT_EQ(unpredicted.CurrentEntryParticipants()[3]->Id(), "me");
}

TEST_F(TeamBattleTest, PutsItemsInNormalHardAndExtraHardLevelsAndSendsTheCountOfEachBattle) {
    const TeamBattleConfig& config = model->BattleConfig();
    for (const auto [difficulty, items] : {std::pair{LevelDifficulty::Normal, 3},
                                           {LevelDifficulty::Hard, 3},
                                           {LevelDifficulty::ExtraHard, 3},
                                           {LevelDifficulty::Breaktime, 0}})
        EXPECT_EQ(config.GetItemsAmountPerLevel(difficulty), items) << EnumName(difficulty);
    // A list with too few amounts is refused as a whole rather than filled up for the difficulties
    // it leaves out.
    EXPECT_TRUE(MetaFeatureTunables::ParseItemAmounts("3_3").empty());
    EXPECT_TRUE(model->GetBackendScore().IsNull()) << "Nothing before the player has a record of a battle.";
    Record().CollectedItems.SetCurrent(7);
    // The count is keyed by the battle's id, so the counts of different battles stay apart.
    EXPECT_EQ(model->GetBackendScore(), Json::Parse(R"({"teamBattleCollectedItems": {"battle": 7}})"));
}

TEST_F(TeamBattleTest, ReadsItsOwnKeysAndABoardTableThatCannotBeReadPaysNoPlace) {
    // Builds a new config at each call, because the values are read in Init and a config made
    // earlier would not show those set in between.
    const auto fresh = [] {
        auto config = std::make_shared<TeamBattleConfig>();
        config->Init(FeatureId::TeamBattle);
        return config;
    };
    EXPECT_EQ(fresh()->OnboardingDeadline, 0) << "no value in the table: the facade's own";
    EXPECT_EQ(MetaFeatureTunables::FeatureAssetVariantLabel(*ABTestManager::Instance, FeatureId::TeamBattle),
              "Theme-Default");
    DVR::Int("TEAM_BATTLE_ONBOARDING_DEADLINE", 0).SetValue(90);
    DVR::String("TEAM_BATTLE_ASSET_VARIANT_LABEL", "").SetValue("Theme-Winter");
    EXPECT_EQ(fresh()->OnboardingDeadline, 90);
    EXPECT_EQ(MetaFeatureTunables::FeatureAssetVariantLabel(*ABTestManager::Instance, FeatureId::TeamBattle),
              "Theme-Winter");

    EXPECT_EQ(fresh()->PlayerLeaderboardConfig.Config.size(), 3u);
    // The JSON breaks off after the opening bracket. The config still initialises, with an empty
    // table that pays no place, and the failure is reported as an error.
    TeamBattleTunables::Remote::LeaderboardConfig().SetValue("{\"LeaderboardRewards\": [");
    EXPECT_TRUE(fresh()->PlayerLeaderboardConfig.Config.empty());
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::StartsWith("Error deserializing LeaderboardConfig: ")));
}

// Gives the key back as the text, so the reminders need no table of translations.
struct KeyAsText final : INotificationsLocalizer {
    std::string GetLocalizedString(const std::string& key) override { return key; }
};

// Reports the player's consent as given and ignores attempts to change it, so the preference holds
// no reminder back.
struct Allowed final : INotificationsUserPreference {
    bool GetPreference() override { return true; }
    void SetPreference(bool) override {}
    bool IsPreferenceSetOnce() override { return true; }
};

/// What the battle's reminders propose, as the game's processors hand it to the service.
struct BattleReminders final : INotificationProcessor {
    explicit BattleReminders(std::shared_ptr<TeamBattleModel> model) : handler(std::move(model)) {}
    bool GenerateNotifications(std::vector<Notification>& notifications) override {
        // Replaces whatever the list held instead of adding to it, and returns true only when
        // there is something to schedule.
        notifications = handler.ScheduleNotifications(Clock::Now(), false);
        return !notifications.empty();
    }
    TeamBattleNotificationsHandler handler;
};

TEST_F(TeamBattleTest, RemindsOfTheStartAndTheEndAndTheDefaultCatalogueSendsBoth) {
    DeviceNotifications::SetPermissionStatus(DevicePermissionStatus::Allowed);
    const NotificationSettings settings = NotificationSettingsSerializer::Deserialize(
        Assets::ReadJson("config/remote/LOCAL_NOTIFICATION_SETTINGS").Dump());
    // Each call makes a new service and a processor over the present model, so a model replaced
    // between calls is picked up. The entries are copied into the map because the service ends
    // with the call.
    const auto sent = [&] {
        NotificationsService service(settings.Catalog, settings.Slots, settings.CooldownPeriod, nullptr,
                                     {std::make_shared<BattleReminders>(model)}, std::make_shared<KeyAsText>(),
                                     std::make_shared<Allowed>());
        service.ScheduleAllNotifications();
        std::map<std::string, std::pair<DateTime, NotificationState>> kept;
        for (const ScheduledNotification& entry : service.LastRun())
            kept[entry.Definition->Id()] = {entry.ScheduledDateTime, entry.State};
        return kept;
    };

    EXPECT_THAT(sent(), testing::IsEmpty()) << "below the battle's level, nothing";
    Player().SetLevel(30);
    // An hour into Friday's battle, which the player has not joined yet.
    Clock::Set(DateTime::Utc(2027, 1, 8, 9));
    // Rebuilt after the clock and the level have changed, so that the reminders are worked out for
    // the new moment.
    model = std::make_shared<TeamBattleModel>(std::static_pointer_cast<TeamBattleConfig>(model->Config),
                                              PfdSaveGame::Instance->Get<TeamBattleState>());
    const auto kept = sent();
    EXPECT_EQ(kept.size(), 2u);
    // Friday's window opens at 8:00, so the next one opens on 15 January at 8:00 and its reminder
    // comes at 10:00. The present battle ends on 11 January at 8:00, which puts the other reminder
    // on 10 January at 8:00.
    EXPECT_EQ(kept.at("team_battle_start"), std::pair(DateTime::Utc(2027, 1, 15, 10), NotificationState::Scheduled))
        << "two hours into the next window, since this one is open already";
    EXPECT_EQ(kept.at("team_battle_end"), std::pair(DateTime::Utc(2027, 1, 10, 8), NotificationState::Scheduled))
        << "a day before the end";
    EXPECT_THAT(TakeWarnings(), testing::Not(testing::Contains(testing::HasSubstr("team_battle"))));
}

} // namespace
} // namespace pitfold
