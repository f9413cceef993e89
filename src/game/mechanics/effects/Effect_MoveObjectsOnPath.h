#pragma once

#include "game/levelcontent/spawn/IAdditionalSpawnItem.h"
#include "game/mechanics/IEffect.h"
#include "game/mechanics/effects/MovingTracksSettings.h"

namespace pitfold {

class EffectMovePath;
class FallingItem;
class Node;

/// A moving track: it spawns a row of items when the level is built, carries them round or to and fro, and lets go of
/// each one that is woken. It only carries what a level's extra data has asked for.
class Effect_MoveObjectsOnPath final : public EffectBase, public IAdditionalSpawnItem {
public:
    void Describe(Fields& fields) override;
    void OnValidate() override { _settings.Derive(_globalSpeed); }
    void Start(Ref<EffectController> controller) override;
    bool Tick(float deltaTime) override;

    const MovingTracksSettings& Settings() const { return _settings; }
    float GlobalSpeed() const { return _globalSpeed; }
    /// Stored durations are used as they are; a record with none is timed for the template's speed.
    void ApplySettings(MovingTracksSettings settings);

    OrderedMap<std::string, int> AdditionalSpawnedItems() const override { return _additionalSpawnedItems; }
    Task<> SpawnItems() override;

private:
    struct Rider {
        /// Empty once it has been let go.
        Ref<FallingItem> Item;
        float RotationOffset = 0;
        /// Its place, in seconds along the track.
        float Timer = 0;
    };

    Vec3 WorldPoint(const MovingTrackWaypoint& waypoint);
    void Place(const Rider& rider);
    void MoveItem(const Rider& rider, Vec3 from, Vec3 to, float progress) const;
    void ReverseAllTimers();
    void LetGo(size_t index);

    MovingTracksSettings _settings;
    Ref<EffectMovePath> _movePathEffectReference;
    float _globalSpeed = 1;
    float _rotationSpeed = 1;
    Ref<Node> _target;

    OrderedMap<std::string, int> _additionalSpawnedItems;
    std::vector<Rider> _riders;
    std::optional<Vec3> _initialTargetPosition;
    float _totalDuration = 0;
    float _pingPongRotationTimer = 0;
    bool _isReversed = false;
    bool _hasStarted = false;
};

} // namespace pitfold
