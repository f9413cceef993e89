/*
 * Drives a full game through start-up with text commands such as "until playing" or "advance 1",
 * while its services are down, its files are lost or damaged, or it is put away, and checks what
 * the player comes back to. Within a test the launches share one data folder, so what one leaves
 * on disk is what the next starts from. `Server` is up only between `StartServer()` and
 * `Server.reset()`, at an origin settled in the fixture's constructor, and `Launch()` points the
 * game at it. Games built straight from a data folder without `--server` use the services kept
 * inside that folder. Steps between launches must keep their order, as each sets up the state the
 * next launch has to cope with.
 */
#include "core/Environment.h"
#include "core/io/Files.h"
#include "engine/assets/Assets.h"
#include "server/Call.h"
#include "server/Database.h"
#include "server/LocalServer.h"
#include "server/Operator.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The whole game against services of the test's own, which are down until it starts them.
class StartupJourney : public EngineTest {
protected:
    // The server is started once and stopped again just to learn its address. A test can then
    // launch the game against that origin while nothing answers there, and a later `StartServer()`
    // comes up on the same port, where the running game is already asking.
    StartupJourney() {
        std::filesystem::copy(Environment::ShareFolder() / "served", Served(),
                              std::filesystem::copy_options::recursive);
        StartServer();
        _origin = Server->Origin();
        _port = Server->Port();
        Server.reset();
    }

    // Serves the same folder on each call, so accounts and states outlast a `Server.reset()`. A
    // test that stops and restarts the server sees an outage, not a new server.
    void StartServer() {
        Server.emplace(server::LocalServer::Options{_serverFolder.Path(), Served(), "127.0.0.1", _port});
    }
    // Ends the running game before the next one opens the same data folder. A reference from an
    // earlier call dangles after this, so take the new one.
    DrivenGame& Launch() {
        _game.reset();
        return _game.emplace(DataFolder(), std::vector<std::string>{"--server", _origin});
    }

    Files::Path Served() const { return _serverFolder.Path() / "served"; }
    Files::Path Stored(const std::string& path) const { return DataFolder() / "Tarvo" / path; }
    // Works on the server's folder and not through its origin, so it needs no running server.
    server::Operator Operator() const { return server::Operator(_serverFolder.Path()); }

    // Empty while the services are down, which is how each test begins.
    std::optional<server::LocalServer> Server;

private:
    TempFolder _serverFolder;
    std::optional<DrivenGame> _game;
    std::string _origin;
    // Zero on the first start, in the constructor, lets the system pick a free port; the number
    // picked is then stored here and used again for later starts.
    int _port = 0;
};

TEST_F(StartupJourney, AFirstLaunchAsksAgainUntilTheServerIsThere) {
    DrivenGame& game = Launch();
    // Two failed retries show that the prompt comes back each time, not just after the first
    // failure.
    game.Press("retryButton");
    game.Press("retryButton");
    game.Do("until retryButton");
    EXPECT_THAT(game.Do("ui")["problems"].Items(), IsEmpty());

    StartServer();
    game.Press("retryButton");
    game.Do("until playing");
    const Json state = game.State();
    EXPECT_EQ(state["level"], 1);
    EXPECT_EQ(state["coins"], 2000);
    EXPECT_EQ(state["lives"], 4) << "the fifth is at stake";
    // Winning gives back the life that was at stake: 4 while playing, 5 after.
    EXPECT_EQ(game.Do("play")["lives"], 5);
    EXPECT_EQ(Operator().PlayerIds().size(), 1u);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(StartupJourney, AReturningPlayerPlaysWithoutTheServerAndSyncsWhenItIsBack) {
    StartServer();
    // Level 1 becomes 2 here, with the server up. The offline launch below takes it to 3, and the
    // step after the server's return to 4, the level the restored game must show.
    Launch().Do("advance 1");
    Server.reset();

    DrivenGame& game = Launch();
    game.Do("until playing");
    EXPECT_EQ(game.Do("advance 1")["level"], 3);
    EXPECT_EQ(game.TakeEvents("session_validation_result").back()["result"], "player_offline");

    StartServer();
    game.Do("advance 1");
    EXPECT_EQ(game.TakeEvents("session_validation_result").back()["result"], "success");
    // Leaves time for the sync to reach the server before the game ends; the restore below has no
    // other source for level 4.
    game.Do("wait 2");
    game.Quit();

    // With the save gone, what comes back is what the server has.
    Files::DeleteFolder(Stored("SaveGame"));
    // Both folders go, the save and the sync's own files, so that neither can supply the level
    // locally. The files that say who the player is lie outside them and stay, so the same account
    // is asked for.
    Files::DeleteFolder(Stored("SyncSystem"));
    DrivenGame& restored = Launch();
    restored.Do("until home");
    EXPECT_EQ(restored.State()["level"], 4);
}

TEST_F(StartupJourney, AFileThatCannotBeWrittenIsReportedAsSuchAndNotAsTheNetwork) {
    StartServer();
    // The folder of the game's own files is taken by a file, which no write can get past.
    Files::Write(DataFolder() / "Tarvo", "");
    DrivenGame& game = Launch();
    game.Do("until StoragePrompt");
    EXPECT_TRUE(game.ShowsText(DataFolder().string()));
    EXPECT_FALSE(game.ShowsText("We can't reach the game's server"));
    EXPECT_THAT(game.Do("ui")["problems"].Items(), IsEmpty());
    game.Errors();

    // With the file out of the way the folder can be made, and the same running game gets through
    // on a retry, without a relaunch.
    Files::Delete(DataFolder() / "Tarvo");
    game.Press("retryButton");
    game.Do("until playing");
    EXPECT_EQ(game.State()["level"], 1);
}

TEST_F(StartupJourney, AServedLevelThatFailsToDownloadOffersRetry) {
    // The game starts with the first of the packs that are served.
    Json packs = Assets::ReadJson("ConfigDefaults/progression_config");
    // A reference into `packs`, so the erasing and the new `UnlockLevel` below are part of what
    // `packs.Dump()` writes to the served folder.
    std::vector<Json>& core = packs.Edit("CoreLevelPacks").EditItems();
    // Judges a pack by its first level only, since that is the level whose layout this test takes
    // away.
    std::erase_if(core, [](const Json& pack) { return !pack["LevelDatas"][0].Contains("RemoteLevelUrl"); });
    ASSERT_FALSE(core.empty());
    core.front().Set("UnlockLevel", 0);
    Files::Write(Served() / "progression/progression_config.json", packs.Dump());
    const Files::Path layout = Served() / "levels" / core.front()["LevelDatas"][0]["RemoteLevelUrl"].AsString();
    // Read before the file is deleted, as the text is needed twice more: cut in half as a bad
    // answer, and whole as the good one.
    const std::string layoutText = Files::Read(layout);
    Files::Delete(layout);

    StartServer();
    DrivenGame& game = Launch();
    game.Press("downloadFailedView/retryButton");
    game.Do("until downloadFailedView/retryButton");
    // A failed download must leave no file behind, or a later start could take it for the level.
    EXPECT_THAT(Files::List(Stored("levels")), IsEmpty());
    game.Errors();

    // An answer that is not a layout is not kept either.
    Files::Write(layout, layoutText.substr(0, layoutText.size() / 2));
    game.Press("downloadFailedView/retryButton");
    game.Do("until downloadFailedView/retryButton");
    game.Do("wait 1");
    EXPECT_THAT(Files::List(Stored("levels")), IsEmpty());
    game.Errors();

    Files::Write(layout, layoutText);
    game.Press("downloadFailedView/retryButton");
    game.Do("until playing");
    EXPECT_GT(game.State()["items"].AsInt(), 0);
    EXPECT_THAT(game.Errors(), IsEmpty());
    // Compares the content and not the name: one stored file must hold exactly the text that was
    // served.
    EXPECT_THAT(Files::List(Stored("levels")), testing::Contains(testing::ResultOf(Files::Read, layoutText)));
}

TEST_F(StartupJourney, APlayerWhoBeganWithTheProviderLoginKeepsTheAccountWhenItIsSwitchedOff) {
    StartServer();
    // Only this start logs in through the providers: the remote value, which is off, takes over for the next one.
    Files::Write(Stored("pipeline-config.json"), R"({"UseLoginFlow": true})");
    const int level = Launch().Do("advance 2")["level"].AsInt();
    // The first start has replaced the local override with the remote value, so the second launch
    // runs without the provider login.
    EXPECT_EQ(Files::Read(Stored("pipeline-config.json")), "{}");

    DrivenGame& game = Launch();
    game.Do("until playing");
    EXPECT_EQ(game.State()["level"], level);
    // A second id here would mean that the switch of login had made a new account, even if the
    // level happened to match.
    EXPECT_EQ(Operator().PlayerIds().size(), 1u);
}

TEST_F(StartupJourney, AnAccountMarkedAsDeletedStartsOverAsANewPlayer) {
    StartServer();
    Launch().Do("advance 2");
    const std::string deleted = Operator().PlayerIds().at(0);
    Operator().MarkAccountDeleted(deleted);

    DrivenGame& game = Launch();
    game.Do("until playing");
    EXPECT_EQ(game.State()["level"], 1);
    EXPECT_EQ(game.State()["coins"], 2000);
    // The deleted account stays in the list at index 0, so the new one is at 1; `at` throws if no
    // new account was made.
    const std::string fresh = Operator().PlayerIds().at(1);
    EXPECT_THAT(Files::ListFolders(Stored("SaveGame")), ElementsAre(Stored("SaveGame/" + fresh)));
    EXPECT_FALSE(Files::FolderExists(Stored("SyncSystem/" + deleted)));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// Ways in which the services can come to forget a player whose save is on the device.
enum class Forgotten {
    DatabaseDeleted,
    DatabaseEmptied,
    DatabaseCutTo4KB,
    DatabaseCutTo64KB,
    DatabaseCutTo200KB,
    DatabaseOfRubbish,
    /// Which the services take for damage rather than write through.
    DatabaseLinkedElsewhere,
    FreshServer
};

class ForgottenAccount : public StartupJourney, public testing::WithParamInterface<Forgotten> {
protected:
    /// Cuts the services' database to `bytes`, once it holds more than that, as a full disk or a bad copy could.
    static void CutShort(const Files::Path& services, uintmax_t bytes) {
        {
            // The inner block closes the database before its size is read and the file is cut, so
            // nothing is still held open or unwritten.
            server::Database db(services);
            db.Transaction([&] {
                // 300 bodies of 1000 characters make 300,000 bytes, more than the largest cut of
                // 200 << 10 = 204,800, so each cut really removes data.
                for (int row = 0; row < 300; ++row)
                    db.Run("INSERT INTO telemetry (sink, received, bytes, body) VALUES ('logs', ?, 1000, ?)",
                           {server::NowText(), std::string(1000, 'x')});
            });
        }
        ASSERT_GT(std::filesystem::file_size(server::Database::FileIn(services)), bytes);
        std::filesystem::resize_file(server::Database::FileIn(services), bytes);
    }

    /// Moves the services' database out of the data folder, and leaves a link to it in its place.
    void LinkElsewhere(const Files::Path& services) {
        // Matches by prefix so that files the database keeps beside itself move along with it.
        // Only the main file gets a link in its place.
        for (const Files::Path& file : Files::List(services))
            if (file.filename().string().starts_with("services.db"))
                Files::Move(file, elsewhere.Path() / file.filename());
        std::filesystem::create_symlink(elsewhere.Path() / "services.db", services / "services.db");
    }

    TempFolder elsewhere;
};

TEST_P(ForgottenAccount, IsMadeAgainFromTheSaveAndThePlayerGoesOn) {
    const Files::Path services = DataFolder() / "services";
    Json before;
    {
        // Has no `--server`, so the account is made in the `services` folder under the data
        // folder. The block ends this game before its database is tampered with.
        DrivenGame game(DataFolder());
        game.Do("advance 2");
        before = game.State();
    }
    std::map<Files::Path, std::string> outside;
    const std::vector<Files::Path> saves = Files::ListFolders(Stored("SaveGame"));
    ASSERT_EQ(saves.size(), 1u);
    // The one save folder is named after the player's id, which is compared below with the account
    // that the services make again.
    const std::string player = saves.front().filename();

    std::vector<std::string> options;
    // The folder whose database is examined at the end; it differs from `services` only for
    // `FreshServer`.
    Files::Path servicesNow = services;
    switch (GetParam()) {
    case Forgotten::DatabaseDeleted:
        for (const Files::Path& file : Files::List(services))
            if (file.filename().string().starts_with("services.db")) Files::Delete(file);
        break;
    case Forgotten::DatabaseEmptied: std::filesystem::resize_file(services / "services.db", 0); break;
    case Forgotten::DatabaseCutTo4KB: CutShort(services, 4 << 10); break;
    case Forgotten::DatabaseCutTo64KB: CutShort(services, 64 << 10); break;
    case Forgotten::DatabaseCutTo200KB: CutShort(services, 200 << 10); break;
    case Forgotten::DatabaseOfRubbish: Files::Write(services / "services.db", std::string(1 << 10, '\x5a')); break;
    case Forgotten::DatabaseLinkedElsewhere: LinkElsewhere(services); break;
    case Forgotten::FreshServer:
        StartServer();
        options = {"--server", Server->Origin()};
        // The server's folder is private to the base class, so it is reached as the parent of
        // `Served()`.
        servicesNow = Served().parent_path();
        break;
    }
    // Taken after the switch, once the files have been moved. For the other cases the folder is
    // empty and the comparison below has nothing to check.
    for (const Files::Path& file : Files::List(elsewhere.Path()))
        outside[file] = Files::Read(file);
    {
        DrivenGame game(DataFolder(), options);
        const Json after = game.Do("advance 0");
        EXPECT_EQ(after["level"], before["level"]);
        EXPECT_EQ(after["coins"], before["coins"]);
        game.Do("wait 5");
    }
    EXPECT_EQ(Files::ListFolders(Stored("SaveGame")), saves);
    // A deleted database leaves nothing to put aside, and with `FreshServer` the local one is
    // neither touched nor used. In the other cases a file or link was there but could not be used.
    const bool damaged = GetParam() != Forgotten::DatabaseDeleted && GetParam() != Forgotten::FreshServer;
    EXPECT_EQ(Files::Exists(services / "services.db.damaged"), damaged) << "The damaged file is kept aside.";
    for (const auto& [file, bytes] : outside)
        EXPECT_EQ(Files::Read(file), bytes) << "Nothing is written through a link: " << file;
    if (GetParam() == Forgotten::DatabaseLinkedElsewhere) {
        EXPECT_TRUE(std::filesystem::is_symlink(services / "services.db.damaged"));
        EXPECT_FALSE(std::filesystem::is_symlink(services / "services.db")) << "The services keep a file of their own.";
    }
    // Stops the server, if this case started one, before its database is opened directly.
    Server.reset();
    server::Database db(servicesNow);
    EXPECT_EQ(server::Operator(servicesNow).PlayerIds(), std::vector{player});
    const Json main = db.Row("SELECT document FROM states WHERE player = ? AND key = 'Main'", {player});
    ASSERT_FALSE(main.IsNull()) << "The save goes up to the account made again.";
    // `Score` is one less than the level: after "advance 2" a new player is at level 3 with a
    // `Score` of 2.
    EXPECT_EQ(Json::Parse(main["document"].AsString())["Score"].AsInt() + 1, before["level"].AsInt());

    // Only `FreshServer` left the first services intact. Launching without `--server` goes back to
    // them, and they must accept the save that has meanwhile been used with another server.
    if (GetParam() != Forgotten::FreshServer) return;
    DrivenGame game(DataFolder());
    EXPECT_EQ(game.Do("advance 0")["level"], before["level"]) << "The services that still know the player find them.";
    EXPECT_EQ(Files::ListFolders(Stored("SaveGame")), saves);
}

// No name generator is given, so the cases are numbered by their place in this list. A new
// `Forgotten` value needs an entry here as well as a case in the switch.
INSTANTIATE_TEST_SUITE_P(StartupJourney, ForgottenAccount,
                         testing::Values(Forgotten::DatabaseDeleted, Forgotten::DatabaseEmptied,
                                         Forgotten::DatabaseCutTo4KB, Forgotten::DatabaseCutTo64KB,
                                         Forgotten::DatabaseCutTo200KB, Forgotten::DatabaseOfRubbish,
                                         Forgotten::DatabaseLinkedElsewhere, Forgotten::FreshServer));

/// Ways in which the files that say who the player is can be lost: both copies of both of them, or their values; or
/// the device's own file alone, which cannot be read, beside its spare copy.
enum class LostIdentity { FilesDeleted, ValuesEmptied, ValuesGarbage, ValuesOverLong, FileUnreadable };
// Supplies the names that `EnumName` puts into the test names below, so a new value has to be
// added here too.
ENUM_NAMES(LostIdentity, FilesDeleted, ValuesEmptied, ValuesGarbage, ValuesOverLong, FileUnreadable)

class LostIdentityFiles : public StartupJourney, public testing::WithParamInterface<LostIdentity> {
protected:
    // Damages only what tells who the player is and leaves the save folder alone, since that is
    // where the player must be found again.
    void Lose() {
        if (GetParam() == LostIdentity::FileUnreadable) {
            // A folder in its place cannot be read, whoever runs the test.
            const Files::Path file = DataFolder() / "platform-preferences.json";
            Files::Delete(file);
            Files::CreateFolder(file);
            return;
        }
        for (const char* name : {"platform-preferences", "shared-preferences"}) {
            for (const char* extension : {".json", ".spare"}) {
                const Files::Path file = DataFolder() / (std::string(name) + extension);
                if (GetParam() == LostIdentity::FilesDeleted) {
                    Files::Delete(file);
                    continue;
                }
                // A missing file counts as an empty object and is then written with the two keys,
                // so all four files hold the bad values afterwards. Other values in a file are
                // kept.
                Json values = Json::Parse(Files::TryRead(file).value_or("{}"));
                for (const char* key : {"activeLoginToken", "playerId"})
                    values.Set(key, Replacement());
                Files::Write(file, values.Dump());
            }
        }
    }

    // Asked only in the `Values` cases, as `Lose()` is done with the other two before it gets
    // here. The default therefore serves `ValuesEmptied`, and `ValuesOverLong` gives 1 << 20 =
    // 1,048,576 characters.
    std::string Replacement() const {
        switch (GetParam()) {
        case LostIdentity::ValuesGarbage: return "\x01{\"]\n\xc3\xa9";
        case LostIdentity::ValuesOverLong: return std::string(1 << 20, 'A');
        default: return "";
        }
    }
};

TEST_P(LostIdentityFiles, LeaveThePlayerFoundAgainInTheSaveFolder) {
    StartServer();
    Json before;
    {
        DrivenGame& game = Launch();
        game.Do("skip 39");
        before = game.Do("advance 1");
        game.Do("wait 5");
    }
    // A new player starts at level 1, and 1 + 39 + 1 = 41. A level this far on cannot be mistaken
    // for that of a player who started over.
    ASSERT_EQ(before["level"], 41);
    const std::vector<std::string> players = Operator().PlayerIds();
    ASSERT_EQ(players.size(), 1u);
    const std::vector<Files::Path> saves = Files::ListFolders(Stored("SaveGame"));

    Lose();
    DrivenGame& game = Launch();
    const Json after = game.Do("advance 0");
    EXPECT_EQ(after["level"], before["level"]);
    EXPECT_EQ(after["coins"], before["coins"]);
    // Play has to go on from the level found, not merely show it.
    EXPECT_EQ(game.Do("advance 1")["level"], 42);
    EXPECT_EQ(Operator().PlayerIds(), players) << "no new account beside the player's";
    EXPECT_EQ(Files::ListFolders(Stored("SaveGame")), saves) << "no new save folder beside the player's";
}

INSTANTIATE_TEST_SUITE_P(StartupJourney, LostIdentityFiles,
                         testing::Values(LostIdentity::FilesDeleted, LostIdentity::ValuesEmptied,
                                         LostIdentity::ValuesGarbage, LostIdentity::ValuesOverLong,
                                         LostIdentity::FileUnreadable),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

TEST_F(StartupJourney, ARecommendedUpdateIsOfferedOnceOnTheHomeScreen) {
    StartServer();
    Launch().Do("advance 3");
    Operator().SetRemoteValue("UPDATE_PROMPT_CONFIG",
                              R"({"enabled": true, "recommendedVersion": "99.0.0", "intensity": 1})");
    Operator().SetRemoteValue("SHADER_PREWARMING_ENABLED", true);

    DrivenGame& game = Launch();
    game.Do("until updateButton");
    game.Press("UpdatePromptPopup/closeButton");
    // Playing on after the popup is closed gives it a chance to come back; a second offer would
    // raise the count of events above two.
    game.Do("advance 1");
    EXPECT_EQ(game.TakeEvents("prompt_update").size(), 2u) << "opened and closed";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// How far start-up, or the way home from a level, has come, in seconds of its frames, when the player puts the game
/// away for longer than the game waits before it starts over: at once, while it logs in and loads, while its loading
/// view fades out, and at home.
class PutAwayDuringStartup : public testing::TestWithParam<double> {};

TEST_P(PutAwayDuringStartup, StartsOverWithoutAnErrorAndPlayIsThere) {
    // Counts its delay from the call, so the same parameter lands in start-up on the two launches
    // and in the way home after `continueButton`.
    const auto putAway = [seconds = GetParam()](DrivenGame& game) {
        constexpr int LongerThanTheGameWaits = 3 * 60 * 60;
        game.Do(fmt::format("wait {}", seconds));
        game.Do(fmt::format("away {}", LongerThanTheGameWaits));
    };
    const TempFolder data;
    {
        // A new player goes straight into the first level.
        DrivenGame game(data.Path());
        putAway(game);
        game.Do("until playing");
        EXPECT_THAT(game.Errors(), IsEmpty());
        // Level 1 and 12 skipped make 13, the level the second launch must show at home; the win
        // further down makes it 14.
        game.Do("skip 12");
        game.Do("wait 2");
        game.Quit();
    }
    // A returning one comes home.
    DrivenGame game(data.Path(), {"--clock", "2027-01-04T12:00:00Z"});
    putAway(game);
    EXPECT_TRUE(game.CloseOthersUntil("playButton")) << game.Do("ui").Dump();
    EXPECT_EQ(game.State()["level"], 13);
    EXPECT_THAT(game.Errors(), IsEmpty());

    // And on the way home from a level won, under the loading view between them.
    game.Do("start");
    ASSERT_EQ(game.Do("play")["phase"], "won");
    game.Press("continueButton");
    putAway(game);
    EXPECT_TRUE(game.CloseOthersUntil("playButton")) << game.Do("ui").Dump();
    EXPECT_EQ(game.State()["level"], 14);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(StartupJourney, PutAwayDuringStartup, testing::Values(0, 0.1, 0.3, 0.6, 1, 3),
                         [](const testing::TestParamInfo<double>& info) {
                             // Test names allow no decimal point, so seconds become whole
                             // milliseconds: 0.3 gives `After300ms`. Values that differ by less
                             // than a millisecond could end up with the same name, which must be
                             // unique.
                             return fmt::format("After{}ms", int(info.param * 1000));
                         });

} // namespace
} // namespace pitfold
