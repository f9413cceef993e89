/*
 * Plays the weekly, country and team rankings through a driven game, from the page's locked state
 * to the payout of a finished week. Each test starts its own game on the fixture's data folder,
 * moves the player on by levels or by time, then opens the page and reads the texts shown. The
 * tests share no running game, so each checks its own error list as its last step.
 */
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

class LeaderboardJourney : public EngineTest {
protected:
    static void OpenPage(DrivenGame& game) {
        game.Press("ranksTab");
        game.Do("wait 2");
    }

    // Both expectations carry the pressed control's name, so a failure in a run of boards tells
    // which one it was.
    static void ExpectBoard(DrivenGame& game, const char* tab, const char* text) {
        game.Press(tab);
        game.Do("wait 0.5");
        EXPECT_TRUE(game.ShowsText(text)) << tab;
        EXPECT_THAT(game.Do("ui")["problems"].Items(), IsEmpty()) << tab;
    }
};

TEST_F(LeaderboardJourney, ThePageOpensAtLevel22WithEveryBoard) {
    DrivenGame game(DataFolder());
    game.Do("advance 4");
    OpenPage(game);
    EXPECT_TRUE(game.ShowsText("at level 22"));

    game.Press("homeTab");
    // From level 1, the 4 levels above lead to 5, these 17 to 22, and the last one to 23.
    game.Do("skip 17");
    ASSERT_EQ(game.Do("advance 1")["level"], 23);
    OpenPage(game);
    EXPECT_TRUE(game.ShowsText("Ends in 6d"));
    ExpectBoard(game, "bestPlayersTab", "Who has won");
    EXPECT_TRUE(game.ShowsText("6d ")) << "the week's time left shows on its tab from the other boards";
    ExpectBoard(game, "countryTab", "Who has won");
    ExpectBoard(game, "teamBoardTab", "/50");
    ExpectBoard(game, "weeklyTab", "Ends in 6d");
    // This control is no tab: the weekly board must still show its time left after the press.
    ExpectBoard(game, "rewardImage", "Ends in 6d");

    game.Do("net off");
    game.Do("wait 6");
    // With the network off, this tab is expected to show the time left instead of the "Who has
    // won" seen above.
    ExpectBoard(game, "bestPlayersTab", "Ends in 6d");
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(LeaderboardJourney, ThePlayersOwnRowNamesTheTeamThatThePlayerJustFounded) {
    DrivenGame game(DataFolder());
    game.Do("skip 25");
    game.ClaimTheFirstDailyReward();
    game.Press("disableButton");
    game.Press("teamsTab");
    game.FoundTeam("Garden");
    game.Do("until askOn");
    game.Press("homeTab");
    game.Do("advance 1");
    OpenPage(game);
    // The weekly board fetched the player's profile before the team was founded.
    EXPECT_TRUE(game.ShowsText("Garden"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(LeaderboardJourney, TheWeeksWinnerIsPaidOnceAndANewWeekStarts) {
    DrivenGame game(DataFolder(), {"--remote", "WEEKLY_LEADERBOARD_LEVEL_APPEARANCE=5", "--remote",
                                   R"(POOL_LEADERBOARD_TITLE_DATA_BOT_RULES="{\"nbOpponents\": 0}")"});
    const int coins = game.Do("advance 5")["coins"].AsInt();

    // 604800 seconds are 7 × 24 × 3600, a full week, so the running week ends whichever day it
    // began.
    game.Do("away 604800");
    game.Do("until loading");
    game.Do("until home");
    OpenPage(game);
    // The result holds the footer as a popup does: no tab and no swipe leads away from it.
    EXPECT_FALSE(game.Try("tap homeTab")["ok"].AsBool());
    game.Do("swipe 100 500 900 500");
    game.Do("wait 1");
    EXPECT_TRUE(game.ShowsText("You finished #1!"));
    EXPECT_TRUE(game.ShowsText("Finished!")) << "on the weekly tab";
    game.Press("lastSeasonResult/claimButton");
    game.Do("wait 6");
    // The balance is compared with the one read before the week ended, so any other gain or a
    // second payment would fail here.
    EXPECT_EQ(game.State()["coins"], coins + 1000);
    EXPECT_TRUE(game.ShowsText("1h")) << "An hour of lives, not sixty.";

    game.Press("claimButton");
    game.Do("wait 3");
    game.Press("shopTab");
    game.Do("wait 1");
    EXPECT_TRUE(game.ShowsText("Beginner Pack")) << "the shop page sells";

    game.Do("advance 1");
    OpenPage(game);
    EXPECT_TRUE(game.ShowsText("Ends in"));
    // Try hands back the refused tap as an answer to check, here that the old result can't be
    // claimed again.
    EXPECT_FALSE(game.Try("tap lastSeasonResult/claimButton")["ok"].AsBool());
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace pitfold
