/*
 * Keeps the program's one OpenGL ES context and its window, and tracks the GL objects made in it.
 * Ensure makes a hidden context on demand, while OpenWindow closes whatever there is and starts
 * again on the screen. Each creation and each closing raises a generation number, which a GlName
 * compares with its own to learn whether its object still exists. Destroyed names only queue their
 * objects, and CollectGarbage deletes them later, when a context is there to take the calls.
 */
#include "engine/render/gl/GlContext.h"

#include <GLES3/gl3.h>
#include <SDL.h>

namespace pitfold {
namespace {

constexpr Vec2Int SmallestWindow{270, 400};
/// Of the desktop's height, leaving room for the window's frame.
constexpr float TallestShare = 0.92f;

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool onScreen = false;
bool software = false;
int generation = 0;
/// By kind of name, for the objects of this context.
std::array<size_t, 5> heldBytes{};

/// Never destroyed, since static meshes and textures end after everything else.
std::vector<std::pair<GlName::Kind, GLuint>>& Garbage() {
    static auto* garbage = new std::vector<std::pair<GlName::Kind, GLuint>>;
    return *garbage;
}

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(fmt::format("{}: {}", what, SDL_GetError()));
}

void StartVideo() {
    // Where the driver offers both, EGL is the one that has OpenGL ES everywhere.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Otherwise SDL asks X11 window managers to stop compositing for its window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("There is no display");
}

/// With no display, SDL falls back on a driver that shows nothing, where the game would run unseen and for ever.
/// That is only right when it was asked for.
void RequireDisplay() {
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // SDL_VIDEODRIVER=offscreen with the driver "offscreen" passes; the same driver with the
    // variable unset or naming another one throws.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        // Undoes the start made by StartVideo, so that the exception leaves no video subsystem
        // running.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("There is no display to show the game on: DISPLAY or WAYLAND_DISPLAY names none "
                                 "that can be reached.");
    }
}

void Create(const std::string& title, Vec2Int size, uint32_t flags) {
    // The attributes apply to windows and contexts made afterwards, so they must be set before the
    // window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                              SDL_WINDOW_OPENGL | flags);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context) Fail("OpenGL ES 3.0 is not available");
    // Counted only once a context exists, so that names made from here on carry its number.
    ++generation;

    // GL can be asked because SDL makes a new context current as it creates it.
    const std::string_view renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software = std::ranges::any_of(std::array{"llvmpipe", "softpipe", "SwiftShader"},
                                   [&](const char* name) { return renderer.find(name) != std::string_view::npos; });
    glDisable(GL_DITHER);
}

} // namespace

namespace GlContext {

void Ensure() {
    if (context) return;
    // The override outranks the environment, so that a context made on demand opens no visible
    // window even where SDL_VIDEODRIVER names another driver.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    StartVideo();
    // Taken back at once, so that a later OpenWindow gets SDL's usual choice of driver.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    Create({}, {16, 16}, SDL_WINDOW_HIDDEN);
}

void OpenWindow(const std::string& title, Vec2Int size) {
    // Also drops a hidden context that Ensure made, and with it every GL object; their owners must
    // make them anew.
    Close();
    StartVideo();
    RequireDisplay();
    // Both sides shrink by one factor, which keeps the shape: 1000 by 1600 on 1000 usable rows is
    // scaled by 0.575 to about 575 by 920.
    if (SDL_Rect desktop; SDL_GetDisplayUsableBounds(0, &desktop) == 0 && size.y > desktop.h)
        size = Vec2(size) * (float(desktop.h) * TallestShare / float(size.y));
    Create(title, size, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_SetWindowMinimumSize(window, SmallestWindow.x, SmallestWindow.y);
    // Needs the current context, and Create has to have set the software flag by now. Drawing on
    // the processor does not wait for the display's refresh.
    SDL_GL_SetSwapInterval(software ? 0 : 1);
    onScreen = true;
}

void Close() {
    if (!window) return;
    if (context) SDL_GL_DeleteContext(std::exchange(context, nullptr));
    SDL_DestroyWindow(std::exchange(window, nullptr));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The queued objects went with the context. Kept in the queue, their numbers could later
    // delete unrelated objects of the next context.
    Garbage().clear();
    heldBytes = {};
    onScreen = false;
    ++generation;
}

bool IsMade() {
    return context != nullptr;
}
SDL_Window* Window() {
    return onScreen ? window : nullptr;
}
bool IsSoftware() {
    return software;
}
int Generation() {
    return generation;
}

size_t HeldBytes(int kind) {
    return heldBytes.at(size_t(kind));
}

void CollectGarbage() {
    // The queue is swapped for an empty one before the loop, so each object is deleted once. A
    // context must be current, which FramePainter sees to by calling Ensure first.
    for (const auto& [kind, name] : std::exchange(Garbage(), {})) {
        switch (kind) {
        case GlName::Kind::Buffer: glDeleteBuffers(1, &name); break;
        case GlName::Kind::Texture: glDeleteTextures(1, &name); break;
        case GlName::Kind::Framebuffer: glDeleteFramebuffers(1, &name); break;
        case GlName::Kind::Renderbuffer: glDeleteRenderbuffers(1, &name); break;
        case GlName::Kind::Program: glDeleteProgram(name); break;
        }
    }
}

} // namespace GlContext

// Calls GL at once, so a context must exist before any name is made.
GlName::GlName(Kind kind) : _kind(kind), _generation(generation) {
    switch (kind) {
    case Kind::Buffer: glGenBuffers(1, &_name); break;
    case Kind::Texture: glGenTextures(1, &_name); break;
    case Kind::Framebuffer: glGenFramebuffers(1, &_name); break;
    case Kind::Renderbuffer: glGenRenderbuffers(1, &_name); break;
    case Kind::Program: _name = glCreateProgram(); break;
    }
}

// Makes no GL call. An object from an earlier generation is already gone and its bytes were reset
// in Close, so neither the queue nor the tally may be touched for it.
GlName::~GlName() {
    if (!IsValid()) return;
    Garbage().emplace_back(_kind, _name);
    heldBytes[size_t(_kind)] -= _bytes;
}

void GlName::Hold(size_t bytes) const {
    if (!IsValid()) return;
    size_t& held = heldBytes[size_t(_kind)];
    // Takes the new total, not a difference: with 100 bytes held, 40 of them by this object,
    // Hold(64) leaves 124.
    held = held - std::exchange(_bytes, bytes) + bytes;
}

} // namespace pitfold
