#pragma once

#include "game/util/SingletonMB.h"

namespace pitfold {

class Camera;
class ImpulseSource;
class VirtualCamera;

/// Switches between the home view and the one that follows the hole, and keeps the latter as far off as the hole needs.
class CameraManager final : public SingletonMB<CameraManager> {
public:
    void Describe(Fields& fields) override;

    /// The cameras' authored positions are offsets from where the target stands now.
    void SetTarget(Ref<Node> target);
    float GetDistance() const { return _cameraDistance; }
    void SetDistance(float distance);
    void SetDezoomMultiplier(float multiplier);
    void UpdateCamera();

    void OnGameStart();
    void OnGameEnd();
    void ShakeCamera();

    Ref<Camera> MainCamera() const { return _mainCamera; }

private:
    Ref<VirtualCamera> _homeCamera;
    Ref<VirtualCamera> _gameCamera;
    Ref<ImpulseSource> _impulseSource;
    Ref<Camera> _mainCamera;
    float _cameraDistance = 0;
    float _dezoomMultiplier = 1;
};

} // namespace pitfold
