#pragma once

#include "engine/scene/Component.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/levelcontent/items/Influencers.h"

namespace pitfold {

class Collider;
class Mechanic_Balloon;
class Renderer;
class Rigidbody;
class SpawnSettings;

/// Anything that the hole can swallow. It rests, kinematic and at no cost, until something wakes it. Over the opening
/// its colliders change to a layer that ignores the ground, and that is all there is to falling in.
class FallingItem : public Component {
public:
    static constexpr std::string_view ItemTag = "FallingItem";
    /// Parts with this tag keep their own tag and layer; those with the next collide, but the hole does not see them.
    static constexpr std::string_view IgnoreSetLayerTag = "IgnoreSetLayer";
    static constexpr std::string_view PhysicsOnlyTag = "FallingItem_Physics";

    /// The item that a collider with the item tag belongs to; empty for any other collider.
    static Ref<FallingItem> OfTagged(Ref<Collider> collider);

    void Describe(Fields& fields) override;
    /// Fills in what a template leaves out: the id, the icons, the dimensions and the collider.
    void CompleteFromModel();
    /// For spawners, once they have set `StartAsKinematic`.
    void Initialize();

    const std::shared_ptr<FallingItemDefinition>& Definition() const;
    void SetDefinition(std::shared_ptr<FallingItemDefinition> definition);
    const std::string& Id() const { return Definition()->ID; }
    int Level() const;
    int ActivationLevel() const;
    bool IsMalusItem() const { return Definition()->IsBomb(); }

    bool Initialized() const { return _initialized; }
    bool IsAlive() const { return _initialized && GetNode()->IsActiveSelf(); }
    bool IsKinematic() const;
    bool IsInsideHole() const { return _insideHole; }
    /// Neither switched off nor made a wall.
    bool IsItemActive() const;
    Ref<pitfold::Rigidbody> Rigidbody() const { return _rigidbody; }
    const std::vector<Ref<Renderer>>& Renderers() const { return _renderers; }
    Ref<pitfold::SpawnSettings> SpawnSettings() const;
    Vec3 Position() const { return GetNode()->Position(); }
    Vec3 CenterPosition() const { return GetNode()->ToWorldPoint(_localCenter); }
    float MinWorldSize() const { return _minLocalSize * GetNode()->LocalScale().x; }

    /// One more, or one fewer, of the item's colliders is over the opening.
    void OnEnterHole();
    void OnExitHole();
    /// The level manager's slow tick.
    void OnUpdate();
    void OnFixedUpdate();

    /// Hands a resting item to the physics; with `spreadWakeUp`, also whatever lies on it.
    void WakeUp(bool spreadWakeUp);
    /// One step at `AttractionSpeed`.
    void MoveTowards(Vec3 position);
    /// The end of a swallowed item: it falls on, untouchable, and is destroyed a little later.
    void Collected();
    /// Counts the item as swallowed where it is, and hides it.
    void ItemCollected();

    void SetItemBlockingPlayer();
    void SetItemToNormalState(bool isKinematic);
    void SetItemPhysicActive(bool active);
    Task<> SetItemPhysicActiveDelayed(bool active, int delayMilliseconds);
    void SetCollidersActive(bool active);
    void EnableShadows(bool castShadows, bool receiveShadows);

    void SetSpawningScale(float scale);
    /// To `size` times the spawning scale.
    void DoScale(float size, float duration, float delay = 0, Action onCompletedCallback = {});
    /// Grows by the factor, or shrinks by a negative one, and slowly returns.
    void ActivateGiant(float scaleFactor);
    /// Empty when the item has no model to tie it to.
    Ref<Mechanic_Balloon> AddBalloon(Ref<Mechanic_Balloon> prefab, bool isTall);

    void AddItemInfluencer(Ref<IItemInfluencer> influencer);
    void RemoveItemInfluencer(Ref<IItemInfluencer> influencer);
    void AddScaleInfluencer(std::shared_ptr<IScaleInfluencer> influencer);
    /// Takes effect in the next frame.
    void RemoveScaleInfluencer(const std::shared_ptr<IScaleInfluencer>& influencer);
    void AddItemLevelInfluencer(std::shared_ptr<ILevelInfluencer> influencer);
    void RemoveItemLevelInfluencer(const std::shared_ptr<ILevelInfluencer>& influencer);

    Event<> OnWakeUp;
    Event<> OnCollected;
    Event<bool> InsideHoleChanged;

    bool StartAsKinematic = true;
    /// Never moves, and ignores the hole.
    bool alwaysStatic = false;
    /// For what lies in heaps: its wake-up climbs through all that it may be holding up, and goes nowhere else.
    bool SpreadsOnlyUpwards = false;
    Ref<Renderer> MainRenderer;

    std::shared_ptr<FallingItemDefinition> IsContainedIn;
    int SpawnIndex = 0;
    int BlockIndex = 0;
    int SpawnerIndex = 0;
    /// Never cleared; magnets leave such an item alone.
    bool IsGiant = false;
    /// How deep it must fall to count as swallowed.
    float ValidationDepth = -1.5f;
    float SpawningScale = 1;
    /// Towards a magnet, in units a second.
    float AttractionSpeed = 1;
    Ref<Mechanic_Balloon> Balloon;

protected:
    virtual void SetInsideHole(bool state);

    void OnCreate() override { SetUp(); }
    void OnEnable() override;
    void Start() override { SetUpPhysics(); }
    void OnDisable() override;

private:
    void Update() override;

    void SetUp();
    void SetUpPhysics();
    Bounds ColliderBounds() const;
    void SetCollidersLayer(int layer);
    int LayerOfBody() const;
    void SetSimulated(bool simulated);

    bool WakeAlone();
    bool SpreadsWakeUp() const;
    std::vector<Ref<FallingItem>> ItemsInColumn() const;
    bool PassesWakeUpOnTo(const FallingItem& other) const;
    void StartOutOfLevelWatch();
    Routine WatchOutOfLevel();
    bool IsStuckInWall() const;

    void ApplyScaleInfluencers();
    void ApplyLevelInfluencers();
    Routine BeGiant(float factor);

    AssetRef<FallingItemDefinition> _authoredDefinition;
    mutable std::shared_ptr<FallingItemDefinition> _definition;
    Ref<pitfold::Rigidbody> _rigidbody;
    std::vector<Ref<Collider>> _colliders;
    std::vector<Ref<Renderer>> _renderers;
    Vec3 _localCenter;
    float _minLocalSize = 0;

    bool _initialized = false;
    bool _physicsInitialized = false;
    bool _physicsDisabled = false;
    bool _insideHole = false;
    int _holeTouchCount = 0;
    float _levelMultiplier = 1;
    int _lastSeenLevel = 1;
    RoutineHandle _outOfLevelWatch;

    std::vector<Ref<IItemInfluencer>> _itemInfluencers;
    std::vector<std::shared_ptr<IScaleInfluencer>> _scaleInfluencers;
    std::vector<std::shared_ptr<IScaleInfluencer>> _scaleInfluencersToRemove;
    std::vector<std::shared_ptr<ILevelInfluencer>> _levelInfluencers;
};

} // namespace pitfold
