#include "engine/render/Display.h"

#include <SDL.h>

#include "engine/render/gl/FramePainter.h"
#include "engine/render/gl/GlContext.h"
#include "engine/scene/FrameLoop.h"

namespace pitfold::Display {
namespace {

constexpr int LargestSide = 8192;

Vec2Int currentSize{540, 960};

void FollowWindow() {
    if (!HasWindow()) return;
    Vec2Int size;
    SDL_GL_GetDrawableSize(GlContext::Window(), &size.x, &size.y);
    SetSize(size);
}

/// After the window's events have been pumped.
const FrameHook hook(FramePhase::Input, FollowWindow, 100);

} // namespace

Event<> SizeChanged;

Vec2Int Size() {
    return currentSize;
}

void SetSize(Vec2Int size) {
    size = glm::clamp(size, 1, LargestSide);
    if (std::exchange(currentSize, size) != size) SizeChanged.Raise();
}

void OpenWindow(const std::string& title, Vec2Int size) {
    GlContext::OpenWindow(title, size);
    FollowWindow();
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
    const DrawStats stats = FramePainter::PaintScreen();
    if (HasWindow()) SDL_GL_SwapWindow(GlContext::Window());
    return stats;
}

Bitmap Capture() {
    Bitmap picture;
    FramePainter::PaintInto(picture);
    return picture;
}

DrawStats SavePng(const std::filesystem::path& file) {
    Bitmap picture;
    const DrawStats stats = FramePainter::PaintInto(picture);
    picture.SavePng(file);
    return stats;
}

} // namespace pitfold::Display
