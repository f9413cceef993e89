#include <set>

#include "core/data/CanonicalJson.h"
#include "core/data/CountLimits.h"
#include "core/data/ValueBounds.h"
#include "core/math/Random.h"
#include "core/time/Clock.h"
#include "core/time/Time.h"
#include "engine/scene/FrameLoop.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/backend/sync/ChangedPaths.h"
#include "game/backend/sync/JsonPointerUtils.h"
#include "game/backend/sync/StateDiffGenerator.h"
#include "game/backend/sync/StateSnapshotStore.h"
#include "game/backend/sync/StateSyncDebugger.h"
#include "game/backend/sync/UnsentProgress.h"
#include "game/config/RewardType.h"
#include "game/config/tunables/DVR.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/battleroyale/BattleRoyaleState.h"
#include "game/meta/daily/DailyRewardsManager.h"
#include "game/meta/daily/DailyRewardsState.h"
#include "game/meta/events/soloevent/SoloEventState.h"
#include "game/meta/ladder/LadderEventState.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/races/solorace/RaceSoloEventState.h"
#include "game/meta/seasonpass/SeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/seasonpass/SeasonPassState.h"
#include "game/meta/seasonpass/model/SeasonPassModel.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/meta/social/teamevent/TeamEventState.h"
#include "game/meta/startournament/StarTournamentState.h"
#include "game/meta/strikerush/StrikeRushState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/ApplicationState.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"
#include "game/startup/steps/StateSyncSteps.h"
#include "server/JsonPatch.h"
#include "support/BackendTest.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Policy = StateConflictResolutionPolicy;

std::string DescribePatch(const Json& old, const Json& now) {
    const auto operations = StateDiffGenerator::DiffState(old, now);
    if (!operations) return "whole";
    std::string text;
    for (const JsonPatchOp& op : *operations)
        text += op.Op + " " + op.Path + (op.Value ? "=" + op.Value->Dump() : "") + ";";
    return text;
}

Json RandomValue(int depth) {
    constexpr std::array Names = {"a", "b", "Id", "x/y", "~", ""};
    Json value;
    const int size = Random::Range(0, 5);
    switch (Random::Range(0, depth > 0 ? 6 : 3)) {
    case 0: return size == 0 ? Json() : Json(size);
    case 1: return size / 2.0;
    case 2: return Random::Pick(Names);
    case 3:
        for (int i = 0; i < size; ++i)
            value.Set(Random::Pick(Names), RandomValue(depth - 1));
        return value;
    case 4:
        for (int i = 0; i < size; ++i)
            value.Add(RandomValue(depth - 1));
        return value;
    default:
        for (int id = 0; id < 6; ++id)
            if (Random::Range(0, 2) == 0)
                value.Add(Json::Object({{"Id", size == 0 ? Random::Range(0, 6) : id}, {"v", RandomValue(depth - 1)}}));
        return value;
    }
}

TEST(StateDiff, UsesTheShortestOperations) {
    const std::array<const char*, 3> cases[] = {
        {R"({"a": 1, "b": [{}]})", R"({"b": [{}], "a": 1})", ""},
        {R"({"a": 1, "b": 1, "c": 1})", R"({"a/b~c": null, "a": 2, "c": 1.0})",
         "replace /a=2;remove /b;replace /c=1.0;add /a~1b~0c=null;"},
        {R"({"l": [1, 2]})", R"({"l": [1, 2, 3, 4]})", "add /l/-=3;add /l/-=4;"},
        {R"({"l": [1, 2, 3, 4]})", R"({"l": [1, 2]})", "remove /l/3;remove /l/2;"},
        {R"({"l": [1, 2]})", R"({"l": [3, 1, 2]})", "replace /l=[3,1,2];"},
        {R"({"l": [{"Id": 1}, {"Id": 2}, {"Id": 3, "v": 0}]})", R"({"l": [{"Id": 1}, {"Id": 3, "v": 1}, {"Id": 4}]})",
         R"(remove /l/1;replace /l/1/v=1;add /l/2={"Id":4};)"},
        {R"({"l": [{"Id": 1}, {"Id": 2}]})", R"({"l": [{"Id": 2}, {"Id": 1}]})",
         "replace /l/0/Id=2;replace /l/1/Id=1;"},
        {R"({"1":{"2":{"3":{"4":{"5":{"6":{"7":{"8":{"v":0}}}}}}}}})",
         R"({"1":{"2":{"3":{"4":{"5":{"6":{"7":{"8":{"v":1}}}}}}}}})", R"(replace /1/2/3/4/5/6/7/8={"v":1};)"},
    };
    for (const auto& [old, now, patch] : cases)
        EXPECT_EQ(DescribePatch(Json::Parse(old), Json::Parse(now)), patch);

    const auto text = [](size_t stateSize) { return Json::Object({{"t", std::string(stateSize - 8, 'x')}}); };
    EXPECT_NE(DescribePatch(Json::Object(), text(255)), "whole");
    EXPECT_EQ(DescribePatch(Json::Object(), text(256)), "whole");
    const auto zeros = [&](size_t count) {
        return Json::Object({{"l", Json::Array(std::vector<Json>(count, 0))}, {"pad", text(50'000)}});
    };
    EXPECT_NE(DescribePatch(zeros(0), zeros(500)), "whole");
    EXPECT_EQ(DescribePatch(zeros(0), zeros(501)), "whole");
    EXPECT_THAT(JsonPointerUtils::ParsePath(JsonPointerUtils::CombinePath({"a/b", "~1", ""})),
                ElementsAre("a/b", "~1", ""));
}

TEST(StateDiff, TheServicesGetTheTargetFromEveryPatch) {
    Random::InitState(7);
    const Json padding = std::string(20'000, 'x');
    for (int pair = 0; pair < 2000; ++pair) {
        const Json old = Json::Object({{"v", RandomValue(3)}, {"w", RandomValue(2)}, {"pad", padding}});
        const Json now = Json::Object({{"w", RandomValue(2)}, {"v", RandomValue(3)}, {"pad", padding}});
        const Json patch = ToJson(StateDiffGenerator::DiffState(old, now).value());
        ASSERT_TRUE(StateDiffGenerator::AreIdentical(server::ApplyJsonPatch(old, patch).value(), now)) << patch;
    }
}

TEST(StateDiff, TheDebuggerSaysWhatChanged) {
    const ChangedPaths changes = CollectChangedPaths(
        Json::Parse(R"({"n": [1, 2, 3], "k": [{"Id": "a", "v": 1}, {"Id": "b"}], "o": {"x": {}}, "same": 1})"),
        Json::Parse(R"({"n": [1, 5], "k": [{"Id": "a", "v": 2}, {"Id": "c"}], "o": {"y": [1]}, "same": 1})"));
    EXPECT_EQ(changes.Roots.ToString(), "k, n, o");
    EXPECT_THAT(changes.Details.Listed,
                ElementsAre("k (array by Id: +1 -1 ~1)", "k[Id=c] (added)", "k[Id=b] (removed)", "k[Id=a].v: 1 -> 2",
                            "n (array len 3->2, firstDiffIndex=1)", "o.x: {...} props=0 -> <missing>",
                            "o.y: <missing> -> [...] len=1"));
}

class StateSyncTest : public BackendTest {
protected:
    StatesSyncResult Sync(Policy policy = Policy::Ignore) {
        return Await(sync->SynchronizeStatesAsync(policy, false, true));
    }
    Json LastUpload() { return RunningServices::BodyOf(services.TakeRequests("SetPlayerState").at(0)); }

    /// The device's own copy of the state of `key`, in the form that goes up.
    static Json Local(std::string_view key) {
        for (const StateType& type : PfdSaveGame::AllStateTypes())
            if (const auto state = PfdSaveGame::Instance->Get(type); state && state->ServerStateKey() == key) {
                auto* custom = dynamic_cast<ISnapshotGameState*>(state.get());
                return custom ? custom->CreateServerSnapshot().value_or(Json())
                              : PfdSaveGame::CreateSerializer()->Snapshot(*state, true);
            }
        throw std::logic_error("no state " + std::string(key));
    }

    Json OnServer(const char* key) {
        server::Database db(services.DataFolder());
        Json row;
        db.Transaction([&] { row = db.Row("SELECT document FROM states WHERE key = ?", {key}); });
        return Json::Parse(row["document"].AsString());
    }

    /// As an operator's rewrite of the database would, past every check of the services; devices then download it.
    void RewriteOnServer(const char* key, const Json& changes) {
        Json document = OnServer(key);
        document.Merge(changes);
        server::Database db(services.DataFolder());
        db.Transaction([&] {
            db.Run("UPDATE states SET document = ?, hash = ? WHERE key = ?",
                   {document.Dump(), JTokenExtensions::GetCanonicalHash(document), key});
            db.Run("UPDATE players SET admin_revision = admin_revision + 1");
        });
    }

    /// A claim at home, and a second later the game closed as the window's close button does: how long the close
    /// waited. What the game asked of the services before the close is forgotten.
    double ClaimAndQuit() {
        Player().SetLevel(7);
        IGameFlowCheckpoints::Triggered.Raise(GameFlowCheckpointKind::RewardsGranted);
        RunSeconds(1);
        EXPECT_TRUE(sync->HasAClaimToSend());
        services.TakeRequests();
        const double began = Time::Real();
        FrameLoop::BeginQuit();
        while (FrameLoop::IsQuitHeld() && Time::Real() < began + 10)
            RunSeconds(1.0 / 60);
        return Time::Real() - began;
    }

    /// Of an order of 100 coins and 2 magnets, paid over `coins` and `boosters`.
    static void ExpectEachUploadHoldsAllOfTheOrderOrNone(const std::vector<HttpRequestMessage>& uploads, int coins,
                                                         int boosters) {
        for (const HttpRequestMessage& upload : uploads) {
            const Json body = RunningServices::BodyOf(upload);
            for (const Json& state : body["Uploads"].Items()) {
                if (state["StateKey"]["Name"] != "Main") continue;
                const bool paid = state["Json"]["Coins"] == coins + 100;
                EXPECT_EQ(state["Json"]["BonusInventory"]["Magnet"].IntOr(0), paid ? boosters + 2 : boosters)
                    << "the coins went up without the boosters, or the other way round";
            }
        }
    }

    /// Past the start-up's sync, with whole states sent and nothing asked since: the coins and the magnets before an
    /// order that pays 100 coins and 2 magnets.
    std::pair<int, int> BeforeAnOrder() {
        DVR::StateSyncSetPlayerStateWithJsonPatch().SetValue(false);
        sync->SetInitSyncResult(Sync());
        services.TakeRequests();
        return {Player().Coins(), Player().GetBonusInventoryCount("Magnet")};
    }

    /// Another device opens a session and replaces a state; then this one starts again.
    void UploadFromTablet(const char* key, const Json& changes) { UploadFromTablet({{key, changes}}); }
    /// The same with several states in one upload.
    void UploadFromTablet(const std::vector<std::pair<const char*, Json>>& changes) {
        std::vector<UploadState> uploads;
        for (const auto& [key, change] : changes) {
            uploads.push_back({{key}, OnServer(key)});
            uploads.back().Json.Merge(change);
        }
        ASSERT_TRUE(SendFromTablet(std::move(uploads)));
    }
};

TEST_F(StateSyncTest, SendsWholeStatesFirstAndPatchesAfterwards) {
    ASSERT_TRUE(Sync().IsSuccess);
    const std::vector<HttpRequestMessage> all = services.TakeRequests();
    const std::span<const HttpRequestMessage> requests = std::span(all).last(3);
    EXPECT_THAT(requests[0].Url, testing::EndsWith("/api/v1/auth/Login"));
    const Json asked = RunningServices::BodyOf(requests[1]);
    EXPECT_EQ(asked["ClientConflictResolutionPolicy"], "Ignore");
    EXPECT_EQ(asked["LocalStates"][0]["Hash"].AsString().size(), 64u);
    EXPECT_EQ(requests[2].Headers.Find("Content-Encoding"), "gzip");
    EXPECT_EQ(requests[2].Headers.Find("player-id"), PlayerId());
    EXPECT_EQ(RunningServices::BodyOf(requests[2])["Uploads"].Size(), asked["LocalStates"].Size());
    EXPECT_FALSE(RunningServices::BodyOf(requests[2]).Contains("Patches"));
    EXPECT_FALSE(OnServer("Main").Contains("ClientStateRevision"));

    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_THAT(services.TakeRequests("SetPlayerState"), IsEmpty());

    // The snapshots outlast a restart.
    LogIn();
    Player().SetLevel(4);
    DVR::StateSyncSetPlayerStateCompression().SetValue(false);
    ASSERT_TRUE(Sync().IsSuccess);
    const Json upload = Json::Parse(services.TakeRequests("SetPlayerState").at(0).Content);
    EXPECT_EQ(upload["Uploads"].Size(), 0u);
    EXPECT_EQ(upload["Patches"].Size(), 1u);
    EXPECT_EQ(OnServer("Main")["Score"], 4);
    EXPECT_EQ(Player().ClientStateRevision, 2);
}

TEST_F(StateSyncTest, AConflictChangesNothingUntilThePlayerKeepsTheRemoteProgress) {
    Sync();
    UploadFromTablet("Main", Json::Object({{"Score", 9}}));
    Player().SetLevel(2);
    EXPECT_EQ(Sync(Policy::Flag), (StatesSyncResult{true, true}));
    EXPECT_EQ(Player().Level(), 2);
    EXPECT_EQ(Player().ClientStateRevision, 1);

    ASSERT_TRUE(Sync(Policy::Download).IsSuccess);
    EXPECT_EQ(Player().Level(), 9);
    EXPECT_EQ(Player().ClientStateRevision, 2);
    EXPECT_TRUE(PfdSaveGame::Instance->IsDirty<PlayerState>());
}

// The season pass folds a copy into the seasons played here, but the player who keeps the other device's progress takes
// its wallet whole, so the season must come down as that device left it: a stage claimed only here is still to claim.
TEST_F(StateSyncTest, KeepingTheOtherDevicesProgressBringsItsSeasonPassAsItStands) {
    Clock::Set(DateTime::Utc(2026, 4, 3, 9));
    auto lifetime = std::make_unique<Object>();
    auto controller = std::make_shared<SeasonPassController>(Ref<IUIService>(), lifetime.get());
    SeasonPassProxy::SetController(controller);
    SeasonPassState& state = PfdSaveGame::Get<SeasonPassState>();
    ASSERT_TRUE(state.CurrentSeasonPass);
    state.CurrentSeasonPass->EnrollmentDate = Clock::UtcNow().ToUnixSeconds();
    state.CurrentSeasonPass->SetIsEnrolled(true);
    for (int win = 0; win < 4; ++win)
        GameEventsProxy::OnLevelCompleted.Raise(LevelCompletedData{.Stars = 1});
    ASSERT_TRUE(state.CurrentSeasonPass->Milestones()[1]->IsCompleted());
    PfdSaveGame::SetDirty<SeasonPassState>();
    ASSERT_TRUE(Sync().IsSuccess);
    const Json waiting = Local("SeasonPass");
    for (const bool takeTheirs : {false, true}) {
        SCOPED_TRACE(takeTheirs ? "the player takes the other device's progress" : "an ordinary exchange");
        state.CurrentSeasonPass->ClaimPathReward(state.CurrentSeasonPass->Milestones()[1], SeasonPassPathType::Free);
        PfdSaveGame::SetDirty<SeasonPassState>();
        UploadFromTablet("SeasonPass", waiting);
        if (takeTheirs) {
            EXPECT_TRUE(Sync(Policy::Flag).ConflictResolutionNeeded);
            ASSERT_TRUE(Sync(Policy::Download).IsSuccess);
        } else {
            ASSERT_TRUE(Sync().IsSuccess);
        }
        EXPECT_EQ(state.CurrentSeasonPass->Milestones()[1]->GetRewardForPath(SeasonPassPathType::Free)->IsClaimed(),
                  !takeTheirs);
    }
    controller->Dispose();
    SeasonPassProxy::SetController(nullptr);
    TakeWarnings();
}

/// A start with nothing new takes the season pass as the services hold it, as it takes the rest: over a copy that the
/// other device kept over this one, a stage claimed and sent from here is to be claimed again, as its goods went with
/// the wallet this device had.
TEST_F(StateSyncTest, AStageClaimedAndSentIsToBeClaimedAgainOnACopyKeptOverItElsewhereAtAStartWithNothingNew) {
    Clock::Set(DateTime::Utc(2026, 4, 3, 9));
    auto lifetime = std::make_unique<Object>();
    auto controller = std::make_shared<SeasonPassController>(Ref<IUIService>(), lifetime.get());
    SeasonPassProxy::SetController(controller);
    SeasonPassState& state = PfdSaveGame::Get<SeasonPassState>();
    ASSERT_TRUE(state.CurrentSeasonPass);
    state.CurrentSeasonPass->EnrollmentDate = Clock::UtcNow().ToUnixSeconds();
    state.CurrentSeasonPass->SetIsEnrolled(true);
    for (int win = 0; win < 4; ++win)
        GameEventsProxy::OnLevelCompleted.Raise(LevelCompletedData{.Stars = 1});
    ASSERT_TRUE(state.CurrentSeasonPass->Milestones()[1]->IsCompleted());
    PfdSaveGame::SetDirty<SeasonPassState>();
    ASSERT_TRUE(Sync().IsSuccess);
    const Json unclaimed = Local("SeasonPass");
    const Json mainBefore = OnServer("Main");
    state.CurrentSeasonPass->ClaimPathReward(state.CurrentSeasonPass->Milestones()[1], SeasonPassPathType::Free);
    PfdSaveGame::SetDirty<SeasonPassState>();
    PfdSaveGame::SetDirty<PlayerState>();
    ASSERT_TRUE(Sync().IsSuccess);
    ASSERT_THAT(UnsentProgress::Changed(), IsEmpty());
    // The tablet kept its own over this device: the stage unclaimed, the wallet without its goods.
    UploadFromTablet({{"SeasonPass", unclaimed}, {"Main", Json::Object({{"Coins", mainBefore["Coins"]}, {"Score", 30}})}});
    ASSERT_THAT(UnsentProgress::Changed(), IsEmpty());
    ASSERT_TRUE(Await(sync->SynchronizeStatesInTurnAsync(Policy::Ignore, false, true, true)).IsSuccess);
    EXPECT_EQ(Player().Level(), 30);
    EXPECT_FALSE(state.CurrentSeasonPass->Milestones()[1]->GetRewardForPath(SeasonPassPathType::Free)->IsClaimed())
        << "claimed here, its goods went with this device's wallet";
    controller->Dispose();
    SeasonPassProxy::SetController(nullptr);
    TakeWarnings();
}

/// A device that holds no season at all, where the player keeps its progress, sends no season pass: the season that the
/// services hold from the other device stays there, and with it a pass bought there.
TEST_F(StateSyncTest, KeepingTheProgressOfADeviceThatHoldsNoSeasonLeavesTheServicesSeasonAsItStands) {
    Clock::Set(DateTime::Utc(2026, 4, 3, 9));
    auto lifetime = std::make_unique<Object>();
    auto controller = std::make_shared<SeasonPassController>(Ref<IUIService>(), lifetime.get());
    SeasonPassProxy::SetController(controller);
    const auto season = [] { return PfdSaveGame::Get<SeasonPassState>().CurrentSeasonPass; };
    ASSERT_TRUE(season());
    season()->EnrollmentDate = Clock::UtcNow().ToUnixSeconds();
    season()->SetIsEnrolled(true);
    PfdSaveGame::SetDirty<SeasonPassState>();
    ASSERT_TRUE(Sync().IsSuccess);
    ASSERT_TRUE(OnServer("SeasonPass")["IsEnrolled"].AsBool());

    PfdSaveGame::Get<SeasonPassState>().CurrentSeasonPass = nullptr;
    PfdSaveGame::Get<SeasonPassState>().PreviousSeasonPass = nullptr;
    ASSERT_TRUE(Local("SeasonPass").IsNull());
    ASSERT_TRUE(Sync(Policy::ForceUpload).IsSuccess);
    const Json after = OnServer("SeasonPass");
    EXPECT_TRUE(after.Contains("IsEnrolled") && after["IsEnrolled"].AsBool()) << after.Dump();
    controller->Dispose();
    SeasonPassProxy::SetController(nullptr);
    TakeWarnings();
}

TEST_F(StateSyncTest, KeepingTheLocalProgressSendsItWholeEvenIfItHasNotChanged) {
    Player().SetLevel(2);
    Sync();
    UploadFromTablet("Main", Json::Object({{"Score", 9}}));
    ASSERT_TRUE(Sync(Policy::ForceUpload).IsSuccess);
    EXPECT_EQ(OnServer("Main")["Score"], 2);
}

TEST_F(StateSyncTest, PatchesAfterADownloadStartFromWhatTheBackendHolds) {
    Sync();
    UploadFromTablet("Account", Json::Object({{"DisplayName", "Ann"}, {"DeviceOs", "Another system"}}));
    ASSERT_TRUE(Sync().IsSuccess);
    PfdSaveGame::Get<AccountState>().FirstTryWinCount = 3;
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_EQ(LastUpload()["Patches"].Size(), 1u);
    EXPECT_EQ(OnServer("Account")["DisplayName"], "Ann");
    EXPECT_EQ(OnServer("Account")["FirstTryWinCount"], 3);
}

TEST_F(StateSyncTest, ADownloadThatCannotBeReadIsRefusedAndTheDeviceKeepsAndSendsItsOwn) {
    Player().SetLevel(40);
    Player().SetCoins(321);
    Player().SetInventoryCount("Magnet", 3);
    ASSERT_TRUE(Sync().IsSuccess);
    // Each beside a fair change, which must not be taken either.
    const std::pair<const char*, const char*> downloads[] = {
        {"Main", R"({"Score": 9, "Coins": []})"},
        {"Main", R"({"Score": 9, "Coins": "many"})"},
        {"Main", R"({"Score": 9, "Coins": 1e-320})"},
        {"Main", R"({"Score": null, "Coins": null, "Lives": null, "WonLevels": null})"},
        {"Main", R"({"Score": 9, "ProgressionData": [1, 2]})"},
        {"Main", R"({"Score": 9, "BonusInventory": null})"},
        {"Main", R"({"Score": 9, "DynamicDifficultyData": null})"},
        {"PersistentSettings", R"({"LastLaunchTime": 12345, "IsMusicEnabled": false})"},
    };
    int level = 40;
    int64_t revision = Player().ClientStateRevision;
    for (const auto& [key, changes] : downloads) {
        SCOPED_TRACE(changes);
        const Json own = OnServer(key);
        RewriteOnServer(key, Json::Parse(changes));
        ASSERT_TRUE(Sync().IsSuccess);
        EXPECT_EQ(Player().Level(), level);
        EXPECT_EQ(Player().Coins(), 321);
        EXPECT_EQ(Player().GetBonusInventoryCount("Magnet"), 3);
        EXPECT_EQ(OnServer(key), own) << "the device's own goes up in its place";
        EXPECT_GT(Player().ClientStateRevision, revision) << "and the sync is kept";

        // What is played next is kept.
        Player().SetLevel(++level);
        PfdSaveGame::SetDirty<PlayerState>();
        ASSERT_TRUE(Sync().IsSuccess);
        EXPECT_EQ(OnServer("Main")["Score"], level);
        revision = Player().ClientStateRevision;
        services.TakeRequests();
        ASSERT_TRUE(Sync().IsSuccess);
        EXPECT_THAT(services.TakeRequests("SetPlayerState"), IsEmpty()) << "and then nothing is left to send";
    }
    TakeWarnings();
    TakeErrors();
}

TEST_F(StateSyncTest, ADownloadBeyondWhatPlayReachesIsRefusedAndTheDeviceKeepsAndSendsItsOwn) {
    Player().SetLevel(40);
    Player().SetCoins(321);
    ASSERT_TRUE(Sync().IsSuccess);
    for (const Json& extreme : {Json(-1), Json(int64_t{INT32_MIN}), Json(int64_t{INT32_MAX}),
                                Json(std::numeric_limits<int64_t>::max()), Json(1e308)}) {
        RewriteOnServer("Main", Json::Object({{"Score", extreme}, {"Coins", extreme}, {"Lives", extreme}}));
        ASSERT_TRUE(Sync().IsSuccess) << extreme;
        EXPECT_EQ(Player().Level(), 40) << extreme;
        EXPECT_EQ(Player().Coins(), 321) << extreme;
        EXPECT_EQ(OnServer("Main")["Score"], 40) << "the device's own goes up in its place";
        EXPECT_EQ(OnServer("Main")["Coins"], 321);
        services.TakeRequests();
        ASSERT_TRUE(Sync().IsSuccess);
        EXPECT_THAT(services.TakeRequests("SetPlayerState"), IsEmpty()) << "and then nothing is left to send";
    }
    TakeWarnings();
}

TEST_F(StateSyncTest, ADownloadOfAnyStateWithANumberBeyondWhatItStandsForIsRefusedWhole) {
    PfdSaveGame::Get<StarTournamentState>().Rank = 4;
    PfdSaveGame::Get<TeamEventState>().CurrentProgress = 6;
    PfdSaveGame::Get<LadderEventState>().LastLadder = 2;
    for (const StateType type :
         {StateType::Of<StarTournamentState>(), StateType::Of<TeamEventState>(), StateType::Of<LadderEventState>()})
        PfdSaveGame::Instance->SetDirty(type);
    ASSERT_TRUE(Sync().IsSuccess);
    // Each with a fair change beside the damage, which must not be taken either.
    const std::pair<const char*, const char*> downloads[] = {
        {"StarTournament", R"({"NumberOfStarTournamentJoined": -1, "Rank": 9})"},
        {"TeamEvents", R"({"NumberOfTeamEventJoined": 2147483647, "CurrentProgress": 9})"},
        {"Ladder", R"({"LadderCurrentRewardIndex": -2147483648, "LastLadder": 9})"},
    };
    for (const auto& [key, changes] : downloads) {
        RewriteOnServer(key, Json::Parse(changes));
        ASSERT_TRUE(Sync().IsSuccess) << key;
    }
    EXPECT_EQ(PfdSaveGame::Get<StarTournamentState>().Rank, 4);
    EXPECT_EQ(PfdSaveGame::Get<TeamEventState>().CurrentProgress, 6);
    EXPECT_EQ(PfdSaveGame::Get<LadderEventState>().LastLadder, 2);
    EXPECT_EQ(OnServer("StarTournament")["Rank"], 4) << "the device's own goes up in its place";
    EXPECT_EQ(OnServer("TeamEvents")["NumberOfTeamEventJoined"], 0);
    EXPECT_EQ(OnServer("Ladder")["LastLadder"], 2);
    TakeWarnings();
}

/// Some states keep a moment as packed ticks, far past any count: such a moment comes down, and a number past any count
/// that is none is refused as before.
TEST_F(StateSyncTest, AMomentPackedAsTicksComesDownWhereANumberPastAnyCountIsRefused) {
    const int64_t joined = DateTime::Utc(2026, 3, 2, 9).ToBinary();
    PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate = joined;
    ASSERT_TRUE(Sync().IsSuccess);
    const int64_t later = DateTime::Utc(2026, 3, 3, 9).ToBinary();
    const std::pair<int64_t, bool> downloads[] = {
        {later, true},
        {int64_t{1} << 60, false},
        {std::numeric_limits<int64_t>::max(), false},
    };
    for (const auto& [number, taken] : downloads) {
        SCOPED_TRACE(number);
        RewriteOnServer("ClassicRace", Json::Parse(R"({"State": {"EnrollmentDate": )" + std::to_string(number) + "}}"));
        ASSERT_TRUE(Sync().IsSuccess);
        EXPECT_EQ(PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate, taken ? later : joined);
        if (taken) {
            PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate = joined;
            PfdSaveGame::SetDirty<ClassicRaceEventState>();
            ASSERT_TRUE(Sync().IsSuccess);
        }
        EXPECT_EQ(OnServer("ClassicRace")["State"]["EnrollmentDate"].AsInt64(), joined);
    }
    TakeWarnings();
}

/// A number past any count comes down only at a member that holds a moment, and only in the form that the member keeps
/// it: the team event keeps bare ticks of the services' clock, or the least number for none; the Sub Race a packed
/// universal time. A packed time read as bare ticks lies past the clock's end, and would shut the player out for good.
/// Nor does a moment of its form come down from a time that no clock gives.
TEST_F(StateSyncTest, ANumberPastAnyCountComesDownOnlyAsAMomentOfItsMembersOwnForm) {
    const DateTime monday = DateTime::Utc(2026, 3, 2, 9);
    ASSERT_TRUE(Sync().IsSuccess);
    struct Case {
        const char* Key;
        const char* Changes;
        int64_t Number;
        bool Taken;
    };
    constexpr int64_t None = std::numeric_limits<int64_t>::min();
    const Case cases[] = {
        {"TeamEvents", R"({"CurrentTeamEventStartTimestamp": %})", monday.Ticks(), true},
        {"TeamEvents", R"({"PlayerExcludedFromEventsUntil": %})", monday.AddDays(7).Ticks(), true},
        {"TeamEvents", R"({"PlayerExcludedFromEventsUntil": %})", None, true},
        {"TeamEvents", R"({"PlayerExcludedFromEventsUntil": %})", monday.ToBinary(), false},
        {"TeamEvents", R"({"CurrentTeamEventStartTimestamp": %})", int64_t{1} << 62, false},
        {"TeamEvents", R"({"NumberOfTeamEventJoined": %})", monday.Ticks(), false},
        {"ClassicRace", R"({"State": {"EnrollmentDate": %}})", monday.Ticks(), false},
        {"ClassicRace", R"({"State": {"EnrollmentDate": %}})", None, false},
        {"StrikeRush", R"({"CurrentStrikeRush": {"EnrollmentDate": %}})", monday.ToBinary(), false},
        // In its form, a moment comes down from a clock more than a year ahead, but not from year 9999 or from
        // before the game was.
        {"ClassicRace", R"({"State": {"EnrollmentDate": %}})", Clock::UtcNow().AddDays(400).ToBinary(), true},
        {"ClassicRace", R"({"State": {"EnrollmentDate": %}})", DateTime::Utc(9999, 12, 31).ToBinary(), false},
        {"ClassicRace", R"({"State": {"EnrollmentDate": %}})", DateTime::Utc(2012, 6, 1).ToBinary(), false},
        {"TeamEvents", R"({"CurrentTeamEventStartTimestamp": %})", DateTime::Utc(9999, 1, 1).Ticks(), false},
    };
    for (const Case& c : cases) {
        std::string text = c.Changes;
        text.replace(text.find('%'), 1, std::to_string(c.Number));
        SCOPED_TRACE(text);
        const Json changes = Json::Parse(text);
        RewriteOnServer(c.Key, changes);
        ASSERT_TRUE(Sync().IsSuccess);
        Json local = Local(c.Key);
        const std::string held = local.Dump();
        local.Merge(changes);
        EXPECT_EQ(local.Dump() == held, c.Taken) << "the device holds the download";
        EXPECT_EQ(OnServer(c.Key).Dump(), held) << "and the services what the device holds";
        const std::vector<std::string> warnings = TakeWarnings();
        EXPECT_EQ(std::ranges::any_of(warnings,
                                      [](const std::string& w) { return w.find("own is kept") != std::string::npos; }),
                  !c.Taken);
    }
}

/// A team event joined keeps its window's start as the services hand it, in bare ticks: a reward claimed on another
/// device then reaches this one and stays claimed on the services, where this device's unclaimed copy went up over it.
/// A race entry that ended on a clock ahead keeps the event's record whole, its window's moments packed: the state that
/// holds it comes down to another device, and what that device changes comes back, where it was refused and lost.
TEST_F(StateSyncTest, AKeptEntrysRecordWithItsPackedMomentsComesDownFromAnotherDevice) {
    const DateTime monday = DateTime::Utc(2026, 3, 2, 9);
    auto record = std::make_shared<SocialEventData>();
    record->Id = "race";
    record->StartDate = monday.ToBinary();
    record->EndDate = monday.AddDays(1).ToBinary();
    record->LastUpdate = monday.AddHours(1).ToBinary();
    ClassicRaceEventState& race = PfdSaveGame::Get<ClassicRaceEventState>();
    race.EntryEndedAhead = ClassicRaceEntryEndedAhead{
        .Kept = {.FoundAt = monday.AddDays(40), .JoinedAt = monday, .WindowEnd = monday.AddDays(1), .Record = record},
        .State = std::make_shared<ClassicRaceLocalState>()};
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
    ASSERT_TRUE(Sync().IsSuccess);
    ASSERT_THAT(OnServer("ClassicRace").Dump(), HasSubstr(std::to_string(monday.ToBinary())));
    UploadFromTablet("ClassicRace", Json::Parse(R"({"HasJoinReminderBeenScheduled": true})"));
    ASSERT_TRUE(Sync().IsSuccess);
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_TRUE(PfdSaveGame::Get<ClassicRaceEventState>().HasJoinReminderBeenScheduled)
        << "the tablet's change comes down";
    EXPECT_TRUE(OnServer("ClassicRace")["HasJoinReminderBeenScheduled"].AsBool()) << "and stays on the services";
    EXPECT_THAT(TakeWarnings(), testing::Not(Contains(HasSubstr("own is kept"))));
}

TEST_F(StateSyncTest, ATeamRewardClaimedOnAnotherDeviceStaysClaimedOnTheServicesAndHere) {
    const int64_t start = DateTime::Utc(2026, 3, 2, 9).Ticks();
    TeamEventState& team = PfdSaveGame::Get<TeamEventState>();
    team.PlayerIsInTeamEvent = true;
    team.CurrentTeamEventStartTimestamp = start;
    team.PlayerExcludedFromEventsUntil = std::numeric_limits<int64_t>::min();
    PfdSaveGame::SetDirty<TeamEventState>();
    ASSERT_TRUE(Sync().IsSuccess);
    ASSERT_EQ(OnServer("TeamEvents")["CurrentTeamEventStartTimestamp"].AsInt64(), start);
    UploadFromTablet("TeamEvents",
                     Json::Parse(R"({"RewardsClaimed": [true, false, false], "IndividualRewardsClaimed": true})"));
    ASSERT_TRUE(Sync().IsSuccess);
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_TRUE(PfdSaveGame::Get<TeamEventState>().IndividualRewardsClaimed) << "the claim reaches this device";
    EXPECT_EQ(PfdSaveGame::Get<TeamEventState>().RewardsClaimed, std::vector<bool>({true, false, false}));
    EXPECT_TRUE(OnServer("TeamEvents")["IndividualRewardsClaimed"].AsBool()) << "and stays on the services";
    EXPECT_THAT(TakeWarnings(), testing::Not(Contains(HasSubstr("own is kept"))));
}

/// Every state that the sync carries, with the moments that play writes into it (a Sub Race joined, a team event
/// joined, the older versions' none for a time shut out, purchases, a social event's window, and as text a ladder's
/// and a star tournament's week and a cooking party joined and switched off), goes up and comes down
/// whole to a new install; and in each, a number past any count at a member that holds no moment is refused, as is
/// each of its moments at a time that no clock gives, both ways.
TEST_F(StateSyncTest, EveryStateAsPlayWritesItComesDownToANewInstallAndANumberPastAnyCountElsewhereIsRefused) {
    const DateTime monday = DateTime::Utc(2026, 3, 2, 9);
    PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate = monday.ToBinary();
    TeamEventState& team = PfdSaveGame::Get<TeamEventState>();
    team.PlayerIsInTeamEvent = true;
    team.CurrentTeamEventStartTimestamp = monday.Ticks();
    team.PlayerExcludedFromEventsUntil = std::numeric_limits<int64_t>::min();
    team.NumberOfTeamEventJoined = 1;
    team.RewardsClaimed = {true, false, false};
    PfdSaveGame::Get<StoreState>().IapHistory.Purchases.push_back({"pack", 4.99f, monday.ToBinary()});
    PfdSaveGame::Get<SegmentationState>().IapHistory->Purchases.push_back({"pack", 4.99f, monday.ToBinary()});
    auto event = std::make_shared<SocialEventData>();
    event->Id = "weekly";
    event->StartDate = monday.ToBinary();
    event->EndDate = monday.AddDays(7).ToBinary();
    event->LastUpdate = monday.AddHours(1).ToBinary();
    PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData["weekly"] = event;
    // And the moments kept as text: a ladder's and a star tournament's week, a cooking party joined and switched off.
    PfdSaveGame::Get<LadderEventState>().LadderEndDateTime = monday.AddDays(7);
    StarTournamentState& tournament = PfdSaveGame::Get<StarTournamentState>();
    tournament.StarTournamentStartDate = monday.ToLocalTime().Date();
    tournament.StarTournamentEndDate = monday.AddDays(5);
    PfdSaveGame::Get<SoloEventState>().State->SetJoinTimeUtc(monday);
    PfdSaveGame::Get<SoloEventState>().State->SetDisabledUntilUtc(monday.AddDays(2));
    std::vector<std::string> keys;
    for (const StateType& type : PfdSaveGame::AllStateTypes())
        if (const auto state = PfdSaveGame::Instance->Get(type); state && !state->ServerStateKey().empty()) {
            keys.emplace_back(state->ServerStateKey());
            PfdSaveGame::Instance->SetDirty(type);
        }
    // As the game writes them: the social events go up from what was last saved.
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    // A state with no form for the services yet (no season pass bought) stays here.
    std::erase_if(keys, [](const std::string& key) { return Local(key).IsNull(); });
    ASSERT_GT(keys.size(), 20u);
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_THAT(OnServer("SocialEvents").Dump(), HasSubstr(std::to_string(monday.ToBinary())));
    std::map<std::string, std::string> uploaded;
    for (const std::string& key : keys)
        uploaded[key] = JTokenExtensions::GetCanonicalHash(OnServer(key.c_str()));

    PfdSaveGame::Close();
    Files::DeleteFolder(SaveFolder());
    OpenSave();
    LogIn();
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_THAT(TakeWarnings(), testing::Not(Contains(HasSubstr("own is kept"))));
    for (const std::string& key : keys) {
        EXPECT_EQ(JTokenExtensions::GetCanonicalHash(Local(key)), uploaded[key]) << key << " comes down whole";
        EXPECT_EQ(JTokenExtensions::GetCanonicalHash(OnServer(key.c_str())), uploaded[key])
            << key << " stays on the services";
    }
    EXPECT_EQ(PfdSaveGame::Get<TeamEventState>().CurrentTeamEventStartTimestamp, monday.Ticks());

    // The first number of each state that holds no moment, put past any count.
    const auto firstCount = [](auto& self, const std::string& key, Json& json, std::string_view name) -> Json* {
        const ValueBounds::Kind kind = ValueBounds::KindOf(key, name);
        if (json.IsNumber() && kind != ValueBounds::Kind::PackedMoment && kind != ValueBounds::Kind::Ticks &&
            kind != ValueBounds::Kind::TextMoment)
            return &json;
        if (json.IsArray())
            for (Json& item : json.EditItems())
                if (Json* found = self(self, key, item, name)) return found;
        if (json.IsObject())
            for (JsonMember& member : json.EditMembers())
                if (Json* found = self(self, key, member.Value, member.Name)) return found;
        return nullptr;
    };
    size_t refused = 0;
    for (const std::string& key : keys) {
        Json damaged = OnServer(key.c_str());
        Json* number = firstCount(firstCount, key, damaged, {});
        if (!number) continue;
        *number = monday.ToBinary();
        RewriteOnServer(key.c_str(), damaged);
        ASSERT_TRUE(Sync().IsSuccess) << key;
        EXPECT_EQ(JTokenExtensions::GetCanonicalHash(Local(key)), uploaded[key]) << key << " keeps the device's own";
        EXPECT_EQ(JTokenExtensions::GetCanonicalHash(OnServer(key.c_str())), uploaded[key])
            << key << " which goes up in its place";
        EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("The downloaded state " + key))) << key;
        ++refused;
    }
    EXPECT_GT(refused, 15u);

    // Each moment of each state, put where no clock gives it in its own form: the device refuses it at download,
    // and the services at upload.
    const auto moments = [](auto& self, const std::string& key, Json& json, std::string_view name,
                            std::vector<std::pair<Json*, ValueBounds::Kind>>& found) -> void {
        const ValueBounds::Kind kind = ValueBounds::KindOf(key, name);
        if (json.IsInteger() && std::abs(json.AsDouble()) > CountLimits::MaxExactNumber &&
            json.AsInt64() != std::numeric_limits<int64_t>::min() &&
            (kind == ValueBounds::Kind::PackedMoment || kind == ValueBounds::Kind::Ticks))
            found.emplace_back(&json, kind);
        // A moment kept as text, other than none.
        if (json.IsString() && kind != ValueBounds::Kind::Any) {
            const std::optional<DateTime> moment = DateTime::TryParse(json.AsString());
            if (moment && moment->Year() > 1) found.emplace_back(&json, ValueBounds::Kind::TextMoment);
        }
        if (json.IsArray())
            for (Json& item : json.EditItems())
                self(self, key, item, name, found);
        if (json.IsObject())
            for (JsonMember& member : json.EditMembers())
                self(self, key, member.Value, member.Name, found);
    };
    std::set<std::string> outOfTime;
    for (const std::string& key : keys) {
        for (const DateTime absurd : {DateTime::Utc(9999, 12, 31), DateTime::Utc(2011, 1, 1)}) {
            Json all = OnServer(key.c_str());
            std::vector<std::pair<Json*, ValueBounds::Kind>> found;
            moments(moments, key, all, {}, found);
            for (size_t at = 0; at < found.size(); ++at) {
                SCOPED_TRACE(key + " moment " + std::to_string(at) + " at " + absurd.ToIso());
                Json one = OnServer(key.c_str());
                std::vector<std::pair<Json*, ValueBounds::Kind>> same;
                moments(moments, key, one, {}, same);
                Json& moment = *same[at].first;
                if (same[at].second == ValueBounds::Kind::TextMoment)
                    moment = DateTime::TryParse(moment.AsString())->ToString("o") == moment.AsString()
                                 ? absurd.ToString("o")
                                 : absurd.ToIso();
                else
                    moment = same[at].second == ValueBounds::Kind::Ticks ? absurd.Ticks() : absurd.ToBinary();
                RewriteOnServer(key.c_str(), one);
                ASSERT_TRUE(Sync().IsSuccess);
                EXPECT_EQ(JTokenExtensions::GetCanonicalHash(Local(key)), uploaded[key]) << "keeps the device's own";
                EXPECT_EQ(JTokenExtensions::GetCanonicalHash(OnServer(key.c_str())), uploaded[key])
                    << "which goes up in its place";
                EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("at a moment that no clock gave")));

                EXPECT_FALSE(SendFromTablet({{{key}, one}})) << "the services refuse it";
                EXPECT_THAT(TakeErrors(), Contains(HasSubstr("no moment the game could have written")));
                EXPECT_EQ(JTokenExtensions::GetCanonicalHash(OnServer(key.c_str())), uploaded[key]);
                TakeWarnings();
                TakeErrors();
                outOfTime.insert(key);
            }
        }
    }
    EXPECT_EQ(outOfTime, (std::set<std::string>{"ClassicRace", "Ladder", "PersistentSettings", "SocialEvents", "Solo",
                                                "StarTournament", "TeamEvents"}));
}

// A start that finds another device further on asks which progress to keep only if this one holds something that the
// services lack. Every road that changes what the player has changes a synced state; what the game counts of itself,
// and what the services hand down, does not count.
TEST_F(StateSyncTest, WhatChangedHereSinceTheServicesTookItIsToldApartFromTheGamesOwnBookkeeping) {
    const auto resources = [] { return IGameResourcesManager::Instance; };
    Player().SetInventoryCount("Magnet", 3);
    Player().SetLives(2);
    struct Row {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> changed;
    };
    const std::vector<Row> rows = {
        {"nothing", [] {}, {}},
        {"a session and a day counted",
         [] {
             Player().SetSessionsCount(Player().SessionsCount() + 1);
             Player().SetDaysPlayedCount(Player().DaysPlayedCount() + 1);
             PfdSaveGame::Get<ApplicationState>().LaunchTime = Clock::UtcNow();
             PfdSaveGame::Get<SegmentationState>().TotalTimePlayedInSeconds += 60;
         },
         {}},
        {"a life back from the clock",
         [&] { resources()->GrantRewards(RewardType::Life, 1, IGameResourcesManager::LivesTimerSource); }, {}},
        {"a level won", [] { Player().SetLevel(Player().Level() + 1); }, {"Main"}},
        {"coins paid", [&] { resources()->GrantRewards(RewardType::Coin, 50, "chest"); }, {"Main"}},
        {"a booster spent", [&] { resources()->ConsumeBoosterReward("Magnet", 1, "in-game"); }, {"Main"}},
        {"a life given by a team mate", [&] { resources()->GrantRewards(RewardType::Life, 1, "team"); }, {"Main"}},
        {"unlimited lives granted",
         [&] { resources()->GrantRewards(RewardType::UnlimitedLives, 30, "chest"); }, {"Main"}},
        {"a team event's chest claimed",
         [] { PfdSaveGame::Get<TeamEventState>().RewardsClaimed = {true, false, false}; }, {"TeamEvents"}},
        {"a purchase delivered", [] { Player().GrantedPurchases.push_back("order-1"); }, {"Main"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Sync().IsSuccess);
        ASSERT_THAT(UnsentProgress::Changed(), IsEmpty()) << "the services took everything";
        row.change();
        EXPECT_EQ(UnsentProgress::Changed(), row.changed);
    }
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_THAT(UnsentProgress::Changed(), IsEmpty());

    // Another device's progress that comes down is the services', and holds nothing of this device's.
    UploadFromTablet("Main", Json::Object({{"Score", 30}, {"Coins", 999}}));
    ASSERT_TRUE(Sync().IsSuccess);
    ASSERT_EQ(Player().Level(), 30);
    EXPECT_THAT(UnsentProgress::Changed(), IsEmpty());
    // Unless this device had changed it too: what it played is still its own, whatever came down over it.
    Player().SetLevel(31);
    UploadFromTablet("Main", Json::Object({{"Score", 40}}));
    ASSERT_TRUE(Sync().IsSuccess);
    ASSERT_EQ(Player().Level(), 40);
    EXPECT_EQ(UnsentProgress::Changed(), std::vector<std::string>{"Main"});

    // A save from before the device kept what the services took holds nothing that can tell: all of it counts.
    ASSERT_TRUE(Sync().IsSuccess);
    Player().FormsSent.reset();
    EXPECT_GT(UnsentProgress::Changed().size(), 20u);
    TakeWarnings();
}

// A synced state that the game changes without marking it for the next write (the team's fetch time, the bots' moves
// on the star tournament's board) goes up as it stands; it is written with what went up, so that the next start reads
// the services' copy from its file and finds nothing new, rather than the file as it stood before.
TEST_F(StateSyncTest, WhatWentUpUnmarkedIsWrittenWithItsHashAndTheNextStartFindsNothingNew) {
    ASSERT_TRUE(Sync().IsSuccess);
    PlayFabTeamState& team = PfdSaveGame::Get<PlayFabTeamState>();
    team.LastPendingLivesPreloadTimestamp += 86;
    const int fetched = team.LastPendingLivesPreloadTimestamp;
    ASSERT_TRUE(Sync().IsSuccess);
    ASSERT_EQ(OnServer("Team")["LastPendingLivesPreloadTimestamp"], fetched);
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    PfdSaveGame::Close();
    OpenSave();
    EXPECT_EQ(PfdSaveGame::Get<PlayFabTeamState>().LastPendingLivesPreloadTimestamp, fetched);
    EXPECT_THAT(UnsentProgress::Changed(), IsEmpty());
}

// The services take the states as they stood when the exchange began. What changes while the upload is under way is
// still to send once they answer; and an answer that never reaches the save leaves the states counted as changed.
TEST_F(StateSyncTest, OnlyWhatAnUploadCarriedCountsAsSentOnceTheServicesTakeIt) {
    ASSERT_TRUE(Sync().IsSuccess);
    Player().SetLevel(5);
    services.HoldAnswersTo = "/SetPlayerState";
    services.HoldSeconds = 1;
    Task<StatesSyncResult> exchange = sync->SynchronizeStatesAsync(Policy::Ignore, false, true);
    ASSERT_TRUE(RunUntil([&] { return !services.TakeRequests("SetPlayerState").empty(); }));
    IGameResourcesManager::Instance->GrantRewards(RewardType::Coin, 25, "chest");
    ASSERT_TRUE(Await(std::move(exchange)).IsSuccess);
    EXPECT_EQ(OnServer("Main")["Score"], 5);
    EXPECT_EQ(UnsentProgress::Changed(), std::vector<std::string>{"Main"}) << "the coins paid meanwhile";
    services.HoldAnswersTo.clear();
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_THAT(UnsentProgress::Changed(), IsEmpty());

    // Killed as the answer came: the save on disk has the states but not what the services took of them.
    Player().SetLevel(6);
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("before the upload"));
    const Files::Path saved = SaveFolder() / "PlayerState.save";
    const std::string beforeTheAnswer = Files::Read(saved);
    ASSERT_TRUE(Sync().IsSuccess);
    PfdSaveGame::Close();
    Files::Write(saved, beforeTheAnswer);
    OpenSave();
    ASSERT_EQ(Player().Level(), 6);
    EXPECT_EQ(UnsentProgress::Changed(), std::vector<std::string>{"Main"});
}

TEST_F(StateSyncTest, ARefusedDownloadLeavesTheRevisionsAsTheyWereUntilTheDevicesOwnHasGoneUpInItsPlace) {
    Player().SetLevel(40);
    ASSERT_TRUE(Sync().IsSuccess);
    const int64_t revision = Player().ClientStateRevision;
    const int64_t adminRevision = Player().AdminStateRevision;
    RewriteOnServer("Main", Json::Parse(R"({"Score": 9, "Coins": "many"})"));

    // The device's own cannot go up for now.
    Answer("SetPlayerState", 500, "{}");
    EXPECT_FALSE(Sync().IsSuccess);
    EXPECT_EQ(Player().Level(), 40);
    EXPECT_EQ(Player().ClientStateRevision, revision);
    EXPECT_EQ(Player().AdminStateRevision, adminRevision) << "the device has not taken the operator's change";

    services.Intercept = {};
    services.TakeRequests();
    ASSERT_TRUE(Sync().IsSuccess);
    const Json asked = RunningServices::BodyOf(services.TakeRequests("GetStateChanges").at(0));
    EXPECT_EQ(asked["ClientStatesRevision"], revision) << "the next exchange asks again from the same place";
    EXPECT_EQ(asked["AdminStatesRevision"], adminRevision);
    EXPECT_EQ(OnServer("Main")["Score"], 40) << "and the device's own goes up in place of what it refused";
    EXPECT_EQ(Player().AdminStateRevision, adminRevision + 1);
    EXPECT_EQ(Player().ClientStateRevision, revision + 1);
    TakeWarnings();
    TakeErrors();
}

/// The windows whose once-a-window reward was paid, the strike rush's starter and the Sub Race's lives, go up with
/// their states and come down to a new install, together with those that the install paid itself.
TEST_F(StateSyncTest, TheWindowsWhoseRewardWasPaidReachANewInstallThroughTheServices) {
    const DateTime friday = DateTime::Utc(2026, 3, 6).AddHours(8);
    const std::vector<DateTime> rushes = {friday, friday.AddDays(364)};
    const std::vector<DateTime> races = {friday, friday.AddDays(1), friday.AddDays(400)};
    StrikeRushState& rush = PfdSaveGame::Get<StrikeRushState>();
    rush.CurrentStrikeRush->StartDate = friday;
    rush.CurrentStrikeRush->EndDate = friday.AddDays(1);
    rush.CurrentStrikeRush->IsEnrolled = true;
    rush.StartersPaid = rushes;
    PfdSaveGame::Get<ClassicRaceEventState>().JoinLivesPaid = races;
    // A race joined keeps the moment of its join as packed ticks, far past any count.
    PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate = friday.ToBinary();
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_EQ(FromJson<std::vector<DateTime>>(OnServer("StrikeRush")["StartersPaid"]), rushes);
    EXPECT_EQ(FromJson<std::vector<DateTime>>(OnServer("ClassicRace")["JoinLivesPaid"]), races);

    // A new install on another device, which has paid the starter of a window of its own before it syncs.
    PfdSaveGame::Close();
    Files::DeleteFolder(SaveFolder());
    OpenSave();
    const DateTime own = friday.AddDays(7);
    PfdSaveGame::Get<StrikeRushState>().StartersPaid = {own};
    LogIn();
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_THAT(PfdSaveGame::Get<StrikeRushState>().StartersPaid, ElementsAre(rushes[0], own, rushes[1]));
    EXPECT_EQ(PfdSaveGame::Get<ClassicRaceEventState>().JoinLivesPaid, races);
    EXPECT_EQ(PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate, friday.ToBinary());
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_THAT(FromJson<std::vector<DateTime>>(OnServer("StrikeRush")["StartersPaid"]),
                ElementsAre(rushes[0], own, rushes[1]))
        << "and what the install paid goes up beside them";
    TakeWarnings();
}

/// A window whose reward was paid on this device and not yet sent outlasts a newer copy that another device sent
/// meanwhile, beside the windows that copy brings, and both go up again.
TEST_F(StateSyncTest, AWindowPaidHereIsNotForgottenByAnotherDevicesNewerCopy) {
    struct PaidList {
        const char* Key;
        const char* Member;
        std::vector<DateTime>& (*Paid)();
    };
    const PaidList lists[] = {
        {"StrikeRush", "StartersPaid",
         []() -> std::vector<DateTime>& { return PfdSaveGame::Get<StrikeRushState>().StartersPaid; }},
        {"StrikeRush", "PlacesPaid",
         []() -> std::vector<DateTime>& { return PfdSaveGame::Get<StrikeRushState>().PlacesPaid; }},
        {"ClassicRace", "JoinLivesPaid",
         []() -> std::vector<DateTime>& { return PfdSaveGame::Get<ClassicRaceEventState>().JoinLivesPaid; }},
    };
    const DateTime friday = DateTime::Utc(2026, 3, 6).AddHours(8);
    StrikeRushState& rush = PfdSaveGame::Get<StrikeRushState>();
    rush.CurrentStrikeRush->StartDate = friday;
    rush.CurrentStrikeRush->EndDate = friday.AddDays(1);
    rush.CurrentStrikeRush->IsEnrolled = true;
    for (const PaidList& list : lists)
        list.Paid() = {friday};
    ASSERT_TRUE(Sync().IsSuccess);

    // This device pays a window; before it syncs, another sends copies that know of a window of its own.
    const DateTime here = friday.AddDays(1);
    const DateTime there = friday.AddDays(2);
    for (const PaidList& list : lists)
        PaidWindows::Add(list.Paid(), here);
    PfdSaveGame::SetDirty<StrikeRushState>();
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
    std::vector<std::pair<const char*, Json>> copies;
    for (const PaidList& list : lists) {
        // Lists of one state go up in one copy of it.
        const auto same =
            std::ranges::find_if(copies, [&](const auto& copy) { return std::string_view(copy.first) == list.Key; });
        Json& copy = same != copies.end() ? same->second : copies.emplace_back(list.Key, Json::Object()).second;
        copy.Set(list.Member, ToJson(std::vector<DateTime>{friday, there}));
    }
    UploadFromTablet(copies);

    ASSERT_TRUE(Sync().IsSuccess);
    ASSERT_TRUE(Sync().IsSuccess);
    for (const PaidList& list : lists) {
        SCOPED_TRACE(list.Key);
        EXPECT_THAT(list.Paid(), ElementsAre(friday, here, there));
        EXPECT_THAT(FromJson<std::vector<DateTime>>(OnServer(list.Key)[list.Member]), ElementsAre(friday, here, there))
            << "and both go up";
    }
    TakeWarnings();
}

/// The windows of a list of rewards paid by their place, and such a list of those windows, the first reward of each paid.
std::vector<DateTime> WindowsOf(const std::vector<PaidInWindow>& paid) {
    std::vector<DateTime> windows;
    for (const PaidInWindow& window : paid)
        windows.push_back(window.Window);
    return windows;
}
Json FirstRewardPaidIn(const std::vector<DateTime>& windows) {
    std::vector<PaidInWindow> paid;
    for (const DateTime window : windows)
        paid.push_back({.Window = window, .Ids = {0}});
    return ToJson(paid);
}

/// A list of the windows whose reward was paid, in its state: how a reward of a window marks it, the windows marked, and
/// the list in the form of the services' copy.
struct PaidList {
    const char* Key;
    const char* Member;
    /// The record within the state that holds the list, if it is not the state itself.
    const char* Within;
    void (*Pay)(DateTime window);
    std::vector<DateTime> (*Paid)();
    Json (*Copy)(const std::vector<DateTime>& windows);
};
Json AsDates(const std::vector<DateTime>& windows) {
    return ToJson(windows);
}
/// Every such list that an ordinary exchange joins with the copy that comes down.
const std::vector<PaidList>& PaidLists() {
    static const std::vector<PaidList> lists = {
        {"StrikeRush", "StartersPaid", nullptr,
         [](DateTime window) { PaidWindows::Add(PfdSaveGame::Get<StrikeRushState>().StartersPaid, window); },
         [] { return PfdSaveGame::Get<StrikeRushState>().StartersPaid; }, AsDates},
        {"StrikeRush", "PlacesPaid", nullptr,
         [](DateTime window) { PaidWindows::Add(PfdSaveGame::Get<StrikeRushState>().PlacesPaid, window); },
         [] { return PfdSaveGame::Get<StrikeRushState>().PlacesPaid; }, AsDates},
        {"StrikeRush", "CheckpointsPaid", nullptr,
         [](DateTime window) { PaidCheckpoints::Add(PfdSaveGame::Get<StrikeRushState>().CheckpointsPaid, window, 2); },
         [] {
             std::vector<DateTime> windows;
             for (const StrikeRushCheckpointsPaid& paid : PfdSaveGame::Get<StrikeRushState>().CheckpointsPaid)
                 windows.push_back(paid.WindowStart);
             return windows;
         },
         [](const std::vector<DateTime>& windows) {
             std::vector<StrikeRushCheckpointsPaid> paid;
             for (const DateTime window : windows)
                 paid.push_back({.WindowStart = window, .Ids = {2}});
             return ToJson(paid);
         }},
        {"ClassicRace", "JoinLivesPaid", nullptr,
         [](DateTime window) { PaidWindows::Add(PfdSaveGame::Get<ClassicRaceEventState>().JoinLivesPaid, window); },
         [] { return PfdSaveGame::Get<ClassicRaceEventState>().JoinLivesPaid; }, AsDates},
        {"BattleRoyale", "PotsPaid", nullptr,
         [](DateTime window) { PfdSaveGame::Get<BattleRoyaleState>().MarkPotPaid(window); },
         [] { return PfdSaveGame::Get<BattleRoyaleState>().PotsPaid; }, AsDates},
        {"Store", "WindowsBought", "TimedSpecialOffer",
         [](DateTime window) { PfdSaveGame::Get<StoreState>().TimedSpecialOffer.AddBought(window, true); },
         [] { return PfdSaveGame::Get<StoreState>().TimedSpecialOffer.WindowsBought; }, AsDates},
        {"RaceSolo", "ChestsPaid", nullptr,
         [](DateTime window) { PaidWindows::Add(PfdSaveGame::Get<RaceSoloEventState>().ChestsPaid, window, 0); },
         [] { return WindowsOf(PfdSaveGame::Get<RaceSoloEventState>().ChestsPaid); }, FirstRewardPaidIn},
        {"ClassicRace", "ChestsPaid", nullptr,
         [](DateTime window) { PaidWindows::Add(PfdSaveGame::Get<ClassicRaceEventState>().ChestsPaid, window, 0); },
         [] { return WindowsOf(PfdSaveGame::Get<ClassicRaceEventState>().ChestsPaid); }, FirstRewardPaidIn},
        {"Solo", "DishesPaid", nullptr,
         [](DateTime window) { PaidWindows::Add(PfdSaveGame::Get<SoloEventState>().DishesPaid, window, 0); },
         [] { return WindowsOf(PfdSaveGame::Get<SoloEventState>().DishesPaid); }, FirstRewardPaidIn},
        {"Ladder", "StepsPaid", nullptr,
         [](DateTime window) { PaidWindows::Add(PfdSaveGame::Get<LadderEventState>().StepsPaid, window, 0); },
         [] { return WindowsOf(PfdSaveGame::Get<LadderEventState>().StepsPaid); }, FirstRewardPaidIn},
    };
    return lists;
}

/// Another device's copies of the states that hold the paid lists, each list with those windows.
std::vector<std::pair<const char*, Json>> CopiesOfThePaidLists(const std::vector<DateTime>& windows) {
    std::vector<std::pair<const char*, Json>> copies;
    for (const PaidList& list : PaidLists()) {
        // Lists of one state go up in one copy of it.
        const auto same =
            std::ranges::find_if(copies, [&](const auto& copy) { return std::string_view(copy.first) == list.Key; });
        Json& copy = same != copies.end() ? same->second : copies.emplace_back(list.Key, Json::Object()).second;
        if (list.Within)
            copy.Set(list.Within, Json::Object({{list.Member, list.Copy(windows)}}));
        else
            copy.Set(list.Member, list.Copy(windows));
    }
    return copies;
}

void MarkThePaidListsDirty() {
    PfdSaveGame::SetDirty<RaceSoloEventState>();
    PfdSaveGame::SetDirty<SoloEventState>();
    PfdSaveGame::SetDirty<LadderEventState>();
    PfdSaveGame::SetDirty<StrikeRushState>();
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
    PfdSaveGame::SetDirty<BattleRoyaleState>();
    PfdSaveGame::SetDirty<StoreState>();
    PfdSaveGame::SetDirty<PlayerState>();
}

/// A window whose reward this device paid, with its goods, and had not sent when the player, asked which progress to
/// keep, takes the other device's: that progress has neither the goods nor the window's mark, so the reward is to be
/// had again there, once. Only the windows that the chosen copy has paid stay paid, for every list of them.
TEST_F(StateSyncTest, AWindowPaidHereAndNotSentIsToBeHadAgainOnTheOtherDevicesProgressWhenThePlayerTakesIt) {
    const std::vector<PaidList>& lists = PaidLists();
    const auto dirty = MarkThePaidListsDirty;
    const DateTime friday = DateTime::Utc(2026, 3, 6).AddHours(8);
    StrikeRushState& rush = PfdSaveGame::Get<StrikeRushState>();
    rush.CurrentStrikeRush->StartDate = friday;
    rush.CurrentStrikeRush->EndDate = friday.AddDays(1);
    for (const PaidList& list : lists)
        list.Pay(friday);
    Player().SetCoins(1000);
    dirty();
    ASSERT_TRUE(Sync().IsSuccess);

    // Each window's reward paid here, its goods with it; before this device syncs, the other sends its own copies.
    const DateTime here = friday.AddDays(1);
    const DateTime there = friday.AddDays(2);
    for (const PaidList& list : lists)
        list.Pay(here);
    PfdSaveGame::Get<BattleRoyaleState>().MarkWindowPlayed(here);
    Player().AddCoins(100);
    dirty();
    std::vector<std::pair<const char*, Json>> copies = CopiesOfThePaidLists({friday, there});
    UploadFromTablet(copies);

    EXPECT_TRUE(Sync(Policy::Flag).ConflictResolutionNeeded);
    ASSERT_TRUE(Sync(Policy::Download).IsSuccess);
    EXPECT_EQ(Player().Coins(), 1000) << "the goods paid here went with this device's progress";
    EXPECT_EQ(PfdSaveGame::Get<BattleRoyaleState>().LatestWindowPlayed, DateTime())
        << "nor was the Battle Royale's window joined there";
    EXPECT_EQ(PfdSaveGame::Get<StoreState>().TimedSpecialOffer.LatestWindowBoughtOnServicesClock, friday)
        << "nor was the weekly offer's week bought there";
    for (const PaidList& list : lists) {
        SCOPED_TRACE(std::string(list.Key) + "." + list.Member);
        EXPECT_THAT(list.Paid(), ElementsAre(friday, there)) << "the window paid only here is to be had again";
    }
    // Nor does a later start bring this device's marks back, or send them.
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    OpenSave();
    LogIn();
    ASSERT_TRUE(Sync().IsSuccess);
    for (const PaidList& list : lists) {
        SCOPED_TRACE(std::string(list.Key) + "." + list.Member);
        EXPECT_THAT(list.Paid(), ElementsAre(friday, there));
        const Json stored = OnServer(list.Key);
        EXPECT_EQ((list.Within ? stored[list.Within] : stored)[list.Member], list.Copy({friday, there}));
    }
    TakeWarnings();
}

/// A device that sent everything it paid, over whose progress another device then kept its own (the player chose
/// "This device" there), takes that copy's windows as they stand: the windows paid here went with this device's wallet,
/// and kept paid on the copy they could never be had there. It is not asked which progress to keep, since nothing
/// here is lost by it, and what stays on this device alone, the entries set aside here, stays.
TEST_F(StateSyncTest, ADeviceThatSentAllItPaidTakesTheWindowsOfACopyKeptOverItElsewhere) {
    const std::vector<PaidList>& lists = PaidLists();
    const DateTime friday = DateTime::Utc(2026, 3, 6).AddHours(8);
    StrikeRushState& rush = PfdSaveGame::Get<StrikeRushState>();
    rush.CurrentStrikeRush->StartDate = friday;
    rush.CurrentStrikeRush->EndDate = friday.AddDays(1);
    for (const PaidList& list : lists)
        list.Pay(friday);
    Player().SetCoins(1000);
    MarkThePaidListsDirty();
    ASSERT_TRUE(Sync().IsSuccess);
    const DateTime here = friday.AddDays(1);
    const DateTime there = friday.AddDays(2);
    for (const PaidList& list : lists)
        list.Pay(here);
    Player().AddCoins(100);
    // Entries set aside here, which never go up.
    const DateTime aside = DateTime::Utc(2027, 1, 4);
    PfdSaveGame::Get<StarTournamentState>().TournamentsSetAside = {
        {.HasJoinedTournament = true, .StarTournamentStartDate = aside, .StarTournamentEndDate = aside.AddDays(2)}};
    const auto race = std::make_shared<ClassicRaceEntry>();
    race->Data.StartTimeUtc.SetValue(aside);
    PfdSaveGame::Get<ClassicRaceEventState>().RacesSetAside = {{.Entry = race, .EnrollmentDate = aside.ToBinary()}};
    const auto entry = std::make_shared<SoloEventLocalState>();
    entry->_startTimeUtc.SetValue(aside);
    PfdSaveGame::Get<SoloEventState>().EntriesSetAside = {{.Entry = entry}};
    RaceSoloEntryData climb;
    climb.StartTimeUtc.SetValue(aside);
    PfdSaveGame::Get<RaceSoloEventState>().ClimbsSetAside = {{.Entry = std::make_shared<RaceSoloEntry>(climb)}};
    PfdSaveGame::SetDirty<StarTournamentState>();
    MarkThePaidListsDirty();
    ASSERT_TRUE(Sync().IsSuccess);
    ASSERT_EQ(OnServer("Main")["Coins"], 1100);
    ASSERT_THAT(UnsentProgress::Changed(), IsEmpty());

    // The tablet, asked, kept its own progress: it never had this device's window.
    std::vector<std::pair<const char*, Json>> copies = CopiesOfThePaidLists({friday, there});
    copies.emplace_back("Main", Json::Object({{"Coins", 1000}, {"Score", 20}}));
    copies.emplace_back("StarTournament", Json::Object({{"Rank", 7}}));
    UploadFromTablet(copies);
    ASSERT_THAT(UnsentProgress::Changed(), IsEmpty()) << "so a start takes the copy unasked";
    ASSERT_TRUE(Await(sync->SynchronizeStatesInTurnAsync(Policy::Ignore, false, true, true)).IsSuccess);
    EXPECT_EQ(Player().Coins(), 1000);
    EXPECT_EQ(Player().Level(), 20);
    for (int start = 0; start < 2; ++start) {
        for (const PaidList& list : lists) {
            SCOPED_TRACE(std::string(list.Key) + "." + list.Member + (start ? " at the next start" : ""));
            EXPECT_THAT(list.Paid(), ElementsAre(friday, there)) << "the window paid here is to be had again";
            const Json stored = OnServer(list.Key);
            EXPECT_EQ((list.Within ? stored[list.Within] : stored)[list.Member], list.Copy({friday, there}));
        }
        const auto& tournaments = PfdSaveGame::Get<StarTournamentState>().TournamentsSetAside;
        ASSERT_EQ(tournaments.size(), 1u);
        EXPECT_FALSE(tournaments[0].LetGo) << "the set-asides are no part of the copy";
        const auto& races = PfdSaveGame::Get<ClassicRaceEventState>().RacesSetAside;
        ASSERT_EQ(races.size(), 1u);
        EXPECT_FALSE(races[0].LetGo);
        const auto& entries = PfdSaveGame::Get<SoloEventState>().EntriesSetAside;
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_FALSE(entries[0].LetGo);
        const auto& climbs = PfdSaveGame::Get<RaceSoloEventState>().ClimbsSetAside;
        ASSERT_EQ(climbs.size(), 1u);
        EXPECT_FALSE(climbs[0].LetGo);
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        OpenSave();
        LogIn();
        ASSERT_TRUE(Sync().IsSuccess);
    }
    TakeWarnings();
}

/// A star tournament that a clock set back far took out of play stays on this device: it never goes up, an ordinary
/// exchange keeps it under another device's newer copy, to come back once the clock comes to it, and the copy that the
/// player keeps over this device's progress lets it go, with what else was played here.
TEST_F(StateSyncTest, AStarTournamentSetAsideStaysOnTheDeviceAndGoesWithTheProgressGivenUp) {
    StarTournamentState& tournament = PfdSaveGame::Get<StarTournamentState>();
    const DateTime day = DateTime::Utc(2027, 1, 4);
    tournament.TournamentsSetAside = {{.HasJoinedTournament = true,
                                       .StarTournamentStartDate = day,
                                       .StarTournamentEndDate = day.AddDays(2).AddHours(8),
                                       .TournamentBegunAt = day.AddHours(10)}};
    PfdSaveGame::SetDirty<StarTournamentState>();
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_FALSE(OnServer("StarTournament").Contains("TournamentsSetAside")) << "it stays on the device";

    UploadFromTablet("StarTournament", Json::Object({{"NumberOfStarTournamentJoined", 7}}));
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_EQ(tournament.NumberOfStarTournamentJoined, 7) << "the newer copy came down";
    ASSERT_EQ(tournament.TournamentsSetAside.size(), 1u);
    EXPECT_FALSE(tournament.TournamentsSetAside[0].LetGo);
    EXPECT_EQ(tournament.TournamentsSetAside[0].TournamentBegunAt, day.AddHours(10));

    tournament.NumberOfStarTournamentJoined = 8;
    PfdSaveGame::SetDirty<StarTournamentState>();
    UploadFromTablet("StarTournament", Json::Object({{"NumberOfStarTournamentJoined", 9}}));
    EXPECT_TRUE(Sync(Policy::Flag).ConflictResolutionNeeded);
    ASSERT_TRUE(Sync(Policy::Download).IsSuccess);
    EXPECT_EQ(tournament.NumberOfStarTournamentJoined, 9);
    ASSERT_EQ(tournament.TournamentsSetAside.size(), 1u) << "it ends at the next check, with its one end record";
    EXPECT_TRUE(tournament.TournamentsSetAside[0].LetGo);
    TakeWarnings();
}

/// The star tournament's opponents cannot be drawn again from what its event keeps: its board goes up whole, and the
/// device that takes another's progress, by an ordinary exchange or by keeping the other device's, goes on with that
/// device's board, where an empty one would start the window's tournament again.
TEST_F(StateSyncTest, TheStarTournamentsBoardComesDownWithTheProgressOfTheDeviceThatPlayedIt) {
    for (const bool keptOverThisOne : {false, true}) {
        SCOPED_TRACE(keptOverThisOne ? "the other device's progress kept" : "an ordinary exchange");
        const DateTime monday = DateTime::Utc(2027, 1, 4, 10);
        auto board = std::make_shared<SocialEventData>(SocialEventData{.Id = "StarTournament",
                                                                       .EndDate = monday.AddDays(2).ToBinary(),
                                                                       .StartDate = monday.ToBinary(),
                                                                       .LocalPlayerScore = 6});
        for (const auto& [id, score] : std::vector<std::pair<std::string, int>>{{PlayerId(), 6}, {"FBOT1K", 11}}) {
            auto participant = std::make_shared<SocialEventPlayersData>();
            participant->id = id;
            participant->Nickname = "Nick " + id;
            participant->Score = score;
            participant->BotDifficulty = 3;
            board->PlayersData.push_back(participant);
        }
        PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData["StarTournament"] = board;
        PfdSaveGame::SetDirty<PlayFabSocialEventsState>();
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        ASSERT_TRUE(Sync().IsSuccess);
        const Json stored = OnServer("SocialEvents")["EventsData"]["StarTournament"]["PlayersData"];
        ASSERT_EQ(stored.Size(), 2u) << "the board went up";
        EXPECT_EQ(stored[1]["Score"], 11);

        // The tablet plays on in the same tournament: 3 stars more, and its opponent a point further.
        Json played = stored;
        played.EditItems()[0].Set("Score", 9);
        played.EditItems()[1].Set("Score", 12);
        const Json changes = Json::Object(
            {{"EventsData", Json::Object({{"StarTournament",
                                           Json::Object({{"PlayersData", played}, {"LocalPlayerScore", 9}})}})}});
        UploadFromTablet("SocialEvents", changes);
        if (keptOverThisOne) {
            board->PlayersData[0]->Score = 7;
            PfdSaveGame::SetDirty<PlayFabSocialEventsState>();
            Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
            ASSERT_TRUE(Sync(Policy::Flag).ConflictResolutionNeeded);
            ASSERT_TRUE(Sync(Policy::Download).IsSuccess);
        } else {
            ASSERT_TRUE(Sync().IsSuccess);
        }
        const std::shared_ptr<SocialEventData> here =
            PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData["StarTournament"];
        ASSERT_TRUE(here);
        ASSERT_EQ(here->PlayersData.size(), 2u) << "the board came down with its opponents";
        EXPECT_EQ(here->PlayersData[0]->id, PlayerId());
        EXPECT_EQ(here->PlayersData[0]->Score, 9) << "the stars played on the tablet";
        EXPECT_EQ(here->PlayersData[1]->id, "FBOT1K");
        EXPECT_EQ(here->PlayersData[1]->Nickname, "Nick FBOT1K");
        EXPECT_EQ(here->PlayersData[1]->Score, 12);
        EXPECT_EQ(here->PlayersData[1]->BotDifficulty, 3);
    }
    TakeWarnings();
}

TEST_F(StateSyncTest, TheWeeksOfTheWeeklyOfferBoughtOnEitherDeviceAreKeptByBoth) {
    // Saturdays' windows of the offer, the week bought here the later one, as the services' clock bought it.
    const DateTime tablets = DateTime::Utc(2027, 3, 6, 6), here = tablets.AddDays(7);
    ASSERT_TRUE(Sync().IsSuccess);
    TimedSpecialOfferStorage& offer = PfdSaveGame::Get<StoreState>().TimedSpecialOffer;
    offer.AddBought(here, true);
    PfdSaveGame::SetDirty<StoreState>();
    // Before this device's week goes up, the tablet sends a copy that knows only its own.
    UploadFromTablet("Store", Json::Object({{"TimedSpecialOffer",
                                             Json::Object({{"WindowsBought", ToJson(std::vector<DateTime>{tablets})},
                                                           {"LatestWindowBoughtOnServicesClock", ToJson(tablets)}})}}));

    ASSERT_TRUE(Sync().IsSuccess);
    ASSERT_TRUE(Sync().IsSuccess);
    const TimedSpecialOfferStorage& joined = PfdSaveGame::Get<StoreState>().TimedSpecialOffer;
    EXPECT_THAT(joined.WindowsBought, ElementsAre(tablets, here));
    EXPECT_EQ(joined.LatestWindowBoughtOnServicesClock, here);
    // The tablet's next download holds both weeks, so that neither device offers one again.
    const Json stored = OnServer("Store")["TimedSpecialOffer"];
    EXPECT_THAT(FromJson<std::vector<DateTime>>(stored["WindowsBought"]), ElementsAre(tablets, here));
    EXPECT_EQ(FromJson<DateTime>(stored["LatestWindowBoughtOnServicesClock"]), here);
    EXPECT_FALSE(stored.Contains("BoughtHere")) << "what stands here stays on the device";

    TakeWarnings();
}

/// The rewards paid in a window by their place, as the climb, the cooking party and the ladder mark them: those marked
/// here and not yet sent outlast another device's newer copy, beside what that copy marks, and all go up again.
TEST_F(StateSyncTest, TheRewardsPaidHereInAWindowAreNotForgottenByAnotherDevicesNewerCopy) {
    struct Marks {
        const char* Key;
        const char* Member;
        std::vector<PaidInWindow>& (*Paid)();
    };
    const Marks lists[] = {
        {"RaceSolo", "ChestsPaid",
         []() -> std::vector<PaidInWindow>& { return PfdSaveGame::Get<RaceSoloEventState>().ChestsPaid; }},
        {"ClassicRace", "ChestsPaid",
         []() -> std::vector<PaidInWindow>& { return PfdSaveGame::Get<ClassicRaceEventState>().ChestsPaid; }},
        {"Solo", "DishesPaid",
         []() -> std::vector<PaidInWindow>& { return PfdSaveGame::Get<SoloEventState>().DishesPaid; }},
        {"Ladder", "StepsPaid",
         []() -> std::vector<PaidInWindow>& { return PfdSaveGame::Get<LadderEventState>().StepsPaid; }},
    };
    const auto setDirty = [] {
        PfdSaveGame::SetDirty<RaceSoloEventState>();
        PfdSaveGame::SetDirty<ClassicRaceEventState>();
        PfdSaveGame::SetDirty<SoloEventState>();
        PfdSaveGame::SetDirty<LadderEventState>();
    };
    const DateTime friday = DateTime::Utc(2026, 3, 6).AddHours(8);
    const DateTime here = friday.AddDays(7);
    const DateTime there = friday.AddDays(14);
    for (const Marks& list : lists)
        list.Paid() = {{.Window = friday, .Ids = {0}}};
    setDirty();
    ASSERT_TRUE(Sync().IsSuccess);

    // This device pays a reward of a new window and another of the first; before it syncs, another device sends copies
    // that know of rewards of their own.
    for (const Marks& list : lists) {
        PaidWindows::Add(list.Paid(), here, 0);
        PaidWindows::Add(list.Paid(), friday, 1);
    }
    setDirty();
    const std::vector<PaidInWindow> theirs = {{.Window = friday, .Ids = {0, 2}}, {.Window = there, .Ids = {0}}};
    std::vector<std::pair<const char*, Json>> copies;
    for (const Marks& list : lists)
        copies.emplace_back(list.Key, Json::Object({{list.Member, ToJson(theirs)}}));
    UploadFromTablet(copies);

    ASSERT_TRUE(Sync().IsSuccess);
    ASSERT_TRUE(Sync().IsSuccess);
    const std::vector<PaidInWindow> both = {
        {.Window = friday, .Ids = {0, 1, 2}}, {.Window = here, .Ids = {0}}, {.Window = there, .Ids = {0}}};
    for (const Marks& list : lists) {
        SCOPED_TRACE(list.Key);
        EXPECT_TRUE(list.Paid() == both);
        EXPECT_TRUE(FromJson<std::vector<PaidInWindow>>(OnServer(list.Key)[list.Member]) == both) << "and all go up";
    }
    TakeWarnings();
}

/// A state that another device uploaded since, which knows nothing of a window whose reward this device paid, comes
/// down without forgetting that window, and the window goes up again with what that device brought.
TEST_F(StateSyncTest, AWindowPaidHereIsKeptOverAStateThatAnotherDeviceUploadedWithoutIt) {
    const DateTime friday = DateTime::Utc(2026, 3, 6).AddHours(8);
    const DateTime tablets = friday.AddDays(7);
    PfdSaveGame::Get<BattleRoyaleState>().MarkPotPaid(friday);
    PfdSaveGame::Get<StrikeRushState>().StartersPaid = {friday};
    PfdSaveGame::Get<StrikeRushState>().CurrentStrikeRush->StartDate = friday;
    PfdSaveGame::Get<StrikeRushState>().CurrentStrikeRush->EndDate = friday.AddDays(1);
    PfdSaveGame::SetDirty<BattleRoyaleState>();
    PfdSaveGame::SetDirty<StrikeRushState>();
    ASSERT_TRUE(Sync().IsSuccess);
    const Json theirs = Json::Array({Json(tablets.ToIso())});
    UploadFromTablet({{"BattleRoyale", Json::Object({{"PotsPaid", theirs}})},
                      {"StrikeRush", Json::Object({{"StartersPaid", theirs}})}});
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_THAT(PfdSaveGame::Get<BattleRoyaleState>().PotsPaid, ElementsAre(friday, tablets));
    EXPECT_THAT(PfdSaveGame::Get<StrikeRushState>().StartersPaid, ElementsAre(friday, tablets));
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_THAT(FromJson<std::vector<DateTime>>(OnServer("BattleRoyale")["PotsPaid"]), ElementsAre(friday, tablets));
    EXPECT_THAT(FromJson<std::vector<DateTime>>(OnServer("StrikeRush")["StartersPaid"]), ElementsAre(friday, tablets));
    TakeWarnings();
}

/// A dish of the cooking party claimed here, its mark and its coins not yet sent, while another device sends its older
/// copy of the entry with a change of its own: whichever way the exchange goes, and whether the player keeps this
/// device's progress or takes the other's, the dish is either still to claim with its coins not paid, or claimed with
/// its coins kept. A mark kept over the download while the download takes its coins away would lose the dish.
TEST_F(StateSyncTest, ADishClaimedHereIsPaidOnceWhicheverWayAnotherDevicesOlderCopyComesDown) {
    const auto soloState = []() -> std::pair<std::shared_ptr<IGameState>, const std::type_info*> {
        for (const StateType& type : PfdSaveGame::AllStateTypes())
            if (const auto found = PfdSaveGame::Instance->Get(type); found && found->ServerStateKey() == "Solo")
                return {found, type.Info};
        throw std::logic_error("no state for Solo");
    };
    const auto play = [&](const std::string& changes) {
        const auto [found, type] = soloState();
        Json record = PfdSaveGame::CreateSerializer()->Snapshot(*found, false);
        record.Merge(Json::Parse(changes));
        ASSERT_TRUE(PfdSaveGame::Overwrite(*found, record.Dump()));
        PfdSaveGame::Instance->SetDirty(*type);
    };
    for (const bool takeTheirs : {false, true}) {
        SCOPED_TRACE(takeTheirs ? "the player takes the other device's progress" : "the exchange as play makes it");
        Player().SetCoins(1000);
        PfdSaveGame::SetDirty<PlayerState>();
        play(R"({"State": {"_isParticipating": true, "_entryIndex": 0, "_localPlayerScore": 50,
                           "_milestoneRewardsClaimed": 1}})");
        ASSERT_TRUE(Sync().IsSuccess);
        play(R"({"State": {"_milestoneRewardsClaimed": 2}})");
        Player().AddCoins(100);
        PfdSaveGame::SetDirty<PlayerState>();
        UploadFromTablet("Solo", Json::Object({{"HasOnboardingPopupBeenShown", !takeTheirs}}));
        if (takeTheirs) {
            EXPECT_TRUE(Sync(Policy::Flag).ConflictResolutionNeeded);
            ASSERT_TRUE(Sync(Policy::Download).IsSuccess);
        }
        ASSERT_TRUE(Sync().IsSuccess);
        const int claimed = Local("Solo")["State"]["_milestoneRewardsClaimed"].IntOr(-1);
        if (claimed == 2)
            EXPECT_EQ(Player().Coins(), 1100) << "the dish claimed here keeps its coins";
        else
            EXPECT_EQ(std::make_pair(claimed, Player().Coins()), std::make_pair(1, 1000))
                << "the dish is still to claim, and its coins were not paid";
    }
    TakeWarnings();
}
TEST_F(StateSyncTest, PaidWindowsReadLongerThanTheGameKeepsThemAreCutAndProgressStillGoesUp) {
    ASSERT_TRUE(Sync().IsSuccess);
    // As a damaged or edited save could hold them: a window more than the game keeps, one of them twice, out of order.
    std::vector<DateTime> windows;
    for (int day = 0; day <= int(PaidWindows::Kept); ++day)
        windows.push_back(DateTime::Utc(2026, 1, 1).AddHours(8).AddDays(day));
    std::ranges::reverse(windows);
    windows.push_back(windows.front());
    PfdSaveGame::Get<StrikeRushState>().StartersPaid = windows;
    PfdSaveGame::Get<StrikeRushState>().PlacesPaid = windows;
    PfdSaveGame::Get<ClassicRaceEventState>().JoinLivesPaid = windows;
    // The checkpoints paid by window, the window twice over with another checkpoint each time.
    std::vector<StrikeRushCheckpointsPaid> checkpoints;
    for (const DateTime window : windows)
        checkpoints.push_back({.WindowStart = window, .Ids = {int(checkpoints.size() % 2) + 1}});
    // And the latest window with far more checkpoint ids than a rush has, as only a damaged copy holds.
    StrikeRushCheckpointsPaid many{.WindowStart = windows.front()};
    for (int id = 10000; id >= 3; --id)
        many.Ids.push_back(id);
    checkpoints.push_back(std::move(many));
    PfdSaveGame::Get<StrikeRushState>().CheckpointsPaid = checkpoints;
    // The climb's chests, the party's dishes and the ladder's steps paid, by window, alike.
    std::vector<PaidInWindow> marks;
    for (const StrikeRushCheckpointsPaid& window : checkpoints)
        marks.push_back({.Window = window.WindowStart, .Ids = window.Ids});
    PfdSaveGame::Get<RaceSoloEventState>().ChestsPaid = marks;
    PfdSaveGame::Get<SoloEventState>().DishesPaid = marks;
    PfdSaveGame::Get<LadderEventState>().StepsPaid = marks;
    PfdSaveGame::SetDirty<RaceSoloEventState>();
    PfdSaveGame::SetDirty<SoloEventState>();
    PfdSaveGame::SetDirty<LadderEventState>();
    PfdSaveGame::Get<BattleRoyaleState>().PotsPaid = windows;
    PfdSaveGame::Get<StoreState>().TimedSpecialOffer.WindowsBought = windows;
    PfdSaveGame::SetDirty<StoreState>();
    PfdSaveGame::SetDirty<BattleRoyaleState>();
    PfdSaveGame::SetDirty<StrikeRushState>();
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    OpenSave();
    std::ranges::sort(windows);
    const std::vector<DateTime> latest(windows.end() - 1 - ptrdiff_t(PaidWindows::Kept), windows.end() - 1);
    EXPECT_EQ(PfdSaveGame::Get<StrikeRushState>().StartersPaid, latest);
    EXPECT_EQ(PfdSaveGame::Get<StrikeRushState>().PlacesPaid, latest);
    EXPECT_EQ(PfdSaveGame::Get<ClassicRaceEventState>().JoinLivesPaid, latest);
    EXPECT_EQ(PfdSaveGame::Get<BattleRoyaleState>().PotsPaid, latest);
    EXPECT_EQ(PfdSaveGame::Get<StoreState>().TimedSpecialOffer.WindowsBought, latest);
    const std::vector<StrikeRushCheckpointsPaid>& kept = PfdSaveGame::Get<StrikeRushState>().CheckpointsPaid;
    ASSERT_EQ(kept.size(), latest.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i].WindowStart, latest[i]);
    std::vector<int> lowest(PaidCheckpoints::IdsKept);
    std::iota(lowest.begin(), lowest.end(), 1);
    EXPECT_EQ(kept.back().Ids, lowest) << "the ids of every entry of the window, the lowest kept";
    for (const std::vector<PaidInWindow>* paid :
         {&PfdSaveGame::Get<RaceSoloEventState>().ChestsPaid, &PfdSaveGame::Get<SoloEventState>().DishesPaid,
          &PfdSaveGame::Get<LadderEventState>().StepsPaid}) {
        ASSERT_EQ(paid->size(), latest.size());
        for (size_t i = 0; i < paid->size(); ++i)
            EXPECT_EQ((*paid)[i].Window, latest[i]);
        EXPECT_EQ(paid->back().Ids, lowest);
    }
    // The services refuse a window with more ids than the game keeps.
    const auto withIds = [](size_t count, const char* member = "CheckpointsPaid") {
        Json ids = Json::Array();
        for (size_t id = 0; id < count; ++id)
            ids.Add(Json(int(id)));
        Json window = Json::Object();
        window.Set("Ids", ids);
        Json list = Json::Array();
        list.Add(window);
        Json document = Json::Object();
        document.Set(member, list);
        return document;
    };
    EXPECT_EQ(ValueBounds::FirstListTooLong("StrikeRush", withIds(PaidCheckpoints::IdsKept)), "");
    EXPECT_EQ(ValueBounds::FirstListTooLong("StrikeRush", withIds(PaidCheckpoints::IdsKept + 1)), "Ids");
    for (const auto& [state, member] :
         {std::pair{"RaceSolo", "ChestsPaid"}, {"Solo", "DishesPaid"}, {"Ladder", "StepsPaid"}}) {
        EXPECT_EQ(ValueBounds::FirstListTooLong(state, withIds(PaidWindows::IdsKept, member)), "") << state;
        EXPECT_EQ(ValueBounds::FirstListTooLong(state, withIds(PaidWindows::IdsKept + 1, member)), "Ids") << state;
    }
    LogIn();
    Player().SetLevel(7);
    ASSERT_TRUE(Sync().IsSuccess) << "the services take what the game keeps";
    EXPECT_EQ(OnServer("Main")["Score"], 7);
    EXPECT_EQ(FromJson<std::vector<DateTime>>(OnServer("ClassicRace")["JoinLivesPaid"]), latest);
    TakeWarnings();
}

TEST_F(StateSyncTest, StoredStatesBeyondWhatTheServicesHandBackGoAsideAndProgressGoesUpAgain) {
    Player().SetLevel(40);
    ASSERT_TRUE(Sync().IsSuccess);
    // As an older program or an operator could have left them: a list of 100,000 in a state of the game's, and a state
    // that no version of the game reads, larger than all of a player's states may be.
    Json list = Json::Array();
    for (int i = 0; i < 100'000; ++i)
        list.Add(i % 10);
    RewriteOnServer("Main", Json::Object({{"Filler", list}}));
    const Json legacy = Json::Object({{"Padding", std::string(CountLimits::MaxStatesBytes, 'x')}});
    {
        server::Database db(services.DataFolder());
        db.Transaction([&] {
            db.Run("INSERT INTO states (player, key, document, hash) SELECT player, 'Legacy', ?, ? FROM states LIMIT 1",
                   {legacy.Dump(), JTokenExtensions::GetCanonicalHash(legacy)});
        });
    }
    Player().SetLevel(41);
    PfdSaveGame::SetDirty<PlayerState>();
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_EQ(Player().Level(), 41);
    EXPECT_EQ(OnServer("Main")["Score"], 41);
    EXPECT_FALSE(OnServer("Main").Contains("Filler"));
    {
        server::Database db(services.DataFolder());
        db.Transaction([&] {
            EXPECT_EQ(db.Row("SELECT group_concat(key) AS keys FROM quarantined_states")["keys"], "Legacy");
            EXPECT_TRUE(db.Row("SELECT key FROM states WHERE key = 'Legacy'").IsNull());
        });
    }
    services.TakeRequests();
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_THAT(services.TakeRequests("SetPlayerState"), IsEmpty()) << "and then nothing is left to send";
    TakeWarnings();
}

TEST_F(StateSyncTest, AStoredListOfAHundredThousandRecordsNeitherStallsTheSyncNorHoldsProgressBack) {
    Player().SetLevel(40);
    ASSERT_TRUE(Sync().IsSuccess);
    // Small records, so that the state stays within what the services keep of a player and only its list is too long
    // for any field: each of them is parsed, where a list of numbers is not.
    Json records = Json::Array();
    for (int i = 0; i < 100'000; ++i)
        records.Add(Json::Object({{"Id", i % 10}}));
    RewriteOnServer("Main", Json::Object({{"Filler", records}}));
    ASSERT_LT(OnServer("Main").Dump().size(), CountLimits::MaxStatesBytes);

    Player().SetLevel(41);
    PfdSaveGame::SetDirty<PlayerState>();
    ASSERT_TRUE(Sync().IsSuccess) << "within the exchange's time";
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("holds a list beyond any field")));
    EXPECT_EQ(Player().Level(), 41);
    EXPECT_EQ(OnServer("Main")["Score"], 41) << "the device's own goes up in its place";
    EXPECT_FALSE(OnServer("Main").Contains("Filler"));
    services.TakeRequests();
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_THAT(services.TakeRequests("SetPlayerState"), IsEmpty()) << "and then nothing is left to send";
}

TEST_F(StateSyncTest, AnAnswerOrAStateLargerThanTheServicesHandBackIsNotTaken) {
    Player().SetLevel(40);
    ASSERT_TRUE(Sync().IsSuccess);
    const int64_t revision = Player().ClientStateRevision;
    const auto answerWith = [&](const Json& main) {
        const Json download = Json::Object({{"StateKey", Json::Object({{"Name", "Main"}})},
                                            {"Json", main},
                                            {"Hash", JTokenExtensions::GetCanonicalHash(main)}});
        const Json info = Json::Object({{"ClientStatesRevision", revision},
                                        {"AdminStatesRevision", Player().AdminStateRevision},
                                        {"States", Json::Array()}});
        return Json::Object({{"StatesInfo", info},
                             {"Upload", Json::Array()},
                             {"Download", Json::Array({download})},
                             {"ConflictResolutionNeeded", false}})
            .Dump();
    };
    // Each flag is fair, and there are fewer than a list may hold; all together they are more than a state may be.
    Json flags = Json::Array();
    for (int i = 0; i < 40'000; ++i)
        flags.Add(fmt::format("flag-{:034}", i));
    Json main = OnServer("Main");
    main.Set("Score", 9);
    main.Set("Flags", flags);
    ASSERT_GT(main.Dump().size(), CountLimits::MaxStatesBytes);
    ASSERT_LT(answerWith(main).size(), 2 * CountLimits::MaxStatesBytes);
    Answer("GetStateChanges", 200, answerWith(main));
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_EQ(Player().Level(), 40);
    EXPECT_LT(Player().Flags.size(), 100u);
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("The downloaded state Main is larger than any state")));
    EXPECT_EQ(OnServer("Main")["Score"], 40) << "the device's own goes up in its place";

    // An answer past what the services give is not even read.
    Json padded = OnServer("Main");
    padded.Set("Score", 9);
    padded.Set("Padding", std::string(2 * CountLimits::MaxStatesBytes, 'x'));
    Answer("GetStateChanges", 200, answerWith(padded));
    EXPECT_FALSE(Sync().IsSuccess);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("the answer is not read")));
    EXPECT_EQ(Player().Level(), 40);
    TakeWarnings();
}

TEST_F(StateSyncTest, ACountThatPlayCarriedPastItsBoundsGoesUpAtTheirEndRatherThanStoppingTheSync) {
    // Read at the end of its bounds from a damaged save, and counted on by one since.
    PfdSaveGame::Get<LadderEventState>().NumberOfLaddersJoined = CountLimits::MaxCount + 1;
    Player().SetCoins(321);
    PfdSaveGame::SetDirty<LadderEventState>();
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_EQ(OnServer("Ladder")["NumberOfLaddersJoined"], CountLimits::MaxCount);
    EXPECT_EQ(OnServer("Main")["Coins"], 321) << "and the states sent with it go up too";
    services.TakeRequests();
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_THAT(services.TakeRequests("SetPlayerState"), IsEmpty()) << "and then nothing is left to send";
    TakeWarnings();
}

TEST_F(StateSyncTest, AMomentThatNoClockGivesGoesUpAtTheEndOfWhatTheServicesTakeRatherThanStoppingTheSync) {
    // As a device whose clock stood years ahead joined the race.
    const DateTime far = Clock::UtcNow().AddYears(20);
    PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate = far.ToBinary();
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
    Player().SetCoins(321);
    ASSERT_TRUE(Sync().IsSuccess);
    const DateTime stored = DateTime::FromBinary(OnServer("ClassicRace")["State"]["EnrollmentDate"].AsInt64());
    EXPECT_LE(stored, Clock::UtcNow().AddDays(ValueBounds::MaxMomentDaysAhead));
    EXPECT_GT(stored, Clock::UtcNow().AddDays(ValueBounds::MaxMomentDaysAhead - 1));
    EXPECT_EQ(OnServer("Main")["Coins"], 321) << "and the states sent with it go up too";
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("goes up with a moment brought within its bounds")));
}

/// A state that the device holds with a number past any count that its member does not keep (an older version's
/// packed end of a time shut out, which the team events read as none; a race's join in bare ticks; damage) goes up in
/// its member's form, and every sync goes on carrying the player's progress, before and after a new start.
TEST_F(StateSyncTest, ANumberPastAnyCountThatTheDeviceHoldsGoesUpInItsMembersFormRatherThanStoppingEverySync) {
    ASSERT_TRUE(Sync().IsSuccess);
    const DateTime at = Clock::UtcNow();
    struct Case {
        const char* Key;
        std::function<void()> Hold;
        const char* Member;
        Json Stored;
    };
    const Case cases[] = {
        {"TeamEvents",
         [&] {
             PfdSaveGame::Get<TeamEventState>().PlayerExcludedFromEventsUntil = at.AddDays(2).ToBinary();
             PfdSaveGame::SetDirty<TeamEventState>();
         },
         "PlayerExcludedFromEventsUntil", Json(0)},
        {"ClassicRace",
         [&] {
             PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate = at.Ticks();
             PfdSaveGame::SetDirty<ClassicRaceEventState>();
         },
         "EnrollmentDate", Json(at.ToBinary())},
    };
    int coins = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        c.Hold();
        for (const bool newStart : {false, true}) {
            SCOPED_TRACE(newStart ? "after a new start" : "as it was played");
            if (newStart) {
                Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
                OpenSave();
                LogIn();
            }
            Player().SetCoins(++coins);
            ASSERT_TRUE(Sync().IsSuccess);
            EXPECT_EQ(OnServer("Main")["Coins"], coins) << "the coins reach the services";
            const Json stored = OnServer(c.Key);
            EXPECT_EQ(c.Key == std::string("ClassicRace") ? stored["State"][c.Member] : stored[c.Member], c.Stored);
        }
        EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("goes up with a number past any count in its member's form")));
    }
}

/// A download is judged by the services' clock as the device has it, not by the device's own, which may be set years
/// either way: a join that the services' clock puts too far ahead is refused however near the device's clock stands,
/// and one that it takes comes down however far behind the device's clock stands.
TEST_F(StateSyncTest, ADownloadsMomentsAreJudgedByTheServicesClockAsTheDeviceHasItNotByItsOwn) {
    const DateTime joined = DateTime::Utc(2026, 3, 2, 9);
    PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate = joined.ToBinary();
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
    ASSERT_TRUE(Sync().IsSuccess);
    const std::shared_ptr<ITime> before = ITime::Default;
    struct Case {
        /// The services' clock as the device has it, from the device's own.
        int ServicesDaysAhead;
        /// The join that the services hold, from the device's clock.
        int JoinDaysAhead;
        bool Taken;
    };
    const Case cases[] = {
        // The device's clock two years ahead of the services': a join one and a half years past the device's clock
        // lies past what any clock of theirs gives.
        {-730, 548, false},
        // The device's clock set back four years: a join two years past the services' clock comes down.
        {1461, 1461 + 730, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ServicesDaysAhead);
        const auto time = std::make_shared<PlayfabTime>();
        time->UpdateBaseTime(Clock::UtcNow().AddDays(c.ServicesDaysAhead));
        ITime::Default = time;
        const int64_t theirs = Clock::UtcNow().AddDays(c.JoinDaysAhead).ToBinary();
        RewriteOnServer("ClassicRace", Json::Parse(R"({"State": {"EnrollmentDate": )" + std::to_string(theirs) + "}}"));
        const bool synced = Sync().IsSuccess;
        ITime::Default = before;
        ASSERT_TRUE(synced);
        EXPECT_EQ(PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate,
                  c.Taken ? theirs : joined.ToBinary());
        EXPECT_EQ(std::ranges::any_of(TakeWarnings(),
                                      [](const std::string& w) { return w.find("own is kept") != std::string::npos; }),
                  !c.Taken);
        RewriteOnServer("ClassicRace",
                        Json::Parse(R"({"State": {"EnrollmentDate": )" + std::to_string(joined.ToBinary()) + "}}"));
        ASSERT_TRUE(Sync().IsSuccess);
        TakeWarnings();
    }
}

/// A race joined on the right clock, with the device's clock then set back four years and the player playing on
/// offline: the join stays as it was, and goes up so with the coins earned once the clock is right again.
TEST_F(StateSyncTest, ARealJoinKeptOnADeviceSetBackYearsReachesTheServicesUnmoved) {
    const DateTime joined = Clock::UtcNow();
    PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate = joined.ToBinary();
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
    ASSERT_TRUE(Sync().IsSuccess);
    Clock::Set(joined.AddYears(-4));
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    OpenSave();
    Player().SetCoins(4321);
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    Clock::Set(joined.AddMinutes(30));
    OpenSave();
    LogIn();
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_EQ(DateTime::FromBinary(OnServer("ClassicRace")["State"]["EnrollmentDate"].AsInt64()).ToIso(),
              joined.ToIso());
    EXPECT_EQ(DateTime::FromBinary(PfdSaveGame::Get<ClassicRaceEventState>().State->EnrollmentDate).ToIso(),
              joined.ToIso());
    EXPECT_EQ(OnServer("Main")["Coins"], 4321) << "the coins earned offline";
    TakeWarnings();
}

TEST_F(StateSyncTest, ATimerGrantedOnAClockAheadGoesUpAsItRunsOnTheRightClockRatherThanStoppingTheSync) {
    ASSERT_TRUE(Sync().IsSuccess);
    // Granted on a start a year and four days ahead that ended before its upload; this start is on the right clock,
    // and the sync comes before anything else has looked at the timers.
    const DateTime right = Clock::UtcNow();
    const DateTime ahead = right.AddDays(369);
    Player().TimersClock = ahead;
    Player().UnlimitedLivesTimer = ahead + TimeSpan::FromMinutes(15);
    Player().UnlimitedBonusChronoTimer = ahead + TimeSpan::FromMinutes(30);
    Player().SetLevel(7);
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_EQ(OnServer("Main")["Score"], 7) << "the progress goes up";
    // What each had left at the grant, from the moment of the sync, in whole seconds.
    const TimeSpan sinceRight = Clock::UtcNow() - right + TimeSpan::FromSeconds(1);
    for (const auto& [timer, granted] : {std::pair{"UnlimitedLivesTimer", 15}, {"UnlimitedBonusChronoTimer", 30}}) {
        const DateTime stored = DateTime::TryParseUtc(OnServer("Main")[timer].AsString()).value_or(DateTime());
        EXPECT_GE(stored, right + TimeSpan::FromMinutes(granted)) << timer;
        EXPECT_LE(stored, right + TimeSpan::FromMinutes(granted) + sinceRight) << timer;
    }
    EXPECT_EQ(DateTime::TryParseUtc(OnServer("Main")["UnlimitedLivesTimer"].AsString()), Player().UnlimitedLivesTimer)
        << "the device has the same";
    EXPECT_TRUE(PfdSaveGame::Instance->IsDirty<PlayerState>());
}

TEST_F(StateSyncTest, ALoadedStateBeyondWhatPlayReachesTakesTheServicesCopyRatherThanReplacingIt) {
    Player().SetLevel(40);
    Player().SetCoins(321);
    ASSERT_TRUE(Sync().IsSuccess);
    // As the next launch reads a damaged file: what is left is in range, but is not the player's progress.
    ASSERT_TRUE(PfdSaveGame::Overwrite(Player(), R"({"Score": -1, "Coins": -5})"));
    ASSERT_EQ(Player().Level(), 0);
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_EQ(Player().Level(), 40);
    EXPECT_EQ(Player().Coins(), 321);
    EXPECT_EQ(OnServer("Main")["Score"], 40);
}

/// Each synced state, as this device sent it, then lost from its file: cut short, gone while the rest of the save
/// stands, or holding a null where a record belongs. At the next start, with a level played since, the state comes
/// back as the services hold it and they keep it, while the level goes up.
TEST_F(StateSyncTest, AStateLostFromItsFileComesBackAsTheServicesHoldItAndTheLevelsPlayedSinceGoUp) {
    const auto serializer = PfdSaveGame::CreateSerializer();
    // Days 1 to 3 of the gifts claimed, the last today.
    const int today = DailyRewardsManager::CalendarDayOf(Clock::UtcNow().ToLocalTime().Date());
    DailyRewardsState& daily = PfdSaveGame::Get<DailyRewardsState>();
    daily.LastDayClaimed = today;
    daily.ConsecutiveDaysClaimed = 3;
    daily.CurrentDayToClaim = 3;
    daily.CanIncrementDailyReward = true;
    daily.ClaimedRewardsStatusBySet[1] = {{1, true}, {2, true}, {3, true}};
    // Every other state a step away from a new player's: its first flag set, or else its first count at 1.
    std::vector<StateType> types;
    for (const StateType& type : PfdSaveGame::AllStateTypes()) {
        const auto state = PfdSaveGame::Instance->Get(type);
        if (!state || state->ServerStateKey().empty() || type.Name() == "PlayerState") continue;
        types.push_back(type);
        PfdSaveGame::Instance->SetDirty(type);
        if (type.Name() == "DailyRewardsState") continue;
        Json changed = serializer->Snapshot(*state, false);
        bool found = false;
        for (JsonMember& member : changed.EditMembers())
            if (member.Value.IsBool() && !member.Value.AsBool()) {
                member.Value = true;
                found = true;
                break;
            }
        for (JsonMember& member : changed.EditMembers())
            if (!found && member.Value.IsNumber() && member.Value.Int64Or(-1) == 0 &&
                ValueBounds::KindOf(std::string(state->ServerStateKey()), member.Name) == ValueBounds::Kind::Count) {
                member.Value = 1;
                found = true;
            }
        if (found) ASSERT_TRUE(PfdSaveGame::Overwrite(*state, changed.Dump())) << type.Name();
    }
    Player().SetLevel(20);
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    ASSERT_TRUE(Sync().IsSuccess);
    std::map<std::string, std::string> uploaded;
    size_t unlikeANewPlayers = 0;
    for (const StateType& type : types) {
        const std::string key(PfdSaveGame::Instance->Get(type)->ServerStateKey());
        if (Local(key).IsNull()) continue;
        uploaded[key] = JTokenExtensions::GetCanonicalHash(OnServer(key.c_str()));
        const auto fresh = type.Create();
        auto* custom = dynamic_cast<ISnapshotGameState*>(fresh.get());
        const Json freshForm =
            custom ? custom->CreateServerSnapshot().value_or(Json()) : serializer->Snapshot(*fresh, true);
        if (JTokenExtensions::GetCanonicalHash(freshForm) != uploaded[key]) ++unlikeANewPlayers;
    }
    ASSERT_GT(unlikeANewPlayers, 15u) << "the services' copies are told apart from fresh ones";

    enum class Loss { CutShort, Gone, NullRecord };
    int level = 20;
    for (const StateType& type : types) {
        const std::string key(PfdSaveGame::Instance->Get(type)->ServerStateKey());
        if (!uploaded.contains(key)) continue;
        for (const Loss loss : {Loss::CutShort, Loss::Gone, Loss::NullRecord}) {
            SCOPED_TRACE(key + " " + std::to_string(int(loss)));
            Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
            PfdSaveGame::Close();
            const std::filesystem::path file = SaveFolder() / (type.Name() + ".save");
            const std::string text = Files::Read(file);
            if (loss == Loss::CutShort) Files::Write(file, text.substr(0, text.size() / 2));
            if (loss == Loss::Gone) Files::Delete(file);
            if (loss == Loss::NullRecord) {
                Json saved = Json::Parse(text);
                JsonMember* record = nullptr;
                for (JsonMember& member : saved.EditMembers())
                    if (!record && member.Value.IsObject() && member.Value.Size() > 0) record = &member;
                if (!record) {
                    OpenSave();
                    continue;
                }
                record->Value = Json();
                Files::Write(file, saved.Dump());
            }
            OpenSave();
            Player().SetLevel(++level);
            LogIn();
            ASSERT_TRUE(Sync().IsSuccess);
            // Two copies are read through their remote configuration, which this test has none of: the strike
            // rush's is not taken without one (and stays on the services), and the chain that the services hold here
            // is none, so that the device builds this week's in its place. Their own tests hold them.
            if (key != "ChainOffers")
                EXPECT_EQ(JTokenExtensions::GetCanonicalHash(OnServer(key.c_str())), uploaded[key])
                    << "the services keep their copy";
            if (key != "ChainOffers" && key != "StrikeRush")
                EXPECT_EQ(JTokenExtensions::GetCanonicalHash(Local(key)), uploaded[key]) << "which comes back here";
            EXPECT_EQ(OnServer("Main")["Score"], level) << "while the level played goes up";
            EXPECT_FALSE(Player().AwaitingServicesCopy);
            TakeWarnings();
            TakeErrors();
        }
    }
    EXPECT_EQ(PfdSaveGame::Get<DailyRewardsState>().ConsecutiveDaysClaimed, 3);
    EXPECT_EQ(PfdSaveGame::Get<DailyRewardsState>().LastDayClaimed, today);
}

/// A state that stood in for a lost file learns whether the services' copy replaced it: the team event's start, held
/// meanwhile, went before the loss where the copy came, and goes once where the services held none.
TEST_F(StateSyncTest, AStandInIsToldOnlyWhenTheServicesCopyIsTakenInItsPlace) {
    LogIn();
    PfdSaveGame::Get<TeamEventState>().CurrentProgress = 6;
    PfdSaveGame::SetDirty<TeamEventState>();
    ASSERT_TRUE(Sync().IsSuccess);
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "a copy on the services" : "no copy on the services");
        if (!held) {
            DVR::StateSyncSetPlayerStateWithJsonPatch().SetValue(false);
            server::Database db(services.DataFolder());
            db.Transaction([&] { db.Run("DELETE FROM states WHERE key = 'TeamEvents'"); });
        }
        TeamEventState& team = PfdSaveGame::Get<TeamEventState>();
        team.StartHeldFor = DateTime::Utc(2027, 1, 4).Ticks();
        team.CurrentProgress = 0;
        Player().AwaitServicesCopy("TeamEvents", Clock::UtcNow());
        ASSERT_TRUE(Sync().IsSuccess);
        EXPECT_FALSE(Player().AwaitingServicesCopy);
        EXPECT_EQ(team.CurrentProgress, held ? 6 : 0);
        EXPECT_EQ(team.StartHeldFor, held ? 0 : DateTime::Utc(2027, 1, 4).Ticks());
    }
    TakeErrors();
}

/// Until the services have answered for a state that was lost, nothing goes up, and the state waits across starts.
TEST_F(StateSyncTest, AStateLostFromItsFileSendsNothingUntilTheServicesHaveAnsweredForIt) {
    PfdSaveGame::Get<DailyRewardsState>().ConsecutiveDaysClaimed = 3;
    PfdSaveGame::SetDirty<DailyRewardsState>();
    ASSERT_TRUE(Sync().IsSuccess);
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    PfdSaveGame::Close();
    Files::Write(SaveFolder() / "DailyRewardsState.save", R"({"HasSeenDa)");
    services.TakeRequests();

    OpenSave();
    EXPECT_TRUE(Player().AwaitsServicesCopySince("DailyRewards"));
    Player().SetLevel(30);
    Answer("GetStateChanges", 500, "<html>");
    LogIn();
    EXPECT_FALSE(Sync().IsSuccess);
    EXPECT_THAT(services.TakeRequests("SetPlayerState"), IsEmpty());
    // A start killed there, or quit, finds the state waiting still, whatever was written meanwhile.
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    OpenSave();
    EXPECT_TRUE(Player().AwaitsServicesCopySince("DailyRewards"));
    EXPECT_EQ(PfdSaveGame::Get<DailyRewardsState>().ConsecutiveDaysClaimed, 0);

    services.Intercept = {};
    LogIn();
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_EQ(PfdSaveGame::Get<DailyRewardsState>().ConsecutiveDaysClaimed, 3);
    EXPECT_EQ(OnServer("DailyRewards")["ConsecutiveDaysClaimed"], 3);
    EXPECT_EQ(OnServer("Main")["Score"], 30);
    EXPECT_FALSE(Player().AwaitingServicesCopy);

    // Services that hold no copy say so, and the device's own goes up (whole: they have nothing to patch).
    DVR::StateSyncSetPlayerStateWithJsonPatch().SetValue(false);
    server::Database db(services.DataFolder());
    db.Transaction([&] { db.Run("DELETE FROM states WHERE key = 'DailyRewards'"); });
    Player().AwaitServicesCopy("DailyRewards", Clock::UtcNow());
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_FALSE(Player().AwaitingServicesCopy);
    EXPECT_EQ(OnServer("DailyRewards")["ConsecutiveDaysClaimed"], 3);
    TakeErrors();
}

/// Each state that keeps the windows whose reward was paid, lost from its file after the first window went up: the
/// state that stands in until the services' copy comes pays a reward of another window, with its goods. The copy comes
/// with the window that it holds, the one paid while waiting stays paid beside it, here and on the services, and a
/// later start brings neither back to be paid again.
TEST_F(StateSyncTest, ARewardPaidWhileALostStateWaitsStaysPaidBesideTheServicesCopy) {
    const DateTime friday = DateTime::Utc(2026, 3, 6).AddHours(8);
    const DateTime here = friday.AddDays(7);
    for (const PaidList& list : PaidLists())
        list.Pay(friday);
    Player().SetCoins(1000);
    MarkThePaidListsDirty();
    ASSERT_TRUE(Sync().IsSuccess);
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    PfdSaveGame::Close();
    std::set<std::string> lost;
    for (const PaidList& list : PaidLists())
        lost.insert(list.Key);
    for (const char* file : {"StrikeRushState", "ClassicRaceEventState", "BattleRoyaleState", "StoreState",
                             "RaceSoloEventState", "SoloEventState", "LadderEventState"}) {
        const std::filesystem::path path = SaveFolder() / (std::string(file) + ".save");
        Files::Write(path, Files::Read(path).substr(0, 12));
    }

    OpenSave();
    for (const std::string& key : lost)
        ASSERT_TRUE(Player().AwaitsServicesCopySince(key)) << key;
    for (const PaidList& list : PaidLists())
        list.Pay(here);
    Player().AddCoins(100);
    MarkThePaidListsDirty();
    LogIn();
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_FALSE(Player().AwaitingServicesCopy);
    for (int start = 0; start < 2; ++start) {
        for (const PaidList& list : PaidLists()) {
            SCOPED_TRACE(std::string(list.Key) + "." + list.Member + (start ? " at the next start" : ""));
            EXPECT_THAT(list.Paid(), ElementsAre(friday, here));
            const Json stored = OnServer(list.Key);
            EXPECT_EQ((list.Within ? stored[list.Within] : stored)[list.Member], list.Copy({friday, here}));
        }
        EXPECT_EQ(OnServer("Main")["Coins"], 1100) << "with the goods";
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        OpenSave();
        LogIn();
        ASSERT_TRUE(Sync().IsSuccess);
    }
    TakeWarnings();
    TakeErrors();
}

TEST_F(StateSyncTest, AFailedBackgroundUploadIsMadeUpForWithWholeStates) {
    Sync();
    Player().SetLevel(3);
    Answer("SetPlayerState", 200, "<html>");
    const Task<StatesSyncResult> atReload = sync->SynchronizeStatesAsync(Policy::Flag, false, false);
    EXPECT_FALSE(Sync().IsSuccess) << "Another is running.";
    EXPECT_TRUE(Await(atReload).IsSuccess);
    RunSeconds(1);
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("Background upload failed; will retry on next reload.")));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("API failed to deserialize response - <html>")));
    EXPECT_FALSE(Files::Exists(StateSnapshotStore::GetSnapshotPersistenceFilePath()));

    services.Intercept = {};
    services.TakeRequests();
    const auto logger = LoggerFactory::Create("Debugger");
    sync = std::make_shared<StateSyncService>(backend, session, nullptr, std::make_shared<StateSyncDebugger>(logger));
    int finished = 0;
    sync->OnSyncUploadFinished.Subscribe(Forever, [&] { ++finished; });
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_EQ(LastUpload()["Uploads"][0]["Json"]["Score"], 3);
    EXPECT_EQ(finished, 1);
}

// What changes while a reload's upload still runs, as a prize paid at home does, goes up once that upload is done:
// a sync asked for then is turned away, but one that waits its turn is not. Two that wait go as one.
TEST_F(StateSyncTest, ASyncThatWaitsForTheRunningOneSendsWhatChangedMeanwhile) {
    Sync();
    services.TakeRequests();
    Player().SetLevel(3);
    const Task<StatesSyncResult> atReload = sync->SynchronizeStatesAsync(Policy::Flag, false, false);
    Player().SetLevel(5);
    sync->SynchronizeStatesAfterTheRunningOne();
    sync->SynchronizeStatesAfterTheRunningOne();
    EXPECT_TRUE(Await(atReload).IsSuccess);
    RunSeconds(2);
    EXPECT_EQ(OnServer("Main")["Score"], 5);
    EXPECT_EQ(services.TakeRequests("GetStateChanges").size(), 2u) << "the reload's, and one more";
    EXPECT_THAT(TakeWarnings(), IsEmpty());
}

// A claimed reward goes up at once rather than with the next level, and a game closed right after the claim waits
// for it; one that the services did not take is sent again as the game closes. Until the sync at start-up has run,
// that sync is the one that takes it.
TEST_F(StateSyncTest, AClaimGoesUpAtOnceAndAGameClosedRightAfterItWaitsForIt) {
    const auto claim = [](int level) {
        Player().SetLevel(level);
        IGameFlowCheckpoints::Triggered.Raise(GameFlowCheckpointKind::RewardsGranted);
    };
    claim(2);
    RunSeconds(1);
    EXPECT_THAT(services.TakeRequests("GetStateChanges"), IsEmpty()) << "before the sync at start-up";
    sync->SetInitSyncResult(Sync());
    EXPECT_EQ(OnServer("Main")["Score"], 2);

    claim(3);
    RunSeconds(1);
    EXPECT_EQ(OnServer("Main")["Score"], 3) << "with no level or quit to send it";

    // Refused once, then closed while the services are slow to answer.
    Answer("SetPlayerState", 500, "");
    claim(4);
    RunSeconds(1);
    TakeWarnings();
    TakeErrors();
    EXPECT_EQ(OnServer("Main")["Score"], 3);
    services.Intercept = {};
    services.HoldAnswersTo = "/SetPlayerState";
    services.HoldSeconds = 1;
    FrameLoop::BeginQuit();
    EXPECT_TRUE(FrameLoop::IsQuitHeld());
    ASSERT_TRUE(RunUntil([] { return !FrameLoop::IsQuitHeld(); }));
    EXPECT_EQ(OnServer("Main")["Score"], 4);
    EXPECT_FALSE(sync->HasAClaimToSend());
}

// An order pays its goods one after another, a few frames apart: whatever goes up holds all of them or none.
TEST_F(StateSyncTest, AClaimOfSeveralGoodsGoesUpWithAllOfThemOrNone) {
    const auto [coins, boosters] = BeforeAnOrder();
    IGameResourcesManager::Instance->GrantRewards(RewardType::Coin, 100, "order");
    RunSeconds(0.1);
    IGameResourcesManager::Instance->GiveBoosterReward("Magnet", 2, "order");
    RunSeconds(2);

    const std::vector<HttpRequestMessage> uploads = services.TakeRequests("SetPlayerState");
    ASSERT_FALSE(uploads.empty());
    ExpectEachUploadHoldsAllOfTheOrderOrNone(uploads, coins, boosters);
    EXPECT_EQ(OnServer("Main")["Coins"], coins + 100);
}

// An order that begins to pay once the last claim's burst is over, while that claim's exchange waits its turn behind
// another, is not taken half paid when the exchange's turn comes: whatever goes up holds all of it or none.
TEST_F(StateSyncTest, AnOrderPaidWhileTheLastClaimsExchangeWaitsItsTurnGoesUpWithAllOfItsGoodsOrNone) {
    Player().SetLives(0);
    const auto [coins, boosters] = BeforeAnOrder();
    bool released = false;
    services.HoldAnswersTo = "/SetPlayerState";
    services.HoldUntil = [&released] { return released; };
    // A claim whose upload is under way, and another whose burst is over and whose exchange waits behind it.
    IGameResourcesManager::Instance->GrantRewards(RewardType::Life, 1, "claim");
    RunSeconds(0.5);
    ASSERT_TRUE(sync->HasAClaimToSend());
    IGameResourcesManager::Instance->GrantRewards(RewardType::Life, 1, "claim");
    RunSeconds(0.5);
    // The order's first good; its turn comes a frame later, and the second good a few frames after that.
    IGameResourcesManager::Instance->GrantRewards(RewardType::Coin, 100, "order");
    RunFrames(1);
    released = true;
    RunFrames(6);
    IGameResourcesManager::Instance->GiveBoosterReward("Magnet", 2, "order");
    RunSeconds(2);

    const std::vector<HttpRequestMessage> uploads = services.TakeRequests("SetPlayerState");
    ASSERT_GE(uploads.size(), 2u);
    ExpectEachUploadHoldsAllOfTheOrderOrNone(uploads, coins, boosters);
    EXPECT_EQ(OnServer("Main")["Coins"], coins + 100);
    EXPECT_EQ(OnServer("Main")["BonusInventory"]["Magnet"].IntOr(0), boosters + 2);
    EXPECT_EQ(OnServer("Main")["Lives"], 2);
}

// A quit that begins while an order pays its goods waits for the last of them: inside the order's burst, where no
// upload may hold part of it, and for a good paid after the burst while the exchange that took it is under way.
class AQuitWhileAClaimIsPaid : public StateSyncTest {
protected:
    void PayTheLastGood(double afterQuit, bool insideTheBurst) {
        const auto [coins, boosters] = BeforeAnOrder();
        IGameResourcesManager::Instance->GrantRewards(RewardType::Coin, 100, "order");
        RunSeconds(0.02);
        FrameLoop::BeginQuit();
        RunSeconds(afterQuit);
        ASSERT_TRUE(FrameLoop::IsQuitHeld());
        IGameResourcesManager::Instance->GiveBoosterReward("Magnet", 2, "order");
        ASSERT_TRUE(RunUntil([] { return !FrameLoop::IsQuitHeld(); }));

        const std::vector<HttpRequestMessage> uploads = services.TakeRequests("SetPlayerState");
        if (insideTheBurst) ExpectEachUploadHoldsAllOfTheOrderOrNone(uploads, coins, boosters);
        EXPECT_EQ(OnServer("Main")["Coins"], coins + 100);
        EXPECT_EQ(OnServer("Main")["BonusInventory"]["Magnet"].IntOr(0), boosters + 2);
    }
};

TEST_F(AQuitWhileAClaimIsPaid, SendsAllOfItsGoodsWhenTheLastComesInsideTheBurst) {
    PayTheLastGood(0.1, true);
}

TEST_F(AQuitWhileAClaimIsPaid, SendsAllOfItsGoodsWhenTheLastComesWhileTheExchangeRuns) {
    services.HoldAnswersTo = "/GetStateChanges";
    services.HoldSeconds = 0.6;
    PayTheLastGood(0.5, false);
}

// Only what the player claims goes up at once: a life that the clock gives back waits for the next sync, however
// many come. Claims in a burst go as one exchange.
TEST_F(StateSyncTest, ALifeFromTheClockStartsNoExchangeAndABurstOfClaimsStartsOne) {
    sync->SetInitSyncResult(Sync());
    Player().SetLives(0);
    services.TakeRequests();
    for (int life = 0; life < 5; ++life) {
        IGameResourcesManager::Instance->GrantRewards(RewardType::Life, 1, IGameResourcesManager::LivesTimerSource);
        RunSeconds(1);
    }
    EXPECT_THAT(services.TakeRequests("GetStateChanges"), IsEmpty());

    for (int claim = 0; claim < 4; ++claim)
        IGameResourcesManager::Instance->GrantRewards(RewardType::Coin, 10, "claim");
    RunSeconds(2);
    EXPECT_EQ(services.TakeRequests("GetStateChanges").size(), 1u);
    EXPECT_EQ(OnServer("Main")["Lives"], 5) << "the lives go with the claim";
}

// The reload's sync may start while a claim's is under way: it waits its turn, rather than being refused and taken
// for a start that never reached the services, which would keep every later claim and the quit's wait from running.
TEST_F(StateSyncTest, TheReloadsSyncWaitsForAClaimsSyncUnderWay) {
    sync->SetInitSyncResult(Sync());
    services.TakeRequests();
    services.HoldAnswersTo = "/GetStateChanges";
    services.HoldSeconds = 1;
    Player().SetLevel(3);
    IGameFlowCheckpoints::Triggered.Raise(GameFlowCheckpointKind::RewardsGranted);
    ASSERT_TRUE(RunUntil([&] { return !services.TakeRequests("GetStateChanges").empty(); }));
    ASSERT_TRUE(sync->HasAClaimToSend());

    StateSyncReloadStep reload(session, sync, nullptr);
    Await(reload.ExecuteAsync());
    ASSERT_TRUE(sync->LastInitSyncResult);
    EXPECT_TRUE(sync->LastInitSyncResult->IsSuccess);
    EXPECT_EQ(OnServer("Main")["Score"], 3);

    services.HoldAnswersTo.clear();
    Player().SetLevel(4);
    IGameFlowCheckpoints::Triggered.Raise(GameFlowCheckpointKind::RewardsGranted);
    RunSeconds(1);
    EXPECT_EQ(OnServer("Main")["Score"], 4) << "claims still go up at once";
    EXPECT_THAT(TakeWarnings(), IsEmpty());
}

// With the services down, the claim's sync has found that nothing answers: the quit does not wait at all, and the
// claim goes up at the next start. Nothing of it is an error.
TEST_F(StateSyncTest, AQuitWithTheServicesDownClosesAtOnceAndLogsNoError) {
    sync->SetInitSyncResult(Sync());
    services.Intercept = [](const HttpRequestMessage&) -> std::optional<HttpResponseMessage> {
        throw HttpTransportError("Connection refused.");
    };
    Player().SetLevel(6);
    IGameFlowCheckpoints::Triggered.Raise(GameFlowCheckpointKind::RewardsGranted);
    RunSeconds(30);
    EXPECT_LT(ClaimAndQuit(), 0.5);
    EXPECT_THAT(services.TakeRequests("GetStateChanges"), IsEmpty()) << "the quit tried again";
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

// Services that take the connection and never answer hold the quit only for its own short wait, not for the time-out
// of the request or the whole of the closing time.
TEST_F(StateSyncTest, AQuitWithServicesThatNeverAnswerWaitsOnlyAMomentAndLogsNoError) {
    sync->SetInitSyncResult(Sync());
    services.IsSilent = true;
    EXPECT_LE(ClaimAndQuit(), StateSyncService::QuitWaitSeconds + 0.1);
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

// A start with no session sends no claim, and the next start's sync takes it. One whose sync found no services leaves
// the next claim to try them: back by then, they take it at once, and the quit has nothing left to wait for.
TEST_F(StateSyncTest, AClaimAfterAStartWithoutTheServicesGoesUpOnceTheyAreBack) {
    sync->SetInitSyncResult({.IsSuccess = false});
    Player().SetLevel(6);
    IGameFlowCheckpoints::Triggered.Raise(GameFlowCheckpointKind::RewardsGranted);
    RunSeconds(2);
    EXPECT_THAT(services.TakeRequests("GetStateChanges"), IsEmpty()) << "with no session";
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_EQ(OnServer("Main")["Score"], 6);

    services.Intercept = [](const HttpRequestMessage&) -> std::optional<HttpResponseMessage> {
        throw HttpTransportError("Connection refused.");
    };
    sync->SetInitSyncResult(Sync());
    ASSERT_FALSE(sync->LastInitSyncResult->IsSuccess);
    services.Intercept = {};
    RunSeconds(5);
    TakeWarnings();
    Player().SetLevel(7);
    IGameFlowCheckpoints::Triggered.Raise(GameFlowCheckpointKind::RewardsGranted);
    RunSeconds(2);
    EXPECT_EQ(OnServer("Main")["Score"], 7) << "at once";
    EXPECT_FALSE(sync->HasAClaimToSend());
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

// The reload's sync takes a claim made just before it, and the upload that it leaves running is refused: the claim is
// still to send, and the quit sends it.
TEST_F(StateSyncTest, AClaimTakenByTheReloadsFailedBackgroundUploadStillGoesUpBeforeAQuit) {
    sync->SetInitSyncResult(Sync());
    services.TakeRequests();
    Player().SetLevel(5);
    IGameFlowCheckpoints::Triggered.Raise(GameFlowCheckpointKind::RewardsGranted);
    Answer("SetPlayerState", 500, "");
    StateSyncReloadStep reload(session, sync, nullptr);
    Await(reload.ExecuteAsync());
    RunSeconds(2);
    services.Intercept = {};
    TakeWarnings();
    TakeErrors();
    EXPECT_TRUE(sync->HasAClaimToSend());
    FrameLoop::BeginQuit();
    ASSERT_TRUE(RunUntil([] { return !FrameLoop::IsQuitHeld(); }));
    EXPECT_EQ(OnServer("Main")["Score"], 5);
}

// The services end the session while the game closes with a claim still to send: the claim stays for the next start,
// as on the quit's other roads, and nothing of it is an error.
TEST_F(StateSyncTest, AQuitThatFindsTheSessionEndedIsAWarning) {
    struct EndingSession : IBackendSession {
        std::shared_ptr<IBackendSession> open;
        bool ended = false;
        int64_t Epoch() const override { return open->Epoch(); }
        Task<> ValidateSession(std::shared_ptr<const HttpResponseMessage> response) override {
            if (ended) throw SessionInvalidatedException();
            co_await open->ValidateSession(std::move(response));
        }
    };
    const auto ending = std::make_shared<EndingSession>();
    ending->open = session;
    sync = std::make_shared<StateSyncService>(backend, ending);
    sync->SetInitSyncResult(Sync());
    Player().SetLevel(8);
    IGameFlowCheckpoints::Triggered.Raise(GameFlowCheckpointKind::RewardsGranted);
    ending->ended = true;
    FrameLoop::BeginQuit();
    ASSERT_TRUE(RunUntil([] { return !FrameLoop::IsQuitHeld(); }));
    EXPECT_THAT(TakeErrors(), IsEmpty());
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("The session has ended")));
    EXPECT_TRUE(sync->HasAClaimToSend()) << "for the next start";
}

TEST_F(StateSyncTest, AnUploadThatTimesOutIsAWarningAndTheNextSyncCarriesItWhetherOrNotTheServicesTookIt) {
    ASSERT_TRUE(Sync().IsSuccess);
    TakeWarnings();
    DVR::BackendRequestsTimeout().SetValue(1);
    int level = 10;
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken by the services, its answer late" : "never taken");
        Player().SetLevel(++level);
        if (taken) {
            services.HoldAnswersTo = "/SetPlayerState";
            services.HoldSeconds = 3;
        } else {
            services.Intercept = [](const HttpRequestMessage& request) -> std::optional<HttpResponseMessage> {
                if (request.Url.ends_with("/SetPlayerState")) throw HttpTransportError("Timed out.", true);
                return {};
            };
        }
        EXPECT_FALSE(Sync().IsSuccess);
        EXPECT_EQ(OnServer("Main")["Score"], taken ? level : level - 1);
        EXPECT_THAT(TakeErrors(), IsEmpty()) << "a time-out loses nothing";
        EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("/api/v1/state/SetPlayerState timed out")));

        // Played on before the next sync, which takes the whole of it up.
        services.HoldAnswersTo.clear();
        services.Intercept = {};
        Player().SetLevel(++level);
        ASSERT_TRUE(Sync().IsSuccess);
        EXPECT_EQ(OnServer("Main")["Score"], level);
        EXPECT_EQ(Player().Level(), level) << "nothing played since is undone";
        EXPECT_THAT(TakeErrors(), IsEmpty());
    }
    // A refusal is no time-out: what the services would not take is an error.
    Answer("SetPlayerState", 400, "refused");
    Player().SetLevel(++level);
    EXPECT_FALSE(Sync().IsSuccess);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("400 /api/v1/state/SetPlayerState")));
}

TEST_F(StateSyncTest, AStateTooLargeForTheBackendStaysHereAndGoesUpOnceItFits) {
    Sync();
    const Json before = OnServer("Main");
    Player().SetLevel(5);
    PfdSaveGame::Get<AccountState>().SetAvatarPictureID(std::string(server::ServiceLimits().DocumentBytes, 'x'));
    EXPECT_FALSE(Sync().IsSuccess);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("413")));
    EXPECT_EQ(Player().Level(), 5);
    EXPECT_EQ(OnServer("Main"), before);

    PfdSaveGame::Get<AccountState>().SetAvatarPictureID("Cat");
    ASSERT_TRUE(Sync().IsSuccess);
    EXPECT_EQ(OnServer("Main")["Score"], 5);
    EXPECT_EQ(OnServer("Account")["AvatarPictureId"], "Cat");
}

TEST_F(StateSyncTest, OnlyASessionAnswerMovesTheClock) {
    services.Intercept = [](const HttpRequestMessage&) {
        HttpResponseMessage response{.StatusCode = 200, .Content = "{}"};
        response.Headers.Add("X-Server-Time", "2030-05-01T12:00:00.0000000+02:00");
        return response;
    };
    Await(backend->GetStateChangesAsync({}));
    EXPECT_EQ(ITime::Default->UtcNow().Year(), 2027);
    Await(backend->InitiateSessionWithStatusAsync({}));
    Clock::Advance(TimeSpan::FromSeconds(90));
    EXPECT_EQ(ITime::Default->UtcNow().ToString("s"), "2030-05-01T10:01:30");

    services.Intercept = [](const HttpRequestMessage&) -> HttpResponseMessage {
        throw HttpTransportError("Late", true);
    };
    EXPECT_EQ(Await(backend->InitiateSessionWithStatusAsync({})).Status, 0);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("network issue.")));
}

} // namespace
} // namespace pitfold
