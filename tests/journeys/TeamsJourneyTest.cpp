/*
 * Plays the teams feature through driven games, one per player, that share a local server. AtTeams
 * brings a fresh player to the teams page, and from there the helpers found a team or join one and
 * ask for a life. The first four tests check what the players see, pay and save. The last three
 * prepare the folders, quit the games and kill the server, and only then hand the folders to
 * KillTable, where each row starts a server and a game of its own. Judging starts the game twice
 * after a cut, to catch anything counted again.
 */
#include "core/io/Files.h"
#include "server/Database.h"
#include "support/KillTable.h"
#include "support/ServerJourney.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

class TeamsJourney : public ServerJourney {
protected:
    /// A new player, booked to the level of teams, on the teams page. The daily rewards, whose first day would pay
    /// unlimited lives, are switched off on the server, and with them the question about notifications; the lesson
    /// that the home visit opens by itself leads to the teams page.
    std::unique_ptr<DrivenGame> AtTeams(const std::string& device) {
        // Written before Launch, so the new game already finds the rewards off at its first visit.
        // Calls for further players write the same value again.
        server::Operator(serverFolder.Path()).SetRemoteValue("DAILY_REWARD_ENABLED", Json(false));
        auto game = Launch(device);
        // Twenty skipped levels are the least that open the teams: the first test sees no lesson
        // after 19 and gets it after one more.
        game->Do("skip 20");
        game->Press("tapToContinue");
        game->Press("okButton");
        game->Do("until createButton");
        return game;
    }

    // Does not wait for success, because the tests also pass names that get refused; a caller that
    // needs the team waits for askOn.
    static void Found(DrivenGame& game, const std::string& name) {
        game.FoundTeam(name);
        game.Do("wait 0.3");
    }

    /// Joins the first team the list shows and asks its members for a life.
    static void JoinAndAskForALife(DrivenGame& game) {
        game.Press("teamRow");
        game.Press("joinButton");
        game.Press("askOn");
    }

    static int Coins(DrivenGame& game) { return game.State()["coins"].AsInt(); }
    static int Lives(DrivenGame& game) { return game.State()["lives"].AsInt(); }
    /// The gifts in the bank, as the game last saved them.
    static int Banked(const std::filesystem::path& folder) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.path().filename() == "PlayFabTeamState.save")
                return int(Json::Parse(Files::Read(entry.path()))["PendingTeamHelp"].Size());
        // A missing file gives -1, which no expected count matches, while an empty bank gives 0.
        return -1;
    }
};

TEST_F(TeamsJourney, TheTeamsTabIsPointedOutOnceWhenTeamsOpenAndLeadsToTheTeamsPage) {
    constexpr const char* Lesson = "Teams are open! Join one to share lives.";
    {
        // Launched without AtTeams, so the daily rewards are still on and their first day has to
        // be claimed before going on.
        const auto game = Launch("ann");
        game->Do("skip 19");
        game->ClaimTheFirstDailyReward();
        game->Press("disableButton");
        game->Do("wait 3");
        EXPECT_FALSE(game->ShowsText(Lesson)) << "a level before the teams open";
        game->Do("skip 1");
        game->Do("until home");
        // The offers of this visit come first; the lesson follows them.
        for (int step = 0; step < 5 && !game->ShowsText(Lesson); ++step) {
            // Try, since there may be no offer to close at this step. The loop gives up after five
            // rounds, and the assertion below then tells that the lesson never came.
            game->Try("tap closeButton");
            game->Do("wait 2");
        }
        ASSERT_TRUE(game->ShowsText(Lesson));
        game->Press("tapToContinue");
        // A word on what teams are for comes before the page.
        game->Do("until TeamJoinPopup 5");
        EXPECT_TRUE(game->ShowsText("Join a team to share lives, chat and play the team events together!"));
        game->Press("okButton");
        game->Do("until createButton");
        EXPECT_FALSE(game->ShowsText(Lesson));
        game->Quit();
    }
    const auto again = Launch("ann");
    again->Do("until home");
    again->Do("wait 3");
    EXPECT_FALSE(again->ShowsText(Lesson)) << "the lesson is given once";
    EXPECT_THAT(again->Errors(), IsEmpty());
}

TEST_F(TeamsJourney, EveryLevelEndSaysWhichTeamThePlayerIsIn) {
    const auto game = AtTeams("ann");
    // Wins one level and returns the teams_info of its end event. The take before the win throws
    // away events of earlier levels, and a win that sends no event returns a null, which the
    // IsObject assertions catch.
    const auto teamOfNextWin = [&] {
        game->Press("homeTab");
        game->TakeEvents("level_end_design");
        game->Do("advance 1");
        const std::vector<Json> ends = game->TakeEvents("level_end_design");
        return ends.empty() ? Json() : ends.back()["teams_info"];
    };

    const Json alone = teamOfNextWin();
    ASSERT_TRUE(alone.IsObject()) << alone.Dump();
    // Without a team the keys are still sent, each with a null; a key left out fails as well.
    for (const char* key : {"team_name", "team_id", "members_in_team"})
        EXPECT_TRUE(alone.Contains(key) && alone[key].IsNull()) << key << " in " << alone.Dump();

    game->Press("teamsTab");
    Found(*game, "Garden");
    game->Do("until askOn");
    const Json inTeam = teamOfNextWin();
    ASSERT_TRUE(inTeam.IsObject()) << inTeam.Dump();
    EXPECT_EQ(inTeam["team_name"].AsString(), "Garden");
    EXPECT_FALSE(inTeam["team_id"].AsString().empty());
    EXPECT_EQ(inTeam["members_in_team"].AsInt(), 1);
    EXPECT_THAT(game->Errors(), IsEmpty());
}

TEST_F(TeamsJourney, TeamMatesFoundJoinAskGiveTakeAndChat) {
    const auto ann = AtTeams("ann");
    const int coins = Coins(*ann);
    Found(*ann, "ab");
    EXPECT_TRUE(ann->ShowsText("That team name is too short."));
    EXPECT_EQ(Coins(*ann), coins);
    // The refused "ab" is still in the field, so typing c makes it "abc": two letters are refused
    // free of charge, three found the team for 100 coins.
    ann->Do("tap TeamCreate/name");
    ann->Do("type c");
    ann->Do("tap TeamCreate/createButton");
    ann->Do("until askOn");
    EXPECT_EQ(Coins(*ann), coins - 100);

    // A taken name costs nothing.
    const auto bob = AtTeams("bob");
    const int bobsCoins = Coins(*bob);
    Found(*bob, "ABC");
    bob->Do("wait 2");
    EXPECT_TRUE(bob->ShowsText("Another team already has that name."));
    bob->Press("okButton");
    EXPECT_EQ(Coins(*bob), bobsCoins);

    JoinAndAskForALife(*bob);
    bob->Do("wait 1");
    // The request runs for four hours from the tap. The second text is cut short to match 03:59:50
    // to 03:59:59, so up to ten seconds may have passed.
    EXPECT_TRUE(bob->ShowsText("04:00:00") || bob->ShowsText("03:59:5"));
    EXPECT_TRUE(bob->ShowsText("0/5"));

    const auto cat = AtTeams("cat");
    cat->Press("teamRow");
    cat->Press("joinButton");
    cat->Do("until askOn");

    // Each gift pays its giver and lands in the asker's bank.
    for (DrivenGame* giver : {ann.get(), cat.get()}) {
        const int before = Coins(*giver);
        giver->Do("wait 2");
        giver->Press("give");
        giver->Do("wait 3");
        EXPECT_EQ(Coins(*giver), before + 5);
    }
    bob->Do("wait 3");
    EXPECT_TRUE(bob->ShowsText("2/5"));

    const int lives = Lives(*bob);
    ASSERT_LT(lives, 5);
    bob->Press("homeTab");
    bob->Do("wait 1");
    bob->Press("livesButton");
    bob->Press("giftButton");
    bob->Do("until gift");
    EXPECT_TRUE(bob->ShowsText("Free lives: 2"));
    bob->Press("gift");
    bob->Do("wait 1");
    EXPECT_EQ(Lives(*bob), lives + 1);
    // Starting from 4 lives the first gift fills them to 5, and the second must be refused and
    // stay banked. Starting from 3 they stand at 4, and the refusal is not tested.
    if (lives + 1 >= 5) {
        bob->Press("gift");
        EXPECT_TRUE(bob->ShowsText("Your lives are full!"));
        EXPECT_TRUE(bob->ShowsText("Free lives: 1")) << "the gift stays in the bank";
        EXPECT_EQ(Lives(*bob), 5);
    }

    // Enter sends a line, and the team mates read it within a second.
    ann->Do("tap chat/bar/input");
    ann->Do("type See you on level 22!");
    ann->Do("key Enter");
    cat->Do("wait 1");
    EXPECT_TRUE(cat->ShowsText("See you on level 22!"));

    for (DrivenGame* game : {ann.get(), bob.get(), cat.get()})
        EXPECT_THAT(game->Errors(), IsEmpty());
}

TEST_F(TeamsJourney, ALifeGivenWhileTheAskerPlaysALevelIsInTheirBankWhenTheyAreHomeAgain) {
    const auto ann = AtTeams("ann");
    Found(*ann, "Bakers");
    ann->Do("until askOn");
    const auto bob = AtTeams("bob");
    JoinAndAskForALife(*bob);
    bob->Do("wait 1");

    bob->Press("homeTab");
    bob->Do("wait 1");
    bob->Press("playButton");
    bob->Press("StartGame/playButton");
    // Bob has to be inside the level before Ann gives, and he plays it only after her gift;
    // otherwise the gift would reach him at home.
    bob->Do("until playing");
    ann->Do("until give");
    ann->Do("wait 2");
    ann->Press("give");
    ann->Do("wait 3");
    ASSERT_EQ(bob->Do("play")["phase"], "won");
    bob->PageOnToHome();
    bob->Do("wait 3");

    EXPECT_EQ(Banked(DataFolder() / "bob"), 1) << "before anything on the home screen was opened";
    for (DrivenGame* game : {ann.get(), bob.get()})
        EXPECT_THAT(game->Errors(), IsEmpty());
}

TEST_F(TeamsJourney, AKillAtAnyFrameAfterTheGiftOfALifeStartsHomeWithTheGiftAndItsCoinsCountedOnce) {
    constexpr int GiftCoins = 5;
    {
        const auto ann = AtTeams("ann");
        Found(*ann, "Garden");
        ann->Do("until askOn");
        const auto bob = AtTeams("bob");
        JoinAndAskForALife(*bob);
        bob->Do("wait 2");
        // Ann leaves with the button on offer but untouched, so the gifts table starts empty and
        // each row's tap gives the first one.
        ann->Do("until give");
        ann->Quit();
        bob->Quit();
    }
    server.Kill();
    const auto gifts = [](const std::filesystem::path& services) {
        server::Database db(services);
        return int(db.Row("SELECT count(*) AS gifts FROM life_gifts")["gifts"].AsInt64());
    };
    const auto toTeam = [](DrivenGame& game) {
        game.Do("until home");
        // The offers of the visit come up a while after home does.
        EXPECT_TRUE(game.CloseOthersUntil(""));
        game.Press("teamsTab");
        game.Do("wait 2");
    };
    const std::vector<int> frames = KillTable::FramesUpTo(30);
    std::atomic<int> givenRows = 0;
    KillTable::Run(
        DataFolder() / "ann", frames,
        [&](KillTable::Row& row) {
            const auto services = std::make_shared<ServerProcess>(row.Shared, "2026-12-30T19:30:00Z");
            // Keeps the server running after this lambda returns; the judging lambda casts it
            // back, and as that cast checks nothing, the type must be the one stored here.
            row.Kept = services;
            auto ann =
                std::make_unique<DrivenGame>(row.Folder, std::vector<std::string>{"--server", services->Origin()});
            toTeam(*ann);
            // Noted before the tap, as the base for the coins; the game is handed back right after
            // the tap, so the cut falls in the frames that follow it.
            row.Noted = ann->State();
            ann->Press("give");
            return ann;
        },
        [&](const KillTable::Row& row) {
            const auto& services = *std::static_pointer_cast<ServerProcess>(row.Kept);
            for (const bool first : {true, false}) {
                SCOPED_TRACE(first ? "first start" : "second start");
                DrivenGame ann(row.Folder, {"--server", services.Origin()});
                toTeam(ann);
                const int given = gifts(row.Shared);
                EXPECT_LE(given, 1);
                // With no gift on the server the coins are those noted, with one they are 5 more,
                // on the second start as on the first.
                EXPECT_EQ(Coins(ann), row.Noted["coins"].AsInt() + GiftCoins * given)
                    << "each gift pays its giver once";
                EXPECT_EQ(ann.Try("until give 1")["ok"].AsBool(), given == 0)
                    << "a request that was answered is not offered again";
                EXPECT_THAT(ann.Errors(), IsEmpty());
                ann.Quit();
                // Counted on the first start alone. As no row may give more than one, the sum
                // equals the number of frames only if every row's gift arrived.
                if (first) givenRows += given;
            }
        },
        serverFolder.Path());
    // The gift's request is answered within the tap's own frame.
    EXPECT_EQ(givenRows, int(frames.size()));
}

TEST_F(TeamsJourney, AKillSoonAfterALifeIsTakenFromTheBankStartsHomeWithItTakenOnce) {
    constexpr int Gifts = 2;
    {
        const auto ann = AtTeams("ann");
        Found(*ann, "Garden");
        ann->Do("until askOn");
        const auto bob = AtTeams("bob");
        JoinAndAskForALife(*bob);
        const auto cat = AtTeams("cat");
        cat->Press("teamRow");
        cat->Press("joinButton");
        for (DrivenGame* giver : {ann.get(), cat.get()}) {
            giver->Do("until give");
            giver->Do("wait 2");
            giver->Press("give");
            giver->Do("wait 3");
        }
        bob->Do("wait 3");
        ASSERT_TRUE(bob->ShowsText("2/5"));
        ASSERT_LT(Lives(*bob), 5);
        for (DrivenGame* game : {ann.get(), bob.get(), cat.get()})
            game->Quit();
    }
    server.Kill();
    const auto home = [](DrivenGame& game) {
        game.Do("until home");
        EXPECT_TRUE(game.CloseOthersUntil(""));
    };
    // The tap's first frames, where its saves are made, and a spread of the rest.
    const std::vector<int> frames = {0, 1, 2, 3, 4, 5, 10, 15, 20, 25, 30};
    std::atomic<int> takenRows = 0;
    KillTable::Run(
        DataFolder() / "bob", frames,
        [&](KillTable::Row& row) {
            // Soon after, before a life comes back by itself.
            const auto services = std::make_shared<ServerProcess>(row.Shared, "2026-12-30T19:02:00Z");
            row.Kept = services;
            auto bob =
                std::make_unique<DrivenGame>(row.Folder, std::vector<std::string>{"--server", services->Origin()});
            home(*bob);
            row.Noted = bob->State();
            EXPECT_LT(row.Noted["lives"].AsInt(), 5);
            bob->Press("livesButton");
            bob->Press("giftButton");
            bob->Do("until gift");
            EXPECT_TRUE(bob->ShowsText("Free lives: 2"));
            bob->Press("gift");
            return bob;
        },
        [&](const KillTable::Row& row) {
            const auto& services = *std::static_pointer_cast<ServerProcess>(row.Kept);
            for (const bool first : {true, false}) {
                SCOPED_TRACE(first ? "first start" : "second start");
                DrivenGame bob(row.Folder, {"--server", services.Origin()});
                home(bob);
                const int lives = Lives(bob);
                EXPECT_THAT(bob.Errors(), IsEmpty());
                // The lives are read from the running game, the bank from its save, so the game
                // quits before the file is opened.
                bob.Quit();
                const int left = Banked(row.Folder);
                EXPECT_TRUE(left == Gifts || left == Gifts - 1) << left;
                // With 3 lives noted, a gift still banked gives 3 + 2 and a taken one 4 + 1, both
                // 5. A lost gift would make 4, a doubled one 6.
                EXPECT_EQ(lives + left, row.Noted["lives"].AsInt() + Gifts)
                    << "a gift is a life once, in the bank or out";
                // Each row adds 0 or 1, so the total below reaches the eleven frames only if the
                // life was taken in all of them.
                if (first) takenRows += Gifts - left;
            }
        },
        serverFolder.Path());
    // The tap saves the life and the bank within its own frame; a cut between the two files is the saves' own test.
    EXPECT_EQ(takenRows, int(frames.size()));
}

TEST_F(TeamsJourney, AStartKilledAtAnyStepOfPayingAGiverForALifeGivenBeforePaysItOnce) {
    constexpr int GiftCoins = 5;
    int annCoins = 0;
    {
        const auto ann = AtTeams("ann");
        Found(*ann, "Garden");
        ann->Do("until askOn");
        const auto bob = AtTeams("bob");
        JoinAndAskForALife(*bob);
        ann->Do("until give");
        ann->Do("wait 2");
        ann->Press("give");
        ann->Do("wait 3");
        annCoins = Coins(*ann);
        ann->Quit();
        bob->Quit();
    }
    server.Kill();
    // A gift that Ann gave once more, and was not paid for before her game died: her next start pays it.
    {
        server::Database db(serverFolder.Path());
        // Copies the first gift with a sending time one higher, written straight into the table
        // while the server is down. Ann's game has not been paid for it, so the payment falls due
        // at a start.
        db.Transaction([&] {
            db.Run("INSERT INTO life_gifts (receiver, giver, sent) SELECT receiver, giver, sent + 1 FROM life_gifts "
                   "WHERE serial = (SELECT min(serial) FROM life_gifts)");
        });
    }
    const auto home = [](DrivenGame& game) {
        game.Do("until home");
        EXPECT_TRUE(game.CloseOthersUntil(""));
    };
    // Returns the game without driving it any further, because the payment happens during the
    // start itself. Shared by the run that lists the requests and by both kill runs, so that they
    // go through the same steps.
    const auto launch = [](KillTable::Row& row) {
        const auto services = std::make_shared<ServerProcess>(row.Shared, "2026-12-30T19:20:00Z");
        row.Kept = services;
        return std::make_unique<DrivenGame>(row.Folder, std::vector<std::string>{"--server", services->Origin()});
    };
    const std::vector<KillTable::Request> settled =
        KillTable::RequestsAfter(DataFolder() / "ann", 240, launch, serverFolder.Path());
    // The frames are picked around the recorded /CountGivenLives requests instead of a fixed
    // range, as the moment of the payment depends on the start.
    const std::vector<int> frames = KillTable::FramesAround(settled, "/CountGivenLives", "/CountGivenLives", 1, 4);
    const auto judge = [&](const KillTable::Row& row) {
        const auto& services = *std::static_pointer_cast<ServerProcess>(row.Kept);
        for (const bool first : {true, false}) {
            SCOPED_TRACE(first ? "first start" : "second start");
            DrivenGame ann(row.Folder, {"--server", services.Origin()});
            home(ann);
            // Both starts must show the same sum: unpaid would leave annCoins, paid twice would
            // make it 10 more.
            EXPECT_EQ(Coins(ann), annCoins + GiftCoins) << "the gift pays its giver once";
            EXPECT_THAT(ann.Errors(), IsEmpty());
            ann.Quit();
        }
    };
    KillTable::Run(DataFolder() / "ann", frames, launch, judge, serverFolder.Path());
    KillTable::RunAtAnswers(DataFolder() / "ann",
                            KillTable::RequestsBetween(settled, "/CountGivenLives", "/CountGivenLives"), launch, judge,
                            serverFolder.Path());
}

} // namespace
} // namespace pitfold
