#pragma once

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Template.h"
#include "game/levelcontent/RunningLevel.h"
#include "game/levelcontent/spawn/DifficultyTier.h"
#include "game/levelcontent/spawn/LevelState.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

class AudioSource;
class FallingItemDefinition;
class FallingItemList;
class GroundBuilder;
class IFallingItemProvider;
class IItemSpawnService;
class IStopwatch;
class Indicator;
class Level;
class SplineFollower;
struct LevelData;

/// Owns the running level: builds it, ticks its items, examines what the hole swallows, and wins when the goals are
/// met. The examination is in LevelManagerExamination.cpp; the compass, area effects, bombs and the bag are in
/// LevelManagerEffects.cpp.
class LevelManager final : public SingletonMB<LevelManager>, public ILevelManager {
public:
    LevelManager();
    void Describe(Fields& fields) override;

    void Initialize();
    /// Fails with the layout's error when it is not ready. The items may still be spawning: see `ItemSpawningTask`.
    Task<> SpawnLevel(std::shared_ptr<LevelData> levelData, std::optional<DifficultyTier> difficultyTier);
    Task<> ItemSpawningTask() const { return _itemSpawningTask; }
    Task<> SpawnSpecialItems();
    /// Starts ticking the items and watching the goals.
    void OnGameStart();

    const std::shared_ptr<pitfold::LevelState>& LevelState() const override { return _levelState; }
    /// Swallowed in this level.
    int Coins() const { return _coins; }
    bool IsLevelComplete() const;
    bool IsGoalItem(Ref<FallingItem> item) const;
    bool CanSpawnTeamEventItems() const override;
    bool IsLegacyEaseMechanicActive() const override;
    /// The defeats from which the legacy ease mechanic helps in this level; nothing when it has no table.
    std::optional<int> LegacyEaseThreshold() const;

    /// The item has been swallowed. A second call for it does nothing.
    void OnValidateItem(Ref<FallingItem> item) override;
    void CollectAllItems();
    static int GetNbCoinByScale(float) { return 1; }

    /// A resting item. Fails for an unknown id.
    Task<Ref<FallingItem>> SpawnItem(std::string id, Vec3 position, Quat rotation);
    /// Tossed at up to `maximumVelocity`; with `follow` it chases the hole. Empty for an unknown id.
    Task<Ref<FallingItem>> SpawnItem(std::string itemId, Vec3 position, Quat rotation, Vec3 scale, Vec3 maximumVelocity,
                                     bool follow);
    /// This week's ladder item, likewise.
    Task<> SpawnSpecialItem(Vec3 position, Vec3 maximumVelocity, bool follow);
    std::shared_ptr<FallingItemDefinition> GetSpecialItemDefinitionWithId(const std::string& id) const;
    Task<Ref<FallingItem>> LoadSpecialItemPrefabWithIdAsync(const std::string& id) const;
    Task<std::shared_ptr<FallingItemDefinition>> GetItemDefinitionWithIdAsync(const std::string& id) const;
    Task<Ref<FallingItem>> LoadItemPrefabWithIdAsync(const std::string& id) const;

    void SetMalusActive(bool active);
    /// Holds every moving item in the air, or lets them go on as they were.
    void EndGameFreezeAllItems(bool freeze);
    void AddEndGameFrozenItem(Ref<FallingItem> item) override;
    bool HoldsItemsForEnd() const override { return IsGameFrozenByEndGame; }
    CollisionDetectionMode ItemCollisions() const override { return ItemCollisionDetectionMode; }
    Ref<pitfold::GroundBuilder> Ground() const override { return GroundBuilder; }
    /// The live items within `distance` of the vertical over `target`, or over the hole; each once.
    std::vector<Ref<FallingItem>> GetAllItemsInRange(float distance, Ref<Node> target = {},
                                                     LayerMask layerMask = LayerMask::All()) const;
    Routine DelayedCallCoroutine(float delay, Action action);

    void EnableCompass();
    void DisableCompass();
    /// True when the compass has no interest in the item.
    bool EvaluateFallingItemForCompass(Ref<FallingItem> item) const;
    void AddItemToCompass(Ref<FallingItem> item, Ref<Indicator> customIndicator, bool showArrow, bool showBox);
    void RemoveItemFromCompass(Ref<FallingItem> item);

    /// These reach as far as the hole's size times `sizeRatio`.
    void ExplodeSurroundingItems(float sizeRatio);
    void ShrinkSurroundingItems(float sizeRatio, float scaleFactor, float duration);
    void EnlargeSurroundingItems(float sizeRatio, float scaleFactor);
    /// A bomb goes off, unless the hole is safe from it.
    void PlayerExplode();
    Routine DelayedPlayerLostByExplosion(float delay);
    /// Throws `winStreak` of each bonus item out of the bag at `position`.
    Task<> SpawnBagBonusItemFrom(Vec3 position, int winStreak);

    /// Raised for every swallowed item, after it has been examined.
    Event<Ref<FallingItem>> OnItemValidated;

    AssetRef<FallingItemList> SpecialPrefabsList;
    AssetRef<FallingItemList> BonusPrefabsList;
    AssetRef<FallingItemList> MalusPrefabsList;
    AssetRef<FallingItemList> SoloEventPrefabsList;
    AssetRef<FallingItemList> TeamEventPrefabsList;
    Ref<pitfold::GroundBuilder> GroundBuilder;
    bool EnableBalloons = false;
    bool EnableIceCube = false;
    /// Off: the bomb is the only malus that is announced.
    bool EnableMalus = false;

    std::shared_ptr<LevelData> CurrentLevel;
    /// The parent of every item; inactive while the home screen shows.
    Ref<Node> LevelContainer;
    /// Nearest first.
    std::vector<Ref<FallingItem>> CompassTargetItems;
    CollisionDetectionMode ItemCollisionDetectionMode = CollisionDetectionMode::Continuous;
    bool IsGameFrozenByEndGame = false;

private:
    struct FreezeData {
        Ref<FallingItem> Item;
        Vec3 Velocity;
        Vec3 AngularVelocity;
    };

    void OnCreate() override { Initialize(); }
    void Update() override;

    Task<> SpawnLevelItems(std::shared_ptr<Level> level, std::shared_ptr<LevelData> levelData,
                           std::optional<DifficultyTier> difficultyTier);
    void RecordBuildTime() const;
    Routine RunLevel();
    void TickItems();
    void Launch(Ref<FallingItem> item, Vec3 maximumVelocity, bool follow);

    void CheckCoinItem(Ref<FallingItem> item);
    void CheckGoalItem(Ref<FallingItem> item);
    /// The ladder's item of the week.
    void CheckSpecialItem(Ref<FallingItem> item);
    void CheckInGameCoinItem(Ref<FallingItem> item);
    void CheckCompass(Ref<FallingItem> item);
    void CheckEatableBonusItem(Ref<FallingItem> item);
    void CheckSoloEventItem(Ref<FallingItem> item);
    void CheckTeamEventItem(Ref<FallingItem> item);
    void CheckBalloons(Ref<FallingItem> item);
    /// Every running feature with items of its own counts those that are.
    void CheckMetaFeatures(Ref<FallingItem> item);

    void RefreshCompassMarkers();
    void StopCompassSound();

    Prefab<> _explosionParticles;

    bool _isInitialized = false;
    std::shared_ptr<IItemSpawnService> _itemSpawnService;
    std::shared_ptr<IFallingItemProvider> _fallingItemProvider;
    std::shared_ptr<pitfold::LevelState> _levelState = std::make_shared<pitfold::LevelState>();
    Task<> _itemSpawningTask;
    std::shared_ptr<IStopwatch> _spawnLevelStopwatch;
    int _coins = 0;
    /// A loss by explosion is pending.
    bool _exploded = false;
    Ref<AudioSource> _compassSource;
    std::vector<FreezeData> _freezeData;
    std::vector<Ref<SplineFollower>> _stoppedRides;
};

} // namespace pitfold
