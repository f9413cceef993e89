#pragma once

#include "engine/physics/simulation/CollisionTracker.h"
#include "engine/physics/simulation/DynamicsWorld.h"
#include "engine/physics/simulation/JointSet.h"
#include "engine/physics/simulation/TriggerTracker.h"

namespace pitfold::physics {

/// Keeps the actors in step with the scene, and runs the fixed step. Its cost follows what moves, not what exists.
class Simulation {
public:
    /// Made at first use, and gone after `FrameLoop::Shutdown`.
    static Simulation& Get();
    static Part* PartOf(const Collider& collider) { return collider._part; }
    static Actor* ActorOf(Ref<Rigidbody> body) { return body ? body->_actor : nullptr; }

    Simulation();

    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    /// It joins its body at the next `Sync`, by when that is enabled too.
    void Add(Collider& collider) { _arriving.emplace_back(&collider); }
    void Remove(Collider& collider);
    /// Moves the collider to another actor if it no longer belongs to its own.
    void Rehome(Collider& collider);

    /// Catches up with every change to the scene.
    void Sync();
    /// The same, as far as one actor needs.
    void Sync(Actor& actor);
    void Step(float seconds);
    void Interpolate(float fraction);
    void LayerMatrixChanged();

    /// The parts of the actors whose boxes touch that one.
    std::vector<Part*> PartsNear(const Bounds& area, LayerMask layers, QueryTriggers triggers);
    std::vector<Part*> PartsAlong(Vec3 from, Vec3 to, LayerMask layers, QueryTriggers triggers);

    void ListAsStale(Actor& actor);
    void ListAsMoving(Actor& actor);
    DynamicsWorld& World() { return _world; }
    Broadphase& Pairs() { return _world.Pairs; }
    JointSet& Joints() { return _joints; }
    int64_t StepCount() const { return _stepCount; }
    Physics::Statistics Stats() const { return {int(_actors.size()), int(_moving.size()), _lastStepMs}; }

    std::array<LayerMask, Layers::Count> LayerMatrix;
    Vec3 Gravity{0, -9.81f, 0};
    float SleepSpeed = 0.1f;
    /// The actor that is writing its pose to its node.
    Actor* ActorBeingShown = nullptr;
    /// Between the broadphase's review and the contact tests of a step: what reshapes then has its contacts tested,
    /// and points found on its new shape, before the next review could move the old ones.
    bool ContactsDue = false;

private:
    Actor& CreateActor(Node& node, Rigidbody* settings);
    void DestroyActor(Actor& actor);
    void AttachArrivals();
    static Actor* BodyAbove(const Collider& collider);
    void TidyMovingList();
    void PrepareBodies(float seconds);

    DynamicsWorld _world;
    JointSet _joints{*this};
    TriggerTracker _triggers;
    CollisionTracker _collisions;
    /// A destroyed actor leaves a null in these two.
    std::vector<Actor*> _stale;
    std::vector<Actor*> _moving;
    std::vector<std::unique_ptr<Actor>> _actors;
    std::vector<Ref<Collider>> _arriving;
    uint64_t _lastPartSerial = 0;
    int64_t _stepCount = 0;
    double _lastStepMs = 0;
};

} // namespace pitfold::physics
