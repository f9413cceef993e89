#include <gmock/gmock.h>

#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A player past level 35, where interstitials begin, against the stand-in ad network or the placeholder ads.
class AdsJourney : public testing::Test {
protected:
    /// What one level's end showed: the placement of the ad, or nothing.
    using Shown = std::optional<std::string>;

    static std::unique_ptr<DrivenGame> StartPastLevel35(const std::filesystem::path& folder,
                                                        std::vector<std::string> options = {}) {
        return StartAt(folder, 35, std::move(options));
    }

    /// After `skipped` levels booked as won, on the home screen.
    static std::unique_ptr<DrivenGame> StartAt(const std::filesystem::path& folder, int skipped,
                                               std::vector<std::string> options = {}) {
        // The season pass, whose first season is shown around from level 37 on, is left out.
        options.insert(options.end(), {"--remote", "SEASON_PASS_ENABLED=false"});
        auto game = std::make_unique<DrivenGame>(folder, std::move(options));
        game->Do("advance 1");
        game->Do(fmt::format("skip {}", skipped));
        game->Do("until home 120");
        // Past level 10 the daily rewards open by themselves once, and the game asks once whether it may send reminders.
        game->ClaimTheFirstDailyReward();
        if (game->Try("until disableButton 3")["ok"].AsBool()) game->Press("disableButton");
        // The first win since level 15 may ask for a rating.
        if (game->Try("until RateUsPopup 3")["ok"].AsBool()) game->Press("RateUsPopup/closeButton");
        game->TakeEvents("UserTriesToShowAnAd");
        return game;
    }

    /// The driver taps through whatever shows on the way home, an ad too.
    static Shown Win(DrivenGame& game) {
        const Json state = game.Do("advance 1");
        for (const Json& attempt : state["attempts"].Items())
            EXPECT_EQ(attempt["phase"], "won");
        game.Do("until home 60");
        return Asked(game);
    }

    /// The placement of the ad asked for since the last look, if any.
    static Shown Asked(DrivenGame& game) {
        const std::vector<Json> tries = game.TakeEvents("UserTriesToShowAnAd");
        EXPECT_LE(tries.size(), 1u);
        return tries.empty() ? Shown() : Shown(tries[0]["placement"].AsString());
    }

    /// Past any popup that a new item brings.
    static void StartLevel(DrivenGame& game) {
        game.Do("start");
        if (game.Try("until okButton 3")["ok"].AsBool()) game.Press("okButton");
    }

    /// Runs out of time and gives up, rather than playing on.
    static Shown Lose(DrivenGame& game) {
        StartLevel(game);
        game.Do("stick 1 0");
        game.Do("wait 0.5");
        game.Do("stick 0 0");
        game.Do("until giveUpButton 400");
        // The warnings that follow depend on what is at stake.
        for (int warning = 0; warning < 4 && !game.Try("until homeButton 2")["ok"].AsBool(); ++warning)
            game.Press("giveUpButton");
        EXPECT_EQ(game.State()["phase"], "lost");
        return BackHome(game, "homeButton");
    }

    /// Taps `button` until the level has gone; an ad on the way is closed as soon as it lets itself be.
    static Shown BackHome(DrivenGame& game, const std::string& button) {
        bool sawAd = false;
        for (int step = 0; step < 40 && game.State()["phase"] != "home"; ++step) {
            const std::string buttons = game.Do("ui")["buttons"].Dump();
            if (buttons.find("houseAdButton") != std::string::npos) {
                sawAd = true;
                game.Do("until HouseAd/closeButton 10");
                game.Press("HouseAd/closeButton");
            } else if (buttons.find("fail-to-show-button") != std::string::npos) {
                sawAd = true;
                game.Press("fail-to-show-button");
            } else if (buttons.find("\"" + button + "\"") != std::string::npos) {
                game.Press(button);
            }
            game.Do("wait 1");
        }
        game.Do("until home 60");
        const Shown asked = Asked(game);
        EXPECT_EQ(sawAd, asked.has_value()) << "an ad was asked for exactly when one showed";
        return asked;
    }

    TempFolder Folder;
};

/// Closes whatever the home screen offers on the way in.
void CloseHomePopups(DrivenGame& game) {
    for (int popup = 0; popup < 6 && game.Do("ui")["screens"].Items().size() > 0; ++popup) {
        // The question about reminders has only its two answers.
        const bool question = game.Do("ui")["buttons"].Dump().find("\"disableButton\"") != std::string::npos;
        game.Press(question ? "disableButton" : "closeButton");
        game.Do("wait 1");
    }
}

bool Shows(DrivenGame& game, std::string_view name) {
    return game.Do("ui").Dump().find(fmt::format("\"{}\"", name)) != std::string::npos;
}

/// Interstitials start at level 12 here, in levels that the bot is sure to win; from 35 on, as shipped, the rules are
/// the same.
TEST_F(AdsJourney, EverySecondWinShowsOnWinAndEverySecondLossSinceTheLastWinShowsOnExit) {
    const auto game = StartAt(Folder.Path(), 10, {"--remote", "IS_LEVEL_APPEARANCE=12"});
    std::vector<Shown> shown;
    shown.push_back(Win(*game));
    shown.push_back(Win(*game));
    shown.push_back(Lose(*game));
    shown.push_back(Win(*game));
    shown.push_back(Lose(*game));
    shown.push_back(Lose(*game));
    EXPECT_THAT(shown, ElementsAre(Shown(), Shown("on_win"), Shown(), Shown(), Shown(), Shown("on_exit")));
    // The next level still starts.
    game->Do("start");
    EXPECT_EQ(game->State()["phase"], "playing");
    EXPECT_THAT(game->Errors(), IsEmpty());
}

TEST_F(AdsJourney, TheSecondQuitShowsOnExitAndAPlaceholderAdThatFailsToShowStillLeadsHome) {
    // The editor's build prefers the placeholder ads, whose page can be made to fail.
    const auto game = StartPastLevel35(Folder.Path(), {"--environment", "editor"});
    for (int quit = 1; quit <= 2; ++quit) {
        StartLevel(*game);
        game->Press("pauseButton");
        game->Press("GamePause/quitButton");
        game->Press("GameQuitConfirm/quitButton");
        EXPECT_EQ(BackHome(*game, "none"), quit == 2 ? Shown("on_exit") : Shown()) << "quit " << quit;
    }
    StartLevel(*game);
    EXPECT_EQ(game->State()["phase"], "playing");
    EXPECT_THAT(game->Errors(), IsEmpty());
}

TEST_F(AdsJourney, SettingsHideTheTargetedAdsSwitchWhenAdsAreOff) {
    for (const bool adsOn : {true, false}) {
        const TempFolder folder;
        const auto game =
            StartPastLevel35(folder.Path(), adsOn ? std::vector<std::string>{}
                                                  : std::vector<std::string>{"--remote", "IS_ENABLED=false"});
        CloseHomePopups(*game);
        game->Press("settingsButton");
        game->Do("wait 1");
        EXPECT_EQ(game->Do("ui")["buttons"].Dump().find("targetedAdsButton") != std::string::npos, adsOn);
        EXPECT_THAT(game->Errors(), IsEmpty());
    }
}

/// Here too interstitials, the question and the no-ads pack start at level 12.
TEST_F(AdsJourney, TheFirstPlayTapWhereAdsBeginAsksOnceEverAndEachRunOffersTheNoAdsPackOnce) {
    const std::vector<std::string> options{"--remote", "IS_LEVEL_APPEARANCE=12"};
    {
        const auto game = StartAt(Folder.Path(), 10, options);
        CloseHomePopups(*game);
        EXPECT_TRUE(Shows(*game, "NoAdsButton")) << "the badge shows from the pack's level on";
        game->Press("playButton");
        game->Do("until AdsChoicePopup 3");
        game->Press("playWithAdsButton");
        game->Do("until StartGame 3");
        game->Press("StartGame/closeButton");
        game->Do("wait 1");
        game->Press("playButton");
        game->Do("until StartGame 3");
        EXPECT_FALSE(Shows(*game, "AdsChoicePopup")) << "asked once";
        EXPECT_THAT(game->Errors(), IsEmpty());
        game->Quit();
    }
    const auto game = std::make_unique<DrivenGame>(Folder.Path(), options);
    game->Do("until home 120");
    game->Do("until NoAdsOfferingPopup 10");
    const std::vector<Json> opened = game->TakeEvents("iap_window_opened");
    ASSERT_EQ(opened.size(), 1u) << "the popup that opens by itself tells of the pack that it shows";
    EXPECT_THAT(opened[0]["product_id"].AsString(), testing::HasSubstr("noads"));
    game->Press("NoAdsOfferingPopup/closeButton");
    game->Do("wait 1");
    game->Press("playButton");
    game->Do("until StartGame 3");
    EXPECT_FALSE(Shows(*game, "AdsChoicePopup")) << "not even after a restart";
    EXPECT_THAT(game->Errors(), IsEmpty());
}

TEST_F(AdsJourney, BuyingTheNoAdsPackFromTheQuestionTakesAwayItsBadgeAndEveryInterstitial) {
    const auto game = StartAt(Folder.Path(), 10, {"--remote", "IS_LEVEL_APPEARANCE=12"});
    CloseHomePopups(*game);
    game->Press("playButton");
    game->Press("AdsChoicePopup/checkOfferButton");
    game->Press("NoAdsOfferingPopup/buyPackButton");
    game->Press("storeBuyButton");
    game->Do("wait 3");
    CloseHomePopups(*game);
    EXPECT_FALSE(Shows(*game, "NoAdsOfferingPopup")) << "it closes once the pack is bought";
    EXPECT_FALSE(Shows(*game, "NoAdsButton"));
    EXPECT_THAT((std::vector<Shown>{Win(*game), Win(*game), Lose(*game), Lose(*game)}), testing::Each(Shown()));
    EXPECT_FALSE(Shows(*game, "NoAdsButton")) << "nor does it come back with the next home screen";
    EXPECT_THAT(game->Errors(), IsEmpty());
}

/// A network that fails, is slow, or never answers leaves every level's end, home and the next level working.
TEST_F(AdsJourney, ABadNetworkNeverHoldsUpTheGame) {
    struct Case {
        const char* Behaviour;
        bool AdsMayShow;
    };
    for (const auto& [behaviour, adsMayShow] : {Case{"fail", false}, Case{"silent", false}, Case{"slow", true}}) {
        SCOPED_TRACE(behaviour);
        const TempFolder folder;
        const auto game = StartAt(folder.Path(), 10, {"--ads", behaviour, "--remote", "IS_LEVEL_APPEARANCE=12"});
        std::vector<Shown> shown{Win(*game), Win(*game), Lose(*game), Lose(*game), Win(*game)};
        if (!adsMayShow) EXPECT_THAT(shown, testing::Each(Shown()));
        game->Do("start");
        EXPECT_EQ(game->State()["phase"], "playing");
        EXPECT_THAT(game->Errors(), IsEmpty());
    }
}

} // namespace
} // namespace pitfold
