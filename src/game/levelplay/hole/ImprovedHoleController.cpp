/*
 * Turns the stick into movement of the hole in three stages. Update reads the stick into
 * _inputDirection, FixedUpdate gives the proxy body the matching velocity and brings the floor
 * body along, and LateUpdate places the visible node over the proxy. Input counts only while
 * CanProcessInput holds. On level 1 it also puts up the tutorial walls and reports when the player
 * has moved far enough.
 */
#include "game/levelplay/hole/ImprovedHoleController.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/config/IGameManager.h"
#include "game/levelcontent/items/LevelLayers.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/ILevelHud.h"
#include "game/levelplay/level/LevelScene.h"

namespace pitfold {

REGISTER_TYPE(ImprovedHoleController);

void ImprovedHoleController::Describe(Fields& fields) {
    fields("_hole", _hole);
    fields("_directionContainer", _directionContainer);
    fields("_proxyRigidbody", _proxyRigidbody);
    fields("_floorRigidbody", _floorRigidbody);
    fields("_tutorialWallsPrefab", _tutorialWallsPrefab);
}

void ImprovedHoleController::Start() {
    _directionContainer->SetActive(false);
    GetNode()->SetPosition(GetNode()->Position() + Math::Up * VisualHeightOffset);
    _lastPosition = Math::Flat(GetNode()->Position());

    // As siblings of this node, the bodies are not dragged along when LateUpdate moves it. They
    // also no longer go away with it, which is why OnDestroy removes them.
    for (const Ref<Rigidbody>& body : {_proxyRigidbody, _floorRigidbody}) {
        body->GetNode()->SetParent(GetNode()->Parent());
        body->SetPosition(_lastPosition);
    }
    _proxyRigidbody->SetInterpolate(true);
    // Without gravity or drag the body keeps the velocity it is given, and being non-kinematic it
    // can still be stopped by walls.
    _proxyRigidbody->SetUseGravity(false);
    _proxyRigidbody->SetDrag(0);
    _proxyRigidbody->SetAngularDrag(0);
    _proxyRigidbody->SetKinematic(false);

    Physics::SetLayersCollide(LevelLayers::Get().HoleWorld, LevelLayers::Get().ItemWall, false);
    // A finger cannot reach the stick under a popup, and neither may the keys or a pad.
    Input::MuteStickWhile(this, LevelScene::IsPaused);
}

void ImprovedHoleController::OnDestroy() {
    for (const Ref<Rigidbody>& body : {_proxyRigidbody, _floorRigidbody})
        if (body) body->GetNode()->Destroy();
}

bool ImprovedHoleController::CanProcessInput() const {
    IGameManager* const game = IGameManager::Instance();
    return _hole->CanMove && game && !game->HasGameEnded && !game->CanExtraTime;
}

Vec3 ImprovedHoleController::ComputeVelocity() const {
    // The direction is not normalized, so half a deflection gives half the speed.
    return _inputDirection * _hole->Speed();
}

void ImprovedHoleController::Update() {
    if (!CanProcessInput()) return;
    const Vec2 stick = Input::Stick();
    // The length is squared, so the threshold is a deflection of 0.1: (0.05, 0.05) gives 0.005 and
    // is ignored, (0.1, 0.1) gives 0.02 and counts.
    const bool isDeflected = Math::SquaredLength(stick) >= InputDeadzone;
    _inputDirection = isDeflected ? Vec3(stick.x, 0, stick.y) : Vec3(0);
    // Only the first deflection ends the invincibility; while HasInputStarted stays set, steering
    // does not cancel a later one.
    if (isDeflected && !std::exchange(_hole->HasInputStarted, true)) _hole->IsInvincible = false;
    _directionContainer->SetActive(isDeflected);
    UpdateTutorialWalls();
}

void ImprovedHoleController::UpdateTutorialWalls() {
    const bool isInTutorial = LevelScene::LevelNumber() == 1 && !LevelScene::Hud()->TutoHasCollectAll;
    // Acts only when the state changes, so the walls are not created anew each frame.
    if (std::exchange(_isInTutorial, isInTutorial) == isInTutorial) return;
    if (isInTutorial)
        _tutorialWallsInstance = _tutorialWallsPrefab.Instantiate(GetNode()->Parent());
    else if (_tutorialWallsInstance)
        _tutorialWallsInstance->Destroy();
}

void ImprovedHoleController::FixedUpdate() {
    // Update leaves _inputDirection as it was when input is blocked, so the body has to be stopped
    // here.
    if (!CanProcessInput()) return _proxyRigidbody->SetVelocity({});

    const Vec3 position = Math::Flat(_proxyRigidbody->Position());
    TrackTutorialMovement(position);
    // Putting the body down anew would break its glide between steps, so only when it has left the ground.
    if (_proxyRigidbody->Position().y != 0) _proxyRigidbody->SetPosition(position);
    _proxyRigidbody->SetVelocity(ComputeVelocity());
    _floorRigidbody->MovePosition(position);
    TurnArrow();
    _lastPosition = position;
}

void ImprovedHoleController::TrackTutorialMovement(Vec3 position) {
    if (_tutorialMovementTriggered || LevelScene::LevelNumber() != 1) return;
    // Adds up the path and not the distance from the start, so circling counts too. It needs
    // _lastPosition from the previous step, which FixedUpdate overwrites only afterwards.
    _tutorialMovementDistance += glm::distance(position, _lastPosition);
    if (_tutorialMovementDistance <= TutorialMovementThreshold) return;
    _tutorialMovementTriggered = true;
    LevelScene::Hud()->FirstTutoPlayerHasMoved();
}

void ImprovedHoleController::TurnArrow() {
    // With x before z, straight ahead (0, 1) gives 0 degrees and right (1, 0) gives 90. A centred
    // stick also gives 0, while Update hides the arrow.
    _hole->SetRotation(std::atan2(_inputDirection.x, _inputDirection.z) * Math::RadToDeg);
}

void ImprovedHoleController::LateUpdate() {
    // Only x and z come from the proxy; the node keeps its own height, and with it
    // VisualHeightOffset.
    const Vec3 position = Math::Flat(_proxyRigidbody->GetNode()->Position()) + Math::Up * GetNode()->Position().y;
    if (position != GetNode()->Position()) GetNode()->SetPosition(position);
}

} // namespace pitfold
