/*
 * Plays the whole game through text commands to check the player's name and avatar: when the name
 * is asked for, which names are turned down and what a restart keeps. The tests read the running
 * game's screens, while the fixture can also load the save folder into the test's own process once
 * the game has ended. Each game starts at level 1, and the commands that win or skip levels decide
 * whether the question can be closed.
 */
#include "core/io/Files.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/MultiFileHandler.h"
#include "game/save/states/AccountState.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

// Used only in checks that it is absent: a blank name must bring its own message and not this one
// as well.
constexpr const char* NameRefused = "That name won't do. Please try another one.";

class ProfileJourney : public EngineTest {
protected:
    /// Only while no game runs.
    const AccountState& SavedAccount() {
        const auto serializer = PfdSaveGame::CreateSerializer();
        // Takes the first save folder found, so a game must already have saved in this data
        // folder.
        const Files::Path folder = Files::ListFolders(DataFolder() / "Tarvo/SaveGame").at(0);
        Await(PfdSaveGame::InitializeAsync(PfdSaveGame::CreateMultiFileHandler(folder, serializer), serializer));
        return PfdSaveGame::Get<AccountState>();
    }

    // The short limit makes a button that can't be used come back as false after a brief wait, so
    // a test can expect its absence.
    static bool CanPress(DrivenGame& game, const std::string& button) {
        return game.Try("until " + button + " 1")["ok"].AsBool();
    }
};

TEST_F(ProfileJourney, Level18AsksForANameWhichSurvivesARestartWithTheAvatar) {
    {
        DrivenGame game(DataFolder());
        game.Do("advance 3");
        // Level 1 plus 3 played and 13 skipped gives 17; the win below makes it 18, where the name
        // is asked for.
        game.Do("skip 13");
        // From level 10 the daily rewards open by themselves the first time, the player is asked about notifications,
        // and, past level 15, for a rating.
        game.ClaimTheFirstDailyReward();
        game.Press("disableButton");
        game.Press("RateUsPopup/closeButton");
        game.Press("playButton");
        game.Press("StartGame/playButton");
        game.Do("until playing");
        ASSERT_EQ(game.Do("play")["phase"], "won");
        game.Press("continueButton");
        game.Press("tapToContinue");

        game.Press("playerNamePopup/continueButton");
        EXPECT_TRUE(game.ShowsText("Please type a name first."));
        EXPECT_FALSE(game.ShowsText(NameRefused)) << "One word on why is enough.";
        // At this level the question has no way out but a name, unlike at level 4 in the test
        // further down.
        EXPECT_FALSE(CanPress(game, "playerNamePopup/closeButton"));

        game.Press("nameInputField");
        // Ten characters, within the limit of 16. The tags must come back as typed letters after
        // the restart, not turn the name bold.
        game.Do("type <b>Zoë</b>");
        game.Press("playerNamePopup/continueButton");
        game.Press("ap_05");
        game.Press("framesTab");
        game.Press("af_04");
        EXPECT_THAT(game.Do("ui")["problems"].Items(), IsEmpty());
        game.Press("saveButton");
        // The edit button shows that the save has gone through, so the run may be ended only after
        // it.
        game.Do("until editButton");
        EXPECT_THAT(game.Errors(), IsEmpty());
        game.Kill();
    }

    DrivenGame game(DataFolder());
    game.Press("profileButton");
    game.Do("until editButton");
    EXPECT_EQ(game.State()["level"], 18);
    EXPECT_TRUE(game.ShowsText("<b>Zoë</b>"));
    game.Quit();
    const AccountState& account = SavedAccount();
    EXPECT_EQ(account.AvatarPictureId(), "ap_05");
    EXPECT_EQ(account.AvatarFrameId(), "af_04");
}

/// The lesson points at the avatar; pressing that, or Enter, takes it away and asks for the name in front of it.
TEST_F(ProfileJourney, TheProfileLessonGivesWayToTheNameWhetherItsAvatarOrEnterIsPressed) {
    for (const char* press : {"touch 48 55", "key Enter"}) {
        // A fresh folder for each press, so that the second round meets the lesson as a new player
        // too.
        const TempFolder data;
        DrivenGame game(data.Path());
        game.Do("advance 3");
        // 1 + 3 + 14 reaches level 18 without a further win.
        game.Do("skip 14");
        // The lesson comes first at this visit; the notifications question waits for its own turn.
        game.Do("until tapToContinue");
        game.Do("wait 1");
        game.Do(press);
        game.Do("wait 1");
        // The match is exact and in order, so a lesson still on screen would fail it.
        EXPECT_THAT(FromJson<std::vector<std::string>>(game.Do("ui")["screens"]),
                    testing::ElementsAre("Profile", "playerNamePopup"))
            << press;
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

TEST_F(ProfileJourney, BeforeLevel18TheQuestionCanBeWavedAway) {
    DrivenGame game(DataFolder());
    game.Do("advance 3");
    game.Press("profileButton");
    game.Press("playerNamePopup/closeButton");
    game.Press("shopTab");
    game.Do("wait 1");
    EXPECT_FALSE(CanPress(game, "profileButton")) << "The footer is free again, so the page has turned.";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(ProfileJourney, TheEditorSaysWhyANameIsRefusedOrCutAndStaysOpenForABlankOne) {
    DrivenGame game(DataFolder());
    game.Do("advance 3");
    game.Press("profileButton");
    game.Press("nameInputField");
    game.Do("type Zoe");
    game.Press("playerNamePopup/continueButton");

    game.Press("newDisplayNameInput");
    // One Backspace for each letter of "Zoe" leaves the field blank.
    for (int letter = 0; letter < 3; ++letter)
        game.Do("key Backspace");
    game.Press("saveButton");
    EXPECT_TRUE(game.ShowsText("Please type a name first."));
    EXPECT_FALSE(game.ShowsText(NameRefused));
    EXPECT_TRUE(CanPress(game, "saveButton"));

    game.Press("newDisplayNameInput");
    // 21 characters with the space: the first 16 are kept and "leton" is dropped. Typing also
    // replaces the message about the blank name.
    game.Do("type Bartholomew Dumbleton");
    EXPECT_TRUE(game.ShowsText("A name has 16 letters at most."));
    EXPECT_FALSE(game.ShowsText("Please type a name first."));
    game.Press("saveButton");
    game.Do("until editButton");
    EXPECT_TRUE(game.ShowsText("Bartholomew Dumb"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace pitfold
