/*
 * Builds a train from an engine and the wagons it spawns, and drags each wagon along behind the
 * vehicle in front. Start reads speed and radius from the circle effect first, since the wagons
 * are placed on that circle, and SpawnWagons then links them into a chain of neighbours. In Update
 * a connected wagon turns with the vehicle ahead and hooks its front connector onto that one's
 * back connector.
 */
#include "game/mechanics/components/Train.h"

#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/effects/PathEffects.h"

namespace pitfold {

REGISTER_TYPE(Train);
REGISTER_TYPE(Wagon);

void Wagon::Describe(Fields& fields) {
    fields("frontConnector", _frontConnector);
    fields("backConnector", _backConnector);
    fields("isFirstWagon", _isFirstWagon);
    fields("breakConnectionOnHole", _breakConnectionOnHole);
}

void Wagon::SetNeighbors(Ref<Wagon> previous, Ref<Wagon> next) {
    _previousWagon = previous;
    _nextWagon = next;
    // False for the engine, which has nothing in front, so Wagon::Update returns at once there and
    // leaves its movement to the circle effect.
    _isConnected = bool(previous);
}

float Wagon::Length() const {
    return std::abs(_frontConnector->LocalPosition().z - _backConnector->LocalPosition().z);
}

void Wagon::StopFromChainBreak() {
    // Can end at a wagon that is already stopped, because a stop is passed on to those behind it.
    for (Ref<Wagon> wagon = this; wagon && !wagon->_isStopped; wagon = wagon->_nextWagon)
        wagon->_isStopped = true;
}

bool Wagon::IsInsideHole() const {
    const Ref<FallingItem> item = Get<FallingItem>();
    return item && item->IsInsideHole();
}

void Wagon::Update() {
    if (_isStopped || !_isConnected) return;
    // A connected wagon once had a vehicle in front, so an empty reference here means that it has
    // gone.
    const bool isAdrift = !_previousWagon && !_isFirstWagon;
    if (isAdrift || (_breakConnectionOnHole && IsInsideHole())) {
        _isConnected = false;
        StopFromChainBreak();
    } else if (_previousWagon) {
        Follow(*_previousWagon);
    }
}

void Wagon::Follow(const Wagon& vehicle) {
    constexpr float Stiffness = 25;
    Node& node = *GetNode();
    const Vec3 hitch = vehicle._backConnector->Position();
    // Normalised before it is flattened, so the length shrinks as the vehicle ahead tips up. Near
    // the vertical it drops below 0.1 and the wagon keeps its rotation.
    const Vec3 heading = Math::Flat(Math::Normalized(vehicle._frontConnector->Position() - hitch));
    const float speed = _train ? _train->Speed() : 1;
    if (glm::length(heading) > 0.1f)
        node.SetRotation(Math::Slerp(node.Rotation(), Math::LookRotation(heading), speed * Stiffness * Time::Delta()));
    // Has to follow the rotation, which moves the front connector. Adding the offset from
    // connector to node brings the connector, not the node, onto the hitch.
    node.SetPosition(Math::Flat(hitch) + node.Position() - _frontConnector->Position());
}

void Train::Describe(Fields& fields) {
    Wagon::Describe(fields);
    fields("wagonAssetName", _wagonAssetName);
    fields("wagonCount", _wagonCount);
    fields("moveEffectController", _moveEffectController);
    fields("debugMode", _debugMode);
    fields("debugNextWagon", _debugNextWagon);
}

void Train::Start() {
    ReadCircle();
    SpawnWagons();
}

void Train::Update() {
    Wagon::Update();
    if (_debugMode) ReadCircle();
}

void Train::ReadCircle() {
    if (!_moveEffectController) return;
    // With several circle effects, the last one counts.
    for (const auto& circle : _moveEffectController->EffectsOf<Effect_ItemMoveInCircles>()) {
        _speed = circle->Speed();
        _radius = circle->Radius();
    }
}

Task<> Train::SpawnWagons() {
    const Vec3 centre = GetNode()->Position() - Math::Right * _radius;
    // Arc length over radius is an angle in radians: a length of 1 on a radius of 2 puts the
    // wagons at -0.5, -1 and -1.5, with the engine at 0.
    const float step = _radius != 0 ? _debugNextWagon->Length() / _radius : 0;
    for (int i = 0; i < _wagonCount; ++i) {
        const float angle = -float(i + 1) * step;
        const Vec3 position = centre + Vec3(std::cos(angle), 0, std::sin(angle)) * _radius;
        const Ref<Wagon> wagon =
            _debugMode
                ? _debugNextWagon.Instantiate(position)
                : (co_await LevelManager::Instance()->SpawnItem(_wagonAssetName, position, {1, 0, 0, 0}))->Get<Wagon>();
        if (!wagon) continue;
        wagon->SetTrain(this);
        _wagons.push_back(wagon);
    }

    // The empty entries at both ends let the loop below link the first and last vehicle like the
    // others: with two wagons the chain is null, engine, first, second, null.
    std::vector<Ref<Wagon>> chain = {nullptr, this};
    // Tested again, since a wagon may have gone while later ones were awaited.
    std::ranges::copy_if(_wagons, std::back_inserter(chain), [](Ref<Wagon> wagon) { return bool(wagon); });
    chain.push_back(nullptr);
    for (size_t i = 1; i + 1 < chain.size(); ++i)
        chain[i]->SetNeighbors(chain[i - 1], chain[i + 1]);
}

} // namespace pitfold
