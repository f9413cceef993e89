/*
 * Asks the X server for the window's size through a function looked up at run time. A build
 * without X11, a window under another system or a failed call gives an empty result.
 */
#include "engine/render/WindowInside.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace pitfold::WindowInside {

std::optional<Vec2Int> RealSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of the struct, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    // SDL loads the X library itself; taking the one call from it links nothing more.
    using GetAttributes = decltype(&XGetWindowAttributes);
    // Looked up once; a failure is remembered too.
    static const auto getAttributes = [] {
        void* library = SDL_LoadObject("libX11.so.6");
        return library ? reinterpret_cast<GetAttributes>(SDL_LoadFunction(library, "XGetWindowAttributes")) : nullptr;
    }();
    XWindowAttributes attributes{};
    if (!getAttributes || !getAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return std::nullopt;
    return Vec2Int(attributes.width, attributes.height);
#else
    (void)window;
    return std::nullopt;
#endif
}

} // namespace pitfold::WindowInside
