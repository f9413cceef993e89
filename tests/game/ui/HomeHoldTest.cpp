/*
 * Checks a named hold that lasts while at least one of its keepers' lifespans runs, and that the
 * static HeldNames and IsAnyHeld agree with it. It ends with its last keeper, by Release, or when
 * the HomeHold itself is destroyed.
 */
#include "game/ui/screens/HomeHold.h"
#include "core/object/Lifespan.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

TEST(HomeHoldTest, IsHeldUntilTheLastOfItsKeepersEndsAndKeepsNothingThatCannotEnd) {
    HomeHold hold("Claim");
    Lifespan screen, chest;
    // Forever has no end, so accepting it would leave the hold on for good. The screen's lifespan
    // hasn't begun, so no end would follow either.
    hold.KeepWhile(Forever);
    hold.KeepWhile(screen.Current());
    EXPECT_FALSE(hold.IsHeld()) << "neither for ever nor by an owner that has ended";

    screen.Begin();
    chest.Begin();
    hold.KeepWhile(screen.Current());
    hold.KeepWhile(chest.Current());
    EXPECT_TRUE(hold.IsHeld());
    EXPECT_THAT(HomeHold::HeldNames(), testing::ElementsAre("Claim"));
    // The screen steps aside for its chest: the hold goes on with the chest, and ends with it.
    screen.End();
    EXPECT_TRUE(HomeHold::IsAnyHeld());
    chest.End();
    EXPECT_FALSE(hold.IsHeld());
    EXPECT_FALSE(HomeHold::IsAnyHeld());

    screen.Begin();
    hold.KeepWhile(screen.Current());
    hold.Release();
    EXPECT_FALSE(HomeHold::IsAnyHeld()) << "let go by hand";
    screen.End();
    EXPECT_FALSE(HomeHold::IsAnyHeld());
}

TEST(HomeHoldTest, GoesWithItsHolderWhileItsKeeperLivesOn) {
    Lifespan screen;
    screen.Begin();
    {
        HomeHold hold("Claim");
        hold.KeepWhile(screen.Current());
        EXPECT_TRUE(HomeHold::IsAnyHeld());
    }
    EXPECT_FALSE(HomeHold::IsAnyHeld());
    screen.End();
}

} // namespace
} // namespace pitfold
