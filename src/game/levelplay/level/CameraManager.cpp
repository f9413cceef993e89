/*
 * Sets up the home and game views and switches between them by turning the home camera on or off.
 * The game camera's distance is the product of the hole's distance and a separate dezoom factor;
 * either setter recomputes it through UpdateCamera, along with the shadow range.
 */
#include "game/levelplay/level/CameraManager.h"

#include "core/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Lighting.h"
#include "engine/ui/Canvas.h"
#include "game/levelcontent/ground/GroundBuilder.h"
#include "game/levelplay/level/ILevelHud.h"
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
    // A camera at (0, 20, -10) and a target at (5, 0, 5) give (5, 20, -5). The target's position
    // is added to the current one, so a second call shifts the cameras again.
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
    // A distance of 20 and a factor of 1.5 give 30, and shadows reach 45. GetDistance still
    // returns 20.
    _gameCamera->Distance = _dezoomMultiplier * _cameraDistance;
    Lighting::Current().ShadowDistance = _gameCamera->Distance * ShadowReach;
}

void CameraManager::OnGameStart() {
    // The view follows the hole over the land, not out over the water beyond it.
    if (const Ref<LevelManager> level = LevelManager::Instance(); level && level->GroundBuilder)
        _gameCamera->Confinement = level->GroundBuilder->LandArea();
    // The edges of the land stop clear of the HUD's bars, so that what lies along them is seen.
    _gameCamera->ClearView = [] {
        // Looked up whenever the view is asked for, so a HUD that appears or changes later is
        // taken into account.
        const Ref<ILevelHud> hud = ILevelHud::Current();
        const Vec2 screen = Canvas::ScreenSize();
        // The whole screen counts as clear without a HUD, and a screen without size must not
        // become a divisor.
        if (!hud || screen.x <= 0 || screen.y <= 0) return Rect{0, 0, 1, 1};
        const Rect clear = hud->ClearView();
        // Pixels become shares of the screen: a band from 200 up, 1500 high, on a screen 2000 high
        // gives 0.1 and 0.75.
        return Rect{clear.x / screen.x, clear.y / screen.y, clear.width / screen.x, clear.height / screen.y};
    };
    _homeCamera->SetActive(false);
}

void CameraManager::OnGameEnd() {
    _homeCamera->SetActive(true);
}

void CameraManager::ShakeCamera() {
    if (!_impulseSource) return;
    // Each shake gets a random direction and a strength of at most 2.
    _impulseSource->DefaultVelocity = Random::InsideUnitSphere() * ShakeStrength;
    _impulseSource->GenerateImpulse();
}

} // namespace pitfold
