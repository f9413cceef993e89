#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

class RateUsJourney : public EngineTest {
protected:
    /// Plays the next level from the home screen, wins it, and comes back home.
    static void WinNextLevel(DrivenGame& game) {
        game.Do("until playButton");
        game.Do("start");
        ASSERT_EQ(game.Do("play")["phase"], "won");
        game.PageOnToHome();
        // The home screen's animations, the treasure hunt's among them, come before any prompt.
        for (int second = 0; second < 30 && !AsksForARating(game) && !CanPlay(game); ++second) game.Do("wait 1");
    }

    static bool AsksForARating(DrivenGame& game) { return game.ShowsText("Enjoying it?"); }
    /// Three levels played, ten booked, and at home the daily rewards' first day and the question about notifications.
    static void ToLevel14(DrivenGame& game) {
        game.Do("advance 3");
        game.Do("skip 10");
        game.Press("day1");
        game.Press("DailyRewardsPanel/closeButton");
        game.Press("disableButton");
    }
    /// Play shows while home's checks still hold it, and the prompt may come at their end: only a Play that takes a
    /// press says that the visit is through.
    static bool CanPlay(DrivenGame& game) { return game.Try("until playButton 0.1")["ok"].AsBool(); }

    /// On a later day, which counts one more played day. From level 11 on, so that the schedule is played out before
    /// the profile's onboarding at level 18 takes the home screen. The treasure hunt opens later, since its first-time
    /// bubble would take the home visit of the win that opens it.
    static std::unique_ptr<DrivenGame> StartOnDay(const std::filesystem::path& folder, int day) {
        return std::make_unique<DrivenGame>(
            folder, std::vector<std::string>{"--clock", fmt::format("2027-01-{:02}T09:00:00Z", 4 + day), "--remote",
                                             "RATING_POPUP_FIRST_LEVEL_APPEARANCE=11", "--remote",
                                             "SPECIAL_ITEM_LADDER_LEVEL_APPEARANCE=30"});
    }
};

TEST_F(RateUsJourney, OnlyAWinFromLevel14AsksAndFeedbackEndsItForGood) {
    DrivenGame game(DataFolder());
    ToLevel14(game);

    game.Do("start");
    game.Press("pauseButton");
    game.Press("quitButton");
    game.Press("GameQuitConfirm/quitButton");
    game.Do("until home");
    game.Do("wait 3");
    EXPECT_FALSE(AsksForARating(game)) << "a level left without a win";

    WinNextLevel(game);
    ASSERT_TRUE(AsksForARating(game));
    game.Press("thumbsDownButton");
    game.Press("sendButton");
    EXPECT_TRUE(game.ShowsText("What would make the game better for you?")) << "an empty text is not sent";
    game.Press("feedbackInputField");
    game.Do("type More cake levels");
    game.Press("sendButton");
    const std::vector<Json> feedback = game.TakeEvents("feedback");
    ASSERT_EQ(feedback.size(), 1u);
    EXPECT_EQ(feedback[0]["value"], "More cake levels");

    WinNextLevel(game);
    EXPECT_FALSE(AsksForARating(game));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(RateUsJourney, ThumbsUpLeadsToTheStoresReviewSheetAndEndsTheQuestionForGood) {
    DrivenGame game(DataFolder());
    ToLevel14(game);
    WinNextLevel(game);
    ASSERT_TRUE(AsksForARating(game));
    game.Press("thumbsUpButton");
    ASSERT_TRUE(game.Try("until Store Review Sheet 3")["ok"].AsBool()) << "the store's own sheet, not nothing";
    EXPECT_TRUE(game.ShowsText("Test review: nothing is posted"));
    game.Press("submitReviewButton");
    EXPECT_TRUE(game.Try("until Store Review Sheet 0.1")["ok"].AsBool()) << "no star chosen yet";
    game.Press("star4");
    game.Press("submitReviewButton");
    game.Do("wait 2");
    EXPECT_FALSE(game.Try("until Store Review Sheet 0.1")["ok"].AsBool());
    EXPECT_FALSE(AsksForARating(game)) << "the question closes with the sheet";
    EXPECT_TRUE(game.Try("until playButton 10")["ok"].AsBool());

    WinNextLevel(game);
    EXPECT_FALSE(AsksForARating(game)) << "a player who rated is not asked again";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(RateUsJourney, LaterBringsItBackAfterOneThreeAndFivePlayedDaysAndThenNoMore) {
    {
        const auto game = StartOnDay(DataFolder(), 0);
        game->Do("advance 3");
        game->Do("skip 6");
        // The daily rewards' first day, and the question about notifications.
        game->Press("day1");
        game->Press("DailyRewardsPanel/closeButton");
        game->Press("disableButton");
        WinNextLevel(*game);
        ASSERT_TRUE(AsksForARating(*game));
        game->Press("RateUsPopup/closeButton");
        game->Quit();
    }
    // Every start on a new day is one more played day, whether or not a level is won on it.
    struct Day {
        int Number;
        bool Wins;
        bool Asks;
    };
    for (const auto& [day, wins, asks] : {Day{1, true, true}, Day{2, true, false}, Day{3, true, true},
                                          Day{4, false, false}, Day{5, true, true}, Day{6, false, false},
                                          Day{7, true, false}}) {
        const auto game = StartOnDay(DataFolder(), day);
        game->Do("until home");
        game->Do("wait 3");
        game->ClaimTodaysDailyReward();
        EXPECT_FALSE(AsksForARating(*game)) << "day " << day << ": only after a win";
        if (wins) WinNextLevel(*game);
        EXPECT_EQ(AsksForARating(*game), asks) << "day " << day;
        if (asks) game->Press("RateUsPopup/closeButton");
        EXPECT_THAT(game->Errors(), IsEmpty());
        game->Quit();
    }
}

} // namespace
} // namespace pitfold
