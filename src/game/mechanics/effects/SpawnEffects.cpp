/*
 * Brings new things into a running level: batches of items with random offsets and velocities, or
 * copies of a template. A batch is a coroutine that Start sets off without waiting for it. It asks
 * the subclass for each item's name, spawns the items one after another, waits, turns colliders
 * back on where it had turned them off, and then calls Stop. Copies of a template are made within
 * Start itself.
 */
#include "game/mechanics/effects/SpawnEffects.h"

#include "core/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/config/IGameManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/mechanics/EffectController.h"
#include "game/mechanics/MechanicsWorld.h"

namespace pitfold {

// The parameters are taken by value so that they live in the coroutine's frame and outlast the
// wait for the item.
Task<Ref<FallingItem>> SpawnAwakeItem(std::string id, Vec3 position, bool ghostly) {
    const Ref<LevelManager> level = MechanicsWorld::RunningLevel();
    if (!level) co_return nullptr;
    const Ref<FallingItem> item = co_await level->SpawnItem(id, position, {1, 0, 0, 0});
    // Done before waking, so a ghostly item does not wake with its colliders on.
    if (ghostly) item->SetCollidersActive(false);
    item->WakeUp(true);
    co_return item;
}

void BatchSpawnEffect::Describe(Fields& fields) {
    fields("_SpawnTarget", _spawnTarget, Mark::Optional);
    fields("_ItemAmount", _itemAmount);
    fields("_minSpawnVelocity", _minSpawnVelocity);
    fields("_maxSpawnVelocity", _maxSpawnVelocity);
    fields("_minSpawnOffset", _minSpawnOffset);
    fields("_maxSpawnOffset", _maxSpawnOffset);
}

Task<> BatchSpawnEffect::SpawnBatch() {
    _isRunning = true;
    const bool ghostly = TurnsCollidersOff();
    std::vector<Ref<FallingItem>> items;
    try {
        // Taken once, since the item that spawns may be swallowed before the batch is out.
        const Vec3 origin = _spawnTarget ? _spawnTarget->Position() : MechanicsWorld::LocalHole()->Position();
        for (int i = 0; i < _itemAmount; ++i) {
            const Vec3 position = origin + MechanicsWorld::RandomBetween(_minSpawnOffset, _maxSpawnOffset);
            const Ref<FallingItem> item = items.emplace_back(co_await SpawnAwakeItem(NextItemId(), position, ghostly));
            // Empty once the level has gone; such entries stay in the list and are passed over
            // here and below.
            if (item)
                item->Rigidbody()->SetVelocity(MechanicsWorld::RandomBetween(_minSpawnVelocity, _maxSpawnVelocity));
        }
    } catch (const std::exception& error) {
        // A failure ends the batch early, but the items already out still get their colliders back
        // and the effect still stops.
        Log::Exception(error, "An item's mechanic could not spawn");
    }
    if (_deactivatePhysicsTime > 0) co_await Delay(_deactivatePhysicsTime);
    for (Ref<FallingItem> item : items)
        if (item && ghostly) item->SetCollidersActive(true);
    Stop();
}

void Effect_SpawnItem::Describe(Fields& fields) {
    BatchSpawnEffect::Describe(fields);
    fields("_itemToSpawn", ItemToSpawn);
    fields("_deactivatePhysicsTime", _deactivatePhysicsTime);
}

void Effect_SpawnItem::Start(Ref<EffectController>) {
    if (!_isRunning) SpawnBatch();
}

namespace {

struct WeightedItem {
    void Describe(Fields& fields) {
        fields("ItemName", ItemName);
        fields("StartWeight", StartWeight);
        fields("EndWeight", EndWeight);
    }

    /// `EndWeight` while nine tenths of the level's time are left, drifting to `StartWeight` as it runs out.
    float Weight() const {
        IGameManager* const game = IGameManager::Instance();
        if (!game) return StartWeight;
        // With a start weight of 10, an end weight of 30 and a level of 100 seconds, 45 seconds
        // left give 45 / 90 = 0.5, so a weight of 20.
        return Math::Lerp(StartWeight, EndWeight,
                          float(game->Duration()) / (0.9f * float(game->CompleteLevelDuration())));
    }

    std::string ItemName;
    float StartWeight = 0;
    float EndWeight = 0;
};

class Effect_SpawnRandomItem final : public BatchSpawnEffect {
public:
    void Describe(Fields& fields) override {
        BatchSpawnEffect::Describe(fields);
        fields("_itemsToSpawn", _itemsToSpawn);
    }
    void Start(Ref<EffectController>) override { SpawnBatch(); }

private:
    bool TurnsCollidersOff() const override { return false; }

    std::string NextItemId() const override {
        float total = 0;
        for (const WeightedItem& item : _itemsToSpawn)
            total += item.Weight();
        // Each weight takes its share off the draw until nothing is left. With weights 1 and 3 a
        // draw of 2.5 leaves 1.5 after the first, and the second uses that up, so it is chosen.
        float draw = Random::Range(0.0f, total);
        for (const WeightedItem& item : _itemsToSpawn)
            if ((draw -= item.Weight()) <= 0) return item.ItemName;
        // Reached when rounding leaves a little of the draw over. With an empty list the call to
        // at throws, which SpawnBatch catches and logs.
        return _itemsToSpawn.at(0).ItemName;
    }

    std::vector<WeightedItem> _itemsToSpawn;
};

/// Makes plain copies of a template, whose controllers then act on this controller's item.
class Effect_SpawnTemplate final : public EffectBase {
public:
    void Describe(Fields& fields) override {
        fields("_SpawnTarget", _spawnTarget, Mark::Optional);
        fields("_templateToSpawn", _templateToSpawn);
        fields("_ItemAmount", _itemAmount);
    }

    void Start(Ref<EffectController> controller) override {
        const Ref<Node> place = _spawnTarget ? _spawnTarget : MechanicsWorld::LocalHole()->GetNode();
        for (int i = 0; i < _itemAmount; ++i) {
            // The copy becomes a sibling of the place, not a child, so it does not follow the
            // place's own movement.
            const Ref<Node> copy = _templateToSpawn.Instantiate({place->Position(), {1, 0, 0, 0}, place->Parent()});
            for (Ref<EffectController> spawned : copy->GetAll<EffectController>())
                spawned->SetItem(controller->Item());
        }
    }

private:
    Ref<Node> _spawnTarget;
    Prefab<> _templateToSpawn;
    int _itemAmount = 1;
};

} // namespace

REGISTER_TYPE(Effect_SpawnItem);
REGISTER_TYPE(Effect_SpawnRandomItem);
REGISTER_TYPE(Effect_SpawnTemplate);

} // namespace pitfold
