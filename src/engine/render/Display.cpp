#include "engine/render/Display.h"

#include <SDL.h>

#include "core/Log.h"
#include "engine/render/Quality.h"
#include "engine/render/WindowInside.h"
#include "engine/render/gl/FramePainter.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/MeshShaders.h"
#include "engine/scene/FrameLoop.h"

namespace pitfold::Display {
namespace {

constexpr int LargestSide = 8192;

Vec2Int currentSize{540, 960};

WindowPlacement windowed;

/// When the window was last asked to fill the screen, and the size it had then.
std::optional<std::pair<std::chrono::steady_clock::time_point, Vec2Int>> fillAsked;

/// A window that was asked to fill the screen and still has the size it had is left as it is: drawn at its real size,
/// and no longer taken to be full screen.
void StayWhenNotFilled(Vec2Int realSize) {
    constexpr auto Answer = std::chrono::seconds(1);
    if (!fillAsked || std::chrono::steady_clock::now() - fillAsked->first < Answer) return;
    const Vec2Int before = std::exchange(fillAsked, std::nullopt)->second;
    SDL_Rect screen;
    const int display = SDL_GetWindowDisplayIndex(GlContext::Window());
    const bool screenSized =
        display >= 0 && SDL_GetDisplayBounds(display, &screen) == 0 && realSize == Vec2Int(screen.w, screen.h);
    if (realSize != before || screenSized) return;
    Log::Warning("The window cannot fill the screen here: nothing on the desktop resized it");
    SDL_SetWindowFullscreen(GlContext::Window(), 0);
    SDL_SetWindowSize(GlContext::Window(), realSize.x, realSize.y);
}

void FollowWindow() {
    if (!HasWindow()) return;
    Vec2Int size;
    SDL_GL_GetDrawableSize(GlContext::Window(), &size.x, &size.y);
    // While full screen is asked for, SDL gives the screen's size whether or not the window got it.
    if (IsFullScreen() || fillAsked)
        if (const std::optional<Vec2Int> real = WindowInside::RealSize(GlContext::Window())) {
            size = *real;
            StayWhenNotFilled(*real);
        }
    SetSize(size);

    // Only a plain window's place is worth keeping; a full or maximised one gets its own back from the desktop.
    const uint32_t flags = SDL_GetWindowFlags(GlContext::Window());
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    Vec2Int position;
    Vec2Int frame;
    SDL_GetWindowSize(GlContext::Window(), &windowed.Size.x, &windowed.Size.y);
    SDL_GetWindowPosition(GlContext::Window(), &position.x, &position.y);
    // The desktop places a window by its frame's corner, but gives its inside's: kept as it is, the window would creep
    // down by its title bar at every start.
    if (SDL_GetWindowBordersSize(GlContext::Window(), &frame.y, &frame.x, nullptr, nullptr) != 0) frame = {};
    windowed.Position = position - frame;
}

/// Whether some display shows enough of a window there to take hold of it.
bool IsOnADisplay(Vec2Int position, Vec2Int size) {
    constexpr int Grip = 64;
    const SDL_Rect window{position.x, position.y, size.x, size.y};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        SDL_Rect shown;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &shown) &&
            shown.w >= Grip && shown.h >= Grip)
            return true;
    }
    return false;
}

/// After the window's events have been pumped.
const FrameHook hook(FramePhase::Input, FollowWindow, 100);

std::function<bool()> qualityJudged;
int highestQuality = 0;
/// Whether frames drawn without a window are judged as the window's would be.
bool judgedWithoutWindow = false;

double MillisecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// In the window, by the renderer and then by the time between frames and that of their drawing. Without one, as in
/// tests, the quality stays as it was set, unless a benchmark asks for the window's judgement.
void GovernQuality(bool kept, double drawMs) {
    static QualityGovernor governor;
    static std::optional<std::chrono::steady_clock::time_point> last;
    Quality& quality = Quality::Current();
    // A paused game, or one whose frames wait for a load, says nothing about the drawing; nor does a frame that the
    // screen already showed, nor one that stands still, whose frames the window may space out.
    constexpr double LongestFrameMs = 250;
    const auto now = std::chrono::steady_clock::now();
    const double frameMs = last ? MillisecondsBetween(*last, now) : 0;
    last = now;
    governor.SetJudging(qualityJudged && qualityJudged() && !FrameLoop::IsPaused() && !FrameLoop::IsStill());
    if (kept || frameMs <= 0 || frameMs > LongestFrameMs) return;
    const int before = quality.Level();
    if (!governor.Count(frameMs, drawMs, quality, std::max(highestQuality, GlContext::IsSoftware() ? 1 : 0))) return;
    if (quality.Level() > before)
        Log::Info("[Quality] Frames came too slowly; the quality is now {}", quality.Level());
    else
        Log::Info("[Quality] Frames keep up again; the quality is now {}", quality.Level());
}

} // namespace

Event<> SizeChanged;

Vec2Int Size() {
    return currentSize;
}

void SetSize(Vec2Int size) {
    size = glm::clamp(size, 1, LargestSide);
    if (std::exchange(currentSize, size) != size) SizeChanged.Raise();
}

void OpenWindow(const std::string& title, const WindowPlacement& placement) {
    GlContext::OpenWindow(title, placement.Size);
    if (placement.Position && IsOnADisplay(*placement.Position, placement.Size))
        SDL_SetWindowPosition(GlContext::Window(), placement.Position->x, placement.Position->y);
    FollowWindow();
    if (placement.FullScreen) SetFullScreen(true);
}

WindowPlacement Placement() {
    WindowPlacement placement = windowed;
    placement.FullScreen = IsFullScreen();
    return placement;
}

void SetFullScreen(bool fullScreen) {
    if (!HasWindow() || fullScreen == IsFullScreen()) return;
    FollowWindow();
    const std::optional<Vec2Int> before = WindowInside::RealSize(GlContext::Window());
    if (SDL_SetWindowFullscreen(GlContext::Window(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return Log::Warning("The window cannot {} the screen: {}", fullScreen ? "fill" : "leave", SDL_GetError());
    fillAsked.reset();
    if (fullScreen && before) fillAsked.emplace(std::chrono::steady_clock::now(), *before);
    // Not every desktop gives a window back the size and place that it had before.
    if (fullScreen) return;
    SDL_SetWindowSize(GlContext::Window(), windowed.Size.x, windowed.Size.y);
    if (windowed.Position) SDL_SetWindowPosition(GlContext::Window(), windowed.Position->x, windowed.Position->y);
}

void SetIcon(const Bitmap& picture) {
    if (!HasWindow() || picture.Pixels.empty()) return;
    // SDL copies the pixels, so the surface may borrow them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(picture.Pixels.data()), picture.Width, picture.Height,
                                           32, picture.Width * int(sizeof(Color32)), SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(GlContext::Window(), surface);
    SDL_FreeSurface(surface);
}

bool IsFullScreen() {
    return HasWindow() && (SDL_GetWindowFlags(GlContext::Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool HasWindow() {
    return GlContext::Window() != nullptr;
}

float PixelsPerPoint() {
    int width = 0;
    if (HasWindow()) SDL_GetWindowSize(GlContext::Window(), &width, nullptr);
    return width > 0 ? float(currentSize.x) / float(width) : 1;
}

bool WaitsForRefresh() {
    return HasWindow() && SDL_GL_GetSwapInterval() != 0;
}
void Close() {
    GlContext::Close();
}

void ShowError(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), GlContext::Window());
}

DrawStats DrawFrame() {
    if (!HasWindow() && !judgedWithoutWindow) return FramePainter::PaintScreen();
    // Smooth edges cost a software renderer four times the pixels.
    if (GlContext::IsSoftware()) Quality::Current().SmoothEdges = false;
    const auto start = std::chrono::steady_clock::now();
    const DrawStats stats = FramePainter::PaintScreen();
    if (!stats.Kept && HasWindow()) SDL_GL_SwapWindow(GlContext::Window());
    GovernQuality(stats.Kept, MillisecondsBetween(start, std::chrono::steady_clock::now()));
    return stats;
}

void JudgeQualityWhile(std::function<bool()> judged, int highestLevel) {
    qualityJudged = std::move(judged);
    highestQuality = highestLevel;
}

void JudgeQualityWithoutWindow() {
    judgedWithoutWindow = true;
}

void LoseScreen() {
    FramePainter::LoseScreen();
}

void TrimBetweenScenes() {
    MeshShaders::NextScene();
}

HeldMemory Held() {
    using enum GlName::Kind;
    return {GlContext::HeldBytes(int(Texture)), GlContext::HeldBytes(int(Buffer)),
            GlContext::HeldBytes(int(Renderbuffer))};
}

Bitmap Capture() {
    Bitmap picture;
    FramePainter::PaintInto(picture);
    return picture;
}

Bitmap Shown() {
    Bitmap picture;
    FramePainter::ReadScreen(picture);
    return picture;
}

void DrawOverStillPicture(bool allowed) {
    FramePainter::KeepStill(allowed);
}

DrawStats SavePng(const std::filesystem::path& file) {
    Bitmap picture;
    const DrawStats stats = FramePainter::PaintInto(picture);
    picture.SavePng(file);
    return stats;
}

} // namespace pitfold::Display
