/*
 * Saves a window's size, position and full-screen state and loads them back, then loads damaged
 * files to see that only the unreadable parts fall to their defaults. The fixture points the data
 * folder at a temporary folder before a test body runs, so Load reads what that test itself saved
 * or wrote into window.json.
 */
#include <gtest/gtest.h>

#include "app/host/SavedWindow.h"
#include "core/Environment.h"
#include "core/io/Files.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

class SavedWindowTest : public testing::Test {
protected:
    SavedWindowTest() { Environment::Current().DataFolder = Data.Path(); }

    const TempFolder Data;
};

TEST_F(SavedWindowTest, APlacementComesBackAsItWasLeftUnlessTheSizeIsGiven) {
    SavedWindow::Save({.Size = {700, 1100}, .Position = Vec2Int(-40, 25), .FullScreen = true});

    const Display::WindowPlacement kept = SavedWindow::Load({540, 960}, false);
    EXPECT_EQ(kept.Size, Vec2Int(700, 1100));
    EXPECT_EQ(kept.Position, Vec2Int(-40, 25));
    EXPECT_TRUE(kept.FullScreen);
    // The second argument says that the size was given, so 400x800 wins over the saved 700x1100.
    EXPECT_EQ(SavedWindow::Load({400, 800}, true).Size, Vec2Int(400, 800));
}

TEST_F(SavedWindowTest, WhatCannotBeReadGivesTheDefaultForThatPart) {
    struct Case {
        const char* file;
        Vec2Int size;
        bool hasPosition;
    };
    // The parts are judged apart: a width of 10 with a height of 900000 gives up both for 540x960,
    // yet x and y still make a position. A number is not taken as true for fullScreen.
    const Case cases[] = {
        {"", {540, 960}, false},
        {"{\"width\": 7", {540, 960}, false},
        {"[1, 2]", {540, 960}, false},
        {R"({"width": 10, "height": 900000, "x": 5, "y": 6})", {540, 960}, true},
        {R"({"width": 800, "height": 600, "x": "left", "fullScreen": 1})", {800, 600}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.file);
        Files::Write(Data.Path() / "window.json", each.file);
        const Display::WindowPlacement placement = SavedWindow::Load({540, 960}, false);
        EXPECT_EQ(placement.Size, each.size);
        EXPECT_EQ(placement.Position.has_value(), each.hasPosition);
        EXPECT_FALSE(placement.FullScreen);
    }
}

} // namespace
} // namespace pitfold
