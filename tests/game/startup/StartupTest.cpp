/*
 * Boots the whole game against a local server and checks what a start or reload does: the order of
 * its steps, logging in with and without a network, and the deletion, change and transfer of
 * accounts. A test sets remote values, the network or saved progress first, then calls Boot for a
 * start that runs through, or Launch, Press and FinishBoot where a dialog has to be answered on
 * the way. Results are read from tracked events, errors, the loaded save, files on disk and the
 * server's database. Taking events or errors also clears them, so a test takes them beforehand
 * when it wants to see just what the next stage adds.
 */
#include "core/Environment.h"
#include "core/io/Files.h"
#include "core/text/Text.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/UiInspector.h"
#include "game/backend/BackendService.h"
#include "game/backend/login/ILoginService.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/gameflow/GameManager.h"
#include "game/progression/LevelData.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/ApplicationState.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/meta/strikerush/StrikeRushState.h"
#include "game/save/states/PlayerState.h"
#include "game/startup/PitfoldApplication.h"
#include "game/startup/account/AccountTransferService.h"
#include "game/startup/account/AccountTransferSteps.h"
#include "game/startup/account/PlayerDeletionService.h"
#include "game/startup/account/StateConflictDialog.h"
#include "game/startup/session/SessionService.h"
#include "platform/http/HttpTransport.h"
#include "platform/signin/GamesSignIn.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/foundation/IPlatformPreferences.h"
#include "server/Database.h"
#include "server/LocalServer.h"
#include "server/Operator.h"
#include "support/BootTest.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Names = std::vector<std::string>;

// Looked up again at each call instead of being held, so it follows whichever save is loaded after
// another boot.
PlayerState& Player() {
    return PfdSaveGame::Get<PlayerState>();
}
std::string PlayerId() {
    return IPlayerIdentity::Default->GetPlayerId();
}

// The first name has to match exactly, the second may stand anywhere in the step's name.
bool IsReportedFromOutside(std::string_view step) {
    return step == "NimbraLateInit" || Text::Contains(step, "PlayfabLogin");
}

class StartupTest : public BootTest {
protected:
    /// The pipeline's own steps, a failed one with "!" after its name.
    Names TakeSteps() {
        Names steps;
        // An event without a status is skipped, so a step is listed by the event that carries its
        // outcome. PreloadAssetsStep with a status other than "success" becomes
        // "PreloadAssetsStep!".
        for (const Json& step : TakeEvents("init_step"))
            if (step.Contains("status") && !IsReportedFromOutside(step["name"].AsString()))
                steps.push_back(step["name"].AsString() + (step["status"] == "success" ? "" : "!"));
        return steps;
    }

    /// As the game does once it is running, and after a level.
    static void EarnCoins(int coins) {
        PfdSaveGame::Get<ApplicationState>().IsFirstLaunch = false;
        Player().SetCoins(coins);
        // Changing the state does not mark it by itself; without this a save of the dirty states
        // would have no reason to write the coins.
        PfdSaveGame::SetDirty<PlayerState>();
    }

    // Waits for the level scene to be gone, then hands back the reload still running. Callers
    // await it when it runs through, and leave it running when they must press a dialog's button
    // first.
    static Task<> Reload() {
        Await(Scenes::Unload("Gameplay"));
        return IApplication::Current->Reload();
    }

    /// The tablet opens a session and sends the player's progress on at that level and those coins.
    /// With `others`, the tablet's copies of more states, each the services' own with those members.
    void PlayOnTablet(int level, int coins, const std::vector<std::pair<std::string, Json>>& others = {}) {
        Json main;
        Json revisions;
        std::vector<std::pair<std::string, Json>> copies;
        {
            // The block closes this connection before the requests below make the server work on
            // the same data.
            server::Database db(ServerFolder());
            db.Transaction([&] {
                // States are looked up by key alone, without the player, so this helper fits a
                // server that holds the states of one player.
                main = Json::Parse(db.Row("SELECT document FROM states WHERE key = 'Main'")["document"].AsString());
                revisions = db.Row("SELECT client_revision, admin_revision FROM players WHERE id = ?", {PlayerId()});
                for (const auto& [key, members] : others) {
                    Json copy = Json::Parse(
                        db.Row("SELECT document FROM states WHERE key = ?", {key})["document"].AsString());
                    // Starting from the server's own copy keeps every member that the test does
                    // not name.
                    copy.Merge(members);
                    copies.emplace_back(key, copy);
                }
            });
        }
        // The level travels as "Score" in the Main document; the phone later reads it back as the
        // player's level.
        main.Merge(Json::Object({{"Score", level}, {"Coins", coins}}));
        SetPlayerStateRequest request;
        request.UserId = PlayerId();
        request.DeviceId = "tablet";
        // Opening the tablet's session also ends the one the phone holds, which a phone still
        // running learns at its next reload.
        request.SessionEpoch = Await(BackendService::Instance->InitiateSessionWithStatusAsync(
                                         {PlayerId(), "tablet", "os", "model", "8.3.0"}))
                                   .Response->SessionEpoch;
        // The revisions are those the server holds right now, so the upload builds on its latest
        // states and not on an older view of them.
        request.ClientStatesRevision = revisions["client_revision"].AsInt64();
        request.AdminStatesRevision = revisions["admin_revision"].AsInt64();
        request.Uploads = {{{"Main"}, main}};
        for (const auto& [key, copy] : copies)
            request.Uploads.push_back({{key}, copy});
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(Await(BackendService::Instance->SetPlayerStateAsync(request)).Response);
    }

    // Reads the database directly, so the answer shows what the server stored and not what this
    // device believes it sent.
    Json StoredOnServer(const std::string& key) {
        server::Database db(ServerFolder());
        Json document;
        db.Transaction([&] {
            document = Json::Parse(db.Row("SELECT document FROM states WHERE key = ?", {key})["document"].AsString());
        });
        return document;
    }

    // Uses the same player under another device id, which ends this device's session. No progress
    // is uploaded, unlike in PlayOnTablet.
    static void OpenSessionOnAnotherDevice(const char* gameVersion = "8.3.0") {
        Await(BackendService::Instance->InitiateSessionWithStatusAsync(
            {PlayerId(), "tablet", "os", "model", gameVersion}));
    }
};

/// The parameter says whether the login flow is on.
class LoginRoadTest : public StartupTest, public testing::WithParamInterface<bool> {
protected:
    // Done in the constructor so that the choice is in place before the test's first boot.
    LoginRoadTest() {
        if (GetParam()) UseLoginFlow();
    }
};
INSTANTIATE_TEST_SUITE_P(Both, LoginRoadTest, testing::Bool());

TEST_P(LoginRoadTest, RunsEveryStepInOrderAndGoesOnPastOneThatFails) {
    // A value that cannot be read as a list makes PreloadAssetsStep fail while the steps after it
    // still have to run.
    Server->SetRemoteValue("PRELOADED_ASSETS", "not a list");
    Boot();

    Names expected = Text::Split(
        "MetricsInitStep,PlayerDeletionInitStep,InstantiateConnectivityManagerStep,Get Player Identity,"
        "WaitForSdkFirstStepInit,ContentBundleInitStep,WaitForConnectivity,IdentityBasedLoginInitStep,"
        "Save System With Player Id,Save System Migrations,SetupNewPlayerInitStep,Request Consent,NimbraEarlyInit,"
        "ConfigureNetworkStep,PreparePlayfabManagerStep,BackendSessionInitStep,OutdatedSecondDeviceInitStep,"
        "DetectAccountChangedStep,StatesSyncInitStep,ProgressionServiceInitialized,RepairProgressionData,"
        "RemoteCatalogFetchStep,PreloadAssetsStep!,QualityInitStep,Prewarm Shaders,Load Game Scene,"
        "StartPerformanceMonitoring",
        ',');
    // The list above is the union of both roads. With the login flow one step changes its name;
    // without it, the account change step drops out, as that road does not have it.
    if (GetParam())
        std::ranges::replace(expected, std::string("IdentityBasedLoginInitStep"), "LoginFlowInitStep");
    else
        std::erase(expected, "DetectAccountChangedStep");
    EXPECT_EQ(TakeSteps(), expected);
    // Exactly one error, naming the bad value: the failure is reported, and nothing else went
    // wrong because of it.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("PRELOADED_ASSETS")));
    EXPECT_EQ(Scenes::ActiveName(), "Gameplay");
    EXPECT_EQ(Player().Coins(), 2000);
    EXPECT_EQ(Player().GetBonusInventoryCount("Magnet"), 3);

    // A reload in a session that is already logged in needs neither login nor a new session, so
    // three steps are left of the long list.
    Await(Reload());
    EXPECT_THAT(TakeSteps(), ElementsAre("ApplyDvrUpdatesStep", "StateSyncReloadStep", "Load Game Scene"));
}

TEST_P(LoginRoadTest, InsistsOnTheFirstLoginButLetsAReturningPlayerInOffline) {
    HttpTransport::SetOffline(true);
    Launch();
    Press("retryButton");
    Press("retryButton");
    // Without a first login there is no player to load a save for, so none may exist however often
    // retry is pressed.
    EXPECT_FALSE(PfdSaveGame::Instance);
    RunSeconds(1);
    HttpTransport::SetOffline(false);
    Press("retryButton");
    FinishBoot();
    const std::string player = PlayerId();
    EarnCoins(77);

    HttpTransport::SetOffline(true);
    Boot();
    // The player has an identity from the earlier start, so the save opens with its 77 coins
    // although the login failed.
    EXPECT_FALSE(ILoginService::Default->IsLoggedIn());
    EXPECT_EQ(Player().Coins(), 77);
    TakeErrors();
    TakeSteps();

    HttpTransport::SetOffline(false);
    Await(Reload());
    // Compared with a plain reload, the login and the session that the offline start had to do
    // without are made up for here, before the synchronisation that depends on them.
    EXPECT_THAT(TakeSteps(), ElementsAre("ApplyDvrUpdatesStep", "RetryLoginStep", "BackendSessionInitStep",
                                         "StateSyncReloadStep", "Trigger Login Events", "Load Game Scene"));
    EXPECT_TRUE(StateSyncService::Instance->LastInitSyncResult->IsSuccess);
    // One id on the server shows that neither the failed retries nor the late login created a
    // second account.
    EXPECT_THAT(server::Operator(ServerFolder()).PlayerIds(), ElementsAre(player));
}

TEST_P(LoginRoadTest, ADeletedAccountIsWipedAndReplacedOnce) {
    Boot();
    const std::string deleted = PlayerId();
    EarnCoins(77);
    // Built while the old id is still current, because the next boot replaces it.
    const Files::Path snapshots = TargetDirectory::Persistent.ToPath("SyncSystem", deleted);
    // Makes sure the folder exists now; otherwise its absence later would prove nothing about the
    // wipe.
    ASSERT_TRUE(Files::FolderExists(snapshots));
    PlayerDeletionService::Instance()->DeleteCurrentPlayerOnServer();
    RunSeconds(1);

    Boot();
    const std::string fresh = PlayerId();
    EXPECT_NE(fresh, deleted);
    EXPECT_EQ(Player().Coins(), 2000);
    EXPECT_EQ(Player().ProgressionData().size(), 1u);
    EXPECT_FALSE(Files::FolderExists(snapshots));
    EXPECT_FALSE(Files::FolderExists(PfdSaveGame::PlayerFolder(deleted)));
    EXPECT_EQ(TakeEvents("account_deletion_handled").at(0)["deleted_player_id"], deleted);

    // A further boot must keep the new account. If the deletion were still pending, it would wipe
    // this one too and the id would change again.
    Boot();
    EXPECT_EQ(PlayerId(), fresh);
}

TEST_F(StartupTest, KeepsTheLoginTokenOutOfTheLogAndFromOtherUsers) {
    std::string log;
    std::mutex mutex;
    const Log::Listener listener([&](LogSeverity, std::string_view line) {
        // Lines may be logged from several threads at once, and appending to one string from them
        // needs the lock.
        const std::lock_guard lock(mutex);
        log += line;
    });
    Boot();
    // The second boot covers a returning player's login as well as the first one.
    Boot();

    const std::string token = IPlayerIdentity::Default->GetToken();
    EXPECT_THAT(log, Not(HasSubstr(token)));
    int holders = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(DataFolder())) {
        if (!file.is_regular_file() || !Text::Contains(Files::Read(file), token)) continue;
        ++holders;
        // Octal 0600 lets the file's owner read and write it and gives group and others nothing.
        EXPECT_EQ(int(file.status().permissions()), 0600) << file;
    }
    // Without this the loop would also pass if the token were found in no file at all.
    EXPECT_GT(holders, 0);
}

TEST_F(StartupTest, TheRemoteLoginRoadIsStoredButWaitsForTheNextProcess) {
    Server->SetRemoteValue("CROSS_DEVICE_INIT_CONFIG", R"({"UseLoginFlow":true})");
    Boot();
    EXPECT_EQ(Files::Read(TargetDirectory::Persistent.ToPath("pipeline-config.json")), R"({"UseLoginFlow":true})");
    // This boot runs in the same process, so the stored choice must not have switched the login
    // step yet.
    Boot();
    EXPECT_THAT(TakeSteps(), Not(Contains("LoginFlowInitStep")));
}

TEST_F(StartupTest, ASessionThatAnotherDeviceEndedRestartsAfterTheDialog) {
    Server->SetRemoteValue("OUTDATED_DEVICE_PROMPT_BEHAVIOUR", "SoftPrompt");
    Boot();
    EarnCoins(77);
    // Number by number 8.10.0 is above 8.3.0, since 10 is more than 3, though as text it would
    // sort below it.
    OpenSessionOnAnotherDevice("8.10.0");
    TakeSteps();

    // Not awaited: the reload stops at the dialog, and the button is pressed below, so waiting
    // here would never end.
    Reload();
    Press("SessionInvalidatedDialog/continueButton");
    Press("UpdatePromptPopup/closeButton");
    FinishBoot();
    // Index 1 is the first step of a full start, so the reload got through a single reported step
    // before the pipeline began again from the top.
    EXPECT_EQ(TakeSteps().at(1), "MetricsInitStep");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("DEVICE_SESSION_INVALIDATED")));
    EXPECT_EQ(TakeEvents("outdated_second_device_detected").at(0)["highest_other_device_version"], "8.10.0");
    EXPECT_TRUE(StateSyncService::Instance->LastInitSyncResult->IsSuccess);
    EXPECT_EQ(Player().Coins(), 77);
}

/// This device has played one account up to 77 coins. Its next login leads to another, which has 500.
class AccountChangeTest : public StartupTest {
protected:
    // The order matters: the first account earns 500 coins and a reload sends them to the server,
    // then its sign-in is set aside, a second account is made and played to 77, and the first
    // sign-in is put back. The save on disk then belongs to the second account while the next
    // login leads to the first.
    AccountChangeTest() {
        UseLoginFlow();
        Boot();
        EarnCoins(500);
        Await(Reload());
        RunSeconds(1);
        Other = PlayerId();
        const std::string otherSignIn = Files::Read(SignInFile());

        // A fresh installation, with an account of its own.
        PlayerDeletionService::Instance()->MarkPlayerForDeletion(Other);
        Files::Delete(SignInFile());
        Boot();
        EarnCoins(77);
        Boot();

        Files::Write(SignInFile(), otherSignIn);
    }

    Files::Path SignInFile() const { return DataFolder() / GamesSignIn::AccountFileName; }

    // Opens a session for the other account and reads the coins from the reply, whichever account
    // is loaded here. It discards the errors gathered so far, so a test that checks errors has to
    // do so before calling it.
    int CoinsOnServer() {
        TakeErrors();
        return Await(SessionService::Instance->InitiateSession(SessionService::CreateRequest(Other))).MetaState.Coins;
    }

    std::string Other;
};

TEST_F(AccountChangeTest, KeepingTheOtherAccountDownloadsItIntoItsOwnFolderEvenOnAHardReload) {
    // Taken before the restart, since afterwards PlayerId gives the other account's id and the
    // path would point to its folder.
    const Files::Path ownSave = PfdSaveGame::PlayerFolder(PlayerId()) / "PlayerState.save";
    PitfoldApplication::RestartApplication();
    Press("chooseRemoteButton");
    FinishBoot();
    EXPECT_EQ(PlayerId(), Other);
    EXPECT_EQ(Player().Coins(), 500);
    // Forces a write of everything while the other account is loaded. Were it still writing into
    // the old folder, the 77 coins checked next would be replaced by 500.
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("Closing"));
    EXPECT_EQ(PfdSaveGame::CreateSerializer()->Deserialize<PlayerState>(Files::Read(ownSave))->Coins(), 77);
    EXPECT_EQ(CoinsOnServer(), 500);
}

TEST_F(AccountChangeTest, KeepingThisDevicesProgressBringsItIntoTheOtherAccount) {
    Launch();
    Press("chooseLocalButton");
    FinishBoot();
    EXPECT_EQ(PlayerId(), Other);
    EXPECT_EQ(Player().Coins(), 77);
    // The server's 500 coins have given way to this device's 77, so the choice reached the server
    // and not just the local save.
    EXPECT_EQ(CoinsOnServer(), 77);
    // Once the choice is settled, another start has to run through with no button pressed.
    Boot();
}

TEST_F(AccountChangeTest, AReloadWhoseLoginLeadsToTheOtherAccountAsksBeforeSynchronising) {
    const Files::Path ownSave = PfdSaveGame::PlayerFolder(PlayerId()) / "PlayerState.save";
    HttpTransport::SetOffline(true);
    // Offline, the login cannot reach the other account, so this start goes on with the device's
    // own save and the conflict waits for the reload.
    Boot();
    HttpTransport::SetOffline(false);
    RunSeconds(30); // A level's worth, in which the connection check finds the network back.
    TakeSteps();

    Reload();
    Press("chooseRemoteButton");
    FinishBoot();
    // As the login led to another account, the reload gives way to a full start after one reported
    // step, so the other account's save is loaded from the beginning.
    EXPECT_EQ(TakeSteps().at(1), "MetricsInitStep");
    EXPECT_EQ(PlayerId(), Other);
    EXPECT_EQ(Player().Coins(), 500);
    EXPECT_EQ(CoinsOnServer(), 500);
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("Closing"));
    EXPECT_EQ(PfdSaveGame::CreateSerializer()->Deserialize<PlayerState>(Files::Read(ownSave))->Coins(), 77);
}

TEST_F(AccountChangeTest, AChoiceThatCannotBeHadDoesNotOverwriteTheOtherAccount) {
    Launch();
    RunUntil([] { return !Scenes::IsLoaded("Gameplay"); });
    // Destroying the dialog takes away the chance of an answer. The start still has to finish, and
    // must not treat the missing answer as a choice of this device's progress.
    StateConflictDialog::Instance()->GetNode()->DestroyNow();
    FinishBoot();
    // Checked before CoinsOnServer, which would throw these errors away.
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("resolving account change conflict")));
    EXPECT_EQ(CoinsOnServer(), 500);
}

/// The phone played, and the services took it; then the tablet played on. The phone's next start takes the tablet's
/// progress without a question when nothing changed here since, and asks as before when a level was won here meanwhile.
/// Either way the tablet's progress comes as it stands: a window whose strike rush starter the phone paid and sent, which
/// the tablet's kept progress never had, is not kept paid on it, since its goods went with the phone's wallet.
TEST_F(StartupTest, AStartAsksWhichProgressToKeepOnlyWhenThisDeviceHoldsProgressTheServicesLack) {
    Boot();
    EarnCoins(300);
    // The second boot brings the 300 coins to the services, so that the rows begin with nothing
    // unsent.
    Boot();
    struct Row {
        const char* name;
        bool wonHere;
        /// The phone kept running, and hears of the tablet at the sync after its next level.
        bool running;
    };
    int tabletLevel = 20;
    for (const Row& row : {Row{"nothing new here", false, false}, Row{"nothing new, still running", false, true},
                           Row{"a level won here", true, false}}) {
        SCOPED_TRACE(row.name);
        // Drops prompts left from an earlier row, so the count below belongs to this row alone.
        TakeEvents("cross_device_conflict_prompt_shown");
        StrikeRushState& rush = PfdSaveGame::Get<StrikeRushState>();
        // tabletLevel grows by 10 further down, so the rows use windows 20, 30 and 40 days after
        // the fixed date and cannot mistake an earlier row's window for their own.
        const DateTime window = DateTime::Utc(2026, 3, 6).AddDays(tabletLevel);
        PaidWindows::Add(rush.StartersPaid, window);
        PfdSaveGame::SetDirty<StrikeRushState>();
        // Sends the paid window before the tablet plays. The instance is cast to its concrete type
        // to reach this method.
        ASSERT_TRUE(Await(std::static_pointer_cast<StateSyncService>(StateSyncService::Instance->shared_from_this())
                              ->SynchronizeStatesAsync(StateConflictResolutionPolicy::Flag, false, true))
                        .IsSuccess);
        // Confirms that the services had the window, so its absence at the end comes from the
        // tablet's copy and not from an upload that never happened.
        ASSERT_THAT(FromJson<std::vector<DateTime>>(StoredOnServer("StrikeRush")["StartersPaid"]), Contains(window));
        if (row.wonHere) {
            // Raised after the synchronisation, so this level is progress the services do not
            // have, and it alone makes the start ask.
            Player().SetLevel(Player().Level() + 1);
            PfdSaveGame::SetDirty<PlayerState>();
        }
        // Sends levels 30, 40 and 50 over the rows, each with an empty list of paid starters in
        // place of the phone's.
        PlayOnTablet(tabletLevel += 10, 900, {{"StrikeRush", Json::Object({{"StartersPaid", Json::Array()}})}});
        if (row.running) {
            Reload();
            Press("SessionInvalidatedDialog/continueButton");
        } else {
            Launch();
        }
        // The other rows press nothing here, so a question asked there without need would leave
        // the start waiting.
        if (row.wonHere) Press("chooseRemoteButton");
        FinishBoot();
        EXPECT_EQ(TakeEvents("cross_device_conflict_prompt_shown").size(), row.wonHere ? 1u : 0u);
        EXPECT_EQ(Player().Level(), tabletLevel);
        EXPECT_EQ(Player().Coins(), 900);
        EXPECT_THAT(PfdSaveGame::Get<StrikeRushState>().StartersPaid, IsEmpty()) << "the tablet's, as they stand";
        if (row.running) EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("DEVICE_SESSION_INVALIDATED")));
    }
}

TEST_F(StartupTest, AnAccountMovesThroughTheSharedPreferencesAndItsDonorStartsAfresh) {
    Boot();
    const std::string token = IPlayerIdentity::Default->GetToken();
    const auto preferences = IPlatformPreferences::Default();
    const auto transfer = std::make_shared<AccountTransferService>(preferences, IPlayerIdentity::Default);
    EXPECT_EQ(preferences->GetShared("activeLoginToken"), token);
    // With this device's own token in the shared preferences there is nothing to restore, so the
    // step finishes without a dialog.
    Await(AccountTransferInitStep(transfer, IPlayerIdentity::Default).ExecuteAsync());
    EXPECT_EQ(transfer->TransferStatus, AccountTransferStatus::None);

    // As a receiver that keeps its own account.
    preferences->SetShared("activeDeviceId", "tablet");
    preferences->SetShared("activeLoginToken", "the tablet's");
    preferences->SetShared("accountInfo", R"({"name": "Tablet", "level": 9, "coins": 1})");
    // Named and not a temporary, because the step has to outlive its task, which is still waiting
    // for the dialog in the lines below.
    AccountTransferInitStep start(transfer, IPlayerIdentity::Default);
    const Task<> started = start.ExecuteAsync();
    EXPECT_THAT(UiInspector::Problems(), IsEmpty());
    Press("RestoreAccountDialog/chooseLocalButton");
    Await(started);
    const auto sync = std::static_pointer_cast<StateSyncService>(StateSyncService::Instance->shared_from_this());
    CompleteAccountTransferInitStep complete(transfer, sync);
    Await(complete.ExecuteAsync());
    // Keeping the local account claims the preferences back: the token and active device are this
    // device's again, and the tablet moves to the last active one.
    EXPECT_EQ(preferences->GetShared("activeLoginToken"), token);
    EXPECT_EQ(preferences->GetShared("lastActiveDeviceId"), "tablet");
    EXPECT_EQ(preferences->GetShared("activeDeviceId"), Player().ActiveDeviceId);

    // As the donor, once another device has become the active one.
    CheckAccountTransferredInitStep check(ILoginService::Default, transfer);
    // Passes without a dialog while the player's active device is still this one; the same step
    // asks once that id is changed below.
    Await(check.ExecuteAsync());
    Player().ActiveDeviceId = "tablet";
    const Task<> checked = check.ExecuteAsync();
    Press("AccountTransferCompletedDialog/continueButton");
    // The exception comes out where the task is awaited. It asks for the pipeline to start over,
    // by which time the token has been replaced and the save folder removed.
    EXPECT_THROW(Await(checked), InitPipelineRestartRequestException);
    EXPECT_NE(IPlayerIdentity::Default->GetToken(), token);
    EXPECT_TRUE(transfer->IsDonorDevice());
    EXPECT_FALSE(Files::FolderExists(PfdSaveGame::DestinationFolder()));
}

class TestLevelTest : public StartupTest, public testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(InIsolationOrNot, TestLevelTest, testing::Bool());

TEST_P(TestLevelTest, TheEditorBootsIntoThePendingLevel) {
    // Set before the launch, as the pending test level is taken up by a start in the editor.
    Environment::Current().Build = BuildEnvironment::Editor;
    const Json model = Json::Object({{"IsPendingTest", true},
                                     {"PendingLevel", Json::Object({{"Name", "Draft"}})},
                                     {"IsPendingInIsolation", GetParam()}});
    MountFiles({{"config/TestLevelModel.json", model.Dump()}});
    Launch();
    // Waits for the scene itself instead of the end of the boot, and stops the test if it never
    // comes, since the level is read next.
    ASSERT_TRUE(RunUntil([] { return Scenes::ActiveName() == "Gameplay"; }));
    EXPECT_EQ(GameManager::ForceLevel->Name, "Draft");

    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("Closing"));
    // The forced save above would create the player's folder. In isolation (true) it must not
    // exist, so testing a level leaves the real save alone; otherwise (false) it must.
    EXPECT_EQ(Files::FolderExists(PfdSaveGame::PlayerFolder(PlayerId())), !GetParam());
}

} // namespace
} // namespace pitfold
