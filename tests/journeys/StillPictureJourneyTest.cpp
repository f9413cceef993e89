#include <gmock/gmock.h>

#include "drive/driver/Driver.h"
#include "drive/driver/Frames.h"
#include "drive/driver/GameProbe.h"
#include "engine/render/Display.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/UiInspector.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/meta/offers/beginneroffer/UIIAPBeginnerOffer.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

/// A popup's moving parts are drawn over a kept picture of what stands still beneath them; every such frame must show
/// what the same frame drawn whole would.
class StillPictureJourney : public testing::Test {
protected:
    StillPictureJourney() : _driver({.DataFolder = _folder.Path()}) {}
    ~StillPictureJourney() override { Display::DrawOverStillPicture(true); }

    void Do(const std::string& command) { ASSERT_TRUE(_driver.Execute(command)["ok"].AsBool()) << command; }

    /// Runs frames as the window would draw them, and holds each picture that one of them leaves, from the first on
    /// and then every `every`, to that of the same frame drawn whole.
    void DrawAndCompare(int frames, int every) {
        for (int frame = 0; frame < frames; ++frame) {
            DrawStats drawn;
            FrameLoop::Step(Frames::Seconds, [&] { drawn = Display::DrawFrame(); });
            if (drawn.Kept || frame % every != 0) continue;
            const Bitmap over = Display::Shown();
            Display::DrawOverStillPicture(false);
            Display::LoseScreen();
            const DrawStats whole = Display::DrawFrame();
            Display::DrawOverStillPicture(true);
            const Bitmap wholePicture = Display::Shown();
            ASSERT_EQ(over.Pixels.size(), wholePicture.Pixels.size());
            int differ = 0;
            for (size_t i = 0; i < over.Pixels.size(); ++i)
                differ += over.Pixels[i] != wholePicture.Pixels[i];
            EXPECT_EQ(differ, 0) << "pixels of frame " << frame;
            ++_compared;
            _overKept += drawn.DrawCalls < whole.DrawCalls;
        }
    }

    void ExpectComparedOverKeptPictures() {
        EXPECT_GT(_compared, 0);
        EXPECT_GT(_overKept, _compared / 2) << "of " << _compared << " frames were drawn over a kept picture";
        EXPECT_THAT(FromJson<std::vector<std::string>>(_driver.Execute("errors")["errors"]), IsEmpty());
    }

private:
    TempFolder _folder;
    Driver _driver;
    int _compared = 0;
    int _overKept = 0;
};

TEST_F(StillPictureJourney, HomeUnderTheWelcomeGiftAtEachShapeOfTheWindow) {
    for (const char* command : {"skip 150", "until home", "advance 0", "wait 2"})
        Do(command);
    const Ref<UIIAPBeginnerOffer> popup = UIIAPBeginnerOffer::InScene();
    ASSERT_TRUE(popup);
    popup->OpenAsync();
    // Its entrance, and then more than a second of its own motion, in which the badges' timers under it tick.
    DrawAndCompare(100, 9);
    Display::SetSize({1280, 720});
    DrawAndCompare(30, 7);
    ExpectComparedOverKeptPictures();
}

TEST_F(StillPictureJourney, ALevelStoppedUnderItsLossPopup) {
    for (const char* command : {"skip 3", "until home", "start", "play 5"})
        Do(command);
    LevelManager::Instance()->PlayerExplode();
    Do("until lost");
    // What was falling as the level stopped, the popup's entrance, and the popup over the level once it is still.
    DrawAndCompare(240, 11);
    ASSERT_TRUE(UiInspector::FindButton("buyButton").has_value());
    ExpectComparedOverKeptPictures();
}

} // namespace
} // namespace pitfold
