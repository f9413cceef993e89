#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/levelplay/superhole/SuperBlackHoleConfigObject.h"

namespace pitfold {

class AudioSource;
class Hole;
class Indicator;
class ParticleSystem;
class PushMalusItems;

/// A booster that charges itself: experience fills a gauge, a full gauge drops an item, and swallowing that makes the
/// hole huge for a few seconds.
class SuperBlackHole final : public Component {
public:
    SuperBlackHole();
    ~SuperBlackHole() override;
    void Describe(Fields& fields) override;

    /// Without a configuration it stays inert.
    void Initalize(Ref<Hole> hole);
    bool IsActive() const { return m_isActive; }
    const std::optional<SuperBlackHoleConfigObject>& Config() const { return m_config; }
    /// 100 is full.
    float FrenzyProgress() const { return m_frenzyProgress; }

    void OnHoleXpChanged(int xpAmount);
    float GetSbhXpMultiplier(int xpAmount) const;
    void TryAddFrenzyProgress(float amount);
    void UpdateFrenzyValue(float delta);

    void SpawnActivationBoosterItem();
    Task<> SpawnBonus(std::string id, Vec3 position, Vec3 maxVelocity, float scale, bool addToCompass);
    /// Where the rays cross when x is ignored.
    static std::optional<Vec3> TryGetRayIntersection(const Ray& ray1, const Ray& ray2);

    void ActivateSuperBlackHole();
    void DeactivateSuperBlackHole();
    void ActivateMiniMagnet();
    void ActivateMiniEnlarge();

private:
    void Update() override;
    void OnDestroy() override { StopMovementSound(); }

    void DrainGauge();
    void RunDown();
    void UpdateDynamicDurationDisplay();
    void UpdateSizeDownStepDuration();
    void SwitchCompanions(bool on);
    void StopMovementSound();
    Routine RunMiniMagnet();
    Routine RunMiniEnlarge();

    Ref<ParticleSystem> _blackHoleParticles;
    Ref<ParticleSystem> _activateParticles;
    Ref<Node> _idleParticles;
    Prefab<Indicator> _customOPffscreenIndicator;

    Ref<Hole> m_hole;
    std::optional<SuperBlackHoleConfigObject> m_config;
    bool m_isActive = false;
    /// The gauge is full, and the item is on its way or in the level.
    bool m_canBeActivated = false;
    float m_activationTime = 0;
    float m_frenzyProgress = 0;
    float currentDecayDelay = 0;
    float sizeDownStep = 0;
    int _sizeDownIndex = 0;
    float currentSizeDown = 0;
    /// Set while the item is yet to be dropped.
    std::optional<float> _currentBoosterSpawnCooldown;
    float _invincibleTimer = 0;
    Ref<AudioSource> _movementSound;
    std::unique_ptr<PushMalusItems> _pushMalus;
};

} // namespace pitfold
