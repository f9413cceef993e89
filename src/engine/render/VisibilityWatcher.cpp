/*
 * Asks the renderer at each late update and raises `Changed` only when the answer differs from the
 * last.
 */
#include "engine/render/VisibilityWatcher.h"

#include "engine/render/Renderer.h"

namespace pitfold {

REGISTER_TYPE(VisibilityWatcher);

void VisibilityWatcher::LateUpdate() {
    // Tried again until found.
    if (!_renderer) _renderer = Get<Renderer>();
    Report(_renderer && _renderer->IsVisible());
}

void VisibilityWatcher::Report(bool visible) {
    if (std::exchange(_visible, visible) != visible) Changed.Raise(visible);
}

} // namespace pitfold
