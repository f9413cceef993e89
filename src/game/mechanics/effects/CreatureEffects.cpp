// Effects that make an item move by itself for a moment, mostly because of the hole.
#include "engine/physics/Rigidbody.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/hole/Hole.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/MechanicsWorld.h"
#include "game/mechanics/conditions/LogicConditions.h"
#include "game/mechanics/effects/PathEffects.h"
#include "game/mechanics/effects/SpawnEffects.h"

namespace pitfold {
namespace {

/// Takes a step in every frame for its duration.
class TimedWalk : public EffectBase {
public:
    void Describe(Fields& fields) override { fields("_duration", _duration); }

    // Restarts the clock without asking whether a walk is under way, so subclasses that must not
    // be restarted check _isRunning before they call this.
    void Start(Ref<EffectController> controller) override {
        _isRunning = true;
        _elapsedTime = 0;
        _item = controller->Item();
        _rigidbody = controller->Get<Rigidbody>();
    }

    bool Tick(float deltaTime) override {
        if (!_isRunning || !_item || !_rigidbody) return false;
        // The step comes before the time check, so the frame that ends the walk still moves: a
        // duration of 2 with frames of 0.5 makes four steps.
        Step(deltaTime);
        if ((_elapsedTime += deltaTime) >= _duration) Stop();
        return _isRunning;
    }

protected:
    virtual void Step(float deltaTime) = 0;

    /// At once, so that two frames between two physics steps add up.
    void MoveBy(Vec3 offset) { _rigidbody->SetPosition(_rigidbody->Position() + offset); }
    // A zero vector has no heading to look along, so the rotation is then left alone.
    void Face(Vec3 direction) {
        if (direction != Vec3(0)) _rigidbody->SetRotation(Math::LookRotation(direction));
    }
    Vec3 TowardsHole() const { return MechanicsWorld::DirectionToHole(_rigidbody->Position()); }

    float _duration = 2;
    Ref<FallingItem> _item;
    Ref<Rigidbody> _rigidbody;

private:
    float _elapsedTime = 0;
};

/// Runs straight away from the hole, laying items as it goes.
class Effect_Chicken final : public TimedWalk {
public:
    void Describe(Fields& fields) override {
        TimedWalk::Describe(fields);
        fields("_speed", _speed);
        fields("_spawnCount", _spawnCount);
        fields("_itemToSpawn", _itemToSpawn);
        fields("_deactivatePhysicsTime", _deactivatePhysicsTime);
    }

    void Start(Ref<EffectController> controller) override {
        if (_isRunning) return;
        TimedWalk::Start(controller);
        _amountSpawned = 0;
        _timeSinceLastSpawn = 0;
        // Worked out once, so the flight keeps its line even if the hole moves. Flattened before
        // it is normalised, so that a height difference does not slow the run.
        _moveDirection = -Math::Normalized(Math::Flat(TowardsHole()));
        // The first item is laid at the start, which leaves _spawnCount - 1 gaps to spread over
        // the duration.
        Lay();
    }

    /// What has not been laid yet comes out now, since the level may be counting on it.
    void Stop() override {
        // Clearing the flag here makes a repeated Stop harmless to the count: the remainder is
        // laid once.
        if (!std::exchange(_isRunning, false) || !_item) return;
        while (_amountSpawned < _spawnCount)
            Lay();
    }

private:
    void Step(float deltaTime) override {
        // Three items in 2 seconds give 2 / (3 - 1) = 1, so they are due at 0, 1 and 2 seconds.
        // Where rounding or a long frame leaves some over, Stop lays them.
        const float timeBetweenSpawns = _duration / float(std::max(_spawnCount - 1, 1));
        if ((_timeSinceLastSpawn += deltaTime) >= timeBetweenSpawns) {
            // Subtracts the gap instead of setting zero, so that the overshoot of a frame counts
            // towards the next item and the rhythm does not drift.
            _timeSinceLastSpawn -= timeBetweenSpawns;
            Lay();
        }
        MoveBy(_moveDirection * _speed * deltaTime);
        Face(_moveDirection);
    }

    Task<> Lay() {
        // Counted before the first co_await. The loop in Stop does not await the spawning and ends
        // only because the count rises within the call.
        ++_amountSpawned;
        const bool ghostly = _deactivatePhysicsTime > 0;
        const Ref<FallingItem> laid = co_await SpawnAwakeItem(_itemToSpawn, _item->Position() - Math::Forward, ghostly);
        if (!ghostly) co_return;
        co_await Delay(_deactivatePhysicsTime);
        // The item may be gone after the delay, hence the check.
        if (laid) laid->SetCollidersActive(true);
    }

    float _speed = 5;
    int _spawnCount = 3;
    std::string _itemToSpawn;
    int _deactivatePhysicsTime = 750;

    Vec3 _moveDirection;
    float _timeSinceLastSpawn = 0;
    int _amountSpawned = 0;
};

/// Walks along a direction in the item's own space.
class DirectedWalk : public TimedWalk {
public:
    void Describe(Fields& fields) override {
        TimedWalk::Describe(fields);
        fields("_speed", _speed);
        fields("_direction", _direction);
    }

protected:
    // The dot product of two unit vectors is the cosine of their angle, so 0.25 accepts directions
    // up to about 75 degrees off the hole.
    bool PointsAtHole() const { return glm::dot(TowardsHole(), Math::Normalized(_direction)) > 0.25f; }
    void Walk(Vec3 direction, float deltaTime) {
        // Normalising leaves the pace to _speed alone: a direction of (0, 0, 2) at speed 5 moves
        // 0.1 in a frame of 0.02.
        MoveBy(_rigidbody->Rotation() * Math::Normalized(direction) * _speed * deltaTime);
    }

    Vec3 _direction = Math::Forward;

private:
    float _speed = 5;
};

/// Sets off the crabs that share its parent, too.
class Effect_Crab final : public DirectedWalk {
public:
    void Describe(Fields& fields) override {
        DirectedWalk::Describe(fields);
        fields("_towardHoleDirection", _towardHoleDirection);
    }

    void Start(Ref<EffectController> controller) override {
        // Also ends the mutual triggering: a crab set off by its neighbour calls SetOff on the
        // same group in turn, and those already running return here. DirectedWalk::Start must
        // therefore set _isRunning before SetOff is called.
        if (_isRunning) return;
        DirectedWalk::Start(controller);
        if (const Ref<Node> group = controller->GetNode()->Parent()) SetOff(*group);
        // Its first walk goes the way that it was placed.
        if (std::exchange(_hasWalked, true) && _towardHoleDirection && _rigidbody && !PointsAtHole())
            _direction = -_direction;
    }

private:
    // Goes through the whole group, the caller's own node included. Controllers with another kind
    // of start condition are passed over.
    static void SetOff(const Node& group) {
        for (Ref<Node> sibling : group.Children())
            for (Ref<EffectController> controller : sibling->GetAll<EffectController>())
                if (const auto condition = controller->StartCondition().As<CrabCondition>())
                    condition->ValidateCondition();
    }

    void Step(float deltaTime) override { Walk(_direction, deltaTime); }

    bool _towardHoleDirection = false;
    bool _hasWalked = false;
};

// Chooses between the direction and its opposite in each step, without changing _direction, so the
// walk can turn round midway when the hole changes sides.
class Effect_MoveInDirection final : public DirectedWalk {
public:
    void Describe(Fields& fields) override {
        DirectedWalk::Describe(fields);
        fields("_inverseOfHoleDirection", _inverseOfHoleDirection);
    }

private:
    void Step(float deltaTime) override {
        Walk(_inverseOfHoleDirection && PointsAtHole() ? -_direction : _direction, deltaTime);
    }

    bool _inverseOfHoleDirection = false;
};

/// At the item's own attraction speed.
class Effect_MoveTowardHole final : public TimedWalk {
public:
    void Describe(Fields& fields) override {
        TimedWalk::Describe(fields);
        fields("_lookAtDirection", _lookAtDirection);
    }

private:
    // Ignores the frame time, as the pace is left to the item's MoveTowards.
    void Step(float) override {
        _item->MoveTowards(MechanicsWorld::LocalHole()->Position());
        if (_lookAtDirection) Face(TowardsHole());
    }

    bool _lookAtDirection = false;
};

/// One random kick.
class Effect_AddForce final : public EffectBase {
public:
    void Describe(Fields& fields) override {
        fields("Target", _target);
        fields("_minVelocity", _minVelocity);
        fields("_maxVelocity", _maxVelocity);
        fields("_moveSpace", _moveSpace);
        fields("_forceMode", _forceMode);
    }

    // Does all its work here and never sets _isRunning, since nothing is left to tick.
    void Start(Ref<EffectController>) override {
        const Vec3 kick = MechanicsWorld::RandomBetween(_minVelocity, _maxVelocity);
        // Clears the spin that the body already has, so that it does not carry over into the kick.
        _target->SetAngularVelocity({});
        _target->AddForce(_moveSpace == MoveSpace::Local ? _target->GetNode()->ToLocalDirection(kick) : kick,
                          _forceMode);
    }

private:
    Ref<Rigidbody> _target;
    Vec3 _minVelocity;
    Vec3 _maxVelocity;
    MoveSpace _moveSpace = MoveSpace::Global;
    ForceMode _forceMode = ForceMode::VelocityChange;
};

} // namespace

REGISTER_TYPE(Effect_AddForce);
REGISTER_TYPE(Effect_Chicken);
REGISTER_TYPE(Effect_Crab);
REGISTER_TYPE(Effect_MoveInDirection);
REGISTER_TYPE(Effect_MoveTowardHole);

} // namespace pitfold
