#pragma once

#include "core/async/Task.h"
#include "game/mechanics/IEffect.h"

namespace pitfold {

class FallingItem;
class Node;

/// Throws a batch of live items out around a node (by default the hole). It runs until their colliders are on.
class BatchSpawnEffect : public EffectBase {
public:
    void Describe(Fields& fields) override;

protected:
    /// Runs to its end, whatever becomes of the controller.
    Task<> SpawnBatch();
    virtual std::string NextItemId() const = 0;
    virtual bool TurnsCollidersOff() const { return _deactivatePhysicsTime > 0; }

    /// In milliseconds.
    int _deactivatePhysicsTime = 750;

private:
    Ref<Node> _spawnTarget;
    int _itemAmount = 1;
    Vec3 _minSpawnVelocity;
    Vec3 _maxSpawnVelocity;
    Vec3 _minSpawnOffset;
    Vec3 _maxSpawnOffset;
};

class Effect_SpawnItem final : public BatchSpawnEffect {
public:
    void Describe(Fields& fields) override;
    void Start(Ref<EffectController> controller) override;

    std::string ItemToSpawn;

private:
    std::string NextItemId() const override { return ItemToSpawn; }
};

/// Spawns an item that is already awake, with its colliders off if `ghostly`. Empty when the level has gone.
Task<Ref<FallingItem>> SpawnAwakeItem(std::string id, Vec3 position, bool ghostly);

} // namespace pitfold
