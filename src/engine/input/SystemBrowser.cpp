#include "engine/input/SystemBrowser.h"

#include <SDL.h>

namespace pitfold {

bool OpenInSystemBrowser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("Could not open {}: {}", url, SDL_GetError());
    return false;
}

} // namespace pitfold
