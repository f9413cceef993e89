/*
 * Plays whole levels in the running game and checks what comes of them: swallowing, growth,
 * boosters, special items, goals and the super hole. A test fills in Setup, starts the level,
 * steers with an injected stick or calls the managers directly, and lets frames pass until the
 * effect should show. The counts are read from the live level state, where a swallowed item is no
 * longer listed. Errors pile up in the driver until they are read, and any left at the end fail
 * the test.
 */
#include <gmock/gmock.h>

#include "drive/driver/Driver.h"
#include "drive/driver/Frames.h"
#include "drive/driver/GameProbe.h"
#include "drive/driver/Staging.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "game/config/IApp.h"
#include "game/config/tunables/DVR.h"
#include "game/gameflow/GameManager.h"
#include "game/levelcontent/ground/GroundData.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItemList.h"
#include "game/levelcontent/spawn/LiveEventItems.h"
#include "game/levelplay/bonus/ActivableGameBonus.h"
#include "game/levelplay/bonus/BonusManager.h"
#include "game/levelplay/bonus/BoosterTunables.h"
#include "game/levelplay/compass/Target.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/superhole/SBHProxy.h"
#include "game/levelplay/superhole/SuperBlackHole.h"
#include "game/levelplay/superhole/SuperBlackHoleAnalytics.h"
#include "game/progression/LevelData.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/level/UIQuitConfirm.h"
#include "game/ui/level/end/UILossWarningInfoItemBase.h"
#include "game/ui/screens/UIManager.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Small fits the hole from the start. Medium needs hole level 1 or an enlarged hole.
constexpr const char* Small = "Column_Lv0_Part";
constexpr const char* Medium = "Column_Lv1_Part";
constexpr const char* Large = "Column_Lv2_Part";

/// The real game, in a level that each test lays out. Its goal is a large item out of the way, unless the test sets
/// one.
class LevelPlayTest : public testing::Test {
protected:
    LevelPlayTest() : _driver({.DataFolder = _folder.Path()}) {
        Setup.Layout.GroundConfig = {.GroundJson = GroundData::Island({-30, -15, 60, 60}).Serialize()};
        // Far in a corner, this goal keeps a level from being won by accident while a test does
        // something else.
        Setup.Place(Large, {-25, 0, -10});
        Setup.Layout.RecipeList = {{Large, 1}};
    }
    // A test that provokes errors has to read them with Errors() itself, which also clears them;
    // what remains here counts as a failure.
    ~LevelPlayTest() override { EXPECT_THAT(Errors(), IsEmpty()); }

    void Start() { Staging::Play(Setup); }
    // Lays out rows of five, 1.5 apart. Index 7 is column 2 of row 1 and so lands at corner + (3,
    // 0, 1.5).
    void PlaceGrid(const char* id, int count, Vec3 corner) {
        for (int i = 0; i < count; ++i)
            Setup.Place(id, corner + Vec3(i % 5, 0, i / 5) * 1.5f);
    }
    std::vector<std::string> Errors() {
        return FromJson<std::vector<std::string>>(_driver.Execute("errors")["errors"]);
    }

    // These look the objects up on each call, so they stay right after a test has loaded another
    // level.
    static GameManager& Game() { return *GameManager::Instance(); }
    static LevelManager& Manager() { return *LevelManager::Instance(); }
    static LevelState& State() { return *Manager().LevelState(); }
    static Hole& TheHole() { return *Game().LocalPlayer(); }
    static int Count(std::string_view id) {
        return int(std::ranges::count_if(State().Items, [&](const auto& item) { return item->Id() == id; }));
    }
    static Ref<FallingItem> First(std::string_view id) {
        const auto found = std::ranges::find_if(State().Items, [&](const auto& item) { return item->Id() == id; });
        return found == State().Items.end() ? nullptr : *found;
    }
    static Ref<ActivableGameBonus> Booster(std::string_view id) {
        for (const auto& booster : Game().GetAllInChildren<ActivableGameBonus>())
            if (booster->Id == id) return booster;
        return nullptr;
    }

    /// Steers there, and waits for whatever is falling.
    static void DriveTo(Vec2 target) {
        // The stick is at full tilt until the hole is within 0.5 of the target and eases off from
        // there. A target off the land is never reached, so the run then ends at the limit of 10
        // and the test goes on.
        Frames::RunUntil(
            [&] {
                const Vec2 offset = target - Vec2(TheHole().Position().x, TheHole().Position().z);
                Input::Inject::Stick(Math::ClampLength(offset * 2.0f, 1));
                return glm::length(offset) < 0.1f;
            },
            10);
        // Without this the last tilt would stay in force and the hole would creep on while things
        // fall.
        Input::Inject::Stick({});
        Frames::RunFor(1.5);
    }
    // Lets time pass with the game paused, to show that effects count seconds of play only.
    static void Pause(double seconds) {
        Game().IsPause = true;
        Frames::RunFor(seconds);
        Game().IsPause = false;
    }

    Staging::Setup Setup;

private:
    // Declared before the driver, so the folder exists when the driver is built and outlives it on
    // the way down.
    TempFolder _folder;
    Driver _driver;
};

TEST_F(LevelPlayTest, TheHoleTakesWhatFitsGrowsAndWinsWithTheLastGoal) {
    Setup.Place(Small, {0, 0, 3});
    Setup.Place(Medium, {0, 0, 7});
    for (int height = 0; height < 20; ++height)
        Setup.Place(Small, {0, 0.83f * height, 11});
    Setup.Layout.RecipeList = {{Medium, 1}};
    Start();
    EXPECT_TRUE(TheHole().IsInvincible);

    DriveTo({0, 3});
    EXPECT_FALSE(TheHole().IsInvincible);
    EXPECT_EQ(Count(Small), 20);
    DriveTo({0, 7});
    // Compared exactly: an item that is too big must not even be nudged by the hole passing under
    // it.
    EXPECT_EQ(First(Medium)->Position(), Vec3(0, 0, 7));

    DriveTo({0, 11});
    Frames::RunFor(2);
    EXPECT_EQ(Count(Small), 0);
    // With one experience for each of the 21 small items and 20 needed for the first level, one is
    // left over.
    EXPECT_EQ(TheHole().Level(), 1);
    EXPECT_EQ(TheHole().Xp(), 1);
    EXPECT_EQ(GameProbe::Phase(), "playing");

    DriveTo({0, 7});
    EXPECT_EQ(GameProbe::Phase(), "won");
}

TEST_F(LevelPlayTest, TheHoleStaysOnTheLandAndReachesItsCorners) {
    Setup.Place(Small, {29.4f, 0, -14.4f});
    Start();
    for (const int level : {0, 10}) {
        // The target lies beyond the corner at (30, -15), so the hole is pressed against both
        // edges, first at its smallest and then at its largest level.
        TheHole().SetLevel(level, false);
        DriveTo({40, -40});
        EXPECT_LT(TheHole().Position().x, 30);
        EXPECT_GT(TheHole().Position().z, -15);
        EXPECT_EQ(Count(Small), 0);
    }
}

TEST_F(LevelPlayTest, WhatWasTooBigFallsInWhenTheHoleGrowsUnderIt) {
    // In a corner, on an edge and in the open: the hole stays where it is, as it does when pushed into a corner.
    const struct {
        Vec2 place, driveTo;
    } cases[] = {{{29.1f, -14.1f}, {40, -40}}, {{29.1f, 10}, {40, 10}}, {{10, 30}, {10, 30}}};
    for (const auto& c : cases)
        Setup.Place(Medium, {c.place.x, 0, c.place.y});
    Start();
    for (const auto& [place, driveTo] : cases) {
        const int before = Count(Medium);
        // The case before left the hole grown, so it is put back; otherwise the next item would
        // fall in at once.
        TheHole().SetLevel(0, false);
        TheHole().SetXp(0);
        DriveTo(driveTo);
        Frames::RunFor(1);
        EXPECT_EQ(Count(Medium), before) << place.x << ", " << place.y;

        // Exactly the 20 needed for level 1, given while the hole stands still. The item must fall
        // because the hole grew, not because it moved.
        TheHole().AddXp(20, {}, 1, true);
        ASSERT_EQ(TheHole().Level(), 1);
        Frames::RunFor(2);
        EXPECT_EQ(Count(Medium), before - 1) << place.x << ", " << place.y;
    }
}

TEST_F(LevelPlayTest, ExperienceCarriesOverAndEndsAtTheLastLevel) {
    Start();
    int levelUps = 0;
    TheHole().OnHoleLevelUp.Subscribe(Forever, [&] { ++levelUps; });
    // The sum pays for three levels (20, 35 and 60) and leaves 7. One call raises the level-up
    // event once, however many levels it covers.
    TheHole().AddXp(20 + 35 + 60 + 7, {}, 1, true);
    EXPECT_EQ(std::tuple(TheHole().Level(), TheHole().Xp(), TheHole().ActivationLevel(), levelUps),
              std::tuple(3, 7, 2, 1));

    // A super hole configured without multipliers leaves the requirements as they are.
    TheHole().SetXpMultiplier({});
    // Level 3 asks for 100. With the 7 carried over this makes 99, one short, and the next single
    // point tips it.
    TheHole().AddXp(100 - 7 - 1, {}, 1, true);
    EXPECT_EQ(TheHole().Level(), 3);
    TheHole().AddXp(1, {}, 1, true);
    EXPECT_EQ(TheHole().Level(), 4);

    // Neither a multiplier nor the ease mechanic may turn "never" into "always".
    PfdSaveGame::Get<PlayerState>().EaseMechanicDefeatCount = 20;
    TheHole().SetXpMultiplier({0.0001f});
    for (int i = 0; i < 3; ++i)
        TheHole().AddXp(1000, {}, 1, true);
    EXPECT_EQ(TheHole().Level(), 10);
}

TEST_F(LevelPlayTest, StarsFollowTheTimeLeft) {
    Setup.Adjust = [](LevelData& level) { level.DurationInSeconds = 50; };
    Start();
    // Of 50 seconds, 35 are 70 percent and just earn three stars, while 34 are 68 percent and do
    // not. The values fall because time is only ever taken away here.
    for (const auto [left, stars] : {std::pair(35, 3), {34, 2}, {12, 1}}) {
        Game().RemoveTime(Game().Duration() - left);
        EXPECT_EQ(Game().CalculateStars(), stars) << left;
    }
}

// Runs each case twice, with the improved magnet switched off and on, as both have to keep the
// same promises.
class MagnetTest : public LevelPlayTest, public testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(EitherMagnet, MagnetTest, testing::Bool());

TEST_P(MagnetTest, PullsRestingItemsForTenSecondsOfPlay) {
    for (const Vec3& position :
         {Vec3(2.5f, 0, 0), Vec3(-1.7f, 0, 1.7f), Vec3(0, 0, -2.5f), Vec3(2.4f, 0, 12), Vec3(2.4f, 0, 22)})
        Setup.Place(Small, position);
    Setup.Place("Malus_Bomb", {-2.2f, 0.5f, -1});
    Start();
    BoosterTunables::Remote::ImprovedMagnetEnabled().SetValue(GetParam());
    Booster("Magnet")->OnActivateBonus(true);
    Frames::RunFor(3);
    EXPECT_EQ(Count(Small), 2);
    EXPECT_EQ(Count("Malus_Bomb"), 1);

    // Twice as long as the magnet lasts: were paused time counted, the item at z = 12 would no
    // longer be drawn in.
    Pause(20);
    DriveTo({0, 12});
    Frames::RunFor(1);
    EXPECT_EQ(Count(Small), 1);
    const float percent = Booster("Magnet")->Percent;
    EXPECT_NEAR(percent, 0.25f, 0.1f);
    // Percent is the share of the ten seconds still to run, so this waits for the rest and a
    // little more.
    Frames::RunFor(percent * 10 + 0.1);
    EXPECT_FALSE(Booster("Magnet")->IsActivated);
    EXPECT_FLOAT_EQ(First("Malus_Bomb")->Rigidbody()->Mass(), 1.2f);

    // The last item lies 2.4 to the side, within reach of a working magnet, and has to stay now
    // that it is off.
    DriveTo({0, 22});
    EXPECT_EQ(Count(Small), 1);
}

TEST_P(MagnetTest, AMagnetItemDuringTheBoosterLeavesNoHumBehind) {
    Setup.Place("Bonus_Magnet", {10, 0.2f, 0});
    Start();
    BoosterTunables::Remote::ImprovedMagnetEnabled().SetValue(GetParam());
    const auto looping = [] {
        return std::ranges::count_if(Node::FindAll<AudioSource>(),
                                     [](const auto& source) { return source->Loop && source->IsPlaying(); });
    };
    // The level may have looping sounds of its own, so the hum is counted against this number.
    // Booster and item together may add only one.
    const auto quiet = looping();

    Booster("Magnet")->OnActivateBonus(true);
    Frames::RunFor(1);
    Manager().OnValidateItem(First("Bonus_Magnet"));
    Frames::RunFor(1);
    EXPECT_EQ(looping(), quiet + 1);
    Frames::RunFor(10);
    EXPECT_FALSE(Booster("Magnet")->IsActivated);
    EXPECT_EQ(looping(), quiet);
}

TEST_F(LevelPlayTest, FreezeStopsTheTimerAndAnItemDoesNotLockTheBooster) {
    Setup.Place("Bonus_Freeze", {10, 0.2f, 0});
    Start();
    DriveTo({0, 1});
    const int left = Game().Duration();
    Booster("TimeFreeze")->OnActivateBonus(true);
    Frames::RunFor(9.9);
    EXPECT_EQ(Game().Duration(), left);

    // The item comes just before the booster's ten seconds are up and carries the freeze on for
    // about ten more. Both must then end together, or the booster would stay locked.
    Manager().OnValidateItem(First("Bonus_Freeze"));
    Frames::RunFor(9.9);
    EXPECT_EQ(Game().Duration(), left);
    EXPECT_TRUE(Booster("TimeFreeze")->IsActivated);
    Frames::RunFor(1);
    EXPECT_LT(Game().Duration(), left);
    EXPECT_FALSE(Booster("TimeFreeze")->IsActivated);
}

TEST_F(LevelPlayTest, TheCompassMarksTheTenNearestGoalsForFifteenSeconds) {
    // Placed from the farthest to the nearest, so taking the first ten of the list would be wrong.
    // The tenth nearest lies at 3 + 2 x 10 = 23.
    for (int i = 14; i > 0; --i)
        Setup.Place(Small, {0, 0, 3 + 2 * i});
    Setup.Layout.RecipeList = {{Small, 14}};
    Start();
    const auto marked = [] {
        std::vector<float> distances;
        for (const auto& marker : Node::FindAll<Target>())
            if (marker->IsEnabled()) distances.push_back(marker->GetNode()->Position().z);
        return std::pair(distances.size(), distances.empty() ? 0 : std::ranges::max(distances));
    };

    Booster("Compass")->OnActivateBonus(true);
    // A second call while the compass is on must not list the goals twice.
    Manager().EnableCompass();
    EXPECT_EQ(Manager().CompassTargetItems.size(), 14);
    Frames::RunFor(14.8);
    EXPECT_EQ(marked(), std::pair(size_t{10}, 23.0f));
    Frames::RunFor(0.4);
    EXPECT_EQ(marked().first, 0);
}

TEST_F(LevelPlayTest, EnlargingLetsInWhatLayOverTheHoleAndIsPaidFor) {
    Setup.Place(Medium, {0, 0, 4});
    Start();
    DriveTo({0, 4});
    const int owned = Booster("Enlarge")->GetCount();
    const float size = TheHole().Size();
    Booster("Enlarge")->OnActivateBonus(false);
    Frames::RunFor(2);
    EXPECT_EQ(Count(Medium), 0);
    EXPECT_EQ(Booster("Enlarge")->GetCount(), owned - 1);
    Frames::RunFor(8.2);
    EXPECT_EQ(TheHole().Size(), size);
}

TEST_F(LevelPlayTest, EveryBonusAndMalusItemIsSafeToSwallow) {
    std::vector<std::string> ids;
    // The ids come from the mounted assets, so a new bonus or malus item is covered without a
    // change here. The part after the last slash is the id.
    for (const char* prefix : {"items/common/Bonus_", "items/common/Malus_"})
        for (const std::string& key : Assets::KeysUnder(prefix))
            ids.push_back(key.substr(key.rfind('/') + 1));
    for (size_t i = 0; i < ids.size(); ++i)
        Setup.Place(ids[i], {10, 1, 2.0f * i});
    Setup.Place(Small, {2, 0, 0});
    Start();

    // Without a super hole its three items do nothing, and the hole has not moved, so the bomb does nothing either.
    for (const std::string& id : ids)
        Manager().OnValidateItem(First(id));
    // The level starts with 300 seconds. The sums hold only if each item that changes time or
    // experience does so exactly once.
    EXPECT_EQ(Game().Duration(), 300 + 10 + 5 - IApp::Settings().MalusAntiChronoTimeInGame);
    EXPECT_EQ(TheHole().TotalXpCurrentLevel(), 10 + 8);
    EXPECT_TRUE(First(Small)->IsGiant);
    Frames::RunFor(25);
    EXPECT_EQ(First(Small)->GetNode()->LocalScale(), Vec3(1));
    EXPECT_EQ(GameProbe::Phase(), "playing");
}

TEST_F(LevelPlayTest, ABombLosesTheLevelAfterTheFirstSecondsAndFreezesWhatIsFalling) {
    Setup.Place("Malus_Bomb", {0, 0.5f, 3});
    Setup.Place("Malus_Bomb", {0, 0.5f, 20});
    Start();
    // Swallowed within the first seconds of the level, this bomb is used up without exploding.
    DriveTo({0, 3});
    EXPECT_EQ(Count("Malus_Bomb"), 1);
    EXPECT_FALSE(Game().Exploded());

    DriveTo({0, 20});
    EXPECT_TRUE(Game().Exploded());
    // Set off from high up, so that it is still in the air when the level is lost.
    const Ref<FallingItem> falling = Manager().SpawnItem(Small, {10, 200, 0}, {1, 0, 0, 0}).Result();
    falling->WakeUp(false);
    ASSERT_TRUE(Frames::RunUntil([] { return GameProbe::Phase() == "lost"; }, 2.1));
    const float height = falling->Rigidbody()->Position().y;
    Frames::RunFor(1);
    EXPECT_NEAR(falling->Position().y, height, 1);

    Game().ReviveAfterExplosion();
    // No frame has run since the revival, so this speed cannot come from gravity building up
    // again; it must be the one held from before.
    EXPECT_LT(falling->Rigidbody()->Velocity().y, -5);
}

TEST_F(LevelPlayTest, TheFirstLevelWithBombsTellsOfThemAsItStarts) {
    Setup.LevelNumber = DVR::BombsUnlockLevel().Value();
    Staging::Load(Setup);
    const auto told = [] {
        const std::vector<std::string> screens = GameProbe::Screens();
        return std::ranges::find(screens, "MalusInfos") != screens.end();
    };
    EXPECT_TRUE(Frames::RunUntil(told, 30)) << GameProbe::Ui().Dump();
}

TEST_F(LevelPlayTest, CoinsBonusesAndBombsComeWithTheirLevels) {
    PlaceGrid(Small, 40, {10, 0, 10});
    Setup.Layout.RecipeList = {{Small, 40}};
    // Every level asks for three bombs, so it is the level number alone that keeps them out before
    // 27.
    Setup.Adjust = [](LevelData& level) {
        std::tie(level.BombAmount, level.BombProximity) = std::pair(Vec2Int(3), Vec2(0, 5));
    };
    const struct {
        int level;
        bool coins;
        int lightning, chronos, bombs;
    } cases[] = {{14, false, 0, 0, 0}, {15, true, 0, 0, 0}, {17, true, 4, 0, 0},
                 {18, true, 0, 6, 0},  {26, true, 0, 0, 0}, {27, true, 0, 0, 3}};
    for (const auto& c : cases) {
        Setup.LevelNumber = c.level;
        Staging::Load(Setup);
        // Instance() is tested first because Game() dereferences it, and there may be no manager
        // while a level loads.
        ASSERT_TRUE(Frames::RunUntil([] { return GameManager::Instance() && Game().LocalPlayer(); }, 30));
        EXPECT_EQ(
            std::tuple(Count("CoinInGame") >= 5, Count("Bonus_Lightning"), Count("Bonus_Chrono"), Count("Malus_Bomb")),
            std::tuple(c.coins, c.lightning, c.chronos, c.bombs))
            << c.level;
    }
}

TEST_F(LevelPlayTest, LiveEventsPlaceTheirItemsOnHostsOfTheirOwn) {
    PlaceGrid(Small, 19, {10, 0, 10});
    Start();
    const size_t before = State().Items.size();
    const size_t hosts = State().AvailableItemsToSpawnOn.size();
    LiveEventItems::LadderItem = [] { return LevelManager::Instance()->SpecialPrefabsList->GetDefinitionAt(1); };
    LiveEventItems::PlayerCanCollectItemsForTeamEvent =
        LiveEventItems::PlayerCanCollectItemsForSoloEvent = [] { return true; };
    Manager().SpawnSpecialItems().Result();
    // Ten items take only nine hosts, since one team event item goes to a fixed place at (0, 0,
    // 3).
    EXPECT_EQ(State().Items.size() - before, 4 + 3 + 3);
    EXPECT_EQ(hosts - State().AvailableItemsToSpawnOn.size(), 4 + 2 + 3);
    EXPECT_EQ(First("S_TeamEventItem")->Position(), Vec3(0, 0, 3));
    // The hook is static and would outlast this test.
    LiveEventItems::LadderItem = nullptr;
}

TEST_F(LevelPlayTest, ALadderItemThatCannotBeFoundSaysWhichOneWasLookedFor) {
    PlaceGrid(Small, 19, {10, 0, 10});
    Start();
    // A hook that returns nothing is not the same as no hook: an event is running, but its item is
    // missing, and that is worth an error.
    LiveEventItems::LadderItem = [] { return std::shared_ptr<FallingItemDefinition>(); };
    LiveEventItems::LadderItemPlace = [] { return std::string("at index 4 in theme JapanWeek"); };
    Errors();
    Manager().SpawnSpecialItems().Result();
    EXPECT_THAT(Errors(), Contains(HasSubstr("Missing definition or prefab for Ladder special item at index 4 in "
                                             "theme JapanWeek")));
    LiveEventItems::LadderItem = nullptr;
    LiveEventItems::LadderItemPlace = nullptr;
}

TEST_F(LevelPlayTest, ASwallowedSoloEventItemCountsForTheEventAndItsCounterShowsTheCount) {
    Setup.Place("S_SoloEventItem", {0, 0, 3});
    Setup.Place("S_SoloEventItem", {0, 0, 5});
    Start();
    // The scene's own hook asks the event's manager, which this level has none of.
    int collected = 0;
    // Set after Start, because the scene installs its own hook. The second Start below replaces
    // this one in the same way.
    LiveEventItems::CollectSoloEventItem = [&collected] { return std::optional<int>(++collected); };
    DriveTo({0, 3});
    DriveTo({0, 5});
    Frames::RunFor(2);
    EXPECT_EQ(collected, 2);
    // The quotes make the text match as a whole, so a 2 inside a longer number does not count.
    EXPECT_THAT(GameProbe::Ui()["texts"].Dump(), HasSubstr("\"2\""));

    // Without the event the item is swallowed like any other, and counts for nothing.
    Start();
    DriveTo({0, 3});
    EXPECT_EQ(Count("S_SoloEventItem"), 1);
}

TEST_F(LevelPlayTest, GoalsNeverAskForMoreThanTheLevelHolds) {
    const auto holder = [](std::string id, std::string held) {
        // The id is captured by value because the text is produced later, after the call to holder
        // has returned.
        return AssetFile{"items/" + id + ".json", [held] {
                             return R"({"use": "level/items/box", "definition": {"SpawnData": [{"Item": ")" + held +
                                    R"(", "Amount": 3}]}})";
                         }};
    };
    Assets::Mount("test", {holder("Crate", Small), holder("Loop", "Loop")});
    PlaceGrid(Small, 4, {10, 0, 0});
    PlaceGrid("Crate", 2, {10, 0, 10});
    PlaceGrid("Loop", 1, {10, 0, 20});
    PlaceGrid("DoorBox_1", 1, {10, 0, 30});
    Setup.Layout.BalloonData = {{.ItemId = Small, .Indexes = {1, 99}}};
    // Four items on the ground and three in each of two crates make 10, so the goal of 12 is cut
    // to 10. The second entry for the same item is dropped with an error, and balloon index 99
    // points past the items and adds none.
    Setup.Layout.RecipeList = {{Small, 12}, {Small, 1}, {"Balloon_Red", 1}, {Medium, 5}};
    Start();

    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("leads back to itself"), HasSubstr("Duplicate Recipe Item")));
    EXPECT_EQ(State().Goal, (OrderedMap<std::string, int>{{Small, 10}, {"Balloon_Red", 1}, {Medium, 5}}));
    EXPECT_EQ(State().TotalTargetItems, 10);
    // Index 1 of the row stands at 10 + 1.5 = 11.5 and carries the balloon, so swallowing it pays
    // off the balloon goal as well.
    DriveTo({11.5f, 0});
    EXPECT_EQ(State().Goal["Balloon_Red"], 0);
}

TEST_F(LevelPlayTest, ABrokenLayoutIsNeverAFreeWin) {
    // Without any ground, what is not resting must not fall out of the level and count.
    Setup.Layout.GroundConfig->GroundJson = "{";
    Setup.Place("Bonus_Compass", {5, 1, 5});
    // back() means the item placed last, so this line has to come before the next Place.
    Setup.Layout.InstantiateData.back().itemData.back().sk = false;
    Setup.Place("NoSuchItem", {});
    Setup.Layout.RecipeList = {{"Bonus_Compass", 1}};
    Start();
    Frames::RunFor(6);
    EXPECT_EQ(GameProbe::Phase(), "playing");
    EXPECT_THAT(Errors(), Contains(HasSubstr("Invalid ground data, case A")));

    Setup.Place(Small, {0, -INFINITY, 0});
    Staging::Load(Setup);
    Frames::RunFor(6);
    // A pose that cannot exist keeps the level from starting at all, and the player is offered a
    // retry.
    EXPECT_FALSE(Game().HasGameStarted);
    EXPECT_THAT(GameProbe::Ui().Dump(), HasSubstr("retry"));
    EXPECT_THAT(Errors(), Contains(HasSubstr("impossible pose")));
}

TEST_F(LevelPlayTest, OnABreakTimeLevelOnlyCoinsCount) {
    Setup.Place("Coin_Bag", {10, 0, 0});
    Setup.Place(Small, {10, 0, 10});
    Setup.Layout.RecipeList = {};
    Setup.Adjust = [](LevelData& level) { level.Type = LevelDifficultyType::Breaktime; };
    Start();
    // Takes everything at once, yet with no goals in the recipe this must not end the level as a
    // win.
    Manager().CollectAllItems();
    Frames::RunFor(2);
    EXPECT_EQ(Manager().Coins(), 10);
    EXPECT_EQ(GameProbe::Phase(), "playing");
}

TEST_F(LevelPlayTest, TheBagThrowsOnePairForEachWinOfTheStreak) {
    PlaceGrid(Small, 3, {0, 0, 6});
    Start();
    Manager().SpawnBagBonusItemFrom({0, 10, 0}, 8).Result();
    Frames::RunFor(4);
    EXPECT_EQ(Count("Bonus_Lightning"), 8);
    EXPECT_EQ(Count("Bonus_Chrono"), 8);
    EXPECT_LT(glm::distance(Math::Flat(First("Bonus_Lightning")->Position()), Vec3(-1, 0, 2.8f)), 0.5f);
    // The thrown items must be free to fall, not resting as laid-out items are.
    EXPECT_FALSE(First("Bonus_Lightning")->IsKinematic());
}

TEST_F(LevelPlayTest, TheSuperHoleChargesDropsItsItemAndRuns) {
    Setup.LevelNumber = 260;
    // Adjust serves here only as a moment to write the saved win streak before the level begins;
    // the level itself is left alone.
    Setup.Adjust = [](LevelData&) { PfdSaveGame::Get<PlayerState>().SBHWin = SBHProxy::WinStreak(); };
    Start();
    const Ref<SuperBlackHole> superHole = TheHole().SuperBlackHole();
    ASSERT_TRUE(superHole);
    // Leaving now would lose it, and the confirmation to quit says so.
    const Ref<UISBHLossWarningInfoItem> warning =
        UIManager::Instance()->GameQuitConfirm->GetInChildren<UISBHLossWarningInfoItem>(Search::IncludeInactive);
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->ShouldShowLossInfoInQuitScreen());

    TheHole().AddXp(10, {}, 1, true);
    Frames::RunFor(2.5);
    // The charge drains while nothing is swallowed: of 18, about 5 are gone after 2.5 seconds.
    EXPECT_NEAR(superHole->FrenzyProgress(), 18 - 5, 0.2f);

    // The item drops right over the hole, which has only to wait.
    TheHole().AddXp(50, {}, 1, true);
    // Read after the experience is given, so growth from new levels is already in it and the later
    // differences come from the super hole alone.
    const float size = TheHole().Size();
    ASSERT_TRUE(Frames::RunUntil([&] { return superHole->IsActive(); }, 8));
    Frames::RunFor(6.8);
    // The extra size goes in two steps of 1.9: both are there after 6.8 seconds, one after 7.2 and
    // none after 8.2.
    EXPECT_FLOAT_EQ(TheHole().Size(), size + 2 * 1.9f);
    Frames::RunFor(0.4);
    EXPECT_FLOAT_EQ(TheHole().Size(), size + 1.9f);
    Frames::RunFor(1);
    EXPECT_FLOAT_EQ(TheHole().Size(), size);
    EXPECT_FALSE(superHole->IsActive());
    EXPECT_EQ(SuperBlackHoleAnalytics::Instance().GetAnalyticsForLevelEnd()["i_sbh_count"], Json(1));
}

} // namespace

} // namespace pitfold
