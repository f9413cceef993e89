#include "core/Environment.h"
#include "core/io/Files.h"
#include "core/text/Text.h"
#include "drive/driver/Driver.h"
#include "drive/driver/Frames.h"
#include "engine/render/Display.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInspector.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/ChestType.h"
#include "game/config/RewardType.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/home/start/UIPlayHomeButton.h"
#include "game/ui/screens/UIAnimationQueue.h"
#include "game/ui/screens/UIManager.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class HomeJourney : public EngineTest {
protected:
    /// The footer names only the page that is selected.
    static std::string SelectedTab(DrivenGame& game) {
        game.Do("wait 1");
        const Json ui = game.Do("ui");
        std::string selected;
        for (const Json& text : ui["texts"].Items())
            for (const char* tab : {"Shop", "Packs", "Home", "Teams", "Ranks"})
                if (text == tab) selected = tab;
        return selected;
    }

    /// The one number on the home page that is as large as a purse.
    static std::optional<int> CoinsShown(DrivenGame& game) {
        const Json ui = game.Do("ui");
        for (const Json& text : ui["texts"].Items())
            if (const auto number = Text::ParseInt(text.AsString()); number >= 1000) return number;
        return {};
    }
};

TEST_F(HomeJourney, WonCoinsFlyInFromTheOldTotalAndThenPlayWorks) {
    DrivenGame game(DataFolder());
    const int before = game.Do("advance 3")["coins"].AsInt();
    game.Press("playButton");
    game.Press("StartGame/playButton");
    game.Do("until playing");
    ASSERT_EQ(game.Do("play")["phase"], "won");
    game.Press("continueButton");
    game.Do("until loading");
    game.Do("until homeTab");

    std::vector<int> shown;
    for (int step = 0; step < 80; ++step) {
        if (const auto coins = CoinsShown(game)) shown.push_back(*coins);
        game.Do("wait 0.05");
    }
    ASSERT_THAT(shown, testing::Not(IsEmpty()));
    EXPECT_EQ(shown.front(), before);
    EXPECT_TRUE(std::ranges::is_sorted(shown));
    EXPECT_GT(shown.back(), before);
    EXPECT_EQ(shown.back(), game.State()["coins"].AsInt());
    game.Do("until playButton 2");
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(HomeJourney, TheBagsLessonAtTheLevelThatOpensItShowsTheBagOpenAndEmpty) {
    DrivenGame game(DataFolder());
    game.Do("until playing");
    game.Do("skip 18");
    game.Do("until home");
    ASSERT_TRUE(game.CloseOthersUntil("playButton"));
    game.Press("playButton");
    if (!game.Try("until StartGame 3")["ok"].AsBool()) game.Press("playWithAdsButton");
    game.Do("until lesson");
    game.Do("wait 1");
    EXPECT_TRUE(game.ShowsText("Tivvy's Bag"));
    EXPECT_FALSE(game.ShowsText("Unlocks at level")) << "level 19 is the level that opens it";
    EXPECT_TRUE(game.ShowsText("0/3"));
}

TEST_F(HomeJourney, LivesThatArriveAfterALongBreakNeverReadAsFull) {
    DrivenGame game(DataFolder());
    game.Do("advance 3");
    for (int quit = 0; quit < 2; ++quit) {
        game.Press("playButton");
        if (!game.Try("until playing 5")["ok"].AsBool()) game.Press("StartGame/playButton");
        game.Do("until playing");
        if (game.Try("until tapToUse 3")["ok"].AsBool()) game.Press("tapToUse");
        game.Press("pauseButton");
        game.Press("GamePause/quitButton");
        game.Press("GameQuitConfirm/quitButton");
        game.Do("until home");
    }
    ASSERT_LT(game.State()["lives"].AsInt(), 4);

    game.Do("away 20000");
    for (int step = 0; step < 40; ++step) {
        const auto texts = FromJson<std::vector<std::string>>(game.Do("ui")["texts"]);
        if (std::ranges::count(texts, "Full")) EXPECT_THAT(texts, testing::Contains("5")) << step;
        game.Do("wait 0.2");
    }
    EXPECT_EQ(game.State()["lives"], 5);
}

TEST_F(HomeJourney, AFullLivesBarUnderUnlimitedLivesOpensTheLivesBankRatherThanARefill) {
    DrivenGame game(DataFolder());
    game.Do("until playing");
    game.Do("skip 10");
    game.Do("until home");
    game.Do("wait 3");
    // The daily rewards open by themselves the first time, and wait for the first day's claim.
    game.Do("away 3600");
    game.Do("wait 2");
    ASSERT_EQ(game.State()["lives"], 5);

    game.Press("day1");
    game.Do("wait 4");
    game.Do("key Escape");
    game.Do("wait 1");
    ASSERT_TRUE(game.ShowsText("14:5")) << "the first day pays 15 minutes of unlimited lives";
    // The question about notifications follows.
    game.Do("key Escape");
    game.Do("wait 1");
    game.Press("livesButton");
    game.Do("until TeamPendingLives 5");
    EXPECT_FALSE(game.ShowsText("Fill your lives back up!"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(HomeJourney, PagesTurnByTabOrSwipeButNotUnderAPopup) {
    const std::string swipeLeft = "swipe 450 560 90 560";
    DrivenGame game(DataFolder());
    game.Do("advance 3");

    game.Press("settingsButton");
    game.Do("wait 1");
    game.Do(swipeLeft);
    game.Press("closeButton");
    EXPECT_EQ(SelectedTab(game), "Home");

    game.Press("shopTab");
    std::vector<std::string> visited{SelectedTab(game)};
    for (int swipe = 0; swipe < 5; ++swipe) {
        game.Do(swipeLeft);
        visited.push_back(SelectedTab(game));
        EXPECT_THAT(game.Do("ui")["problems"].Items(), IsEmpty()) << visited.back();
    }
    EXPECT_THAT(visited, ElementsAre("Shop", "Packs", "Home", "Teams", "Ranks", "Ranks"));

    game.Press("homeTab");
    game.Do("wait 1");
    game.Do("swipe 180 760 420 760");
    EXPECT_EQ(SelectedTab(game), "Packs") << "A swipe that starts on Play turns the page and starts no level.";
    EXPECT_TRUE(game.ShowsText("Reach level 11"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(HomeJourney, SettingsShowThePlayersIdAndOnlyAVisitedPagePays) {
    DrivenGame game(DataFolder());
    const int coins = game.Do("advance 3")["coins"].AsInt();
    game.Press("settingsButton");
    game.Do("wait 1");

    const std::filesystem::directory_iterator saves(DataFolder() / "Tarvo/SaveGame");
    EXPECT_TRUE(game.ShowsText("ID : " + saves->path().filename().string()));
    EXPECT_TRUE(game.ShowsText("Ver. 8."));

    game.Press("facebookGroupButton");
    game.Do("wait 3");
    EXPECT_EQ(game.State()["coins"], coins + 100);
}

TEST_F(HomeJourney, TheSettingsLinksOpenTheGamesOwnPagesAndTheConsentButtonSaysWhyItIsNotNeeded) {
    DrivenGame game(DataFolder());
    game.Do("advance 3");
    game.Press("settingsButton");
    game.Do("wait 1");
    // Beside "Personalised ads", the grey button tells what the switch has to do with consent here.
    EXPECT_TRUE(game.ShowsText("No ad data shared"));
    // A desktop without a game pad that shakes has nothing to feel.
    EXPECT_FALSE(game.ShowsText("Vibration"));
    EXPECT_TRUE(game.ShowsText("Sounds"));

    const std::filesystem::path pages = std::filesystem::canonical(Environment::ShareFolder() / "content/pages");
    for (const auto& [button, page] :
         {std::pair("privacyButton", "privacy.html"), std::pair("termsButton", "terms.html"),
          std::pair("supportButton", "help.html")}) {
        SCOPED_TRACE(button);
        game.Press(button);
        game.Do("wait 1");
        const std::string url = game.Do("opened")["url"].AsString();
        ASSERT_TRUE(url.starts_with("file:///")) << url;
        const std::filesystem::path opened = Text::UrlDecode(url.substr(std::string_view("file://").size()));
        EXPECT_EQ(opened, pages / page);
        EXPECT_THAT(Files::Read(opened), testing::HasSubstr("<h1>"));
        EXPECT_FALSE(game.ShowsText("This page isn't open yet."));
    }
    // There is no group, news or photo page on the web to go to: the game's own page says so. Each closes the settings.
    for (const char* button : {"facebookGroupButton", "facebookPageButton", "instagramPageButton"}) {
        SCOPED_TRACE(button);
        game.Press(button);
        game.Do("wait 2");
        const std::string url = game.Do("opened")["url"].AsString();
        ASSERT_TRUE(url.starts_with("file:///")) << url;
        EXPECT_EQ(std::filesystem::path(Text::UrlDecode(url.substr(std::string_view("file://").size()))),
                  pages / "community.html");
        game.Press("settingsButton");
        game.Do("wait 1");
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// Every badge that shows locked says, when tapped, what opens there and at which level: on a Friday, which brings the
/// strike rush, with the team battle kept on the home screen before its level.
TEST_F(HomeJourney, ALockedBadgeSaysWhatOpensThereAndAtWhichLevel) {
    DrivenGame game(DataFolder(), {"--clock", "2027-01-08T09:10:00Z", "--remote", "TEAM_BATTLE_IS_PERMANENT=true"});
    game.Do("skip 3");
    game.Do("until home");
    game.Do("wait 3");
    // Most take the tap on their locked look; the team battle's badge, built on the feature template, on itself.
    const std::pair<const char*, const char*> badges[] = {
        {"LadderButton/locked", "Treasure Hunt opens at level 11."},
        {"StarTournamentButton/locked", "Star Tournament opens at level 30."},
        {"ClassicRaceButton/locked", "Sub Race opens at level 32."},
        {"StrikeRushButton/locked", "Strike Rush opens at level 30."},
        {"DailyRewardsButton/locked", "Daily Rewards opens at level 10."},
        {"TeamBattleBadge", "Team Battle opens at level 26."},
    };
    for (const auto& [badge, says] : badges) {
        SCOPED_TRACE(badge);
        EXPECT_FALSE(game.ShowsText(says));
        game.Press(badge);
        game.Do("wait 0.5");
        EXPECT_TRUE(game.ShowsText(says));
        // A tap elsewhere puts the tooltip away.
        game.Do("touch 270 880");
        game.Do("wait 1");
        EXPECT_FALSE(game.ShowsText(says));
    }
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(HomeJourney, EveryRunningEventHasABadgeInReachAtEveryWindowShape) {
    // A Friday with the strike rush, and the weekly events stretched over the whole week, from level 63.
    const std::vector<std::string> options = {"--clock",  "2027-01-08T09:10:00Z",
                                              "--remote", "RACE_SOLO_START_DATE_AND_DURATION=\"1_0_0\"",
                                              "--remote", "SOLO_EVENT_START_DATE_AND_DURATION=\"1_0_0\""};
    const std::vector<std::string> badges = {"LadderButton",      "StarTournamentButton", "ClassicRaceButton",
                                             "StrikeRushButton",  "SoloEventButton",      "RaceSoloButton",
                                             "BattleRoyaleBadge", "SeasonPassButton",     "DailyRewardsButton",
                                             "NoAdsButton",       "BeginnerOfferButton",  "ChainOffersButton"};
    {
        DrivenGame game(DataFolder(), options);
        game.Do("skip 61");
        game.Do("advance 1");
    }
    for (const char* size : {"540x960", "720x1280", "1280x720"}) {
        std::vector<std::string> sized = options;
        sized.insert(sized.end(), {"--size", size});
        DrivenGame game(DataFolder(), sized);
        game.Do("advance 0");
        game.Do("wait 3");
        const Json ui = game.Do("ui");
        EXPECT_THAT(FromJson<std::vector<std::string>>(ui["buttons"]), testing::IsSupersetOf(badges)) << size;
        EXPECT_THAT(ui["problems"].Items(), IsEmpty()) << size;
        EXPECT_THAT(game.Errors(), IsEmpty()) << size;
    }
}

/// The home screen of a game that runs in this process, for what no player can bring about.
class HomeInProcessJourney : public testing::Test {
protected:
    HomeInProcessJourney() : _driver({.DataFolder = _folder.Path()}) {
        for (const char* command : {"skip 3", "until home", "wait 5"})
            EXPECT_TRUE(_driver.Execute(command)["ok"].AsBool()) << command;
    }
    void TearDown() override {
        EXPECT_THAT(FromJson<std::vector<std::string>>(_driver.Execute("errors")["errors"]), IsEmpty());
    }

    void Wait(double seconds) { _driver.Execute(fmt::format("wait {}", seconds)); }
    Json Do(const std::string& command) { return _driver.Execute(command); }
    static Ref<UIManager> Ui() { return UIManager::Instance(); }

private:
    TempFolder _folder;
    Driver _driver;
};

TEST_F(HomeInProcessJourney, AChestWithNothingInItClosesEvenWhenItWouldWaitForATap) {
    ASSERT_FALSE(Ui()->Footer->IsFooterLocked());
    const Task<> closed = Ui()->ChestRewards->ShowAsync(ChestType::GIFT_TIER_1, {}, {}, true, true);
    Wait(3);
    EXPECT_TRUE(closed.IsDone());
    EXPECT_FALSE(Ui()->ChestRewards->IsActive());
    EXPECT_FALSE(Ui()->Footer->IsFooterLocked());
}

TEST_F(HomeInProcessJourney, AChestTakesATapWhileItOpensAsItsClaimAndWaitsForOneAsLongAsThePlayerLikes) {
    struct Case {
        const char* What;
        /// When the player taps, from the chest's start: while it still drops and opens, or long after it has.
        double TapAfter;
    };
    const Case cases[] = {
        {"tapped while it drops", 0.5}, {"tapped just before it opens", 1.3}, {"left open a while", 25}};
    for (const Case& test : cases) {
        const Task<> closed = Ui()->ChestRewards->ShowAsync(
            ChestType::GIFT_TIER_1, {{.Type = RewardType::Bonus_Compass, .Quantity = 1}}, {}, true, true);
        // Whatever the queue holds after the chest waits for it.
        bool next = false;
        Ui()->AnimationQueue->AddCallback("next", [&next](Action end) {
            next = true;
            end();
        });
        Wait(test.TapAfter);
        ASSERT_TRUE(Ui()->ChestRewards->IsActive()) << test.What;
        EXPECT_FALSE(next) << test.What << ": nothing plays under the chest";
        ASSERT_TRUE(Do("tap claimButton")["ok"].AsBool()) << test.What;
        Wait(5);
        EXPECT_TRUE(closed.IsDone()) << test.What << ": the tap is the claim";
        EXPECT_FALSE(Ui()->ChestRewards->IsActive()) << test.What;
        EXPECT_TRUE(next) << test.What;
        EXPECT_THAT(FromJson<std::vector<std::string>>(Do("errors")["errors"]), IsEmpty()) << test.What;
    }
}

TEST_F(HomeInProcessJourney, TheLivesLabelShowsNoFewerThanNone) {
    UIHome::PendingLives = 10;
    Ui()->Home->SetLives(4);
    EXPECT_EQ(Ui()->Home->GetNode()->Find("lifeCount")->Get<TextLabel>()->GetText(), "0");
    UIHome::PendingLives = 0;
}

TEST(HomeReloadJourney, ThePlayButtonSettlesOnceAsTheLoadingViewFades) {
    TempFolder folder;
    Driver driver({.DataFolder = folder.Path()});
    // Home at the level that unlocks a booster, whose popup has shown already: nothing is left to wait for.
    for (const char* command : {"advance 3", "until home", "wait 20", "away 30000", "until loading"})
        ASSERT_TRUE(driver.Execute(command)["ok"].AsBool()) << command;
    std::vector<bool> looks;
    Frames::RunUntil(
        [&] {
            const Ref<UIManager> ui = UIManager::Instance();
            const Ref<UIPlayHomeButton> play = ui && ui->Home ? ui->Home->PlayButton() : nullptr;
            const bool shows = play && play->IsActiveAndEnabled();
            if (shows && (looks.empty() || looks.back() != play->GetButton()->Interactable))
                looks.push_back(play->GetButton()->Interactable);
            return false;
        },
        20);
    EXPECT_THAT(looks, ElementsAre(true));
    EXPECT_THAT(FromJson<std::vector<std::string>>(driver.Execute("errors")["errors"]), IsEmpty());
}

TEST(HomeReloadJourney, AnOfferLeftOpenOvernightGoesWithItsHomeRatherThanTakingTheGameDown) {
    const TempFolder folder;
    // A Saturday past the weekly offer's level, which runs until Monday; with the events out of the way, the beginner
    // pack is the popup of the first home visit. The pop-up manager is switched off, so that the home check that asks
    // for the offer waits on its popup.
    std::vector<std::string> options = {"--clock",  "2027-01-09T09:00:00Z",       "--size", "1280x720",
                                        "--remote", "POPUP_MANAGER_ENABLED=false"};
    for (const char* key :
         {"CLASSIC_RACE_LEVEL_APPEARANCE", "RACE_SOLO_LEVEL_APPEARANCE", "SOLO_EVENT_LEVEL_APPEARANCE",
          "STAR_TOURNAMENT_LEVEL_APPEARANCE", "STRIKE_RUSH_LEVEL_APPEARANCE", "SEASON_PASS_MIN_LEVEL",
          "BATTLE_ROYALE_MINLEVEL", "CHAIN_OFFERS_MINLEVEL", "TEAM_EVENT_LEVEL_APPEARANCE", "TEAM_BATTLE_MIN_LEVEL"})
        options.insert(options.end(), {"--remote", fmt::format("{}=900", key)});
    DrivenGame game(folder.Path(), options);
    game.Do("skip 50");
    game.Do("until IAPBeginnerOffer 60");

    // Back on Sunday morning: the game starts again from the beginning while the old home, popup and all, is taken
    // down under the new one's loading view, and the check that waited on the popup goes on to the weekly offer.
    game.Do("away 86400");
    game.Do("wait 10");

    EXPECT_EQ(game.Do("advance 1")["phase"], "home");
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(HomeReloadJourney, TheWatchdogFailsARunWhoseHomeHasNoPlayOnceAScreenHasClosed) {
    TempFolder folder;
    Driver driver({.DataFolder = folder.Path()});
    // The home visit at which teams open ends on the teams page.
    for (const char* command : {"skip 20", "advance 0", "tap homeTab", "wait 2", "until settingsButton 10",
                                "watchdog 10", "tap settingsButton", "until Settings 5"})
        ASSERT_TRUE(driver.Execute(command)["ok"].AsBool()) << command;
    // Behind the settings, as in a home that some check has left without its button.
    UIManager::Instance()->Home->PlayButton()->GetNode()->SetActive(false);
    ASSERT_TRUE(driver.Execute("tap Settings/closeButton")["ok"].AsBool());
    ASSERT_TRUE(driver.Execute("wait 9")["ok"].AsBool()) << "ten seconds are allowed";

    const Json answer = driver.Execute("wait 3");

    EXPECT_FALSE(answer["ok"].AsBool());
    EXPECT_THAT(answer["error"].AsString(), testing::HasSubstr("since Settings closed"));
}

TEST(HomeReloadJourney, AfterAWinPlayIsReadyAsSoonAsTheCoinsHaveLanded) {
    TempFolder folder;
    Driver driver({.DataFolder = folder.Path()});
    // Level 7 wins coins and unlocks nothing, so the coins' flight is the only thing that holds Play back.
    for (const char* command : {"skip 6", "advance 0", "until playButton 10", "tap playButton",
                                "until StartGame/playButton 5", "tap StartGame/playButton", "until playing 10", "play",
                                "until continueButton 10", "tap continueButton", "until home 20"})
        ASSERT_TRUE(driver.Execute(command)["ok"].AsBool()) << command;
    int frames = 0;
    const bool ready = Frames::RunUntil(
        [&] {
            ++frames;
            const Ref<UIManager> ui = UIManager::Instance();
            const Ref<UIPlayHomeButton> play = ui && ui->Home ? ui->Home->PlayButton() : nullptr;
            return play && play->IsActiveAndEnabled() && play->GetButton()->Interactable;
        },
        5);
    ASSERT_TRUE(ready);
    EXPECT_LT(frames * Frames::Seconds, 1.3) << "the coins take too long to land, and Play stays grey meanwhile";
}

} // namespace
} // namespace pitfold

namespace pitfold {
namespace {

float OverlapArea(const Rect& a, const Rect& b) {
    const Vec2 low = glm::max(a.Min(), b.Min());
    const Vec2 high = glm::min(a.Max(), b.Max());
    return std::max(high.x - low.x, 0.0f) * std::max(high.y - low.y, 0.0f);
}

/// Every weekly event open from level 15 and running all week, as on a busy day of a player past level 50.
HostOptions BusyHome(const std::filesystem::path& folder) {
    HostOptions options{.DataFolder = folder, .Clock = DateTime::Utc(2027, 1, 8, 9, 0)};
    for (const char* key :
         {"CLASSIC_RACE_LEVEL_APPEARANCE", "RACE_SOLO_LEVEL_APPEARANCE", "SOLO_EVENT_LEVEL_APPEARANCE",
          "STAR_TOURNAMENT_LEVEL_APPEARANCE", "STRIKE_RUSH_LEVEL_APPEARANCE", "SEASON_PASS_MIN_LEVEL",
          "BATTLE_ROYALE_MINLEVEL", "CHAIN_OFFERS_MINLEVEL", "BEGINNER_PACK_ICON_LEVEL_APPEARANCE",
          "TEAM_EVENT_LEVEL_APPEARANCE", "TEAM_BATTLE_MIN_LEVEL"})
        options.RemoteValues.push_back({key, Json(15)});
    for (const char* key : {"CLASSIC_RACE", "RACE_SOLO", "SOLO_EVENT", "STAR_TOURNAMENT", "STRIKE_RUSH"})
        options.RemoteValues.push_back({fmt::format("{}_START_DATE_AND_DURATION", key), Json("1_0_0")});
    return options;
}

TEST(HomeBadgesJourney, ACrowdedColumnGoesOnBesideItselfAtFullSizeClearOfPlayTheBarsAndEachOther) {
    const TempFolder folder;
    Driver driver(BusyHome(folder.Path()));
    for (const char* command : {"skip 52", "advance 1", "wait 5"})
        ASSERT_TRUE(driver.Execute(command)["ok"].AsBool()) << command;

    for (const Vec2Int& size : {Vec2Int(540, 960), Vec2Int(720, 1280), Vec2Int(1280, 720)}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        Display::SetSize(size);
        driver.Execute("wait 2");
        const Ref<Node> home = UIManager::Instance()->Home->GetNode();
        std::vector<Rect> badges;
        for (const char* path : {"badges/leftColumn", "badges/leftOverflowRoom/leftOverflow", "badges/rightColumn",
                                 "badges/rightOverflowRoom/rightOverflow"}) {
            const Ref<Node> column = home->Find(path);
            ASSERT_TRUE(column) << path;
            // Shrunk much below its size, a badge no longer reads at a glance.
            EXPECT_GE(column->LocalScale().x, 0.95f) << path;
            for (const Ref<Node>& badge : column->Children())
                if (badge->IsActive()) badges.push_back(RectTransform::Of(badge)->WorldRect());
        }
        EXPECT_GE(badges.size(), 12u);
        const Rect play = RectTransform::Of(home->Find("bottomContainer/playButton"))->WorldRect();
        const Rect bars = RectTransform::Of(home->Find("topContainer"))->WorldRect();
        for (size_t one = 0; one < badges.size(); ++one) {
            EXPECT_EQ(OverlapArea(badges[one], play), 0.0f) << one;
            EXPECT_EQ(OverlapArea(badges[one], bars), 0.0f) << one;
            for (size_t other = one + 1; other < badges.size(); ++other)
                EXPECT_EQ(OverlapArea(badges[one], badges[other]), 0.0f) << one << " and " << other;
        }
    }
    EXPECT_THAT(FromJson<std::vector<std::string>>(driver.Execute("errors")["errors"]), IsEmpty());
}

/// The node under `root` that shows that text.
Ref<Node> FindText(const Ref<Node>& root, std::string_view text) {
    if (const Ref<TextLabel> label = root->Get<TextLabel>(); label && root->IsActive() && label->PlainText() == text)
        return root;
    for (const Ref<Node>& child : root->Children())
        if (const Ref<Node> found = FindText(child, text)) return found;
    return nullptr;
}

/// After the level that opens the treasure hunt, its bubble hangs under its badge with its tail up at it, clear of the
/// pack's title; on the badge, the steps' count and the reward's time stand apart.
TEST(HomeBadgesJourney, TheTreasureHuntsBubblePointsAtItsBadgeClearOfThePacksTitle) {
    const TempFolder folder;
    Driver driver({.DataFolder = folder.Path()});
    for (const char* command : {"skip 9", "advance 1", "wait 3"})
        ASSERT_TRUE(driver.Execute(command)["ok"].AsBool()) << command;

    for (const Vec2Int& size : {Vec2Int(540, 960), Vec2Int(720, 1280), Vec2Int(1280, 720)}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        Display::SetSize(size);
        driver.Execute("wait 1");
        const std::optional<UiInspector::VisibleButton> badge = UiInspector::FindButton("LadderButton");
        ASSERT_TRUE(badge);
        const Ref<Node> bubble = badge->Owner->Find("onboarding");
        ASSERT_TRUE(bubble && bubble->IsActive());
        const Ref<Node> title = FindText(UIManager::Instance()->Home->GetNode(), "Vegetables");
        ASSERT_TRUE(title);
        const Rect badgeRect = RectTransform::Of(badge->Owner)->WorldRect();
        const Rect tail = RectTransform::Of(bubble->Find("tail"))->WorldRect();
        EXPECT_EQ(OverlapArea(RectTransform::Of(bubble)->WorldRect(), RectTransform::Of(title)->WorldRect()), 0.0f);
        EXPECT_GT(tail.x + tail.width / 2, badgeRect.x);
        EXPECT_LT(tail.x + tail.width / 2, badgeRect.Max().x);
        // The tip, at the tail's top, comes up to the badge's foot.
        EXPECT_NEAR(tail.Max().y, badgeRect.y, 0.1f * badgeRect.height);

        const Rect count = RectTransform::Of(badge->Owner->Find("unlocked/bar"))->WorldRect();
        for (const char* part : {"unlocked/rewardFlyer/icon", "unlocked/rewardFlyer/amount"})
            EXPECT_EQ(OverlapArea(count, RectTransform::Of(badge->Owner->Find(part))->WorldRect()), 0.0f) << part;
    }
    EXPECT_THAT(FromJson<std::vector<std::string>>(driver.Execute("errors")["errors"]), IsEmpty());
}

} // namespace
} // namespace pitfold
