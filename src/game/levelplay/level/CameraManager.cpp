#include "game/levelplay/level/CameraManager.h"

#include "core/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Lighting.h"
#include "game/levelcontent/ground/GroundBuilder.h"
#include "game/levelplay/level/LevelManager.h"

namespace pitfold {

REGISTER_TYPE(CameraManager);

namespace {

constexpr float ShadowReach = 1.5f;
constexpr float ShakeStrength = 2;

} // namespace

void CameraManager::Describe(Fields& fields) {
    fields("_homeCamera", _homeCamera);
    fields("_gameCamera", _gameCamera);
    fields("_impulseSource", _impulseSource, Mark::Optional);
    fields("_mainCamera", _mainCamera);
}

void CameraManager::SetTarget(Ref<Node> target) {
    for (const Ref<Node>& camera : {_homeCamera->GetNode(), _gameCamera->GetNode()})
        camera->SetPosition(camera->Position() + target->Position());
    _gameCamera->Follow = target;
}

void CameraManager::SetDistance(float distance) {
    _cameraDistance = distance;
    UpdateCamera();
}

void CameraManager::SetDezoomMultiplier(float multiplier) {
    _dezoomMultiplier = multiplier;
    UpdateCamera();
}

void CameraManager::UpdateCamera() {
    _gameCamera->Distance = _dezoomMultiplier * _cameraDistance;
    Lighting::Current().ShadowDistance = _gameCamera->Distance * ShadowReach;
}

void CameraManager::OnGameStart() {
    // The view follows the hole over the land, not out over the water beyond it.
    if (const Ref<LevelManager> level = LevelManager::Instance(); level && level->GroundBuilder)
        _gameCamera->Confinement = level->GroundBuilder->LandArea();
    _homeCamera->SetActive(false);
}

void CameraManager::OnGameEnd() {
    _homeCamera->SetActive(true);
}

void CameraManager::ShakeCamera() {
    if (!_impulseSource) return;
    _impulseSource->DefaultVelocity = Random::InsideUnitSphere() * ShakeStrength;
    _impulseSource->GenerateImpulse();
}

} // namespace pitfold
