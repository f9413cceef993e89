/*
 * Plays levels staged from a Setup through the game driver and checks the HUD, the popups after a
 * loss, the boosters and the prices paid in coins. A test amends the shared Setup, calls Start to
 * play it, and then works the game with driver commands or moves it on frame by frame. Results are
 * read back from the probe's picture of the UI, from the live HUD nodes and from the player's
 * saved state. Changes to Setup have to come before the Start that is to use them. Teardown fails
 * a test that leaves unread errors in the game.
 */
#include <gmock/gmock.h>

#include "drive/driver/Driver.h"
#include "drive/driver/Frames.h"
#include "drive/driver/GameProbe.h"
#include "drive/driver/Staging.h"
#include "engine/render/Display.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/tunables/DVR.h"
#include "game/gameflow/GameManager.h"
#include "game/levelcontent/ground/GroundData.h"
#include "game/levelplay/hole/Hole.h"
#include "game/meta/battles/teambattle/TeamBattleItems.h"
#include "game/meta/strikerush/StrikeRushEndOfLevel.h"
#include "game/meta/template/MetaFeatureConfig.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/meta/template/MetaFeatureState.h"
#include "game/progression/LevelData.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/ScreenTunables.h"
#include "game/ui/level/UIEndOfLevel.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/level/hud/HudCopies.h"
#include "game/ui/level/hud/UIRecipeItem.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/rewards/UiCoinsCounterWidget.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// A small goal for the tests to place in the hole's path, mostly at z = 2, where a gentle push
// ahead swallows it within seconds.
constexpr const char* Crumb = "Column_Lv0_Part";
// Out of reach by its place, not by its kind: the fixture puts it to the side and behind, at x =
// -25 and z = -10, while the tests mostly drive straight ahead.
constexpr const char* OutOfReach = "Column_Lv2_Part";

/// The HUD and the level's last screens, worked through the driver in levels and with saves made to measure.
class StagedLevelJourney : public testing::Test {
protected:
    StagedLevelJourney() : _driver({.DataFolder = _folder.Path()}) {
        // The island starts at x = -30, z = -15 and is 60 by 60, so land ends at x = 30 and z =
        // 45. The test of the hole at the kerb repeats that 30 and has to change with it.
        Setup.Layout.GroundConfig = {.GroundJson = GroundData::Island({-30, -15, 60, 60}).Serialize()};
        Setup.Place(OutOfReach, {-25, 0, -10});
        // With this as the sole goal, a level cannot be won by accident while a test drives ahead.
        // Tests that need a win or several cards replace the list.
        Setup.Layout.RecipeList = {{OutOfReach, 1}};
        Do("until playing");
    }
    void TearDown() override { EXPECT_THAT(Errors(), IsEmpty()); }

    // Throws instead of using an ASSERT, which would leave just this helper and let the test run
    // on. The message carries the command, the driver's answer and the UI at that moment.
    Json Do(const std::string& command) {
        Json answer = _driver.Execute(command);
        if (!answer["ok"].AsBool()) throw std::runtime_error(command + ": " + answer.Dump() + GameProbe::Ui().Dump());
        return answer;
    }
    void Press(const std::string& button) {
        LookAt(button);
        Do("tap " + button);
        Do("wait 0.5");
    }
    // Waits until the thing is there, gives it 0.6 seconds to settle, and then expects the probe
    // to find no layout problems. Since Press goes through here, the screens behind pressed
    // buttons are checked too. A problem fails the test without stopping it.
    void LookAt(const std::string& what) {
        Do("until " + what);
        Do("wait 0.6");
        EXPECT_THAT(GameProbe::Ui()["problems"].Items(), IsEmpty()) << what;
    }
    void Start() {
        Staging::Play(Setup);
        Do("wait 4");
    }
    // The stick keeps its position until the next command, so it has to be let go at the end, or
    // the hole would drive on through the steps that follow.
    void DriveAhead(double seconds) {
        Do("stick 0 1");
        Frames::RunFor(seconds);
        Do("stick 0 0");
    }
    // Replaces any Adjust that a test has set, and leaves the 8 seconds in Setup for later Starts
    // in the same test. Returns with the offer of more time open.
    void RunOutOfTime() {
        Setup.Adjust = [](LevelData& level) { level.DurationInSeconds = 8; };
        Start();
        DriveAhead(0.1);
        LookAt("play_on");
    }
    // How many popups stand between the loss and the game over screen depends on the level and the
    // player's state, so this presses on while a give-up button is showing, then waits for the
    // final screen.
    void GiveUp() {
        while (GameProbe::Ui()["buttons"].Dump().find("giveUpButton") != std::string::npos)
            Press("giveUpButton");
        LookAt("GameOver");
    }

    std::vector<std::string> Errors() { return FromJson<std::vector<std::string>>(Do("errors")["errors"]); }
    static std::vector<std::string> Texts() { return FromJson<std::vector<std::string>>(GameProbe::Ui()["texts"]); }
    static PlayerState& Player() { return PfdSaveGame::Get<PlayerState>(); }
    // Fetched anew at each call, so that no helper holds on to the HUD of an earlier level.
    static Ref<UIGame> Hud() { return UIManager::Instance()->Game; }
    static Ref<TextLabel> TimerText() { return Hud()->GetNode()->Find("timerText")->Get<TextLabel>(); }

    Staging::Setup Setup;

private:
    // Has to stay above the driver: members are built in order of declaration and destroyed in
    // reverse, so the folder is there before the driver takes its path and outlives it.
    TempFolder _folder;
    Driver _driver;
};

TEST_F(StagedLevelJourney, ABombLosesTheLevelAndAReviveResumesIt) {
    Setup.LevelNumber = 28;
    Setup.Place("Malus_Bomb", {0, 0.5f, 14});
    Start();
    Do("stick 0 0.4");
    LookAt("play_on");
    // Without this the revived hole would set off by itself, and the later measurement would not
    // show that it answers to a new push.
    Do("stick 0 0");
    EXPECT_THAT(Texts(), Contains("Boom!"));
    int coins = Player().Coins();

    // The second press comes while the popup is closing.
    Action buy = Handlers::Find(UIManager::Instance()->EndOfLevel->CurrentScreen()->GetNode(), "OnBuy");
    // The buy handler was looked up while the popup was still the current screen. Calling it
    // straight after the tap stands for a second press, and it must not charge again: from 2000
    // coins, 1100 remain, not 200.
    Do("tap buyButton");
    buy();
    Do("until playing");
    Do("wait 2");
    EXPECT_EQ(Player().Coins(), coins - 900);
    float before = GameProbe::State()["hole"]["z"].AsFloat();
    DriveAhead(1);
    EXPECT_GT(GameProbe::State()["hole"]["z"].AsFloat(), before + 2);
}

TEST_F(StagedLevelJourney, ABoosterAtZeroOffersThreeForCoins) {
    Start();
    Player().SetInventoryCount("Magnet", 0);
    // One coin short of the price of 1800, so buying opens the shop, hands out nothing and keeps
    // the level paused.
    Player().SetCoins(1799);
    EXPECT_THAT(Texts(), Contains("+"));
    Press("boosterMagnet");
    Press("buyButton");
    EXPECT_EQ(Player().GetBonusInventoryCount("Magnet"), 0);
    EXPECT_TRUE(GameManager::Instance()->IsPause);
    EXPECT_THAT(Texts(), Contains("Need more coins?")) << "the shop, over the booster's";
    Press("shopCloseButton");
    Do("wait 0.5");

    // The booster's offer is still open under the closed shop, so the same button now works, and
    // the exact price is enough.
    Player().SetCoins(1800);
    Press("buyButton");
    EXPECT_EQ(Player().Coins(), 0);
    EXPECT_EQ(Player().GetBonusInventoryCount("Magnet"), 3);
    EXPECT_FALSE(GameManager::Instance()->IsPause);

    // Two presses about a second apart use up one magnet: 3 becomes 2, not 1.
    Press("boosterMagnet");
    Press("boosterMagnet");
    EXPECT_EQ(Player().GetBonusInventoryCount("Magnet"), 2);
}

TEST_F(StagedLevelJourney, ANewBoostersFirstUseIsFreeAndTaughtOnce) {
    Setup.LevelNumber = 6;
    Player().SetInventoryCount("Magnet", 3);
    Start();
    Press("tapToUse");
    LookAt("boosterMagnet");
    EXPECT_EQ(Player().GetBonusInventoryCount("Magnet"), 3);
    // The same level starts again in the same game, so the lesson has to be remembered from the
    // first time.
    Start();
    EXPECT_THAT(GameProbe::Ui()["buttons"].Dump(), Not(HasSubstr("tapToUse")));
}

TEST_F(StagedLevelJourney, AHardLevelPaysMoreAndItsCardsLeaveAsTheyAreDone) {
    Setup.Adjust = [](LevelData& level) { level.Type = LevelDifficultyType::Hard; };
    Setup.Place(Crumb, {0, 0, 2});
    Setup.Place("Strawberry", {0, 0, 14});
    // Drops the unreachable goal, so that this level can be won.
    Setup.Layout.RecipeList = {{Crumb, 1}, {"Strawberry", 1}};
    Start();
    int coins = Player().Coins();
    std::vector<Ref<UIRecipeItem>> cards = Hud()->GetAllInChildren<UIRecipeItem>();
    ASSERT_EQ(cards.size(), 2u);

    Do("stick 0 0.3");
    ASSERT_TRUE(Frames::RunUntil([&] { return !cards[0]->IsActive(); }, 6));
    Do("wait 0.4");
    // The second card has to have moved into the first slot, give or take half a unit, once the
    // first is gone.
    EXPECT_NEAR(glm::distance(cards[1]->GetNode()->Position(), Hud()->GetNode()->Find("slot1")->Position()), 0, 0.5f);
    Do("play");
    // Here the win also opens the next pack, whose banner takes the place of the continue button.
    LookAt("tapToContinue");
    EXPECT_THAT(Texts(), Contains("Perfect!"));
    EXPECT_EQ(Player().Coins(), coins + 75);
}

TEST_F(StagedLevelJourney, SwallowsInQuickSuccessionRiseAsOneNumber) {
    for (int crumb = 0; crumb < 10; ++crumb)
        Setup.Place(Crumb, {0, 0, 2 + 0.5f * float(crumb)});
    Start();
    // Numbers sit on layers named after their value. A value without a layer is skipped, and the
    // graphics on the others are added up.
    const auto rising = [] {
        size_t shown = 0;
        for (int value = 0; value <= 100; ++value)
            if (Ref<Node> layer = Hud()->GetNode()->Find(fmt::format("XPDisplayPool_{}", value)))
                shown += layer->GetAllInChildren<Graphic>().size();
        return shown;
    };
    size_t most = 0;
    Do("stick 0 0.3");
    for (int frame = 0; frame < 240; ++frame) {
        Frames::Run(1);
        most = std::max(most, rising());
    }
    // The lower bound keeps the test from passing when no number appears at all. Ten crumbs half a
    // unit apart may show two numbers at once at most.
    EXPECT_GE(most, 1u);
    EXPECT_LE(most, 2u);
}

TEST_F(StagedLevelJourney, ARisingNumberIsNeverDrawnOverAnotherThatStillShows) {
    Start();
    const auto shownRects = [] {
        std::vector<Rect> rects;
        for (int value = 0; value <= 100; ++value)
            if (Ref<Node> layer = Hud()->GetNode()->Find(fmt::format("XPDisplayPool_{}", value)))
                for (const Ref<Graphic>& text : layer->GetAllInChildren<Graphic>())
                    if (text->Tint.a > 0.05f) rects.push_back(RectTransform::Of(text->GetNode())->WorldRect());
        return rects;
    };
    // Swallows at the same place, from close together to nearly apart.
    for (const double gap : {0.1, 0.3, 0.45, 0.6}) {
        SCOPED_TRACE(gap);
        Hud()->ShowXpText({0, 0, 2}, 3, -1, 1, {});
        Frames::RunFor(gap);
        Hud()->ShowXpText({0, 0, 2}, 4, -1, 1, {});
        for (int frame = 0; frame < 50; ++frame) {
            const std::vector<Rect> rects = shownRects();
            for (size_t one = 0; one < rects.size(); ++one)
                for (size_t other = one + 1; other < rects.size(); ++other)
                    EXPECT_FALSE(rects[one].Overlaps(rects[other])) << "frame " << frame;
            Frames::Run(1);
        }
        // Lets both numbers fade, so that the next gap starts with an empty HUD.
        Frames::RunFor(1);
    }
}

TEST_F(StagedLevelJourney, LargerRisingNumbersDrawOverSmallerOnesWhateverTheOrderTheyCameIn) {
    Start();
    for (const int value : {7, 3, 11, 5, 2, 9, 4}) {
        Hud()->ShowXpText({0, 0, 2}, value, -1, 1, {});
        // Apart in time, so that none is shown as a sum: each has faded before the next.
        Frames::RunFor(0.8);
    }
    // Any value shown above would do here, since it is the common parent that is wanted. Its later
    // children draw over earlier ones.
    const Ref<Node> layers = Hud()->GetNode()->Find("XPDisplayPool_7")->Parent();
    std::vector<int> order;
    for (int child = 0; child < layers->ChildCount(); ++child)
        if (const std::string name = layers->Child(child)->Name(); name.starts_with("XPDisplayPool_"))
            order.push_back(std::stoi(name.substr(name.find('_') + 1)));
    // Compared as numbers, since as text 11 would come before 2. The exact match also means that
    // values never shown have no layer.
    EXPECT_THAT(order, testing::ElementsAre(2, 3, 4, 5, 7, 9, 11));
}

TEST_F(StagedLevelJourney, ACardThatIsDoneLeavesNoGapAndTheOthersGrowBack) {
    Setup.Place(Crumb, {0, 0, 2});
    // Strawberry and apple lie off to the side, so that the crumb's card alone is done and three
    // remain.
    Setup.Place("Strawberry", {-25, 0, -5});
    Setup.Place("Apple", {-25, 0, 0});
    Setup.Layout.RecipeList = {{Crumb, 1}, {OutOfReach, 1}, {"Strawberry", 1}, {"Apple", 1}};
    Start();
    const Ref<Node> row = Hud()->GetNode()->Find("goalHorizontalLayout");
    std::vector<Ref<UIRecipeItem>> cards = Hud()->GetAllInChildren<UIRecipeItem>();
    ASSERT_EQ(cards.size(), 4u);
    ASSERT_LT(row->LocalScale().x, 0.99f) << "Four cards are squeezed to fit.";

    Do("stick 0 0.3");
    ASSERT_TRUE(Frames::RunUntil([&] { return !cards[0]->IsActive(); }, 6));
    Do("stick 0 0");
    Do("wait 0.5");
    EXPECT_FLOAT_EQ(row->LocalScale().x, 1);
    EXPECT_FALSE(Hud()->GetNode()->Find("slot4")->IsActive());
    EXPECT_NEAR(glm::distance(cards[1]->GetNode()->Position(), Hud()->GetNode()->Find("slot1")->Position()), 0, 0.5f);
}

TEST_F(StagedLevelJourney, AGoalIconFliesUnderTheCardsSoThatTheirCountsStayInSight) {
    Setup.Place(Crumb, {0, 0, 2});
    // The second crumb keeps the goal open: one swallow takes the count from 2 to 1, and the card
    // stays for the icon to fly to.
    Setup.Place(Crumb, {-25, 0, 5});
    Setup.Layout.RecipeList = {{Crumb, 2}};
    Start();
    const Ref<Node> hud = Hud()->GetNode();
    const auto flying = [&] {
        for (const Ref<Node>& child : hud->Children())
            if (child->Name() == "floatingIconImage(Clone)" && child->IsActive()) return child;
        return Ref<Node>();
    };
    Do("stick 0 0.3");
    ASSERT_TRUE(Frames::RunUntil([&] { return bool(flying()); }, 6));
    Do("stick 0 0");
    EXPECT_LT(flying()->SiblingIndex(), hud->Find("goalContainer")->SiblingIndex());
}

TEST_F(StagedLevelJourney, TheHoleLeansOverTheKerbAtMostAndNeverOverTheWater) {
    Start();
    Do("stick 1 0");
    Frames::RunFor(8);
    Do("stick 0 0");
    const Ref<Hole> hole = GameManager::Instance()->LocalPlayer();
    const float landEnd = 30, opening = hole->Size(), reach = hole->Position().x + opening / 2;
    EXPECT_GT(reach, landEnd) << "it stops short of the edge";
    // The rim must pass the edge by less than 12% of the opening: for a hole of size 4, it ends
    // between 30 and 30.48.
    EXPECT_LT(reach, landEnd + 0.12f * opening) << "it hangs over the kerb";
}

TEST_F(StagedLevelJourney, FloatingTextsStartOffTheHoleAndDriftAwayFromIt) {
    Start();
    const Ref<Hole> hole = GameManager::Instance()->LocalPlayer();
    // In the middle of the land they rise over the hole; at its far end, where the camera stops and the hole moves
    // up under the top bar, they go under it.
    for (const auto [seconds, direction] : {std::pair(0.0, 1.0f), std::pair(8.0, -1.0f)}) {
        DriveAhead(seconds);
        const Vec3 onScreen = HudCopies::OnScreen(hole->Position());
        // The distance on screen from the hole's centre to a point 0.6 of its size away, a little
        // beyond its radius of 0.5. Multiplying by the direction below lets one comparison serve
        // both above and under the hole.
        const float rim = HudCopies::OnScreen(hole->Position() + Vec3(0.6f * hole->Size(), 0, 0)).x - onScreen.x;
        const UIGame::FloatingStart start = Hud()->GetSpawnPosition(hole->Position(), Hud()->XpRise(), 70);
        EXPECT_EQ(start.Direction, direction) << seconds;
        EXPECT_GT((start.At.y - onScreen.y) * direction, rim) << seconds;
    }
}

/// The coins of the popup that sells more time stand clear of the HUD's timer, star bar, cards and pause button, which
/// still show under it, at every window shape.
TEST_F(StagedLevelJourney, TheCoinsOfAPopupOverTheLevelStandClearOfTheHud) {
    RunOutOfTime();
    const Ref<Node> popup = UIManager::Instance()->EndOfLevel->CurrentScreen()->GetNode();
    const Ref<UiCoinsCounterWidget> coins = popup->GetInChildren<UiCoinsCounterWidget>();
    ASSERT_TRUE(coins);
    const Ref<Node> hud = Hud()->GetNode();
    for (const Vec2Int& shape : {Vec2Int(540, 960), Vec2Int(720, 1280), Vec2Int(1280, 720)}) {
        SCOPED_TRACE(fmt::format("{}x{}", shape.x, shape.y));
        Display::SetSize(shape);
        // The layout needs time to follow the new size, and the rectangles are read again for each
        // shape.
        Do("wait 0.5");
        const Rect pill = RectTransform::Of(coins->GetNode())->WorldRect();
        for (const char* part : {"goalContainer/timer", "goalContainer/pauseButton", "goalContainer/goals"})
            EXPECT_FALSE(pill.Overlaps(RectTransform::Of(hud->Find(part))->WorldRect())) << part;
    }
}

TEST_F(StagedLevelJourney, TheTimerPulsesFromThirtySecondsAndCountsChangesOnAndOff) {
    Setup.Adjust = [](LevelData& level) { level.DurationInSeconds = 34; };
    Start();
    DriveAhead(0.1);
    ASSERT_TRUE(Frames::RunUntil([] { return TimerText()->GetText() == "0:30"; }, 6));
    EXPECT_GT(TimerText()->Tint.g, 0.95f);
    Do("wait 0.9");
    EXPECT_LT(TimerText()->Tint.g, 0.5f);

    // The clock still reads 0:30 here, so 45 more seconds give 75, or 1:15. Taking 200 from that
    // stops at 0:01 instead of ending the level.
    for (auto [change, shown] : {std::pair(45, "1:15"), std::pair(-200, "0:01")}) {
        change > 0 ? GameManager::Instance()->AddTime(change) : GameManager::Instance()->RemoveTime(-change);
        ASSERT_TRUE(Frames::RunUntil([] { return !GameManager::Instance()->IsAddingTime; }, 2));
        EXPECT_EQ(TimerText()->GetText(), shown);
    }
}

TEST_F(StagedLevelJourney, AWinStreakAddsItsWarningUnlessTheRemoteLimitCutsIt) {
    Setup.LevelNumber = 22;
    Player().WinStreak = 2;
    RunOutOfTime();
    Press("giveUpButton");
    LookAt("bag_warning");
    GiveUp();
    Do("wait 1");
    EXPECT_THAT(Texts(), Contains("0/3"));

    // With the limit at zero no popup may come between the loss and the game over screen. The
    // level is again the 8 second one that RunOutOfTime left in Setup.
    DVR::EolFailScreenPriorityToggle().SetValue(true);
    ScreenTunables::Remote::EolFailMaxScreens().SetValue(0);
    Start();
    DriveAhead(0.1);
    LookAt("GameOver");
    EXPECT_FALSE(UIManager::Instance()->EndOfLevel->IsOpen());
}

TEST_F(StagedLevelJourney, TheStrikeRushAndTheTemplateFeaturesWarnOfWhatALossCostsInTheFixedOrderToo) {
    // Reports itself active whatever its model says, so the warning shows although the model
    // behind it is bare.
    struct ItemsAtStake final : MetaFeatureEndOfLevelViewModel {
        using MetaFeatureEndOfLevelViewModel::MetaFeatureEndOfLevelViewModel;
        bool IsActive() const override { return true; }
    };
    Setup.LevelNumber = 40;
    Setup.Adjust = [](LevelData& level) { level.DurationInSeconds = 8; };
    // The steps of RunOutOfTime are written out here because both warnings have to be registered
    // after the level starts and before it is lost.
    Start();
    const Ref<UIEndOfLevel> end = UIManager::Instance()->EndOfLevel;
    end->RegisterScreen(
        Prefab<UIStrikeRushLossWarningPopup>(std::string("screens/strikerush/loss_warning")).Instantiate());
    end->InitializeView<UIStrikeRushLossWarningPopup>(
        std::make_shared<DebugStrikeRushEndOfLevelScreenViewModel>(true, false, 2, 10, 5));
    const Ref<UITeamBattleLossWarningPopup> battle =
        Prefab<UITeamBattleLossWarningPopup>(std::string("features/teambattle/loss_warning")).Instantiate();
    auto config = std::make_shared<MetaFeatureConfig>();
    config->Init(FeatureId::TeamBattle);
    battle->BindViewModel(std::make_shared<ItemsAtStake>(
        std::make_shared<MetaFeatureModel>(config, std::make_shared<MetaFeatureState>())));
    end->RegisterScreen(battle);
    DriveAhead(0.1);
    LookAt("play_on");

    std::vector<std::string> warned;
    for (int popup = 0; popup < 6 && GameProbe::Ui()["buttons"].Dump().find("giveUpButton") != std::string::npos;
         ++popup) {
        Press("giveUpButton");
        Do("wait 1");
        for (const char* message : {"Give up, and your streak falls back to the first step!",
                                    "Give up now and these shields won't count for your team."})
            if (std::ranges::count(Texts(), message) > 0) warned.emplace_back(message);
    }
    LookAt("GameOver");
    // A message is noted once per popup that shows it, so each warning must appear on exactly one
    // popup, in either order.
    EXPECT_THAT(warned, testing::UnorderedElementsAre(HasSubstr("streak"), HasSubstr("shields")));
}

TEST_F(StagedLevelJourney, AFeaturesFailingTaskDoesNotKeepGameOverAway) {
    RunOutOfTime();
    bool laterTaskRan = false;
    UIManager::Instance()->EndOfLevel->TasksBeforeGameOverScreen = {
        // The comma operator sets the flag first and then returns an empty task.
        []() -> Task<> { throw std::runtime_error("no connection"); }, [&] { return laterTaskRan = true, Task<>(); }};
    GiveUp();
    EXPECT_TRUE(laterTaskRan);
    // Reading the errors here comes before the teardown's check, which relies on this one no
    // longer being listed.
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("no connection")));
}

TEST_F(StagedLevelJourney, RetryingWithNoLifeOffersARefill) {
    RunOutOfTime();
    GiveUp();
    // Set after the loss, so that retrying finds no life left and has to go through the refill, at
    // 900 coins.
    Player().SetLives(0);
    int coins = Player().Coins();
    Press("retryButton");
    Press("refillButton");
    EXPECT_EQ(Player().Coins(), coins - 900);
    Do("until playing");
}

TEST_F(StagedLevelJourney, TheRefillShowsTheCoinsOnceInALevelAndAtHome) {
    // Counts texts equal to the player's coins across the whole UI, so a second counter on a
    // screen underneath would show up as 2.
    const auto coinCounters = [] { return std::ranges::count(Texts(), std::to_string(Player().Coins())); };
    // The first levels are the game's own, and end at home.
    Do("advance 3");
    Player().SetLives(0);
    Press("playButton");
    // The popup's button shares its name with the one at home, and the parent's name tells them
    // apart.
    Press("StartGame/playButton");
    LookAt("refillButton");
    EXPECT_EQ(coinCounters(), 1);
    Press("NoMoreLivesPopup/closeButton");

    RunOutOfTime();
    GiveUp();
    Player().SetLives(0);
    Press("retryButton");
    LookAt("refillButton");
    EXPECT_EQ(coinCounters(), 1);
}

TEST_F(StagedLevelJourney, RetryingWithUnlimitedLivesNeedsNone) {
    RunOutOfTime();
    GiveUp();
    Player().SetLives(0);
    // Taken from the game's own clock, so the hour still lies ahead when the game compares. With
    // no lives left, it is this timer that lets the retry go straight into play.
    Player().UnlimitedLivesTimer = IPlayfabManager::GetSecuredDateTime().AddHours(1);
    Press("retryButton");
    Do("until playing");
}

} // namespace
} // namespace pitfold
