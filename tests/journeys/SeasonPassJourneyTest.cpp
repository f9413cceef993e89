/*
 * Drives a short season through joining, stages, the premium purchase, the vault and the change of
 * month, and compares the running game with the state it saves. Start launches at a given clock
 * time, and Saved reads the season's file from disk, so a check on it also proves that the game
 * has written it. The two kill tests first build a common folder with PlayToTheSecondStage;
 * KillTable then opens the screen in a row's folder, taps and kills, and judges two later starts.
 * The clock moves forward from launch to launch within a test.
 */
#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "server/Database.h"
#include "support/DrivenGame.h"
#include "support/KillTable.h"
#include "support/ShortSeason.h"

namespace pitfold {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class SeasonPassJourney : public EngineTest {
protected:
    /// The pop-up manager is on, as the services have it: the season's invitation waits for the visit's pass, and its
    /// join still leads on to the bank.
    std::unique_ptr<DrivenGame> Start(const std::string& clock) { return Start(clock, DataFolder()); }

    // The form with a folder serves the kill tests, whose rows work in folders of their own; the
    // other form uses the fixture's folder.
    static std::unique_ptr<DrivenGame> Start(const std::string& clock, const std::filesystem::path& folder) {
        return std::make_unique<DrivenGame>(folder, ShortSeasonOptions(clock));
    }

    Json Saved() { return Saved(DataFolder()); }

    // Reads the file as it is on disk at this moment, even while a game runs. Without a file the
    // result is an empty Json, whose members do not match the expected values.
    static Json Saved(const std::filesystem::path& folder) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.path().filename() == "SeasonPassState.save") return Json::Parse(Files::Read(entry.path()));
        return {};
    }

    // Stops when no screen is open, or after five rounds, so that a popup that will not close
    // cannot hang the test.
    static void CloseAll(DrivenGame& game) {
        for (int popup = 0; popup < 5 && !game.Do("ui")["screens"].Items().empty(); ++popup) {
            // A limit of 0.1 turns the wait into a question: is the panel up now? It is answered
            // by claiming the day before the general tap on closeButton.
            if (game.Try("until DailyRewardsPanel 0.1")["ok"].AsBool()) game.ClaimTodaysDailyReward();
            // Try lets the round go on when the open screen has no such button.
            game.Try("tap closeButton");
            game.Do("wait 1");
        }
    }

    static int Coins(DrivenGame& game) { return int(game.State()["coins"].AsInt()); }

    /// Level 38 completes the second stage, whose free reward is 20 coins, and the screen plays its arrival once.
    void PlayToTheSecondStage() {
        const auto game = Start("2026-03-02T09:00:00Z");
        game->Do("until playing");
        // Skipping 35 levels and winning three makes 36, 37 and 38 the levels won, which is just
        // enough for the second stage.
        game->Do("skip 35");
        game->Do("advance 3");
        CloseAll(*game);
        game->Press("SeasonPassButton");
        game->Do("until SeasonPassScreen");
        // Lets the arrival play out here. OpenTheScreen later waits only 3 seconds, which relies
        // on the arrival having been seen.
        game->Do("wait 15");
        game->Press("closeButton");
        game->Do("wait 2");
        game->Quit();
    }

    /// The next day, on the screen.
    static std::unique_ptr<DrivenGame> OpenTheScreen(const std::filesystem::path& folder) {
        auto game = Start("2026-03-03T09:00:00Z", folder);
        game->Do("until home 120");
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void and
        // this one returns the game.
        EXPECT_TRUE(game->CloseOthersUntil("SeasonPassButton"));
        game->Press("SeasonPassButton");
        game->Do("until SeasonPassScreen");
        game->Do("wait 3");
        return game;
    }

    /// Two starts after a kill, half an hour apart.
    static std::unique_ptr<DrivenGame> StartAfterTheKill(const std::filesystem::path& folder, bool first) {
        // Both times lie after the 09:00 of the launch that was killed, so the clock does not run
        // backwards between the starts.
        auto game = Start(first ? "2026-03-03T09:30:00Z" : "2026-03-03T10:00:00Z", folder);
        game->Do("until home 120");
        game->Do("wait 3");
        return game;
    }
};

TEST_F(SeasonPassJourney, PlaysASeasonFromJoiningToTheVaultWithAPurchaseRestartsAndTheTurnOfTheMonth) {
    {
        const auto game = Start("2026-03-02T09:00:00Z");
        game->Do("until playing");
        game->Do("skip 35");
        // The win of level 36 opens the season; the walk-through joins it and claims its first reward, and the win of
        // level 37 completes the first stage.
        game->Do("advance 2");
        const Json joined = Saved()["CurrentSeasonPass"];
        EXPECT_EQ(joined["IsEnrolled"], true);
        // State 3 is the claimed one, as the kill test below names it.
        EXPECT_EQ(joined["Milestones"][0]["RewardPerPath"]["Free"]["CurrentState"], 3);
        EXPECT_EQ(joined["CurrentMilestone"]["Number"], 2);
        // The log is read after the game has quit, when nothing more can be added to it.
        game->Quit();
        // The tooltips' configuration names the pass's two looks, which are registered before it is checked.
        EXPECT_THAT(Files::Read(DataFolder() / "pitfold.log"),
                    Not(HasSubstr("is not registered in TooltipStyleRegistry")));
    }
    {
        // Two more wins after a restart complete the season, and a third fills the vault by 100.
        const auto game = Start("2026-03-03T09:00:00Z");
        game->Do("until home 120");
        game->Do("advance 2");
        const Json complete = Saved()["CurrentSeasonPass"];
        EXPECT_EQ(complete["IsPassComplete"], true);
        EXPECT_EQ(complete["BonusBank"]["Value"], 100);

        CloseAll(*game);
        game->Press("SeasonPassButton");
        game->Do("until SeasonPassScreen");
        // The screen plays the stages and the vault that opened since it was last seen; its buttons wait for that.
        game->Do("wait 15");
        // The info button explains the season over the page, and the page's buttons work again once it is closed.
        game->Press("infoButton");
        game->Do("until okButton");
        EXPECT_TRUE(game->ShowsText("How it works"));
        game->Press("okButton");
        game->Press("activate");
        game->Press("buyButton");
        game->Press("storeBuyButton");
        game->Do("until confirmation");
        game->Press("okButton");
        EXPECT_EQ(game->State()["lives"], 8);
        const Json bought = Saved();
        EXPECT_EQ(bought["PurchasedSeasonPasses"].Size(), 1u);
        EXPECT_EQ(bought["CurrentSeasonPass"]["Paths"]["Premium"]["IsActive"], true);
        // This stage was finished before the purchase. Its premium reward stands at 2 and not at
        // 3, the claimed state, so buying the pass does not collect it.
        EXPECT_EQ(bought["CurrentSeasonPass"]["Milestones"][1]["RewardPerPath"]["Premium"]["CurrentState"], 2);
        game->Try("tap closeButton");
        game->Do("advance 1");
        // One more win adds another 100 to the vault. These 200 are what April pays out below.
        EXPECT_EQ(Saved()["CurrentSeasonPass"]["BonusBank"]["Value"], 200);
        EXPECT_EQ(game->State()["lives"], 8) << "the scene built anew after a won level keeps the pass's lives";
        EXPECT_THAT(game->Errors(), IsEmpty());
        game->Quit();
    }
    {
        // April: the new season invites; once it is joined, the last one pays its vault.
        const auto game = Start("2026-04-02T09:00:00Z");
        game->Do("until onboarding 120");
        game->Press("joinButton");
        game->Do("until bonus_bank 60");
        // Taken after joining and before the vault is opened, so that the difference is the
        // vault's 200 alone.
        const int before = Coins(*game);
        game->Press("openButton");
        game->Do("until claimButton");
        EXPECT_TRUE(game->ShowsText("200"));
        game->Press("claimButton");
        game->Do("wait 6");
        EXPECT_EQ(Coins(*game), before + 200);
        const Json paid = Saved();
        EXPECT_EQ(paid["PreviousSeasonPass"]["BonusBank"]["IsClaimed"], true);
        EXPECT_EQ(paid["CurrentSeasonPass"]["StartDate"].AsString().substr(0, 10), "2026-04-01");
        EXPECT_THAT(game->Errors(), IsEmpty());
    }
}

TEST_F(SeasonPassJourney, TheFirstStagesPremiumCardSaysThatItHoldsThePremiumPass) {
    const auto game = Start("2026-03-02T09:00:00Z");
    game->Do("until playing");
    game->Do("skip 35");
    // One win opens and joins the season but leaves the first stage incomplete, so its premium
    // card is seen before it is earned.
    game->Do("advance 1");
    CloseAll(*game);
    game->Press("SeasonPassButton");
    game->Do("until SeasonPassScreen");
    game->Do("wait 5");
    EXPECT_TRUE(game->ShowsText("Premium pass")) << "an empty card with a padlock says nothing";
    EXPECT_THAT(game->Errors(), IsEmpty());
}

TEST_F(SeasonPassJourney, SavedBadgeAndScreenNumbersBeyondTheSeasonStillLeadHomeAndPlayOn) {
    {
        const auto game = Start("2026-03-02T09:00:00Z");
        game->Do("until playing");
        game->Do("skip 35");
        game->Do("advance 2");
        game->Quit();
    }
    Files::Path viewState;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder()))
        if (entry.path().filename() == "SeasonPassLocalViewState.save") viewState = entry.path();
    ASSERT_FALSE(viewState.empty());
    // Both ends of the int range go into the same five members. The second round edits the file
    // that the first one left, which has been played on since.
    for (const int extreme : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        Json saved = Json::Parse(Files::Read(viewState));
        for (const char* member : {"LastViewPoints", "LastViewKeys", "LastViewPendingRewards"})
            saved.Edit("BadgeViewModelSavedModel").Set(member, extreme);
        for (const char* member : {"LastViewedPoints", "BonusBankCurrentPoints"})
            saved.Edit("ViewModelSavedModel").Set(member, extreme);
        Files::Write(viewState, saved.Dump());

        const auto game = Start("2026-03-03T09:00:00Z");
        game->Do("until home 60");
        const int64_t level = game->State()["level"].AsInt64();
        game->Do("wait 10");
        // A saved number taken as a count of things to build would show up here as memory.
        EXPECT_LT(game->Do("stats")["rssMb"].AsDouble(), 2000) << extreme;
        CloseAll(*game);
        game->Press("SeasonPassButton");
        game->Do("until SeasonPassScreen");
        game->Do("wait 10");
        game->Try("tap closeButton");
        // Measured against the level read in this round, because the first round's win has already
        // moved the player on.
        EXPECT_EQ(game->Do("advance 1")["level"], level + 1) << extreme;
        game->Quit();
    }
}

TEST_F(SeasonPassJourney, AKillAtAnyFrameAfterTheClaimOfAStagesRewardStartsHomeWithItPaidOnce) {
    constexpr int StageCoins = 20;
    constexpr int Claimed = 3;
    PlayToTheSecondStage();
    // Index 0 is the reward claimed on joining, so index 2 is the second stage, the one whose card
    // is pressed below as milestone2.
    const auto stage = [](const std::filesystem::path& folder) {
        return Saved(folder)["CurrentSeasonPass"]["Milestones"][2]["RewardPerPath"]["Free"]["CurrentState"];
    };
    const std::vector<int> frames = KillTable::FramesUpTo(30);
    // Atomic, since rows may be judged on several threads at once.
    std::atomic<int> claimedRows = 0;
    KillTable::Run(
        DataFolder(), frames,
        [&](KillTable::Row& row) {
            auto game = OpenTheScreen(row.Folder);
            row.Noted = game->State();
            // Shows that opening the screen does not claim the reward, so a claim found later
            // comes from the tap.
            EXPECT_NE(stage(row.Folder), Claimed);
            game->Press("milestone2/free/body");
            return game;
        },
        [&](const KillTable::Row& row) {
            for (const bool first : {true, false}) {
                SCOPED_TRACE(first ? "first start" : "second start");
                const auto game = StartAfterTheKill(row.Folder, first);
                // The save decides what the coins must be. A kill before the claim was saved
                // expects no change, one after it expects 20 more; coins without the claim, or the
                // claim without coins, fail.
                const bool claimed = stage(row.Folder) == Claimed;
                EXPECT_EQ(game->State()["coins"].AsInt(), row.Noted["coins"].AsInt() + (claimed ? StageCoins : 0));
                EXPECT_THAT(game->Errors(), IsEmpty());
                game->Quit();
                // Counted at the first start alone, so a row adds at most one and the total can be
                // compared with the number of frames.
                if (first) claimedRows += claimed;
            }
        });
    // Together the two bounds prove that the kills fall on both sides of the save. If they all
    // fell on one side, half of the rule would go untested.
    EXPECT_GT(claimedRows, 0) << "some kills come after the claim is saved";
    EXPECT_LT(claimedRows, int(frames.size())) << "and some before";
}

TEST_F(SeasonPassJourney, AKillAtEveryThirdFrameAfterTheBuyTapOfThePremiumPassStartsHomeWithItPaidOnce) {
    constexpr int LivesWithThePass = 8;
    PlayToTheSecondStage();
    // A spread of the frames, which the purchase's delivery at the start makes as telling as all of them.
    std::vector<int> frames;
    // Gives 0, 3, 6 and so on up to 30, eleven kills in all.
    for (int frame = 0; frame <= 30; frame += 3)
        frames.push_back(frame);
    std::atomic<int> paidRows = 0;
    KillTable::Run(
        DataFolder(), frames,
        [&](KillTable::Row& row) {
            auto game = OpenTheScreen(row.Folder);
            row.Noted = game->State();
            game->Press("activate");
            game->Press("buyButton");
            game->Press("storeBuyButton");
            return game;
        },
        [&](const KillTable::Row& row) {
            for (const bool first : {true, false}) {
                SCOPED_TRACE(first ? "first start" : "second start");
                const auto game = StartAfterTheKill(row.Folder, first);
                server::Database db(row.Folder / "services");
                // In SQL count(*) counts rows and count(delivered) only those where the column is
                // not NULL, so an order still waiting makes paid smaller than bought.
                const Json purchases = db.Row("SELECT count(*) AS bought, count(delivered) AS paid FROM purchases");
                const int paid = int(purchases["paid"].AsInt64());
                EXPECT_LE(purchases["bought"].AsInt64(), 1);
                // Both 0 and 1 are right here, depending on when the kill came. What is ruled out
                // is an order that is still unpaid after a start.
                EXPECT_EQ(purchases["bought"].AsInt64(), paid) << "what was bought is paid at the start";
                const Json pass = Saved(row.Folder);
                EXPECT_EQ(pass["PurchasedSeasonPasses"].Size(), size_t(paid));
                EXPECT_EQ(pass["CurrentSeasonPass"]["Paths"]["Premium"]["IsActive"], paid == 1);
                // Without an order the lives must equal those noted before the tap; with one they
                // are 8.
                EXPECT_EQ(game->State()["lives"].AsInt(), paid == 1 ? LivesWithThePass : row.Noted["lives"].AsInt());
                EXPECT_THAT(game->Errors(), IsEmpty());
                game->Quit();
                if (first) paidRows += paid;
            }
        });
    EXPECT_GT(paidRows, 0) << "some kills come after the order is taken";
    EXPECT_LT(paidRows, int(frames.size())) << "and some before";
}

} // namespace
} // namespace pitfold
