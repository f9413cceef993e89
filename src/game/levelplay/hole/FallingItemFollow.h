#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class FallingItem;
class Hole;

/// Makes an item that the super hole dropped chase the hole, ever faster.
class FallingItemFollow final : public Component {
public:
    void Initialize(Ref<Hole> hole);
    Ref<pitfold::FallingItem> FallingItem();

private:
    void FixedUpdate() override;

    Ref<Hole> _hole;
    Ref<pitfold::FallingItem> _fallingItem;
    float _maxSpeed = 0;
    float _speedIncrease = 0;
};

} // namespace pitfold
