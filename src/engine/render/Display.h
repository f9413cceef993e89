#pragma once

#include "core/object/Event.h"
#include "engine/render/Bitmap.h"

namespace pitfold {

/// What one drawn frame cost, over all passes.
struct DrawStats {
    int DrawCalls = 0;
    int Triangles = 0;
    /// The screen showed that picture already, and nothing was drawn.
    bool Kept = false;
};

/// The window, or a surface off the screen in its place. The size is always known, and everything simulates without a
/// graphics context: one is made by `OpenWindow`, or else by the first thing that draws.
namespace Display {

/// In pixels; 540 by 960 until it is set or a window opens.
Vec2Int Size();
/// For when there is no window.
void SetSize(Vec2Int size);
extern Event<> SizeChanged;

/// Where the window stands when it does not fill the screen, in the window system's units, and whether it fills it.
struct WindowPlacement {
    Vec2Int Size{540, 960};
    /// Of the top left corner; empty for the middle of the desktop.
    std::optional<Vec2Int> Position;
    bool FullScreen = false;
};

/// A resizable window of about the placement's size, smaller if the desktop is, and centred if its place is on no
/// display. Its size is picked up at the start of each frame. Throws if there is no display or no OpenGL ES 3.
void OpenWindow(const std::string& title, const WindowPlacement& placement);
bool HasWindow();
/// As it was last seen: while it fills the screen, the size and place that it had before.
WindowPlacement Placement();
/// Fills the whole screen, without the desktop's frame, or goes back to a window.
void SetFullScreen(bool fullScreen);
bool IsFullScreen();
/// What the desktop shows for the window in its task bar and switcher.
void SetIcon(const Bitmap& picture);
/// Pixels for each unit of the window system's pointer coordinates.
float PixelsPerPoint();
/// Whether `DrawFrame` waits for the monitor, so that the caller need not pace itself.
bool WaitsForRefresh();
void Close();
/// A message box over the window, or on its own, that waits until the player closes it. Does nothing where there is
/// no display to show it on.
void ShowError(const std::string& title, const std::string& text);

/// Draws the cameras and the overlay, and shows the result in the window if there is one. Without one it returns when
/// the frame is finished, so that it can be timed. A frame that would show what the screen shows already is not
/// drawn again.
DrawStats DrawFrame();
/// For when the window system has lost the window's picture: the next frame is drawn whatever it shows.
void LoseScreen();
/// In the window, the quality follows the time that frames take, but only while `judged` says that the frames are
/// worth judging by, and never above `highestLevel` (`Quality::Level`); until it is given, never.
void JudgeQualityWhile(std::function<bool()> judged, int highestLevel);
/// From now on, frames drawn without a window change the quality as the window's would: for a benchmark of that
/// judgement.
void JudgeQualityWithoutWindow();
/// What the renderer was given to hold, in bytes: pictures (the shadow map's included), vertices and indices, and the
/// surfaces drawn into off the screen.
struct HeldMemory {
    size_t Textures = 0;
    size_t Buffers = 0;
    size_t Surfaces = 0;
};
HeldMemory Held();
/// At a change of scene: lets the shader programs go that no drawing of the last two scenes used.
void TrimBetweenScenes();

/// Draws a frame and gives its pixels.
Bitmap Capture();
/// Without a window, the pixels that the last frames drawn by `DrawFrame` left for the screen, as they are.
Bitmap Shown();
/// Whether `DrawFrame` may keep a picture of what stands still under the overlay's moving part, and then draw only
/// that part over it (as it does unless told otherwise); with false every drawn frame is drawn whole, which the
/// pictures of the two ways can be held to.
void DrawOverStillPicture(bool allowed);
/// Draws a frame into a file. Throws if it cannot be written.
DrawStats SavePng(const std::filesystem::path& file);

} // namespace Display
} // namespace pitfold
