#include <gtest/gtest.h>

#include "engine/render/Display.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

/// A real window, on the driver that shows nothing, which the game takes only when asked to.
class WindowTest : public EngineTest {
protected:
    // The window stays until the process ends: closing it would unload the graphics driver, and lose track of what
    // the driver keeps for good.
    WindowTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    ~WindowTest() override { unsetenv("SDL_VIDEODRIVER"); }
};

TEST_F(WindowTest, FullScreenKeepsThePlaceThatTheWindowGoesBackTo) {
    Display::OpenWindow("Pitfold", {.Size = {400, 600}, .Position = Vec2Int(30, 40), .FullScreen = true});
    ASSERT_TRUE(Display::HasWindow());
    EXPECT_TRUE(Display::IsFullScreen());
    RunFrames(2);
    Display::WindowPlacement placement = Display::Placement();
    EXPECT_TRUE(placement.FullScreen);
    EXPECT_EQ(placement.Size, Vec2Int(400, 600));
    EXPECT_EQ(placement.Position, Vec2Int(30, 40));

    Display::SetFullScreen(false);
    RunFrames(2);
    placement = Display::Placement();
    EXPECT_FALSE(placement.FullScreen);
    EXPECT_EQ(placement.Size, Vec2Int(400, 600));
    EXPECT_EQ(Display::Size(), Vec2Int(400, 600));
}

} // namespace
} // namespace pitfold
