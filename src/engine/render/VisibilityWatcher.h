#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Renderer;

/// Tells when the renderer on its node comes into the main camera's view or leaves it, whether or not frames are drawn:
/// `GetNode()->GetOrAdd<VisibilityWatcher>()->Changed.Subscribe(...)`.
class VisibilityWatcher final : public Component {
public:
    bool IsVisible() const { return _visible; }

    Event<bool> Changed;

private:
    void LateUpdate() override;
    void OnDisable() override { Report(false); }
    void Report(bool visible);

    Ref<Renderer> _renderer;
    bool _visible = false;
};

} // namespace pitfold
