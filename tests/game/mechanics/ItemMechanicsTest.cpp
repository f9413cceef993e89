/*
 * Plays real levels through a driver and checks how special items behave. A test fills the shared
 * Setup with items, Start stages it and gets the clock running, and the test then steers the hole
 * with an injected stick, lets frames run and looks items up in the level's current state. Time
 * passes only when a helper runs frames, so waits and drives decide what a check sees. Logged
 * errors fail a test at its end unless it has read them itself.
 */
#include <gmock/gmock.h>

#include "content/builder/LevelChecks.h"
#include "core/Environment.h"
#include "drive/driver/Driver.h"
#include "drive/driver/Frames.h"
#include "drive/driver/GameProbe.h"
#include "drive/driver/Staging.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Template.h"
#include "game/config/tunables/DVR.h"
#include "game/gameflow/GameManager.h"
#include "game/levelcontent/ground/GroundData.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/layout/ExtraItemDataUtils.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/effects/Effect_MoveObjectsOnPath.h"
#include "game/mechanics/extradata/ValueGenerators.h"
#include "game/meta/ladder/LadderTunables.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

// The small column is filler that tests feed to the hole or collect by hand. The large one is the
// goal, so swallowing a single one wins the level.
constexpr const char* Small = "Column_Lv0_Part";
constexpr const char* Large = "Column_Lv2_Part";

/// Writes "+" at each start and "-" at each stop.
class ProbeEffect final : public EffectBase {
public:
    // Shared by every probe, since the controller creates them from JSON and the test holds no
    // pointer to them. It must be cleared before each case.
    static inline std::string Calls;

    void Describe(Fields& fields) override { fields("runs", _runs); }
    void Start(Ref<EffectController>) override {
        Calls += '+';
        // With "runs" false the effect has already finished when Start returns, which is how the
        // tests reach the policies for finished effects.
        _isRunning = _runs;
    }
    void Stop() override {
        Calls += '-';
        _isRunning = false;
    }

private:
    bool _runs = true;
};

class ProbeCondition final : public PolledCondition {
public:
    void CheckCondition() override { ++Checks; }
    int Checks = 0;
};

// Lets "$type": "ProbeEffect" in the controllers' JSON create this class by its name.
REGISTER_TYPE(ProbeEffect);

// Four cases range from 2 to 4 and must fall back to 2. A division by zero steps could not slip
// through, as EXPECT_FLOAT_EQ also fails on NaN.
TEST(ValueGenerators, SpreadValuesOverAGridAndGiveTheFirstWhenThereAreNoSteps) {
    const struct {
        const char* Generator;
        int Index;
        float Value;
    } cases[] = {
        {R"({ "$type": "GradientFloatGenerator", "md": "Alternate", "min": 2, "max": 4, "a": 0, "tc": 6, "rc": 2 })", 5,
         2},
        {R"({ "$type": "GradientFloatGenerator", "md": "Alternate", "min": 2, "max": 4, "a": 1, "tc": 6, "rc": 2 })", 5,
         2},
        {R"({ "$type": "GradientFloatGenerator", "md": "Alternate", "min": 2, "max": 4, "a": 3, "tc": 6, "rc": 2 })", 3,
         3},
        {R"({ "$type": "CircularFloatGenerator", "md": "Alternate", "min": 2, "max": 4, "ac": 1 })", 7, 2},
        {R"({ "$type": "CircularFloatGenerator", "min": 2, "max": 4, "tc": 1 })", 7, 2},
        {R"({ "$type": "CircularFloatGenerator", "min": 0, "max": 10, "q": 3, "tc": 5 })", 1, 0},
        {R"({ "$type": "GradientFloatGenerator", "md": "Pyramid", "min": 0, "max": 1, "tc": 25, "rc": 5 })", 12, 1},
        {R"({ "$type": "BinaryFloatGenerator", "md": "Linear", "a": 1, "b": 2, "tc": 3, "rc": 1 })", 1, 1},
        {R"({ "$type": "BinaryFloatGenerator", "md": "Linear", "a": 1, "b": 2, "tc": 3, "rc": 1 })", 2, 2},
    };
    for (const auto& [generator, index, value] : cases) {
        const auto made = FromJson<std::shared_ptr<IFloatGenerator>>(Json::Parse(generator));
        EXPECT_FLOAT_EQ(made->Generate(index), value) << generator << " at " << index;
    }
}

/// The real game, in a level that each test lays out. Its goal is a large item out of the way.
class ItemMechanicsTest : public testing::Test {
protected:
    ItemMechanicsTest() : _driver({.DataFolder = _folder.Path()}) {
        Setup.Layout.GroundConfig = {.GroundJson = GroundData::Island({-30, -15, 60, 60}).Serialize()};
        // Far from where the tests drive, because taking the goal by accident would win the level
        // and end the play that the test wants to watch.
        Setup.Place(Large, {-25, 0, -10});
        Setup.Layout.RecipeList = {{Large, 1}};
        _driver.Execute("until playing");
        for (const char* pack : {"fast_food", "toys", "farm", "sea", "mine", "funfair", "spark_lab", "music_studio"})
            Assets::MountFolder(Environment::ShareFolder() / "content/bundles" / pack);
    }
    // Reading the errors also empties the list, so a test that expects an error must read it
    // before this point, and the check here covers whatever came later.
    void TearDown() override { EXPECT_THAT(Errors(), IsEmpty()); }

    // May be called again within a test: it stages the same Setup afresh, while IntrosClosed goes
    // on counting over all the starts.
    void Start() {
        Staging::Play(Setup);
        Frames::RunFor(1);
        // The tap reports failure once no such button is left, which ends the loop. Several intros
        // in a row are closed one by one, with a second for the next to appear.
        while (_driver.Execute("tap okButton")["ok"].AsBool()) {
            ++IntrosClosed;
            Frames::RunFor(1);
        }
        // The clock, and with it every mechanic, waits for the player's first move.
        DriveTo({0, -0.5f});
    }
    /// `handler` is an extra data controller, less that ending.
    void Place(const std::string& id, Vec3 position, const std::string& handler, std::string_view data) {
        Setup.Place(id, position);
        Placed(id).extraData = {
            {"Tarvo.Pitfold.Mechanics.ExtraItemData." + handler + "ExtraDataController", Json::Parse(data)}};
    }
    // Gives the newest placement of that id, so changes must follow their own Setup.Place before
    // the same id is placed again. The id must have been placed already, as the search result is
    // used directly.
    LevelItemData& Placed(const std::string& id) {
        return std::ranges::find(Setup.Layout.InstantiateData, id, &LevelItemInstantiateData::itemId)->itemData.back();
    }
    /// A controller with those fields, which acts on the level's goal item.
    static Ref<EffectController> AddController(const std::string& fields) {
        // The fields are pasted between the braces as they are, so callers bring their own commas
        // between them but none after the last.
        const auto made = Template::FromJson(Json::Parse(R"({ "EffectController": {)" + fields + "} }"), "test");
        const Ref<EffectController> controller =
            Instantiate(made->Root(), Manager().LevelContainer)->Get<EffectController>();
        controller->SetItem(First(Large));
        return controller;
    }

    void Do(const std::string& command) { EXPECT_EQ(_driver.Execute(command)["ok"], true) << command; }
    // Lets 0.3 seconds of play pass, so later checks see a later state. Drifts of up to 0.1 in
    // that time count as standing still.
    static bool Moves(Ref<FallingItem> item) {
        const Vec3 before = item->Position();
        Frames::RunFor(0.3);
        return glm::distance(item->Position(), before) > 0.1f;
    }
    std::vector<std::string> Errors() {
        return FromJson<std::vector<std::string>>(_driver.Execute("errors")["errors"]);
    }

    static GameManager& Game() { return *GameManager::Instance(); }
    static LevelManager& Manager() { return *LevelManager::Instance(); }
    static Vec3 HoleAt() { return Game().LocalPlayer()->Position(); }
    // Works on a copy of the item list, so callers can collect items while looping over the
    // result. It keeps the level's order but does not follow later changes, so an item spawned
    // afterwards needs a new call.
    static std::vector<Ref<FallingItem>> All(std::string_view id) {
        std::vector<Ref<FallingItem>> items = Manager().LevelState()->Items;
        std::erase_if(items, [&](Ref<FallingItem> item) { return item->Id() != id; });
        return items;
    }
    static int Count(std::string_view id) { return int(All(id).size()); }
    // Throws std::out_of_range if no such item is left.
    static Ref<FallingItem> First(std::string_view id) { return All(id).at(0); }
    static float ScaleOf(Ref<FallingItem> item) { return item->GetNode()->LocalScale().x; }

    /// False if something is in the way.
    static bool DriveTo(Vec2 target) {
        // The stick is aimed anew at each check. It is at full tilt from 0.5 away and eases off
        // closer in, for example to 0.4 at a distance of 0.2, so that the hole does not overshoot
        // the 0.15 that counts as arrived.
        const bool arrived = Frames::RunUntil(
            [&] {
                const Vec2 offset = target - Vec2(HoleAt().x, HoleAt().z);
                Input::Inject::Stick(Math::ClampLength(offset * 2.0f, 1));
                return glm::length(offset) < 0.15f;
            },
            4);
        // Released after a timeout too, or the hole would keep pushing on during the waits that
        // follow.
        Input::Inject::Stick({});
        return arrived;
    }

    Staging::Setup Setup;
    int IntrosClosed = 0;

private:
    // Must stay declared before the driver: members are built in this order and destroyed in
    // reverse, so the folder exists for as long as the driver uses it.
    TempFolder _folder;
    Driver _driver;
};

TEST_F(ItemMechanicsTest, AControllerFollowsItsConditionsAndPolicies) {
    // Equal bounds fix the otherwise ranged activation time. The text ends in a comma because
    // other fields follow it in every case.
    const auto timer = [](const char* field, float seconds) {
        return fmt::format(R"("{0}": {{ "$type": "TimerCondition", "activationTime": [{1}, {1}] }},)", field, seconds);
    };
    const std::string start = timer("_startCondition", 0.3f);
    const std::string running = R"("_effects": [{ "$type": "ProbeEffect" }])";
    // The null entry checks that a controller passes over an empty effect and still starts the one
    // behind it.
    const std::string instant = R"("_effects": [null, { "$type": "ProbeEffect", "runs": false }])";
    const struct {
        std::string Fields;
        // The log after one second. With a start at 0.3 and a stop 0.3 later, a grace of 0.6 would
        // end at 1.2, so only "+" is seen, while a grace of 0.2 ends at 0.8 and gives "+-". A
        // restart waits for its delay and then the start condition again: starts at 0.3 and 0.8
        // fit, the next at 1.3 does not.
        const char* CallsInASecond;
        bool Remains = true;
    } cases[] = {
        {running, ""},
        {start + running, "+"},
        {start + R"("_activeAtStart": false,)" + running, ""},
        {start + instant, "+-"},
        {start + timer("_stopCondition", 0.3f) + running, "+-"},
        {start + timer("_stopCondition", 0.3f) + R"("_terminationPolicy": "GracePeriod", "_graceSeconds": 0.6,)" +
             running,
         "+"},
        {start + timer("_stopCondition", 0.3f) + R"("_terminationPolicy": "GracePeriod", "_graceSeconds": 0.2,)" +
             running,
         "+-"},
        {start + R"("_effectsFinishedPolicy": "StartController", "_restartDelay": 0.2,)" + instant, "++"},
        {start + R"("_effectsFinishedPolicy": "Destroy",)" + instant, "+-", false},
        {start + timer("_terminationCondition", 0.6f) + running, "+-", false},
        {start + R"("_effects": [{ "$type": "ProbeEffect" }, { "$type": "Effect_DestroyEffectController" }])", "+-",
         false},
    };
    Start();
    for (const auto& [fields, calls, remains] : cases) {
        ProbeEffect::Calls.clear();
        const Ref<EffectController> controller = AddController(fields);
        // Fetched before the run, because some cases destroy the controller and its node must
        // still be removed before the next case.
        const Ref<Node> node = controller->GetNode();
        Frames::RunFor(1);
        EXPECT_EQ(ProbeEffect::Calls, calls) << fields;
        EXPECT_EQ(bool(controller), remains) << fields;
        node->DestroyNow();
    }
}

TEST_F(ItemMechanicsTest, AConditionIsPolledOnlyInPlayEvenIfItWasStoppedBeforeItsStart) {
    Start();
    ProbeCondition condition;
    condition.StopCondition();
    condition.StartCondition({});
    Frames::RunFor(0.5);
    // Half a second gives about 30 checks, one for each frame at 60 a second. The exchange also
    // sets the count back to zero for the second half of the test.
    EXPECT_NEAR(std::exchange(condition.Checks, 0), 30, 1);

    Game().IsPause = true;
    Frames::RunFor(0.5);
    Game().IsPause = false;
    // No frame runs between the end of the pause and this stop, so the zero below covers both the
    // paused half second and the one after the stop.
    condition.StopCondition();
    Frames::RunFor(0.5);
    EXPECT_EQ(condition.Checks, 0);
}

TEST_F(ItemMechanicsTest, AFailedSpawnIsLoggedAndEndsItsEffect) {
    Start();
    const Ref<EffectController> controller = AddController(R"("_startCondition": { "$type": "AlwaystrueCondition" },
        "_effects": [{ "$type": "Effect_SpawnItem", "_itemToSpawn": "No_Such_Item" }])");
    Frames::RunFor(1);
    EXPECT_THAT(Errors(), Contains(HasSubstr("could not spawn")));
    EXPECT_EQ(controller->State(), EffectControllerState::Deactivated);
}

TEST_F(ItemMechanicsTest, TheBottleIsIntroducedOnceAndShrinksWhatIsNearForAWhile) {
    Setup.Place("Drink_Me_Bottle", {0, 0, 3});
    Setup.Place(Large, {0, 0, 7});
    Setup.Place(Large, {5, 0, 5});
    Start();
    // In order of placement: the goal far off, the one at z 7 and the one at (5, 5). The last is
    // about 5.4 from the bottle and gets shrunk, while the goal, some 28 away, keeps its size.
    const std::vector<Ref<FallingItem>> large = All(Large);
    DriveTo({0, 3});
    Frames::RunFor(2);
    EXPECT_FLOAT_EQ(ScaleOf(large[0]), 1);
    EXPECT_FLOAT_EQ(ScaleOf(large[2]), 0.4f);

    // The shrunken column at z 7 now fits the hole, and as the recipe asks for just one, this wins
    // the level.
    DriveTo({0, 7});
    Frames::RunFor(2);
    EXPECT_EQ(Game().State(), GameState::Won);

    Start();
    // Still 1 after the second start: the introduction was not shown again.
    EXPECT_EQ(IntrosClosed, 1);
    const Ref<FallingItem> leftBehind = All(Large)[2];
    DriveTo({0, 3});
    Frames::RunFor(2);
    DriveTo({-15, 3});
    Frames::RunFor(8);
    EXPECT_FLOAT_EQ(ScaleOf(leftBehind), 1);
    EXPECT_EQ(leftBehind->Level(), 3);
}

TEST_F(ItemMechanicsTest, APufferFishSwellsOnlyAtWhatItSeesAndIsCaughtWhileItRests) {
    Setup.Place("Puffer_Fish", {0, 0, 7});
    // Turns only the first fish, to face the hole. The second is placed after this and keeps
    // looking away.
    Placed("Puffer_Fish").rot = {0, 180, 0};
    Setup.Place("Puffer_Fish", {4, 0, 7});
    // A stack of 22 pieces, the highest at about 17.4, which the hole swallows as it drops in. The
    // three seconds after the drive give it time to come down.
    for (int i = 0; i < 22; ++i)
        Setup.Place(Small, {0, 0.83f * float(i), -3});
    Start();
    const std::vector<Ref<FallingItem>> fish = All("Puffer_Fish");
    DriveTo({0, -3});
    Frames::RunFor(3);
    // From (2, 4) both fish are equally far, about 3.6, so only the way they face can explain why
    // one swells and the other does not.
    DriveTo({2, 4});
    Frames::RunFor(0.3);
    EXPECT_FLOAT_EQ(ScaleOf(fish[0]), 2.3f);
    EXPECT_EQ(fish[0]->Level(), 5);
    EXPECT_FLOAT_EQ(ScaleOf(fish[1]), 1);

    // The hole is now under the swollen fish and cannot take it. It has to stay there until the
    // fish shrinks back, which the three seconds allow for.
    DriveTo({0, 7});
    EXPECT_EQ(Count("Puffer_Fish"), 2);
    Frames::RunFor(3);
    EXPECT_EQ(Count("Puffer_Fish"), 1);
}

TEST_F(ItemMechanicsTest, KernelsPopInAChainAndEachOnlyOnce) {
    for (const float x : {0.0f, 1.5f, 3.0f, 4.5f, 6.0f, 12.0f})
        Setup.Place("Popcorn_Kernel", {x, 0, 7});
    Start();
    // Comes close enough to set off the first kernel and then backs away, so that no puff is
    // swallowed before the count.
    DriveTo({0, 4.3f});
    DriveTo({0, -2});
    Frames::RunFor(2);
    // The kernel at 12 is 6 from its neighbour and stays out of the chain, whose gaps are 1.5. The
    // other five give four puffs apiece, and a kernel popping twice would push the total over 20.
    EXPECT_EQ(Count("Popcorn_Kernel"), 1);
    EXPECT_EQ(Count("Popcorn_Puff"), 20);
}

TEST_F(ItemMechanicsTest, ABubbleGuardsItsItemUntilItOrANeighbourPops) {
    for (const float x : {0.0f, 2.8f, 5.6f, 14.0f})
        Place("Bubble", {x, 0, 6}, "Bubble", R"({ "value": { "ObjectName": "Apple" } })");
    Start();
    EXPECT_EQ(Count("Apple"), 0);
    DriveTo({0, 5});
    ASSERT_TRUE(Frames::RunUntil([] { return Count("Apple") > 0; }, 3));
    Frames::RunFor(3);
    // Gaps of 2.8 pass the burst on, but the last bubble is 8.4 from the third and keeps its
    // apple, which does not count as an item until it is freed.
    EXPECT_EQ(Count("Bubble"), 1);
    EXPECT_EQ(Count("Apple"), 3);
}

TEST_F(ItemMechanicsTest, AGemCaseBurstsOverTheOpeningAndThenFalls) {
    Setup.Place("Gem_Case", {0, 0, 5});
    for (int i = 0; i < 22; ++i)
        Setup.Place(Small, {0, 0.83f * float(i), -3});
    Start();
    DriveTo({0, -3});
    Frames::RunFor(3);
    EXPECT_EQ(Count("Ruby"), 0);
    DriveTo({0, 5});
    // The rubies must be out as soon as the hole arrives, before the case itself has dropped,
    // hence no wait before this check.
    EXPECT_EQ(Count("Ruby"), 8);
    Frames::RunFor(2);
    EXPECT_EQ(Count("Gem_Case"), 0);
}

TEST_F(ItemMechanicsTest, VinesPayACoinForEachPieceAndFreeTheirHeadWhenAllAreShort) {
    const Vec3 root{0, 0, 8};
    Setup.Place("Vine_Pumpkin", root);
    Start();
    const Ref<FallingItem> pumpkin = First("Vine_Pumpkin");
    const auto walls = [&] { return Physics::OverlapSphere(root, 6, LayerMask::Of({"Wall"})).size(); };
    int coins = 0;
    // Swallowed coins leave the level, so they are counted as they are validated and added below
    // to those still lying about.
    Manager().OnItemValidated.Subscribe(pumpkin.Get(), [&](Ref<FallingItem> item) { coins += item->Id() == "Coin"; });
    EXPECT_EQ(walls(), 5);
    DriveTo({-2, 2.5f});

    // One way for each vine. The last four stops of each close in on the root, from about 4.05 to
    // 2.7 away, to eat the vine from its tip inwards. Stops before them lead the hole round to
    // that tip.
    const std::vector<Vec2> ways[] = {{{1.4f, 4.2f}, {0, 4.1f}, {-1.3f, 4.8f}, {-1.9f, 6.1f}},
                                      {{-1, 3}, {7, 4}, {6, 12}, {2.6f, 11.1f}, {3.4f, 10}, {3.4f, 8.5f}, {2.6f, 7.3f}},
                                      {{2, 3}, {-4, 7}, {-4, 8.7f}, {-3.4f, 9.9f}, {-2.1f, 10.7f}, {-0.7f, 10.6f}}};
    for (const std::vector<Vec2>& way : ways) {
        // Checked before every way, so neither one nor two shortened vines may free the head.
        EXPECT_FALSE(pumpkin->GetInChildren<Collider>()->IsEnabled());
        for (Vec2 stop : way)
            DriveTo(stop);
        Frames::RunFor(0.5);
    }
    EXPECT_TRUE(pumpkin->GetInChildren<Collider>()->IsEnabled());
    EXPECT_GE(coins + Count("Coin"), 12);
    EXPECT_LE(coins + Count("Coin"), 15);

    pumpkin->ItemCollected();
    Frames::RunFor(3);
    EXPECT_EQ(walls(), 0);
}

TEST_F(ItemMechanicsTest, AMoatIsCrossedByItsBridgeAndAWallOpensForEnoughItems) {
    Place("Moat", {0, 0, 4}, "Moat", R"({ "MoatWidth": 40, "BridgeWidth": 4 })");
    Place("Force_Wall", {0, 0, 10}, "WallWidth", R"({ "width": 40 })");
    for (int i = 0; i < 120; ++i)
        Setup.Place(Small, {float(i % 20 - 10), 0, float(20 + i / 20)});
    Start();
    Manager().ExplodeSurroundingItems(7);
    DriveTo({15, 0});
    // Away from the bridge, which lies at x 0, the moat must stop the hole. The drive then times
    // out and reports false.
    EXPECT_FALSE(DriveTo({15, 7}));
    DriveTo({0, 0});
    EXPECT_TRUE(DriveTo({0, 7}));

    // All but one are collected and the wall must still hold. Collecting the last one below opens
    // it, so the wall's demand falls exactly on that item.
    for (Ref<FallingItem> item : All(Small) | std::views::drop(1))
        item->ItemCollected();
    EXPECT_FALSE(DriveTo({0, 13}));
    First(Small)->ItemCollected();
    Frames::RunFor(0.3);
    EXPECT_TRUE(DriveTo({0, 13}));
    Frames::RunFor(2);
    EXPECT_EQ(Count("Force_Wall"), 0);
}

TEST_F(ItemMechanicsTest, TheLargestHoleCrossesABridgeJustWiderThanTheLevelBuilderAsksFor) {
    const float widest = LevelRules::Read().WidestHole;
    // The first bridge is 0.2 wider than the widest hole and must let it pass. The second is 0.3
    // narrower and must stop it, which shows that the hole really has its full size.
    Place("Moat", {0, 0, 6}, "Moat", fmt::format(R"({{ "MoatWidth": 50, "BridgeWidth": {} }})", widest + 0.2f));
    Place("Moat", {0, 0, 18}, "Moat", fmt::format(R"({{ "MoatWidth": 50, "BridgeWidth": {} }})", widest - 0.3f));
    Start();
    // The last level in hole/HoleConfig.
    Game().LocalPlayer()->SetLevel(10, false);
    Frames::RunFor(0.5);
    EXPECT_TRUE(DriveTo({0, 12}));
    EXPECT_FALSE(DriveTo({0, 24}));
}

TEST_F(ItemMechanicsTest, AToastPadRefillsOnlyWhileItIsClear) {
    Setup.Place("Toast_Pad", {0, 0, 5});
    Start();
    Frames::RunFor(10);
    // Ten seconds would be enough for several refills, so a single toast shows that a full pad
    // does not add another.
    ASSERT_EQ(Count("Toast"), 1);

    DriveTo({0, 5});
    First("Toast")->ItemCollected();
    // The toast is gone, but the hole itself now covers the pad and must hold back the refill. It
    // comes only after the hole has driven away.
    Frames::RunFor(5);
    EXPECT_EQ(Count("Toast"), 0);
    DriveTo({0, 0});
    Frames::RunFor(3.2);
    EXPECT_EQ(Count("Toast"), 1);
}

TEST_F(ItemMechanicsTest, PrizePadsPayTogetherOnceAllAreClear) {
    // The treasure hunt would drop its items on the pads.
    LadderTunables::Remote::Enabled().SetValue(false);
    for (const float x : {-3.0f, 3.0f}) {
        Setup.Place("Prize_Pad", {x, 0, 6});
        Setup.Place(Small, {x, 0, 6});
    }
    Start();
    const auto prizes = [] {
        return Count("Lollipop") + Count("Candy_Floss") + Count("Toffee_Apple") + Count("Bonus_Chrono");
    };
    First(Small)->ItemCollected();
    Frames::RunFor(1);
    EXPECT_EQ(prizes(), 0);
    First(Small)->ItemCollected();
    Frames::RunFor(0.5);
    // Clearing the first pad paid nothing, so all 20 prizes of both pads come with the second.
    EXPECT_EQ(prizes(), 20);
}

TEST_F(ItemMechanicsTest, ABassBinIsAWallOnlyDuringItsBeatAndAToyRightsItself) {
    Place("Bass_Bin", {-2, 0, 5}, "ExpanderFreeze", R"({ "value": 1.5 })");
    Setup.Place("Bass_Bin", {2, 0, 5});
    Setup.Place("Roly_Poly", {0, 0, 9});
    Start();
    const std::vector<Ref<FallingItem>> bins = All("Bass_Bin");
    // Waits for the bin to be active first, so that finding it inactive below is due to the beat
    // and not to its state at the start.
    ASSERT_TRUE(Frames::RunUntil([&] { return bins[0]->IsItemActive(); }, 4));
    ASSERT_TRUE(Frames::RunUntil([&] { return ScaleOf(bins[0]) > 1.6f; }, 4));
    EXPECT_FALSE(bins[0]->IsItemActive());
    EXPECT_TRUE(bins[1]->IsItemActive());

    const Ref<FallingItem> toy = First("Roly_Poly");
    toy->GetNode()->SetLocalEuler({0, 0, 80});
    toy->GetNode()->SetPosition({0, 1, 9});
    toy->WakeUp(false);
    Frames::RunFor(12);
    // Measures how far the toy's own up axis rises. More than 0.8 means a lean of less than about
    // 37 degrees at normal size, after starting at 80.
    EXPECT_GT(toy->GetNode()->ToWorldPoint(Math::Up).y - toy->Position().y, 0.8f);
}

TEST_F(ItemMechanicsTest, ATrackCarriesItsRidersUntilTheyAreWoken) {
    Place("Moving_Track", {0, 0, 12}, "MovingTracks", R"({ "value": { "_objectCount": 2.5,
        "_waypoints": [{ "Position": [-4, 0, 0] }, { "Position": [4, 0, 0] }, { "Position": [0, 0, 4] }],
        "_objectsToMove": [{ "ObjectName": "Chick" }, { "ObjectName": "Malus_Bomb" }] } })");
    Start();
    EXPECT_EQ(IntrosClosed, 1);
    // A count of 2.5 is rounded up to three riders, which take the listed kinds in turn: two
    // chicks and one bomb.
    ASSERT_EQ(Count("Chick") + Count("Malus_Bomb"), 3);
    const Ref<FallingItem> chick = First("Chick");
    EXPECT_TRUE(Moves(chick));
    Do("tap pauseButton");
    EXPECT_FALSE(Moves(chick));
    Frames::RunFor(1);
    Do("tap continueButton");
    Frames::RunFor(1);

    const Ref<FallingItem> bomb = First("Malus_Bomb");
    const float chickZ = chick->Position().z;
    const float bombZ = bomb->Position().z;
    chick->WakeUp(false);
    bomb->WakeUp(false);
    Frames::RunFor(0.2);
    // Once woken, the chick leaves the path and runs off towards lower z, while the bomb stays
    // about where it was.
    EXPECT_LT(chick->Position().z, chickZ - 0.5f);
    EXPECT_NEAR(bomb->Position().z, bombZ, 0.4f);

    // Started again, as a restarted controller would, the track keeps the rider that it still has.
    for (Ref<EffectController> controller : Manager().LevelContainer->GetAllInChildren<EffectController>())
        if (const auto track = controller->FirstEffect<Effect_MoveObjectsOnPath>()) track->Start(controller);
    // The second chick was never woken, so it must still be riding after the track's second start.
    EXPECT_TRUE(Moves(All("Chick").at(1)));
}

TEST_F(ItemMechanicsTest, ATrackWithNoLengthOrNoKindOfRiderDoesNoHarm) {
    Place("Moving_Track", {-8, 0, 12}, "MovingTracks", R"({ "value": { "_objectsToMove": [{ "ObjectName": "Chick" }],
        "_waypoints": [{ "Position": [1, 0, 0] }, { "Position": [1, 0, 0] }] } })");
    Place("Moving_Track", {8, 0, 12}, "MovingTracks", R"({ "value": { "_objectCount": 4 } })");
    Start();

    EXPECT_THAT(Errors(), testing::ElementsAre(HasSubstr("no kind of item")));
    ASSERT_EQ(Count("Chick"), 1);
    // Both waypoints are the same, so there is no length to move along. The chick stands still at
    // the track's x plus the waypoint's, -8 + 1 = -7.
    EXPECT_FALSE(Moves(First("Chick")));
    EXPECT_NEAR(First("Chick")->Position().x, -7, 0.01);
}

TEST_F(ItemMechanicsTest, SwallowingAWagonStopsOnlyThoseBehindIt) {
    Setup.Place("Mine_Train", {3, 0, 14});
    Start();
    const std::vector<Ref<FallingItem>> wagons = All("Mine_Wagon");
    ASSERT_EQ(wagons.size(), 3u);
    EXPECT_TRUE(Moves(wagons[2]));

    // Takes the middle wagon. The engine and the wagon ahead of it roll on, and only the last one
    // loses its pull.
    wagons[1]->OnEnterHole();
    Frames::RunFor(1);

    EXPECT_TRUE(Moves(First("Mine_Train")));
    EXPECT_TRUE(Moves(wagons[0]));
    EXPECT_FALSE(Moves(wagons[2]));
}

TEST_F(ItemMechanicsTest, CreaturesAndIceAnswerTheHolesApproach) {
    Setup.Place("Hen", {0, 0, 8});
    Setup.Place("Crab", {8, 0, 5});
    Setup.Place("Crab", {20, 0, 30});
    Setup.Place("Ice_Block", {-8, 0, 5});
    Place("Carriage", {0, 0, 30}, "TimerCondition", R"({ "value": 1 })");
    Start();
    EXPECT_TRUE(Moves(First("Carriage")));

    // Drives up to startle the hen and straight back, so that neither she nor her chicks are
    // swallowed before they are counted.
    DriveTo({0, 5});
    DriveTo({0, 2});
    Frames::RunFor(1.5);
    EXPECT_GT(First("Hen")->Position().z, 11);
    EXPECT_EQ(Count("Chick"), 3);

    DriveTo({5.6f, 5});
    Frames::RunFor(1);
    EXPECT_GT(All("Crab")[0]->Position().x, 8.5f);
    // This crab is far out of the hole's reach, so its sideways walk is its own and not a flight.
    EXPECT_GT(std::abs(All("Crab")[1]->Position().x - 20), 1);

    const Ref<Node> ice = First("Ice_Block")->GetNode()->Find("ice");
    EXPECT_TRUE(ice->IsActive());
    DriveTo({-6, 5});
    Frames::RunFor(2);
    // Melted ice may be either destroyed or just switched off, so both count. The reference is
    // tested first for that reason.
    EXPECT_FALSE(ice && ice->IsActive());
}

TEST_F(ItemMechanicsTest, AScaleTweenThatWasStoppedEarlyRunsAgainAtItsNextStart) {
    Start();
    // The controller stays inactive, so the test alone starts and stops the effect.
    const Ref<EffectController> controller = AddController(R"("_activeAtStart": false,
        "_effects": [{ "$type": "Effect_ScaleTransform", "targetScale": 3, "ScaleInDuration": 1 }])");
    const std::shared_ptr<IEffect> growth = controller->GetEffect(0);
    const Ref<FallingItem> item = First(Large);
    growth->Start(controller);
    Frames::RunFor(0.3);
    growth->Stop();
    // Ticking by zero asks whether the tween is still running without moving it on.
    EXPECT_FALSE(growth->Tick(0));
    const float stopped = ScaleOf(item);
    Frames::RunFor(0.3);
    EXPECT_EQ(ScaleOf(item), stopped);

    growth->Start(controller);
    Frames::RunFor(0.3);
    EXPECT_TRUE(growth->Tick(0));
    EXPECT_GT(ScaleOf(item), stopped + 0.1f);
}

TEST_F(ItemMechanicsTest, ExtraDataThatIsWrittenOutReadsBackAndUnreadableDataKeepsTheTemplates) {
    Setup.Place("Ice_Block", {-8, 0, 5});
    Placed("Ice_Block").extraData = {
        {"Tarvo.Pitfold.Mechanics.Effect.Effect_IceBlock", Json::Parse(R"({ "MeltSpeed": "fast" })")}};
    Place("Carriage", {0, 0, 30}, "TimerCondition", R"({ "value": 0 })");
    Place("Moat", {0, 0, 20}, "Moat", R"({ "MoatWidth": 6, "BridgeWidth": 0 })");
    Start();
    // Text where a number belongs raises this error. Reading it here also clears it, so the checks
    // in the loop see only errors from their own round trip.
    EXPECT_THAT(Errors(), Contains(HasSubstr("Error when deserializing extra data")));

    // Zeros too are written out, since reading demands every value.
    for (const char* id : {"Carriage", "Moat"}) {
        const Ref<Node> node = First(id)->GetNode();
        const std::vector<LevelItemExtraData> stored = ExtraItemDataUtils::ExtractItemDataFromGameObject(node);
        EXPECT_FALSE(stored.empty()) << id;
        ExtraItemDataUtils::ApplyExtraData(node, stored);
        EXPECT_THAT(Errors(), IsEmpty()) << id;
    }

    const Ref<Node> ice = First("Ice_Block")->GetNode()->Find("ice");
    // The block still melts, which shows that it kept the template's speed in place of the
    // unreadable one.
    DriveTo({-6, 5});
    Frames::RunFor(2);
    EXPECT_FALSE(ice && ice->IsActive());
}

TEST_F(ItemMechanicsTest, ALevelCanEndInTheMiddleOfEveryMechanic) {
    Setup.Place("Drink_Me_Bottle", {0, 0, -5});
    Setup.Place("Puffer_Fish", {-3, 0, 6});
    Placed("Puffer_Fish").rot = {0, 180, 0};
    for (const float x : {2.0f, 3.5f, 5.0f, 6.5f})
        Setup.Place("Popcorn_Kernel", {x, 0, 5});
    for (const float z : {5.0f, 7.5f})
        Setup.Place("Bubble", {0, 0, z});
    Setup.Place("Vine_Pumpkin", {-2, 0, 8});
    Setup.Place("Gem_Case", {10, 0, 0});
    Setup.Place("Toast_Pad", {-8, 0, 0});
    Setup.Place("Prize_Pad", {14, 0, 8});
    Setup.Place(Small, {14, 0, 8});
    Setup.Place("Bass_Bin", {-6, 0, -4});
    Setup.Place("Roly_Poly", {4, 0, -3});
    Setup.Place("Moat", {0, 0, 20});
    Setup.Place("Force_Wall", {0, 0, 26});
    Setup.Place("Hen", {-2.5f, 0, 3.5f});
    Setup.Place("Crab", {2.5f, 0, 2.8f});
    Setup.Place("Clockwork_Mouse", {3, 0, 7});
    Setup.Place("Ice_Block", {-2.4f, 0, 1});
    Setup.Place("Mine_Train", {-12, 0, 12});
    Setup.Place("Carriage", {12, 0, 14});
    Place("Moving_Track", {0, 0, 14}, "MovingTracks",
          R"({ "value": { "_specialPath": true, "_specialPathType": "Circle",
        "_objectsToMove": [{ "ObjectName": "Chick" }] } })");
    float x = -26;
    // Spaced 8 apart from x -18 to 22, since x is raised before its first use.
    for (const char* decorated :
         {"Turntable", "Toy_Piano", "Watchful_Book", "Flying_Saucer", "Clown_Box", "Mine_Torch"})
        Setup.Place(decorated, {x += 8, 0, 36});

    for (const bool wins : {false, true}) {
        // Cuts the mechanics off just after they were set off, a little later and well under way.
        // The losing rounds go straight to the next Start, which replaces the level while
        // everything is still moving.
        for (const double seconds : {0.02, 0.2, 0.6}) {
            Start();
            First("Drink_Me_Bottle")->ItemCollected();
            DriveTo({0, 4});
            First("Gem_Case")->OnEnterHole();
            First(Small)->ItemCollected();
            Frames::RunFor(seconds);
            if (!wins) continue;
            // Wins by hand, so the mechanics also have to get through the end of a level and the
            // four seconds after it.
            First(Large)->ItemCollected();
            Frames::RunFor(4);
            EXPECT_EQ(GameProbe::Phase(), "won");
        }
    }
    // Replaces the last won level as well, so that errors from clearing it away still reach the
    // check in TearDown.
    Start();
}

} // namespace
} // namespace pitfold
