#pragma once

#include "engine/scene/Component.h"
#include "game/mechanics/IEffect.h"

namespace pitfold {

/// Runs an item's mechanic.
class EffectController : public Component {
public:
    const std::vector<std::shared_ptr<IEffect>>& Effects() const { return _effects; }

private:
    std::vector<std::shared_ptr<IEffect>> _effects;
};

} // namespace pitfold
