#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class EffectController;
class Train;

/// Hangs behind the vehicle in front. When that is gone, or this one is over the opening, the chain breaks here and
/// everything behind stops for good.
class Wagon : public Component {
public:
    void Describe(Fields& fields) override;

    void SetNeighbors(Ref<Wagon> previous, Ref<Wagon> next);
    void SetTrain(Ref<Train> train) { _train = train; }
    void StopFromChainBreak();
    bool IsStopped() const { return _isStopped; }
    /// From one coupling to the other.
    float Length() const;

protected:
    void Update() override;

private:
    void Follow(const Wagon& vehicle);
    bool IsInsideHole() const;

    Ref<Node> _frontConnector;
    Ref<Node> _backConnector;
    bool _isFirstWagon = false;
    bool _breakConnectionOnHole = true;

    Ref<Wagon> _previousWagon;
    Ref<Wagon> _nextWagon;
    Ref<Train> _train;
    bool _isConnected = false;
    bool _isStopped = false;
};

/// The engine, which a circle effect drives. It spawns its wagons behind itself on the same circle.
class Train final : public Wagon {
public:
    void Describe(Fields& fields) override;

    /// In turns a second.
    float Speed() const { return _speed; }
    const std::vector<Ref<Wagon>>& Wagons() const { return _wagons; }

private:
    void Start() override;
    void Update() override;
    void ReadCircle();
    Task<> SpawnWagons();

    std::string _wagonAssetName;
    int _wagonCount = 3;
    Ref<EffectController> _moveEffectController;
    /// For trying a train out: the wagons are plain copies of the template, not items of the level.
    bool _debugMode = false;
    /// Its couplings space the wagons.
    Prefab<Wagon> _debugNextWagon;

    std::vector<Ref<Wagon>> _wagons;
    float _speed = 1;
    float _radius = 2;
};

} // namespace pitfold
