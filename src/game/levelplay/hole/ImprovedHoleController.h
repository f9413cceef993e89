#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class Hole;
class Rigidbody;

/// Steers the hole. The stick drives a body of its own, which walls can stop; the visible hole follows that body.
class ImprovedHoleController final : public Component {
public:
    /// Compared with the squared deflection.
    static constexpr float InputDeadzone = 0.01f;
    static constexpr float VisualHeightOffset = 0.05f;
    static constexpr float TutorialMovementThreshold = 5;

    void Describe(Fields& fields) override;

    bool CanProcessInput() const;
    Vec3 ComputeVelocity() const;

private:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void UpdateTutorialWalls();
    void TrackTutorialMovement(Vec3 position);
    void TurnArrow();

    Ref<Hole> _hole;
    Ref<Node> _directionContainer;
    Ref<Rigidbody> _proxyRigidbody;
    /// The ring that items over the opening stand on.
    Ref<Rigidbody> _floorRigidbody;
    Prefab<> _tutorialWallsPrefab;

    Vec3 _inputDirection;
    Vec3 _lastPosition;
    float _tutorialMovementDistance = 0;
    bool _tutorialMovementTriggered = false;
    Ref<Node> _tutorialWallsInstance;
    bool _isInTutorial = false;
};

} // namespace pitfold
