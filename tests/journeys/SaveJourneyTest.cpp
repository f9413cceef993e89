/*
 * Plays the game on a data folder, ends it, and checks what the next launch makes of the files
 * left there. The braces matter: they end one game before the next opens the same folder or a test
 * edits a save in it. Launches with "--offline" have to answer from the local save, while the sync
 * test clears the services' database so that the save must refill it. FilesEndingIn finds the
 * saves to inspect or change.
 */
#include "core/io/Files.h"
#include "server/Database.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

class SaveJourney : public EngineTest {
protected:
    // Compares the end of the whole path, so an ending like ".tmp" and a full file name both work.
    // The directory walk has no fixed order, which is why callers check for a single match before
    // they use front().
    std::vector<std::filesystem::path> FilesEndingIn(std::string_view ending) {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder()))
            if (entry.path().string().ends_with(ending)) found.push_back(entry.path());
        return found;
    }
};

TEST_F(SaveJourney, AWinSurvivesBeingKilledOnItsScreen) {
    {
        DrivenGame game(DataFolder());
        game.Do("advance 3");
        game.Press("playButton");
        game.Press("StartGame/playButton");
        game.Do("until playing");
        ASSERT_EQ(game.Do("play")["phase"], "won");
        // The kill comes with the win screen up and nothing pressed on it, so the save cannot
        // depend on the player continuing.
        game.Do("until continueButton");
        game.Kill();
    }
    // Checked before the second launch, so that nothing it does to the folder can hide a leftover.
    EXPECT_THAT(FilesEndingIn(".tmp"), testing::IsEmpty());

    DrivenGame game(DataFolder(), {"--offline"});
    game.Do("until home");
    const Json state = game.State();
    EXPECT_EQ(state["level"], 5);
    EXPECT_EQ(state["lives"], 5);
}

TEST_F(SaveJourney, AWinIsKeptWhicheverFrameOfItTheGameIsKilledAt) {
    // The screen comes in over these frames, and the win used to reach the disk only after the sixth.
    constexpr int FramesOfTheScreensArrival = 12;
    {
        DrivenGame game(DataFolder());
        game.Do("advance 3");
    }
    for (int frame = 0; frame <= FramesOfTheScreensArrival; ++frame) {
        // A fresh copy per round keeps the wins from adding up: the thirteen rounds, 0 to 12,
        // start from the same three wins and expect level 5.
        const TempFolder copy;
        std::filesystem::copy(DataFolder(), copy.Path(), std::filesystem::copy_options::recursive);
        Json won;
        {
            DrivenGame game(copy.Path());
            game.Do("start");
            won = game.Do("play");
            ASSERT_EQ(won["phase"], "won");
            // Frames become seconds at 60 a second, so frame 12 waits 0.2 s. Frame 0 is killed
            // with no wait at all.
            if (frame > 0) game.Do(fmt::format("wait {}", frame / 60.0));
            game.Kill();
        }
        DrivenGame game(copy.Path(), {"--offline"});
        game.Do("until home");
        const Json state = game.State();
        EXPECT_EQ(state["level"], 5) << "killed at frame " << frame;
        EXPECT_EQ(state["coins"], won["coins"]) << "killed at frame " << frame;
        EXPECT_EQ(state["lives"], 5) << "killed at frame " << frame;
    }
}

TEST_F(SaveJourney, AnOddPlayerStateStillLeadsToALevelWithoutTheServer) {
    // Fields to lay over the saved player, and the level that must then show. The empty
    // progression leaves level 4, as after three wins.
    struct Case {
        const char* change;
        int level;
    };
    // The level as shown is one more than the levels completed, which stop well short of the end of their type.
    const Case cases[] = {
        {R"({"ProgressionData": []})", 4},
        {R"({"Score": 2147483647, "Coins": 2147483647, "Lives": 2147483647, "Stars": 2147483647})", 1'000'001},
    };
    {
        DrivenGame game(DataFolder());
        game.Do("advance 3");
    }
    const std::vector<std::filesystem::path> saves = FilesEndingIn("PlayerState.save");
    ASSERT_EQ(saves.size(), 1u);
    // Both cases merge into this text, so neither the first change nor what the game saved after
    // it reaches the second case.
    const std::string original = Files::Read(saves.front());
    for (const Case& test : cases) {
        Json player = Json::Parse(original);
        player.Merge(Json::Parse(test.change));
        Files::Write(saves.front(), player.Dump());

        DrivenGame game(DataFolder(), {"--offline"});
        game.Do("start");
        EXPECT_EQ(game.State()["level"], test.level) << test.change;
        EXPECT_LE(game.State()["coins"].AsInt(), 1'000'000'000) << test.change;
        game.Kill();
    }
}

TEST_F(SaveJourney, ASaveAtTheEndOfTheLevelsStillSyncsAsItIsPlayed) {
    {
        DrivenGame game(DataFolder());
        game.Do("advance 3");
        game.Do("wait 5");
    }
    const std::vector<std::filesystem::path> saves = FilesEndingIn("PlayerState.save");
    ASSERT_EQ(saves.size(), 1u);
    Json player = Json::Parse(Files::Read(saves.front()));
    player.Merge(Json::Parse(R"({"Score": 2147483647, "LastPlayedLevel": 2147483647})"));
    Files::Write(saves.front(), player.Dump());
    // With nothing of the player's on the services, the save is what goes up.
    for (const std::filesystem::path& file : Files::List(DataFolder() / "services"))
        if (file.filename().string().starts_with("services.db")) Files::Delete(file);

    DrivenGame game(DataFolder());
    const int level = game.Do("advance 0")["level"].AsInt();
    EXPECT_EQ(level, 1'000'001) << "the last level that the bounds know";
    game.Do("wait 5");
    // Opens the database anew at each call, so it sees the latest upload. Without a row it gives
    // an empty Json, which fails the comparison instead of the parse.
    const auto stored = [this] {
        server::Database db(DataFolder() / "services");
        const Json main = db.Row("SELECT document FROM states WHERE key = 'Main'");
        return main.IsNull() ? Json() : Json::Parse(main["document"].AsString());
    };
    EXPECT_EQ(stored()["Score"], level - 1);
    // The player plays on at the last level, and what each win brings goes up with it.
    for (int won = 1; won <= 2; ++won) {
        game.Do("start");
        ASSERT_EQ(game.Do("play")["phase"], "won");
        const Json after = game.Do("advance 0");
        game.Do("wait 5");
        EXPECT_EQ(after["level"], level) << "after win " << won;
        EXPECT_EQ(stored()["Score"], level - 1) << "after win " << won;
        // The score stands still at the last level, so it is the coins that show that this win was
        // uploaded.
        EXPECT_EQ(stored()["Coins"], after["coins"]) << "after win " << won;
    }
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

TEST_F(SaveJourney, ASettingIsSavedOnceThePlayerIdlesAtHomeWithNothingOpen) {
    DrivenGame game(DataFolder());
    game.Do("advance 3");
    game.Do("until home");
    game.Do("wait 2");
    // False as well unless exactly one file is found, so the first assertion also proves that the
    // file exists.
    const auto isMusicSavedOn = [this] {
        const std::vector<std::filesystem::path> files = FilesEndingIn("ApplicationState.save");
        return files.size() == 1 && Json::Parse(Files::Read(files.front()))["IsMusicEnabled"] == true;
    };
    ASSERT_TRUE(isMusicSavedOn());

    game.Press("settingsButton");
    game.Press("Settings/musicButton");
    // Longer than the wait after closing, so it is the popup and not a lack of time that holds the
    // save back.
    game.Do("wait 5");
    EXPECT_TRUE(isMusicSavedOn()) << "Nothing is saved while a popup is open.";
    game.Press("Settings/closeButton");
    game.Do("wait 3");
    EXPECT_FALSE(isMusicSavedOn());
    game.Kill();
}

TEST_F(SaveJourney, ARemotePriceIsRememberedForALaunchWithoutTheServer) {
    {
        DrivenGame game(DataFolder(), {"--remote", "I_refill_lives_price=500"});
        game.Do("advance 3");
        game.Press("playButton");
        game.Press("StartGame/playButton");
        game.Do("until playing");
    }
    DrivenGame game(DataFolder(), {"--offline"});
    game.Do("until home");
    // Three wins left five lives; ending the game inside the fourth level takes one.
    EXPECT_EQ(game.State()["lives"], 4) << "Leaving a level costs its life.";
    game.Press("livesButton");
    game.Do("wait 1");
    EXPECT_TRUE(game.ShowsText("500"));
}

} // namespace
} // namespace pitfold
