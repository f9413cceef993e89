/*
 * Checks when the feature's item handler puts flowers into a level, where they end up and which
 * picked-up items it counts. The fixture mounts the feature's content, marks the player as joined
 * and passes its shared model to new handlers. The spawning tests build a LevelState with a row of
 * coins as carriers, and the handler uses up those carriers as it spawns. State() and model carry
 * over within a test, so changes to the state come before the call that should see them.
 */
#include "features/testfeature/TestFeatureController.h"
#include "features/testfeature/TestFeatureItemHandler.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItemProvider.h"
#include "game/levelcontent/items/SpawnSettings.h"
#include "game/levelcontent/spawn/LevelState.h"
#include "game/meta/template/MetaFeatureAssetProvider.h"
#include "game/meta/template/MetaFeatureTestSupport.h"

namespace pitfold {
namespace {

class MetaFeatureItemHandlerTest : public MetaFeatureTest {
protected:
    // The member initialisers run before this body, so model already exists when the content is
    // mounted and the player joins. A test that wants a model built after a state change has to
    // assign a new one.
    MetaFeatureItemHandlerTest() {
        TestFeatureController::MountContent();
        Join();
    }

    static void Join() { State()->LastOnboardingTime = At(4, 8, 30); }
    TestFeatureItemHandler MakeHandler() {
        return TestFeatureItemHandler(Assets::Load<MetaFeatureAssetProvider>("features/test/provider"), model);
    }
    /// A level whose carriers are coins in a row, 10 apart.
    std::shared_ptr<LevelState> LevelWithCarriers(int count) {
        auto level = std::make_shared<LevelState>();
        const Ref<FallingItem> coin = Await(AddressableFallingItemProvider::Instance()->GetFallingItem("Coin"));
        for (int i = 0; i < count; ++i)
            level->AvailableItemsToSpawnOn.push_back(Instantiate(coin, {Vec3(10.0f * float(i), 0, 20), {}, parent}));
        return level;
    }

    std::shared_ptr<TestFeatureModel> model = MakeModel();
    Ref<Node> parent = Node::Create("level");
};

TEST_F(MetaFeatureItemHandlerTest, OnlyARunningCycleWithEnoughCarriersGetsItems) {
    struct Case {
        const char* name;
        std::function<void(MetaFeatureState&)> setUp;
        int carriers;
        bool spawns;
    };
    // The limit on carriers is inclusive: exactly FlowersPerLevel carriers are enough, and one
    // fewer gives no flowers at all rather than a smaller batch.
    const Case cases[] = {
        {"joined, carriers to spare", [](MetaFeatureState&) {}, 5, true},
        {"joined, exactly enough", [](MetaFeatureState&) {}, TestFeatureItemHandler::FlowersPerLevel, true},
        {"joined, one carrier short", [](MetaFeatureState&) {}, TestFeatureItemHandler::FlowersPerLevel - 1, false},
        {"not joined", [](MetaFeatureState& state) { state.LastOnboardingTime = {}; }, 5, false},
        {"won",
         [](MetaFeatureState& state) {
             state.LastResult = MetaFeatureResult(MetaFeatureResult::Kind::Won, {At(4, 8, 50), 0, 0});
         },
         5, false},
    };
    for (const Case& test : cases) {
        // The state outlives a case, so the joining time and the result are put back before setUp
        // runs. Otherwise the time cleared by "not joined" would still be missing in the "won"
        // case, which would then pass for the wrong reason.
        Join();
        State()->LastResult = {};
        test.setUp(*State());
        model = MakeModel();
        const std::shared_ptr<LevelState> level = LevelWithCarriers(test.carriers);
        const auto spawned = Await(MakeHandler().TrySpawnItemsAsync(level, parent));
        EXPECT_EQ(spawned.size(), test.spawns ? size_t(TestFeatureItemHandler::FlowersPerLevel) : 0u) << test.name;
        // Each spawned flower takes one carrier off the level's list: five carriers and three
        // flowers leave two. A refused spawn must leave the list whole.
        EXPECT_EQ(level->AvailableItemsToSpawnOn.size(), size_t(test.carriers - int(spawned.size()))) << test.name;
    }
}

TEST_F(MetaFeatureItemHandlerTest, TheFirstFlowerOfTheFirstCycleStandsInFrontAndTheRestFallOntoTheirCarriers) {
    State()->TotalEventsPlayed = 1;
    const std::shared_ptr<LevelState> level = LevelWithCarriers(3);
    // A copy taken before spawning, because the handler removes the carriers it uses from the
    // level's own list and they are searched again below.
    const std::vector<Ref<FallingItem>> carriers = level->AvailableItemsToSpawnOn;
    const auto spawned = Await(MakeHandler().TrySpawnItemsAsync(level, parent));
    ASSERT_EQ(spawned.size(), 3u);

    // 3 * 0.7071 = 2.1213, so this flower lies three units from the origin on the diagonal, well
    // away from the carriers at z = 20.
    EXPECT_LT(glm::distance(spawned[0]->Position(), Vec3(-2.1213f, 0, 2.1213f)), 0.001f);
    EXPECT_EQ(spawned[0]->GetNode()->Rotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(spawned[0]->Id(), TestFeatureItemHandler::FlowerId);
    // The others stand over a carrier each, the third higher than the second, and all under the level.
    for (int i = 1; i < 3; ++i) {
        const Vec3 at = spawned[i]->Position();
        EXPECT_EQ(spawned[i]->GetNode()->Parent(), parent);
        const auto below = std::ranges::find_if(carriers, [&](const Ref<FallingItem>& carrier) {
            return std::abs(carrier->Position().x - at.x) < 0.001f && std::abs(carrier->Position().z - at.z) < 0.001f;
        });
        ASSERT_NE(below, carriers.end()) << i;
        // For i = 1 the height above the carrier is over 7 and at most 9 plus the carrier's own
        // height; for i = 2 it is over 12 and at most 14 plus that height.
        EXPECT_GT(at.y - (*below)->Position().y, 1 + 1 + 5.0f * float(i)) << i;
        EXPECT_LE(at.y - (*below)->Position().y, 1 + 3 + 5.0f * float(i) + (*below)->SpawnSettings()->Dimensions.y)
            << i;
    }

    // Once the player has found one in the level, every flower falls onto a carrier.
    State()->FlowersDuringLevel = 1;
    const auto later = Await(MakeHandler().TrySpawnItemsAsync(LevelWithCarriers(3), parent));
    EXPECT_GT(later[0]->Position().z, 19.0f);
}

TEST_F(MetaFeatureItemHandlerTest, OnlyTheFeaturesOwnItemsAreCounted) {
    const auto spawned = Await(MakeHandler().TrySpawnItemsAsync(LevelWithCarriers(3), parent));
    const Ref<FallingItem> coin =
        Instantiate(Await(AddressableFallingItemProvider::Instance()->GetFallingItem("Coin")));
    // The flowers were spawned by another handler instance, so counting them here shows that an
    // item is recognised by what it is and not by who spawned it.
    TestFeatureItemHandler handler = MakeHandler();

    handler.PickupItem(coin);
    EXPECT_EQ(handler.CurrentCollectedItems(), 0);
    EXPECT_FALSE(PfdSaveGame::Instance->IsDirty<TestFeatureState>());
    handler.PickupItem(spawned[0]);
    handler.PickupItem(spawned[1]);
    EXPECT_EQ(handler.CurrentCollectedItems(), 2);
    EXPECT_TRUE(PfdSaveGame::Instance->IsDirty<TestFeatureState>());
}

} // namespace
} // namespace pitfold
