#pragma once

#include <functional>
#include <string>

#include "core/math/Math.h"
#include "core/object/Event.h"
#include "engine/assets/AssetRef.h"

namespace pitfold {

class FallingItem;
class GroundBuilder;
class Sprite;
struct LevelState;
enum class CollisionDetectionMode;

/// The player's hole, as the level's content sees it. `Hole` is the one.
class IPlayerHole {
public:
    virtual Vec3 Position() const = 0;
    /// The diameter.
    virtual float Size() const = 0;
    /// From 0, and not bounded by the table.
    virtual int Level() const = 0;
    /// Lets in what lies over the opening and was too big.
    virtual void RetriggerLargeObjects() = 0;

    /// Raised at every refresh, with the level including enlargements.
    Event<int> OnHoleChanged;

protected:
    ~IPlayerHole() = default;
};

/// The level manager, as the items and the spawn steps see it. `LevelManager` is the one.
class ILevelManager {
public:
    /// Every moving item is held in the air for the end of the level, and one that wakes now must join them.
    virtual bool HoldsItemsForEnd() const = 0;
    virtual void AddEndGameFrozenItem(Ref<FallingItem> item) = 0;
    /// How a woken item collides.
    virtual CollisionDetectionMode ItemCollisions() const = 0;
    virtual Ref<GroundBuilder> Ground() const = 0;
    /// The item has been swallowed. A second call for it does nothing.
    virtual void OnValidateItem(Ref<FallingItem> item) = 0;
    virtual bool IsLegacyEaseMechanicActive() const = 0;
    virtual bool CanSpawnTeamEventItems() const = 0;
    /// What the level has spawned and what the player has collected of it so far.
    virtual const std::shared_ptr<pitfold::LevelState>& LevelState() const = 0;

protected:
    ~ILevelManager() = default;
};

/// What the level's content asks of the level that plays it. The level's play fills it in as it starts; until it has,
/// there is no hole and no manager, every flag is off, and the HUD hears of no goal.
class RunningLevel {
public:
    struct Hooks {
        std::function<Ref<IPlayerHole>()> player;
        std::function<Ref<ILevelManager>()> manager;
        std::function<bool()> isBreaktime;
        std::function<bool()> isDebugForced;
        std::function<int()> levelNumber;
        std::function<bool()> isNewEaseMechanicActive;
        std::function<float(int)> easeBombModifier;
        std::function<bool()> isSuperHoleAvailable;
        std::function<void(const std::string&, AssetRef<Sprite>, int)> addGoal;
        std::function<void()> resetGoals;
    };

    /// Empty while no level runs.
    static Ref<IPlayerHole> Player();
    static Ref<ILevelManager> Manager();
    static bool IsBreaktime();
    static bool IsDebugForced();
    /// The level being played, from 1.
    static int LevelNumber();

    /// The ease mechanic of today's configuration helps this player, rather than the legacy one.
    static bool IsNewEaseMechanicActive();
    /// What the ease mechanic multiplies a level's bombs by, for the level's `FailNumberForActivation`.
    static float EaseBombModifier(int failNumberForActivation);
    /// The player may take the super hole into this level, so its booster is loaded with the level.
    static bool IsSuperHoleAvailable();

    /// A card on the HUD for a goal of `count` items.
    static void AddGoal(const std::string& id, AssetRef<Sprite> icon, int count);
    static void ResetGoals();

    /// For the level's play to fill.
    static Hooks& Filled();
};

} // namespace pitfold
