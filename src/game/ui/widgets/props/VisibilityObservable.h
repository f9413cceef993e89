#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Tells when the renderer on its node comes into view and when it leaves.
class VisibilityObservable final : public Component {
public:
    bool IsVisible() const { return _isVisible; }

    Event<bool> OnVisible;

private:
    void OnCreate() override;

    bool _isVisible = false;
};

} // namespace pitfold
