/*
 * Relays the node's visibility changes, storing the flag before raising the event so that
 * listeners read the new value.
 */
#include "game/ui/widgets/props/VisibilityObservable.h"

#include "engine/render/VisibilityWatcher.h"

namespace pitfold {

REGISTER_TYPE(VisibilityObservable);

void VisibilityObservable::OnCreate() {
    GetNode()->GetOrAdd<VisibilityWatcher>()->Changed.Subscribe(this, [this](bool visible) {
        _isVisible = visible;
        OnVisible.Raise(visible);
    });
}

} // namespace pitfold
