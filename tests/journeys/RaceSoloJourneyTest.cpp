#include <gmock/gmock.h>
#include <regex>

#include "core/io/Files.h"
#include "core/time/DateTime.h"
#include "drive/driver/Driver.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/races/solorace/RaceSoloManager.h"
#include "game/meta/races/solorace/UIRaceSoloButton.h"
#include "game/meta/races/solorace/UIRaceSoloCheckpoint.h"
#include "game/meta/races/solorace/UIRaceSoloScreen.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

/// A Friday morning inside the climb's window, and a player at level 24.
class RaceSoloJourney : public EngineTest {
protected:
    static constexpr const char* FridayMorning = "2026-03-06T09:00:00Z";
    /// Fridays also have a strike rush, which the climb's levels would reach.
    static constexpr const char* WithoutStrikeRush = "STRIKE_RUSH_ENABLED=false";

    static std::vector<std::string> Names(const Json& list) {
        std::vector<std::string> names;
        for (const Json& name : list.Items())
            names.push_back(name.AsString());
        return names;
    }
    static std::vector<std::string> Buttons(DrivenGame& game) { return Names(game.Do("ui")["buttons"]); }
    /// The daily rewards' first day and the question about notifications, which come at level 10.
    static void AnswerTheFirstQuestionsAtLevel10(DrivenGame& game) {
        game.Do("skip 9");
        game.Do("until home");
        ASSERT_TRUE(game.CloseOthersUntil(""));
    }
    static std::vector<std::string> Screens(DrivenGame& game) { return Names(game.Do("ui")["screens"]); }

    Json Saved(const std::string& state) const {
        const Files::Path folder = Files::ListFolders(DataFolder() / "Tarvo/SaveGame").at(0);
        return Json::Parse(Files::Read(folder / (state + ".save")));
    }
    std::vector<int> Progression() const {
        std::vector<int> scores;
        const Json saved = Saved("RaceSoloEventState");
        for (const Json& score : saved["State"]["CurrentEntryState"]["_cachedScoreProgression"].Items())
            scores.push_back(score.AsInt());
        return scores;
    }

    /// Scrolls the climb down a little at a time until that button shows and can be used, and taps it; false if it
    /// never does.
    static bool TapLowerDown(DrivenGame& game, const std::string& button) {
        for (int step = 0; step < 16; ++step) {
            if (game.Try("until " + button + " 1")["ok"].AsBool()) {
                game.Do("tap " + button);
                return true;
            }
            game.Do("swipe 270 600 270 500");
            game.Do("wait 0.5");
        }
        return false;
    }

    /// Each run offers the no-ads pack at its first home visit, after the climb's screen if that opens by itself.
    static void CloseWhatTheRunOpens(DrivenGame& game) {
        const auto closeNoAdsOffer = [&] {
            if (game.Try("until NotificationsPopup 2")["ok"].AsBool()) {
                game.Press("disableButton");
                game.Do("wait 1");
            }
            if (!game.Try("until NoAdsOfferingPopup 2")["ok"].AsBool()) return;
            game.Press("NoAdsOfferingPopup/closeButton");
            game.Do("wait 1");
        };
        closeNoAdsOffer();
        if (std::ranges::count(Screens(game), "RaceSoloScreen") > 0) CloseClimb(game);
        closeNoAdsOffer();
    }

    /// Leaves the climb's screen once its drawing has settled.
    static void CloseClimb(DrivenGame& game) {
        game.Do("wait 4");
        game.Press("RaceSoloScreen/closeButton");
        game.Do("wait 1");
    }

    /// From the start to the level where the climb opens by itself: joined by its rules' button, and closed.
    static void JoinTheClimb(DrivenGame& game) {
        game.Do("until playing");
        AnswerTheFirstQuestionsAtLevel10(game);
        game.Do("skip 15");
        game.Do("until home");
        game.Do("until goButton 10");
        game.Press("goButton");
        game.Do("until RaceSoloScreen");
        CloseClimb(game);
    }
};

TEST_F(RaceSoloJourney, JoinsItselfCountsFiveWinsLosesOnePointToAQuitAndPaysItsFirstChamberOnce) {
    {
        DrivenGame game(DataFolder(), {"--clock", FridayMorning, "--remote", WithoutStrikeRush});
        game.Do("until playing");
        AnswerTheFirstQuestionsAtLevel10(game);
        game.Do("skip 15");
        game.Do("until home");
        EXPECT_THAT(Screens(game), Not(Contains("Davov Er Onboarding"))) << "the race waits for its start";
        game.Do("until goButton 10");
        // The badge's copy stands above the dimming, and a tap on it leads in as well as the rules' button.
        EXPECT_THAT(Buttons(game), Contains("onboardingTap"));
        game.Press("goButton");
        game.Do("until RaceSoloScreen");
        // Opened for the first time, before its screen has kept an end of its own: the timer counts down to the
        // entry's end, never from year 1.
        const Json shown = game.Do("ui");
        for (const Json& text : shown["texts"].Items())
            EXPECT_FALSE(std::regex_search(text.AsString(), std::regex(R"(^\d{3,}d )"))) << text.AsString();
        CloseClimb(game);
        // The climb is this home visit's one popup: the question about notifications waits for a later one.
        game.Do("wait 1");
        ASSERT_THAT(Buttons(game), Contains("RaceSoloButton"));

        game.Do("advance 5");
        game.Do("until home");
        game.Do("wait 5");
        game.Do("start");
        game.Press("pauseButton");
        game.Press("GamePause/quitButton");
        game.Do("until GameQuitConfirm");
        EXPECT_TRUE(game.ShowsText("1"));
        game.Press("GameQuitConfirm/quitButton");
        game.Do("until home");
        game.Do("wait 5");
        EXPECT_THAT(game.Errors(), IsEmpty());
        game.Quit();
    }
    EXPECT_THAT(Progression(), ElementsAre(1, 2, 3, 4, 5, 4));

    // A later start of the game finds the climb where it was.
    DrivenGame game(DataFolder(), {"--clock", "2026-03-06T12:00:00Z", "--remote", WithoutStrikeRush});
    game.Do("until home");
    game.Do("wait 5");
    CloseWhatTheRunOpens(game);
    const DateTime before = DateTime::Parse(Saved("PlayerState")["UnlimitedLivesTimer"].AsString());
    game.Press("RaceSoloButton");
    game.Do("until RaceSoloScreen");
    game.Do("wait 4");
    // The driller stands in the second chamber; the first is further down.
    ASSERT_TRUE(TapLowerDown(game, "checkpoint1/claimButton"));
    game.Do("wait 3");
    game.Do("state");
    game.Quit();

    // Fifteen minutes from the time of the claim, which is past the old end.
    const DateTime after = DateTime::Parse(Saved("PlayerState")["UnlimitedLivesTimer"].AsString());
    EXPECT_GE(after, DateTime::Utc(2026, 3, 6, 12, 15));
    EXPECT_LT(after, DateTime::Utc(2026, 3, 6, 12, 20));
    EXPECT_LT(before, after);
    const Json saved = Saved("RaceSoloEventState");
    const Json entry = saved["State"]["CurrentEntryState"];
    ASSERT_EQ(entry["CheckpointRewardsClaimedIndices"].Size(), 1u);
    EXPECT_EQ(entry["CheckpointRewardsClaimedIndices"][0].AsInt(), 0);

    DrivenGame again(DataFolder(), {"--clock", "2026-03-06T12:30:00Z", "--remote", WithoutStrikeRush});
    again.Do("until home");
    again.Do("wait 5");
    CloseWhatTheRunOpens(again);
    again.Press("RaceSoloButton");
    again.Do("until RaceSoloScreen");
    again.Do("wait 4");
    EXPECT_FALSE(TapLowerDown(again, "checkpoint1/claimButton")) << "the first chamber pays once";
    EXPECT_THAT(again.Errors(), IsEmpty());
}

TEST_F(RaceSoloJourney, AWholeClimbOverAShortLadderIsWonAcrossRestartsAndItsChestsAreClaimedTogether) {
    const std::vector<std::string> options = {
        "--clock",
        FridayMorning,
        "--remote",
        WithoutStrikeRush,
        "--remote",
        R"(RACE_SOLO_DIFFICULTY_VARIATION_AND_REWARDS={"LevelBracketConfigs": [{"LevelMin": 0, "LevelMax": 999,
            "DifficultyVariations": [{"Checkpoints": [{"PointsRequired": 1, "Rewards": [{"Type": "Coin", "Quantity": 10}]},
            {"PointsRequired": 2, "Rewards": [{"Type": "Coin", "Quantity": 20}]},
            {"PointsRequired": 3, "Rewards": [{"Type": "Coin", "Quantity": 30}, {"Type": "UnlimitedLives", "Quantity": 15}]}]}]}]})"};
    {
        DrivenGame game(DataFolder(), options);
        JoinTheClimb(game);
        game.Do("wait 1");
        game.Do("advance 1");
        game.Quit();
    }
    DrivenGame game(DataFolder(), options);
    game.Do("until home");
    game.Do("advance 1");
    // The last win, after which the climb is won and its chests wait at home.
    game.Do("start");
    ASSERT_EQ(game.Do("play")["phase"], "won");
    game.PageOnToHome();
    if (!game.Try("until RaceSoloScreen 10")["ok"].AsBool()) {
        ASSERT_TRUE(game.CloseOthersUntil("RaceSoloButton"));
        game.Press("RaceSoloButton");
    }
    game.Do("until claimAllButton 15");
    EXPECT_EQ(Saved("RaceSoloEventState")["State"]["CurrentEntryState"]["EndState"].AsInt(), 1) << "won";
    const auto ended = [&game] {
        std::vector<Json> ours;
        for (const Json& record : game.TakeEvents("live_ops_event_ended"))
            if (record["event_name"].AsString() == "Davov Er") ours.push_back(record);
        return ours;
    };
    EXPECT_THAT(ended(), IsEmpty()) << "the climb's end waits for its chests";
    const int coins = game.State()["coins"].AsInt();
    game.Press("claimAllButton");
    game.Do("wait 6");
    EXPECT_EQ(game.State()["coins"].AsInt(), coins + 60);
    // The end is reported once, at the claim, and says that each chest was paid.
    const std::vector<Json> records = ended();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["end_reason"].AsString(), "completed");
    EXPECT_EQ(records[0]["rewards_collected"].AsInt(), 3);
    ASSERT_EQ(records[0]["rewards_granted"].Size(), 3u);
    for (const Json& chest : records[0]["rewards_granted"].Items())
        EXPECT_TRUE(chest["claimed"].AsBool()) << chest.ToText();
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(RaceSoloJourney, AClimbWhoseTimeIsUpIsLeftAtTheFirstClaimAllOrBackWhileItsNewPointsStillClimb) {
    const std::string shortLadder =
        R"(RACE_SOLO_DIFFICULTY_VARIATION_AND_REWARDS={"LevelBracketConfigs": [{"LevelMin": 0,
        "LevelMax": 999, "DifficultyVariations": [{"Checkpoints": [{"PointsRequired": 1, "Rewards": [{"Type": "Coin",
        "Quantity": 10}]}, {"PointsRequired": 2, "Rewards": [{"Type": "Coin", "Quantity": 20}]}]}]}]})";
    for (const char* wayOut : {"tap claimAllButton", "key Escape"}) {
        SCOPED_TRACE(wayOut);
        const TempFolder folder;
        DrivenGame game(folder.Path(),
                        {"--clock", FridayMorning, "--remote", WithoutStrikeRush, "--remote", shortLadder});
        JoinTheClimb(game);
        // The win reaches the first chamber, and the climb is put away before its screen has drawn it.
        game.Do("start");
        ASSERT_EQ(game.Do("play")["phase"], "won");
        game.Do("away 259200");
        // The run's first home visit may ask about notifications, or for a rating, before the badge can be reached.
        for (int look = 0; look < 30; ++look) {
            if (game.Try("until NotificationsPopup 1")["ok"].AsBool())
                game.Press("disableButton");
            else if (game.Try("until RateUsPopup 1")["ok"].AsBool())
                game.Press("RateUsPopup/closeButton");
            else if (game.Try("until RaceSoloButton 1")["ok"].AsBool())
                break;
        }
        game.Press("RaceSoloButton");
        game.Do("until RaceSoloScreen");
        ASSERT_TRUE(game.ShowsText("Time's up!"));

        game.Do("wait 0.3");
        game.Do(wayOut);

        game.Do("wait 0.5");
        EXPECT_THAT(Screens(game), Not(Contains("RaceSoloScreen")));
        EXPECT_THAT(Screens(game), Contains("ChestRewards"));
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

/// A player who never taps the badge: the climb's time runs out with two chests reached and unclaimed, and a keen
/// player's next levels meet them on the way home, as the services configure the race. Once they are paid, the old
/// climb is left, and the next Friday joins a new one.
TEST_F(RaceSoloJourney, ChestsLeftWhenTheTimeRunsOutComeHomeByThemselvesAndTheNextClimbStarts) {
    const std::string ladder =
        R"(RACE_SOLO_DIFFICULTY_VARIATION_AND_REWARDS={"LevelBracketConfigs": [{"LevelMin": 0, "LevelMax": 999,
        "DifficultyVariations": [{"Checkpoints": [{"PointsRequired": 1, "Rewards": [{"Type": "Coin", "Quantity": 10}]},
        {"PointsRequired": 2, "Rewards": [{"Type": "Coin", "Quantity": 20}]},
        {"PointsRequired": 9, "Rewards": [{"Type": "Coin", "Quantity": 30}]}]}]}]})";
    DrivenGame game(DataFolder(), {"--clock", FridayMorning, "--remote", WithoutStrikeRush, "--remote", ladder});
    JoinTheClimb(game);
    // Two wins reach the first two chests; the climb that opens after the first is closed unclaimed.
    for (int win = 0; win < 2; ++win) {
        ASSERT_TRUE(game.CloseOthersUntil("playButton"));
        game.Do("start");
        ASSERT_EQ(game.Do("play")["phase"], "won");
        game.PageOnToHome();
        game.Do("wait 5");
        if (std::ranges::count(Screens(game), "RaceSoloScreen") > 0) CloseClimb(game);
    }
    ASSERT_EQ(Progression().back(), 2);
    game.Do("events");

    // Monday, past the end of the window at 08:00.
    game.Do("away 259200");
    game.Do("advance 3");
    const Json records = game.Do("events");
    bool paid = false;
    std::vector<Json> ended;
    std::vector<std::string> counted;
    for (const Json& event : records["events"].Items()) {
        const Json& data = event["data"];
        if (event["name"].AsString() == "resource_flow")
            paid = paid || (data["item_type"].AsString() == "DrillUp" && data["flow_type"].AsString() == "Source");
        if (event["name"].AsString() == "live_ops_event_ended" && data["event_name"].AsString() == "Davov Er")
            ended.push_back(data);
        if (event["name"].AsString() == "live_ops_event_progress" && data["event_name"].AsString() == "Davov Er")
            counted.push_back(data.ToText());
    }
    EXPECT_TRUE(paid) << "the chests of the climb whose time ran out were not brought home";
    EXPECT_THAT(counted, IsEmpty()) << "levels played once the climb's time was up were reported as its progress";
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["end_reason"].AsString(), "expired");
    EXPECT_EQ(ended[0]["rewards_collected"].AsInt(), 2);

    // The next Friday's window joins a new climb.
    const DateTime now = DateTime::Parse(game.Do("stats")["utc"].AsString());
    game.Do(fmt::format("away {}", int((DateTime::Utc(2026, 3, 13, 9) - now).TotalSeconds())));
    game.Do("advance 1");
    bool joined = false;
    const Json later = game.Do("events");
    for (const Json& event : later["events"].Items())
        joined = joined || (event["name"].AsString() == "live_ops_event_started" &&
                            event["data"]["event_name"].AsString() == "Davov Er");
    EXPECT_TRUE(joined) << "no new climb was joined in the next window";
    EXPECT_EQ(Saved("RaceSoloEventState")["State"]["EventEntriesCount"].AsInt(), 2);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// A player far past the race's level meets many events on a Friday, and each home visit has a popup that comes before
/// the climb's rules, which never get their turn before the climb runs out with a chest reached. Its result comes all
/// the same a few levels on, and pays that chest once; the rules wait for a climb that runs, and the next Friday joins
/// one.
TEST_F(RaceSoloJourney, AClimbWhoseRulesNeverShowedOpensItsResultOnceItsTimeIsUpAndTheNextClimbStarts) {
    {
        DrivenGame game(DataFolder(), {"--clock", "2027-01-08T09:00:00Z"});
        game.Do("until playing");
        game.Do("skip 59");
        game.Do("until home");
        game.Do("wait 5");
        game.Do("advance 3");
        game.Quit();
    }
    const Json joined = Saved("RaceSoloEventState")["State"];
    ASSERT_TRUE(joined["IsParticipating"].AsBool());
    ASSERT_FALSE(joined["HasOnboardingPopupBeenShown"].AsBool()) << "the rules had their turn: the run shows no fault";
    ASSERT_EQ(joined["CurrentEntryState"]["CheckpointRewardsClaimedIndices"].Size(), 0u);
    ASSERT_GE(Progression().back(), 2) << "the first chest is reached";

    // Monday, past the end of the window at 08:00: the levels meet the result on the way home.
    DrivenGame game(DataFolder(), {"--clock", "2027-01-11T09:00:00Z"});
    game.Do("until home");
    game.Do("events");
    const Json after = game.Do("advance 5");
    bool claimed = false;
    for (const Json& tap : after["taps"].Items())
        for (const Json& screen : tap["screens"].Items())
            claimed = claimed || (screen.AsString() == "RaceSoloScreen" && tap["pressed"].StringOr("") == "claimAllButton");
    EXPECT_TRUE(claimed) << "the climb's result never opened";
    // What the race paid, by item, from the Monday on.
    std::map<std::string, double> paid;
    const auto takePaid = [&] {
        const Json records = game.Do("events");
        for (const Json& event : records["events"].Items())
            if (event["name"].AsString() == "resource_flow" && event["data"]["item_type"].AsString() == "DrillUp" &&
                event["data"]["flow_type"].AsString() == "Source")
                paid[event["data"]["item_id"].AsString()] += event["data"]["flow_amount"].AsDouble();
    };
    takePaid();
    EXPECT_EQ(paid, (std::map<std::string, double>{{"lives_unlimited", 15}})) << "the first chest, once";
    EXPECT_FALSE(Saved("RaceSoloEventState")["State"]["HasOnboardingPopupBeenShown"].AsBool())
        << "the rules of a race that is over were shown";

    // The next Friday's window joins a new climb, and the old one pays nothing again.
    const DateTime now = DateTime::Parse(game.Do("stats")["utc"].AsString());
    game.Do(fmt::format("away {}", int((DateTime::Utc(2027, 1, 15, 9) - now).TotalSeconds())));
    game.Do("advance 1");
    takePaid();
    EXPECT_EQ(paid, (std::map<std::string, double>{{"lives_unlimited", 15}}));
    const Json next = Saved("RaceSoloEventState")["State"];
    EXPECT_TRUE(next["IsParticipating"].AsBool());
    EXPECT_EQ(next["EventEntriesCount"].AsInt(), 2);
    EXPECT_EQ(next["CurrentEntryState"]["EndState"].AsInt(), 0);
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// The first view of the climb goes down from the surface to the driller. A wide window's page column is shorter, so
/// the view must still end with her in it there, as it does in a tall one.
class RaceSoloFirstView : public testing::TestWithParam<Vec2Int> {};

TEST_P(RaceSoloFirstView, EndsWithTheDrillerInSight) {
    const TempFolder folder;
    HostOptions options{.DataFolder = folder.Path(),
                        .Size = GetParam(),
                        .SizeGiven = true,
                        .Clock = DateTime::Utc(2027, 1, 8, 9),
                        .Seed = 1};
    options.RemoteValues.push_back({"RACE_SOLO_LEVEL_APPEARANCE", Json(15)});
    Driver driver(options);
    for (const char* command : {"until playing", "skip 20", "until home", "advance 1", "wait 3", "tap homeTab",
                                "wait 3", "tap RaceSoloButton", "until RaceSoloScreen", "wait 8"})
        ASSERT_TRUE(driver.Execute(command)["ok"].AsBool()) << command;

    const std::vector<Ref<UIRaceSoloScreen>> screens = Node::FindAll<UIRaceSoloScreen>();
    ASSERT_EQ(screens.size(), 1u);
    const Ref<Node> page = screens[0]->GetNode();
    const Rect view = RectTransform::Of(page->Find("popup/ladder"))->WorldRect();
    const Rect driller = RectTransform::Of(page->Find("popup/ladder/content/tivvy"))->WorldRect();
    EXPECT_GE(driller.y, view.y);
    EXPECT_LE(driller.y + driller.height, view.y + view.height);
}

INSTANTIATE_TEST_SUITE_P(Size, RaceSoloFirstView,
                         testing::Values(Vec2Int(540, 960), Vec2Int(720, 1280), Vec2Int(1280, 720)),
                         [](const auto& size) { return fmt::format("{}x{}", size.param.x, size.param.y); });

/// Chests claimed one by one on the climb's screen: after each claim, and once the climb is closed and opened again
/// after the first, the screen offers a claim for every chest still owed, and for nothing else, the badge counts as
/// many, and one of them is in view. A checkpoint whose rewards cannot be read owes nothing.
class RaceSoloClaimsOneByOne : public testing::TestWithParam<const char*> {};

TEST_P(RaceSoloClaimsOneByOne, LeaveAClaimForEachChestStillOwedAndTheBadgeCountsThem) {
    const TempFolder folder;
    std::vector<std::string> arguments = {"--data-dir", folder.Path().string(), "--clock", "2026-03-06T09:00:00Z",
                                          "--remote", std::string("RACE_SOLO_DIFFICULTY_VARIATION_AND_REWARDS=") + GetParam(),
                                          "--remote", "SPECIAL_NO_ADS_PACK_AUTOMATIC_OPENING=false"};
    // Only the climb, so that nothing else comes between its wins and its screen.
    for (const char* off : {"STRIKE_RUSH", "LADDER", "RATING_POPUP", "DAILY_REWARD", "SOLO_EVENT", "SEASON_PASS",
                            "TEAM_EVENT", "STAR_TOURNAMENT", "CLASSIC_RACE", "BATTLE_ROYALE"})
        arguments.insert(arguments.end(), {"--remote", std::string(off) + "_ENABLED=false"});
    Driver driver(HostOptions::Parse(arguments, HostOptions::Program::Tool));
    const auto run = [&](const std::string& command) { return driver.Execute(command)["ok"].AsBool(); };
    // The question about notifications may come at level 10; the climb's rules come at level 25.
    for (const char* command : {"until playing", "skip 9", "until home"})
        ASSERT_TRUE(run(command)) << command;
    if (run("until disableButton 5")) run("tap disableButton");
    for (const char* command : {"skip 15", "until home", "until goButton 10", "tap goButton", "until RaceSoloScreen",
                                "wait 4", "tap RaceSoloScreen/closeButton", "wait 1"})
        ASSERT_TRUE(run(command)) << command;
    const Ref<RaceSoloManager> manager = RaceSoloManager::Instance();
    ASSERT_TRUE(manager);
    for (int win = 0; win < 3; ++win) {
        ASSERT_TRUE(run("start"));
        ASSERT_EQ(driver.Execute("play")["phase"].AsString(), "won");
        bool home = false;
        for (int step = 0; step < 10 && !(home = run("until playButton 2")); ++step)
            if (!run("tap RaceSoloScreen/closeButton")) run("tap continueButton");
        ASSERT_TRUE(home) << "win " << win;
    }
    ASSERT_EQ(manager->CurrentEntryScore(), 3);
    ASSERT_TRUE(run("tap RaceSoloButton"));
    ASSERT_TRUE(run("until RaceSoloScreen"));
    ASSERT_TRUE(run("wait 10"));

    const auto offered = [] {
        std::vector<Ref<UIRaceSoloCheckpoint>> claims;
        for (const Ref<UIRaceSoloCheckpoint>& checkpoint : Node::FindAll<UIRaceSoloCheckpoint>())
            if (checkpoint->ClaimButtonNode() && checkpoint->ClaimButtonNode()->IsActive()) claims.push_back(checkpoint);
        std::ranges::sort(claims, std::greater{}, [](const auto& checkpoint) { return checkpoint->Index; });
        return claims;
    };
    const auto counted = [] {
        const Ref<Node> badge = UIRaceSoloButton::Instance()->GetNode()->Find("rewardsBadge");
        return badge->IsActiveSelf() ? std::stoi(badge->GetInChildren<TextLabel>()->GetText()) : 0;
    };
    int claims = 0;
    for (std::vector<Ref<UIRaceSoloCheckpoint>> left = offered(); !left.empty(); left = offered(), ++claims) {
        SCOPED_TRACE(fmt::format("after {} claim(s)", claims));
        ASSERT_LT(claims, 5);
        EXPECT_EQ(int(left.size()), manager->CurrentEntryAvailableRewardsCount()) << "claims offered against owed";
        EXPECT_EQ(counted(), manager->CurrentEntryAvailableRewardsCount()) << "the badge's count against owed";
        // The player taps a claim that the view shows, the highest first, as the view opens on the driller.
        const Ref<Node> page = Node::FindFirst<UIRaceSoloScreen>()->GetNode();
        const Rect view = RectTransform::Of(page->Find("popup/ladder"))->WorldRect();
        const auto seen = std::ranges::find_if(left, [&](const Ref<UIRaceSoloCheckpoint>& checkpoint) {
            return view.Overlaps(RectTransform::Of(checkpoint->ClaimButtonNode())->WorldRect());
        });
        EXPECT_NE(seen, left.end()) << "no claim in view while " << left.size() << " are offered";
        (seen == left.end() ? left.front() : *seen)->OnClaimButtonClicked();
        ASSERT_TRUE(run("wait 2"));
        if (claims > 0) continue;
        // Closed after the first claim and opened again, the climb opens on the driller, whose own chest is claimed:
        // a claim still owed is brought into view there too.
        for (const char* command : {"tap RaceSoloScreen/closeButton", "until playButton 5", "tap RaceSoloButton",
                                    "until RaceSoloScreen", "wait 10"})
            ASSERT_TRUE(run(command)) << command;
    }
    EXPECT_EQ(manager->CurrentEntryAvailableRewardsCount(), 0) << "a chest owed with no claim offered";
    EXPECT_EQ(counted(), 0);
    // The one error is the reward that cannot be read.
    const Json errors = driver.Execute("errors");
    for (const Json& error : errors["errors"].Items())
        EXPECT_THAT(error.AsString(), testing::HasSubstr("Unidentified reward"));
}

INSTANTIATE_TEST_SUITE_P(
    Ladders, RaceSoloClaimsOneByOne,
    testing::Values(R"({"LevelBracketConfigs": [{"LevelMin": 0, "LevelMax": 999, "DifficultyVariations": [{"Checkpoints": [
            {"PointsRequired": 1, "Rewards": [{"Type": "Coin", "Quantity": 10}]},
            {"PointsRequired": 2, "Rewards": [{"Type": "Coin", "Quantity": 20}]},
            {"PointsRequired": 3, "Rewards": [{"Type": "Coin", "Quantity": 30}]},
            {"PointsRequired": 9, "Rewards": [{"Type": "Coin", "Quantity": 90}]}]}]}]})",
                    R"({"LevelBracketConfigs": [{"LevelMin": 0, "LevelMax": 999, "DifficultyVariations": [{"Checkpoints": [
            {"PointsRequired": 1, "Rewards": [{"Type": "Coin", "Quantity": 10}]},
            {"PointsRequired": 2, "Rewards": [{"Type": "Marbles", "Quantity": 20}]},
            {"PointsRequired": 3, "Rewards": [{"Type": "Coin", "Quantity": 30}]},
            {"PointsRequired": 9, "Rewards": [{"Type": "Coin", "Quantity": 90}]}]}]}]})"),
    [](const auto& ladder) { return ladder.index == 0 ? std::string("EveryChestPays") : "OneChestUnreadable"; });

/// The onboarding at each window shape, in this process, so that where its pieces stand can be read.
class RaceSoloOnboardingPlacement : public testing::TestWithParam<const char*> {};

TEST_P(RaceSoloOnboardingPlacement, TheRulesAndTheHandStandClearOfTheBadgesCopyWhichShowsTheClimbJustBegun) {
    const TempFolder folder;
    Driver driver(HostOptions::Parse({"--data-dir", folder.Path().string(), "--clock", "2026-03-06T09:00:00Z", "--size",
                                      GetParam(), "--remote", "STRIKE_RUSH_ENABLED=false"},
                                     HostOptions::Program::Tool));
    const auto run = [&](const std::string& command) { return driver.Execute(command)["ok"].AsBool(); };
    ASSERT_TRUE(run("until playing"));
    ASSERT_TRUE(run("skip 24"));
    ASSERT_TRUE(run("until home"));
    // The first home visit has the daily rewards and the question about notifications; the climb's onboarding
    // comes at a home visit after a level.
    bool shown = false;
    const auto passOn = [&] {
        if (!run("tap day1") && !run("tap DailyRewardsPanel/closeButton") && !run("tap disableButton") &&
            !run("tap continueButton") && !run("tap claimButton"))
            run("tap closeButton");
    };
    for (int step = 0; step < 12 && !(shown = run("until goButton 2")); ++step)
        passOn();
    for (int level = 0; level < 3 && !shown; ++level) {
        run("start");
        run("play 300");
        for (int step = 0; step < 20 && !(shown = run("until goButton 2")); ++step)
            passOn();
    }
    ASSERT_TRUE(shown);
    ASSERT_TRUE(run("wait 2"));

    const Ref<UIRaceSoloOnboardingScreen> screen = Node::FindFirst<UIRaceSoloOnboardingScreen>();
    ASSERT_TRUE(screen);
    const Ref<Node> copy = screen->GetNode()->Find("onboardingButton");
    ASSERT_TRUE(copy && copy->IsActive()) << "the copy stands over the badge";
    const Rect rules = RectTransform::Of(screen->Popup())->WorldRect();
    for (const char* part : {"copy", "hand"}) {
        const Rect box = RectTransform::Of(copy->Find(part))->WorldRect();
        EXPECT_FALSE(rules.Overlaps(box)) << part << " at " << box.x << ", " << box.y;
    }
    EXPECT_THAT(driver.Execute("ui")["problems"].Items(), IsEmpty());

    // The hand points at the copy from outside it: its finger and ripple leave the badge, and its timer, in sight.
    const auto whole = [](const Ref<Node>& node) {
        Rect box = RectTransform::Of(node)->WorldRect();
        for (const Ref<Node>& part : node->Children())
            if (part->IsActive())
                if (const Ref<RectTransform> rect = part->Get<RectTransform>()) {
                    const Rect more = rect->WorldRect();
                    box = Rect::FromMinMax(glm::min(box.Min(), more.Min()), glm::max(box.Max(), more.Max()));
                }
        return box;
    };
    const Rect hand = whole(copy->Find("hand"));
    for (const char* part : {"copy", "copy/timer"}) {
        const Rect box = RectTransform::Of(copy->Find(part))->WorldRect();
        EXPECT_FALSE(hand.Overlaps(box)) << "the hand at " << hand.x << ", " << hand.y << " " << hand.width << "x"
                                         << hand.height << " covers the " << part << " at " << box.x << ", " << box.y
                                         << " " << box.width << "x" << box.height;
    }

    // The onboarding comes here after the levels that reached the first chamber, which the badge beneath calls to
    // claim. The copy introduces the climb as it first looks: its time left, and no call to claim nor count.
    const Ref<UIRaceSoloButton> badge = UIRaceSoloButton::Instance();
    ASSERT_TRUE(badge);
    const auto labels = [](const Ref<Node>& button) {
        std::string names;
        for (const char* label : {"timer", "claimCta", "finishedCta", "rewardsBadge"})
            if (button->Find(label)->IsActive()) names += std::string(names.empty() ? "" : " ") + label;
        return names;
    };
    EXPECT_EQ(labels(copy->Find("copy")), "timer");
    EXPECT_EQ(labels(badge->GetNode()), "claimCta rewardsBadge") << "the badge beneath still calls to claim";
}

INSTANTIATE_TEST_SUITE_P(Size, RaceSoloOnboardingPlacement,
                         testing::Values("540x960", "720x1280", "1280x720", "1500x400"),
                         [](const auto& shape) { return std::string(shape.param); });

} // namespace
} // namespace pitfold
