/*
 * Spawns small node trees from JSON, lets simulated time run and reads back what decorative
 * components did to rotations, heights, materials and keys. Most checks go on from the state that
 * the checks before them left, so their timings add up and their order matters. Limits are pinned
 * by values just on either side of them.
 */
#include <gmock/gmock.h>

#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/mechanics/decor/DesignAids.h"
#include "game/mechanics/decor/Instruments.h"
#include "game/mechanics/decor/PianoAutoPlayer.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::FloatEq;

using DecorTest = EngineTest;

TEST_F(DecorTest, RidesStopWhileTheirItemLiesTiltedAndGoOnAfterwards) {
    for (const char* ride : {R"("KiddieRideMotion": {"target": "part"})", R"("MerryGoRound": {"rotate": "part"})",
                             R"("TeaCupRide": {"rotateChild": "part"})"}) {
        const Ref<Node> item = Spawn(fmt::format(R"({{{}, "children": [{{"name": "part"}}]}})", ride));
        const auto moves = [&] {
            const Quat before = item->Find("part")->LocalRotation();
            RunSeconds(0.2);
            return item->Find("part")->LocalRotation() != before;
        };
        EXPECT_TRUE(moves()) << ride;
        // The tilt limit lies between 4 and 6 degrees, and coming back under it is enough to set
        // the ride going again.
        item->SetEuler({6, 0, 0});
        EXPECT_FALSE(moves()) << ride;
        item->SetEuler({4, 0, 0});
        EXPECT_TRUE(moves()) << ride;
    }
}

TEST_F(DecorTest, ARideKnowsItsItemByACloneMarkInAnyCase) {
    const Ref<Node> root = Spawn(R"j({"name": "stand", "children": [{"name": "cup(clone)",
        "TeaCupRide": {"rotateChild": "part"}, "children": [{"name": "part"}]}]})j");
    const Ref<Node> cup = root->Find("cup(clone)");
    // Only the cup is tilted while the stand stays upright, so a ride that took its root for the
    // item would keep turning and fail here.
    cup->SetEuler({30, 0, 0});
    const Quat before = cup->Find("part")->LocalRotation();
    RunSeconds(0.2);
    EXPECT_EQ(cup->Find("part")->LocalRotation(), before);
}

TEST_F(DecorTest, ATorchComesBackOnOnceItsUprightSpellsAddUp) {
    const Ref<Node> item =
        Spawn(R"({"children": [{"name": "lens", "MeshRenderer": {"mesh": "shapes/cube"}, "TorchController": {}}]})");
    const auto isOffAfter = [&](float tilt, double seconds) {
        item->SetEuler({tilt, 0, 0});
        RunSeconds(seconds);
        return item->GetInChildren<Renderer>()->OwnMaterial().IsKeywordEnabled("_ISOFF_ON");
    };
    // The torch goes out between 49 and 51 degrees. One upright spell of 0.2 seconds is too short
    // to relight it but a second one is enough, so the tilt in between must not reset the count.
    EXPECT_FALSE(isOffAfter(49, 0.1));
    EXPECT_TRUE(isOffAfter(51, 0.1));
    EXPECT_TRUE(isOffAfter(0, 0.2));
    EXPECT_TRUE(isOffAfter(90, 1));
    EXPECT_FALSE(isOffAfter(0, 0.2));
}

TEST_F(DecorTest, ATorchBurstOfThreeFlickersLeavesItDim) {
    const Ref<Node> item = Spawn(R"({"children": [{"name": "lens", "MeshRenderer": {"mesh": "shapes/cube"},
        "TorchController": {"multipleFlickerChance": 1, "minFlickerCount": 3, "maxFlickerCount": 3,
                            "minFlickerInterval": 10, "maxFlickerInterval": 10}}]})");
    const Material& material = item->GetInChildren<Renderer>()->OwnMaterial();
    const auto intensityAt = [&](double seconds) {
        RunSeconds(seconds);
        return material.GetFloat("_GlobalIntensity");
    };
    // Equal minimum and maximum settings leave nothing to chance. The readings fall at 9.9, 10.05,
    // 10.15, 10.25 and 15.25 seconds: three toggles give dim, bright, dim, and the odd count ends
    // on dim.
    EXPECT_FLOAT_EQ(intensityAt(9.9), 1);
    EXPECT_FLOAT_EQ(intensityAt(0.15), 0.25f) << "the first flicker of the burst";
    EXPECT_FLOAT_EQ(intensityAt(0.1), 1);
    EXPECT_FLOAT_EQ(intensityAt(0.1), 0.25f);
    EXPECT_FLOAT_EQ(intensityAt(5), 0.25f) << "no flicker is due until the next interval";
}

TEST_F(DecorTest, AHoveringPropSettlesOverTheOpeningAndRisesAWhileAfter) {
    const Ref<Node> prop = Spawn(R"({"BroomHoverPro": {"baseUpOffset": 1, "bobAmplitude": 0}, "BoxCollider": {}})");
    const auto heightAfter = [&](std::string_view layer, double seconds) {
        prop->SetLayer(Layers::Index(layer));
        RunSeconds(seconds);
        return prop->Position().y;
    };
    EXPECT_NEAR(heightAfter("MainWorld", 1), 1, 0.05);
    EXPECT_NEAR(heightAfter("HoleWorld", 1), 0, 0.05);
    EXPECT_NEAR(heightAfter("MainWorld", 1.6), 0, 0.05);
    EXPECT_NEAR(heightAfter("HoleWorld", 0.5), 0, 0.05);
    EXPECT_NEAR(heightAfter("MainWorld", 3), 1, 0.05);
}

TEST_F(DecorTest, ThePianoReadsChordsRestsAndMarksAndPressesItsKeys) {
    const Ref<Node> piano = Spawn(R"({"PianoAutoPlayer": {"pianoKeysParent": ".",
        "simpleSequence": ["60", "62 - 64", "", "65*", "60$$$", "60*$"]}, "children": [{"name": "Key_60"}]})");
    RunSeconds(0.45);

    // Entries hold key, start and length. The empty string takes a step of 0.5, so the next note
    // starts at 1.5, not 1. The star doubles that note's length but not its step, since the one
    // after it starts at 2.
    EXPECT_THAT(piano->Get<PianoAutoPlayer>()->Sequence(),
                ElementsAre(FieldsAre(60, 0, 0.5), FieldsAre(62, 0.5, 0.5), FieldsAre(64, 0.5, 0.5),
                            FieldsAre(65, 1.5, 1), FieldsAre(60, 2, FloatEq(0.05f))));
    EXPECT_THAT(TakeWarnings(), ElementsAre("PianoAutoPlayer: Invalid format '60*$'"));
    EXPECT_NEAR(piano->Find("Key_60")->LocalEuler().x, 5, 0.2);
    RunSeconds(1);
    EXPECT_NEAR(piano->Find("Key_60")->LocalEuler().x, 0, 0.2);
}

TEST_F(DecorTest, EqualizerBandsCoverTheSpectrumWithoutSharingABin) {
    EXPECT_THAT(EqualizerManager::BuildBands(5, 46.875f),
                ElementsAre(FieldsAre(0, 1), FieldsAre(2, 6), FieldsAre(7, 25), FieldsAre(26, 98), FieldsAre(99, 383)));
}

TEST_F(DecorTest, TheRingOfWallsIsClosedAndCanBeRebuilt) {
    const Ref<Node> ring = Spawn(R"({"CircleColliderGenerator": {}})");
    for (int i = 0; i < 2; ++i)
        ring->Get<CircleColliderGenerator>()->ClearAndRegenerate();
    RunFrames();

    ASSERT_EQ(ring->ChildCount(), 16);
    EXPECT_NEAR(glm::distance(ring->Find("Side_4")->Position(), {1.5f, -1, 0}), 0, 1e-4);
    // Sixteen walls at a distance of 1.5 need sides of 2 * 1.5 * tan(11.25°), about 0.6, to meet.
    // At 0.78 neighbours overlap and leave no gap.
    EXPECT_NEAR(ring->Find("Side_4")->Get<BoxCollider>()->Size().x, 0.78, 0.001);
}

} // namespace
} // namespace pitfold
