/*
 * Catches items through MagnetBase and has MagnetBurstService steer them at each physics step.
 * Initialize creates that service, and until then FixedUpdate does nothing. Malus items go another
 * way: they are kept in _bombsHashed and made heavier instead of being pulled.
 */
#include "game/levelplay/magnet/HoleMagnetController.h"

#include "core/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/LevelLayers.h"
#include "game/levelplay/hole/ImprovedHoleController.h"
#include "game/levelplay/level/LevelScene.h"

namespace pitfold {

REGISTER_TYPE(HoleMagnetController);

void HoleMagnetController::Describe(Fields& fields) {
    MagnetBase::Describe(fields);
    fields("_trigger", _trigger);
    fields("_holeMagnetModel", _holeMagnetModel);
}

void HoleMagnetController::Initialize() {
    MagnetBase::Initialize();
    // The service copies the tuning and samples its curves here, so later changes to
    // _holeMagnetModel do not reach it.
    _burstService.emplace(_holeMagnetModel, GetInParents<ImprovedHoleController>(), GetNode());
    _trigger->SetRadius(_holeMagnetModel.AttractionDistance);
}

void HoleMagnetController::OnEnable() {
    Physics::SetLayersCollide(LevelLayers::Get().HoleWorld, LevelLayers::Get().HoleWorld, false);
}

void HoleMagnetController::OnDisable() {
    Physics::SetLayersCollide(LevelLayers::Get().HoleWorld, LevelLayers::Get().HoleWorld, true);
    // The base has let go of the caught items by the time UnregisterAll runs, which leaves the
    // bombs to get their mass back.
    MagnetBase::OnDisable();
    UnregisterAll();
}

float HoleMagnetController::DrawAttractionSpeed() const {
    return Random::Range(_holeMagnetModel.AttractionForceMinMax.x, _holeMagnetModel.AttractionForceMinMax.y);
}

void HoleMagnetController::RegisterItem(Ref<FallingItem> item) {
    item->WakeUp(true);
    MagnetBase::RegisterItem(item);
}

void HoleMagnetController::RegisterBomb(Ref<FallingItem> bomb) {
    // Only a bomb that is new to the set gets heavier: at a factor of 100 a mass of 2 becomes 200,
    // and entering again does not make it 20000.
    if (_bombsHashed.insert(bomb).second)
        bomb->Rigidbody()->SetMass(bomb->Rigidbody()->Mass() * _holeMagnetModel.BombMassFactor);
}

void HoleMagnetController::UnregisterBomb(Ref<FallingItem> bomb) {
    // Undoes the factor only for a bomb that had it applied. An empty reference just leaves the
    // set.
    if (_bombsHashed.erase(bomb) > 0 && bomb)
        bomb->Rigidbody()->SetMass(bomb->Rigidbody()->Mass() / _holeMagnetModel.BombMassFactor);
}

void HoleMagnetController::UnregisterAll() {
    while (!_bombsHashed.empty())
        UnregisterBomb(*_bombsHashed.begin());
    while (!_items.empty())
        UnregisterItem(_items.back());
}

void HoleMagnetController::OnLeft(Ref<FallingItem> item) {
    // The reverse of HoleMagnet: an item that leaves at height -0.5 stays held and is steered
    // back, while one at -1.2 is released to fall.
    if (item->IsMalusItem())
        UnregisterBomb(item);
    else if (item->Position().y <= ShaftHeight || item->IsGiant)
        UnregisterItem(item);
}

void HoleMagnetController::FixedUpdate() {
    if (_burstService && !LevelScene::IsPaused()) _burstService->Update(_items);
}

} // namespace pitfold
