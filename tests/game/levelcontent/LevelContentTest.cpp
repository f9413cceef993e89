/*
 * Checks how level content written as JSON becomes usable objects, from whole layouts down to
 * items, item lists and ground. Some cases work on values alone. Those on the fixture mostly load
 * an item by id, instantiate it and look at the node that results. Failures are expected to give
 * an empty result plus logged messages, which a test takes out of the log to compare. Loaded
 * assets belong to a level context, so loading, switching and releasing have to happen in order.
 */
#include "engine/physics/Collider.h"
#include "game/config/AssetsManager.h"
#include "game/levelcontent/ground/GroundBuilder.h"
#include "game/levelcontent/ground/GroundChoice.h"
#include "game/levelcontent/ground/GroundEditorShapeElement.h"
#include "game/levelcontent/ground/GroundElement.h"
#include "game/levelcontent/ground/GroundShapePresetList.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItemList.h"
#include "game/levelcontent/items/FallingItemProvider.h"
#include "game/levelcontent/items/SpawnSettings.h"
#include "game/levelcontent/layout/ExtraItemDataUtils.h"
#include "game/levelcontent/layout/IExtraItemDataHandler.h"
#include "game/levelplay/magnet/SimpleScaleInfluencer.h"
#include "game/progression/layout/Level.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(LevelLayout, LeavesOutDefaultsAndReadsThemBack) {
    // Keys match whatever their case, as POS shows, and a null counts as absent. Gaps in a
    // position are filled with 0 and gaps in a size with 1, so a size with only x = 2 becomes (2,
    // 1, 1).
    const auto level = Level::Deserialize(R"({
        "InstantiateData": [{"itemId": "A", "itemData": [{"POS": {"y": 3}, "cont": null}]}],
        "BlockData": [{}, {"CanShuffle": false, "Size": "Small"}],
        "SpawnerData": [{"Size": {"x": 2}, "Model": {"any": 1}}, {"Size": {"x": 0, "y": 0, "z": 0}}]})");
    EXPECT_EQ(level->InstantiateData[0].itemData[0].pos, Vec3(0, 3, 0));
    EXPECT_EQ(level->SpawnerData[0].Size, Vec3(2, 1, 1));
    EXPECT_EQ(level->SpawnerData[1].Size, Vec3(1));

    const Json written = Json::Parse(level->Serialize());
    // Default values are left out on writing, but a position that is kept is written in full, and
    // an enum goes out as its number, here 2 for Small.
    EXPECT_EQ(written["InstantiateData"][0]["itemData"], Json::Parse(R"([{"pos": {"x": 0, "y": 3, "z": 0}}])"));
    EXPECT_EQ(written["BlockData"], Json::Parse(R"([{}, {"CanShuffle": false, "Size": 2}])"));
    EXPECT_FALSE(written.Contains("JointData"));
    EXPECT_EQ(written["RecipeList"], Json::Array());
}

TEST(LevelLayout, RefusesMalformedText) {
    // Empty text gives null while malformed text throws, so a caller has two outcomes to handle.
    EXPECT_EQ(Level::Deserialize(""), nullptr);
    for (const char* text : {"{", "{} {}", "[1]", R"({"RecipeList": {"Id": "A"}})"})
        EXPECT_THROW(Level::Deserialize(text), JsonError) << text;
}

class LevelContentTest : public EngineTest {
protected:
    static Ref<FallingItem> Load(const std::string& id) {
        return Await(AddressableFallingItemProvider::Instance()->GetFallingItem(id));
    }
};

TEST_F(LevelContentTest, AnItemFileNeedsOnlyAModelASizeAndALevel) {
    MountFiles({{"items/some_pack/Brick.json", R"({"use": "level/items/box", "size": 2, "definition": {"Level": 3},
                                                  "model": {"box": [4, 2, 1], "at": [9, 9, 9]}})"}});
    const Ref<FallingItem> item = Instantiate(Load("Brick"));

    EXPECT_EQ(item->Id(), "Brick");
    EXPECT_EQ(item->Definition()->Xp, 10);
    EXPECT_EQ(item->Definition()->IconSDF.Key(), "icon:items/some_pack/Brick");
    // The longest side of the box, 4, is scaled to the size of 2, which halves the box to 2 by 1
    // by 0.5. It is centred on x and z and stands on y = 0, so the 9s under "at" have no effect.
    const Bounds collider = item->Get<Collider>()->WorldBounds();
    EXPECT_LT(glm::distance(collider.Min(), Vec3(-1, 0, -0.25f)), 0.01f);
    EXPECT_LT(glm::distance(collider.Max(), Vec3(1, 1, 0.25f)), 0.01f);
    EXPECT_EQ(item->GetNode()->GetAll<Collider>().size(), 1);
}

TEST_F(LevelContentTest, AnIdThatIsNoItemIsLoggedAndGivesNothing) {
    for (const char* id : {"Nothing", "../hole/Hole", "Hole"}) {
        EXPECT_FALSE(Load(id));
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Failed the load operation"), HasSubstr("Loaded bundles: "),
                                              HasSubstr("Could not load Falling Item Definition")));
    }
}

TEST_F(LevelContentTest, AssetsAreReleasedOneLevelAfterTheirLastUse) {
    const Ref<FallingItem> once = Load("Coin");
    const Ref<FallingItem> twice = Load("Malus_Bomb");
    // Only the bomb is loaded again in the new context, so the release drops the coin and keeps
    // the bomb. The switch alone drops nothing. A Ref held by the test does not keep an asset
    // alive but turns empty.
    AssetsManager::SwitchToNewLevelContext();
    Load("Malus_Bomb");
    EXPECT_TRUE(once);

    Await(AssetsManager::ReleasePreviousLevelAssets());
    EXPECT_FALSE(once);
    EXPECT_TRUE(twice);
    EXPECT_EQ(Load("Coin")->Id(), "Coin");
}

TEST_F(LevelContentTest, AListKeepsTheFirstOfADuplicateAndNamesTheSecond) {
    const auto list =
        Assets::FromJson<FallingItemList>(Json::Parse(R"({"ItemDefinitions": ["Coin", "Gone", "Coin"]})"), "");
    // The unknown id and the repeated one are each reported by their index in the JSON array.
    // Lookup by id still leads to the entry at index 0.
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("at index 1!"), HasSubstr("Coin found at index 2")));
    EXPECT_EQ(list->GetDefinitionWithID("Coin"), list->GetDefinitionAt(0));
    EXPECT_EQ(list->GetDefinitionAt(3), nullptr);
}

TEST_F(LevelContentTest, AnItemIsInsideTheHoleUntilItsLastColliderLeaves) {
    const Ref<FallingItem> item = Instantiate(Load("Coin"));
    // An exit without an enter must not count below zero. From -1, two enters would give 1 and one
    // exit 0, and the item would be back in MainWorld while a collider is still inside.
    item->OnExitHole(); // As one does that was too big to enter.
    item->OnEnterHole();
    item->OnEnterHole();
    item->OnExitHole();
    EXPECT_EQ(Layers::Name(item->GetNode()->Layer()), "HoleWorld");
    EXPECT_FALSE(item->IsKinematic());
    item->OnExitHole();
    EXPECT_EQ(Layers::Name(item->GetNode()->Layer()), "MainWorld");
}

TEST_F(LevelContentTest, WakingSpreadsUpAStackAndNotToItsNeighbours) {
    const auto place = [](Vec3 position) { return Instantiate(Load("Coin"), position); };
    // Each coin of the stack lies 0.6 to the side and 0.2 above the one before, so the third shows
    // that waking is passed on beyond the first neighbour.
    const auto bottom = place({0, 0, 0});
    const auto overlapping = place({0.6f, 0.2f, 0});
    const auto onTopOfThat = place({1.2f, 0.4f, 0});
    const auto beside = place({-0.9f, 0, 0});
    bottom->WakeUp(true);
    EXPECT_FALSE(overlapping->IsKinematic());
    EXPECT_FALSE(onTopOfThat->IsKinematic());
    EXPECT_TRUE(beside->IsKinematic());
}

TEST_F(LevelContentTest, InfluencersScaleAnItemUntilTheyAreRemoved) {
    const Ref<FallingItem> item = Instantiate(Load("Coin"));
    item->SetSpawningScale(2);
    // The influencer goes from 1 to 0.8 in 0.2 seconds, so after 0.1 it stands at 0.9, and 2 x 0.9
    // = 1.8. Only the explicit Update advances it; the frames apply its value to the node.
    const auto scaler = std::make_shared<SimpleScaleInfluencer>(Vec3(1), Vec3(0.8f), 0.2f);
    item->AddScaleInfluencer(scaler);
    scaler->Update(0.1f);
    RunFrames(2);
    EXPECT_FLOAT_EQ(item->GetNode()->LocalScale().x, 1.8f);
    item->RemoveScaleInfluencer(scaler);
    RunFrames();
    EXPECT_FLOAT_EQ(item->GetNode()->LocalScale().x, 2);
}

TEST_F(LevelContentTest, ALayoutCanNameOnlyTheHandlerTypes) {
    const Ref<Node> node = Node::Create("item");
    ExtraItemDataUtils::ApplyExtraData(
        node,
        {{"LevelManager", Json::Object()}, {"Tarvo.Pitfold.Mechanics.ExtraItemData.BoxCollider, Any", Json::Object()}});
    EXPECT_TRUE(node->ComponentList().empty());
}

TEST_F(LevelContentTest, TheGroundFallsBackFromItsOwnDocumentToPresetsAndTheGrid) {
    const auto shapes = Assets::FromJson<GroundShapePresetList>(Json::Parse(R"({"Presets": [
        {"Id": "grid", "Json": {"elts": {"fromGrid": []}}},
        {"Id": "full", "Json": {"elts": {"fromPreset": [], "S": []}}},
        {"Id": "thin", "Json": {"elts": {"only": []}}},
        {"Id": "broken", "Json": "{"}]})"),
                                                                "");
    // A document's own elements come first, then its preset, then the preset named after the grid.
    // The thin preset, which lacks the S element of full, gives way to the grid's. A "(Clone)"
    // suffix on the grid's name does not hinder the lookup.
    const struct {
        const char *json, *grid, *firstElement, *failure;
    } cases[] = {
        {R"({"presetId": "custom", "elts": {"own": []}})", "grid", "own", nullptr},
        {R"({"presetId": "full"})", "grid", "fromPreset", nullptr},
        {R"({"presetId": "thin"})", "grid(Clone)", "fromGrid", nullptr},
        {"", "grid", "fromGrid", nullptr},
        {R"({"elts": null})", "grid", "", "case A"},
        {R"({"presetId": "broken"})", "grid", "", "case B"},
        {R"({"presetId": "thin"})", "broken", "", "case C"},
        {R"({"presetId": "gone", "elts": {"own": []}})", "grid", "own", "case D"},
        {"", "broken", "", "case E"},
        {"", "gone", "", "case G"},
    };
    for (const auto& c : cases) {
        const GroundData::Elements elements = GroundChoice(*shapes, "path", c.grid).ElementsFor(GroundConfig{c.json});
        // Elements keep the order of the document; sorted by name, S would come before fromPreset.
        EXPECT_EQ(elements.empty() ? "" : elements.begin()->first, c.firstElement) << c.json;
        if (c.failure) EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(c.failure)));
    }
}

TEST_F(LevelContentTest, WaterFramesAnIslandAndEverythingBeyondIt) {
    const Ref<GroundBuilder> builder =
        Spawn(R"({"GroundBuilder": {"_shapes": "grounds/shapes"}})")->Get<GroundBuilder>();
    Await(builder->Rebuild("path", GroundConfig{GroundData::Island({-10, -5, 20, 30}).Serialize()}, "", ""));

    for (const Vec3& land : {Vec3(0), Vec3(-9.9f, 0, -4.9f), Vec3(9.9f, 50, 24.9f)})
        EXPECT_FALSE(builder->CheckIfCoordinateAboveWater(land));
    for (const Vec3& water : {Vec3(10.1f, 0, 0), Vec3(-11, 0, -6), Vec3(11, 0, 26), Vec3(-11, 0, 26), Vec3(0, 0, 999)})
        EXPECT_TRUE(builder->CheckIfCoordinateAboveWater(water));
    // The land with its edges, and no water.
    const std::optional<Rect> land = builder->LandArea();
    ASSERT_TRUE(land);
    // One range serves both minimums: the land starts at -10 in x and -5 in z, and its edges may
    // reach 2 further out, which gives -12 to -5.
    EXPECT_THAT((std::array{land->x, land->y}), testing::Each(testing::AllOf(testing::Le(-5), testing::Ge(-12))));
    EXPECT_THAT((std::array{land->Max().x - 10, land->Max().y - 25}), testing::Each(testing::AllOf(testing::Ge(0), testing::Le(2))));
    EXPECT_EQ(builder->GetAssetReferenceForGroundElement("S3"), builder->GetAssetReferenceForGroundElement("S"));
    EXPECT_FALSE(builder->GetAssetReferenceForGroundElement("S1"));
}

TEST_F(LevelContentTest, DarknessKeepsItsBorderAndRemembersItsSize) {
    const Ref<Node> node = Spawn(R"({"use": "grounds/base/darkness", "scale": [30, 1, 10]})");
    node->Get<GroundElement_Darkness>()->UpdateDarkness();
    // The numbers fit a border of 6: 30 / 2 - 6 = 9 for the corner and 30 - 12 = 18 for the side.
    // In depth 10 - 12 leaves nothing, so that side is switched off.
    EXPECT_EQ(node->Find("cornerBTransform")->Position(), Vec3(9, 2, 1));
    EXPECT_EQ(node->Find("sideBTransform")->LocalScale().x, 18);
    EXPECT_FALSE(node->Find("sideATransform")->IsActive());
    EXPECT_EQ(node->Get<GroundElement>()->ToData().s, Vec2(30, 10));
}

TEST(GroundEditor, SnapsToTheNearestLineAndUpOnATie) {
    // For a scale of 4 the lines lie at -2, 2, 6 and so on. 3 is nearest to 2, while 4 is as far
    // from 2 as from 6 and goes up.
    for (const auto [value, line] : {std::pair(3.f, 2.f), {4.f, 6.f}, {-1.f, -2.f}})
        EXPECT_EQ(GroundEditorShapeElement::RoundToScale(4, value), line);
}

} // namespace

} // namespace pitfold
