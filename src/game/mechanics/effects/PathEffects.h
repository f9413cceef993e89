#pragma once

#include "game/mechanics/IEffect.h"

namespace pitfold {

class Node;

enum class MoveSpace { Local, Global };
ENUM_NAMES(MoveSpace, Local, Global)
enum class RotationDirection { Clockwise = -1, CounterClockwise = 1 };
ENUM_NAMES(RotationDirection, Clockwise, CounterClockwise)

/// Drives a node (by default the item) round a circle whose centre lies `Radius` to the left of where it starts.
class Effect_ItemMoveInCircles final : public EffectBase {
public:
    void Describe(Fields& fields) override;
    void Start(Ref<EffectController> controller) override;
    bool Tick(float deltaTime) override;

    float Radius() const { return _radius; }
    /// In turns a second.
    float Speed() const { return _speed; }

private:
    Ref<Node> _target;
    float _radius = 2;
    float _speed = 1;
    RotationDirection _direction = RotationDirection::Clockwise;

    Vec3 _centerPosition;
    float _currentAngle = 0;
};

} // namespace pitfold
