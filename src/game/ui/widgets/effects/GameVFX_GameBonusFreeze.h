#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class GameVFX_PlayableDirector;

/// The frost over the level timer while time is frozen.
class GameVFX_GameBonusFreeze final : public Component {
public:
    void Describe(Fields& fields) override;
    void Show();
    void Hide();

private:
    Ref<Node> _timerVFXTransform;
    /// The timer of the HUD that this effect lies in.
    Ref<Node> _timerObject;
    Ref<GameVFX_PlayableDirector> _vfx;
};

} // namespace pitfold
