#pragma once

#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace pitfold {

/// A pair of turntables. Now and then the arm drops, and one disk is scratched while the other waits.
class AutoRotate final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { StopAllRoutines(); }
    void Update() override;
    Routine Perform();
    Routine MoveHandle(Vec3 from, Vec3 to);
    Routine Scratch(Ref<Node> disk);

    Ref<Node> disk1;
    Ref<Node> disk2;
    Ref<Node> handle;
    float rotationSpeed = 90;
    Vec3 rotationAxis{0, 1, 0};
    float handleTravel = 0.06f;
    float handleMoveDuration = 0.35f;
    Curve handleEasing = Curve::EaseInOut(0, 0, 1, 1);
    Vec3 handleLocalAxis{0, 1, 0};
    Vec2 waitBetweenActions{2, 5};
    float dwellAtBottom = 0.25f;
    Vec2 scratchSpeedRange{240, 720};
    Vec2 scratchBurstDuration{0.2f, 0.5f};
    Vec2 scratchInterBurstPause{0, 0.05f};
    bool isActive = true;

    Vec3 handleRestPos;
    Vec3 handleDownPos;
    bool _disksSpin = true;
};

} // namespace pitfold
