#pragma once

#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/levelcontent/items/RangeMinMax.h"

namespace pitfold {

class LineRenderer;
class Sprite;
class VisibilityWatcher;

enum class Mechanic_BalloonType { Red };
ENUM_NAMES(Mechanic_BalloonType, Red)

/// Floats above an item on a string that sways, trails behind the item, and is dragged into the hole after it.
class Mechanic_Balloon final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Every frame, from the level manager.
    void OnUpdate();

    /// The id of balloon goals.
    std::string Id;
    AssetRef<Sprite> Icon;
    AssetRef<Sprite> IconSDF;
    Mechanic_BalloonType Type = Mechanic_BalloonType::Red;
    /// The length of the string.
    float Height = 4;
    bool IsTall = false;

private:
    void Start() override;
    void TrackMovement();
    void SwayString();
    void PullIntoHole();
    void PlaceHead();

    Ref<LineRenderer> _line;
    Ref<VisibilityWatcher> _visibility;
    Ref<Node> _head;
    /// How strongly each part of the string follows.
    Curve _dragCurve;
    RangeMinMax _lineHeightRange{5, 8};
    RangeMinMaxInt _windPhaseRange{0, 360};
    RangeMinMax _windConstantForceRange{0.5f, 1.5f};
    RangeMinMax _windSpeedRange{1, 2};
    RangeMinMax _windPowerRange{0.3f, 0.5f};

    float _heightPerSegment = 0;
    float _windPhase = 0;
    float _windSeconds = 0;
    float _windConstantForce = 0;
    float _windSpeed = 0;
    float _windPower = 0;
    /// In the balloon's own space, from the item up. Empty until it has started.
    std::vector<Vec3> _points;
    Vec3 _lastPosition;
    Vec3 _movement;
};

class MechanicParameters_Balloon final : public Asset {
public:
    void Describe(Fields& fields) override;

    pitfold::Prefab<Mechanic_Balloon> Prefab;
    RangeMinMax HeightSmall{5, 8};
    RangeMinMax HeightTall{15, 20};
};

} // namespace pitfold
