/*
 * Checks the timing of a spinning wheel by stepping whole frames and reading its angle and state
 * between steps. Wheel() builds a fresh item, stand and wheel for a test, and Seconds() moves the
 * clock on. Step lengths add up within a test, so changing one shifts the later checks.
 */
#include <gmock/gmock.h>

#include "engine/scene/Template.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FortuneWheelSpin.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int FramesPerSecond = 60;

class FortuneWheelSpinTest : public EngineTest {
protected:
    /// An item standing on the ground, whose wheel spins once a second, without the random part of a turn.
    Ref<FortuneWheelSpin> Wheel(bool withTarget = true) {
        // Any shipped item will do to stand it on.
        _item = Prefab<FallingItem>(std::string("items/common/Coin")).Instantiate()->GetNode();
        const Ref<Node> stand = Node::Create("stand", _item);
        const Ref<Node> wheel = Node::Create("wheel", stand);
        // Stays inactive until the fields are set, so the component first becomes active with its
        // target and its one-second wait in place.
        stand->SetActive(false);
        const Ref<FortuneWheelSpin> spin = stand->Add<FortuneWheelSpin>();
        if (withTarget) spin->target = wheel;
        spin->randomizeFinalAngle = false;
        spin->minInterval = spin->maxInterval = 1;
        stand->SetActive(true);
        return spin;
    }

    static void Seconds(float seconds) { RunFrames(int(seconds * FramesPerSecond)); }

    Ref<Node> _item;
};

TEST_F(FortuneWheelSpinTest, AnUprightItemSpinsThreeTurnsOvershootsAndRollsBack) {
    const Ref<FortuneWheelSpin> wheel = Wheel();
    Seconds(0.9f);
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_EQ(wheel->CurrentZAngle(), 0);

    // Reaches 3.6 s in total, about 2.6 s into a turn that began near 1 s.
    Seconds(0.2f + 2.5f);
    EXPECT_TRUE(wheel->IsSpinning());
    EXPECT_GT(wheel->CurrentZAngle(), 3 * 360.0f) << "past the stop, rolling back";

    Seconds(0.4f);
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_FLOAT_EQ(wheel->CurrentZAngle(), 3 * 360.0f);
}

TEST_F(FortuneWheelSpinTest, ALeaningItemHoldsTheWheelAndItsWaitUntilItStandsAgain) {
    const Ref<FortuneWheelSpin> wheel = Wheel();
    Seconds(1.5f);
    ASSERT_TRUE(wheel->IsSpinning());
    _item->SetLocalEuler({20, 0, 0});
    const float held = wheel->CurrentZAngle();
    Seconds(5);
    EXPECT_TRUE(wheel->IsTilted());
    EXPECT_EQ(wheel->CurrentZAngle(), held);

    _item->SetLocalEuler({3, 0, 0});
    EXPECT_FALSE(wheel->IsTilted()) << "within the threshold";
    // Half a second of the turn ran before the lean, so these 3 s finish it but end before the
    // next one-second wait does.
    Seconds(3);
    EXPECT_FLOAT_EQ(wheel->CurrentZAngle(), 3 * 360.0f);
}

TEST_F(FortuneWheelSpinTest, WithoutAWheelItOnlySaysSo) {
    const Ref<FortuneWheelSpin> wheel = Wheel(false);
    // Exactly one warning must be there before Seconds() runs.
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("[FortuneWheelSpin] No target assigned.")));
    Seconds(5);
    EXPECT_FALSE(wheel->IsSpinning());
}

} // namespace
} // namespace pitfold
