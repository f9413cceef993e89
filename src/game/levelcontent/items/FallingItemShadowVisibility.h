#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Renderer;

/// Lets a tall item have shadows only while it is in view.
class FallingItemShadowVisibility final : public Component {
private:
    void Start() override;
    void ShowShadows(bool shown);

    Ref<Renderer> _renderer;
    bool _castShadows = false;
    bool _receiveShadows = false;
};

} // namespace pitfold
