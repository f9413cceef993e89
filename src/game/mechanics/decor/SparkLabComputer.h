#pragma once

#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace pitfold {

/// Two screens that collapse like an old television when the hole comes near, and vanish while the item is tipped.
class SparkLabComputer final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    struct Screen {
        Ref<Node> Pivot;
        Ref<Node> SpawnPoint;
        Vec3 RestPosition;
        Vec3 RestScale;
    };

    void Start() override;
    /// Finds the spawned copy that it is part of, each time.
    void OnEnable() override;
    void Update() override;
    /// Hangs the screen from a pivot at its visual centre.
    void AddScreen(Ref<Node> screen, Ref<Node> spawnPoint, std::string pivotName);
    bool IsHoleNear();

    Ref<Node> screenLeft;
    Ref<Node> screenRight;
    Ref<Node> spawnPointLeft;
    Ref<Node> spawnPointRight;
    float detectionRange = 1.2f;
    float minHeightDifference = -0.5f;
    float animationDuration = 0.5f;
    Curve movementCurve;
    Curve scaleYCurve;
    Curve scaleXZCurve;
    float tiltStopThreshold = 5;
    Ref<Node> holeTriggerTransform;

    float currentProgress = 0;
    std::vector<Screen> _screens;
    Ref<Node> cloneParent;
};

} // namespace pitfold
