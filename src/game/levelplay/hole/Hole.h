#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/levelcontent/RunningLevel.h"

namespace pitfold {

class FallingItem;
class HoleConfig;
class HoleGroundGlow;
class HoleMagnet;
class HoleMagnetController;
class HoleTrigger;
class HoleXpBar;
class Image;
class Material;
class ParticleSystem;
class Renderer;
class SuperBlackHole;
class TextLabel;
struct SuperBlackHoleConfigObject;
enum class LevelDifficulty;

/// The player: its experience and level, and the size, speed and look that follow from them.
class Hole final : public Component, public IPlayerHole {
public:
    void Describe(Fields& fields) override;

    /// Resets it for a new level. It is invincible until the first input.
    void Initalize();
    void OnGameStart();
    void OnGameWin() {}
    void OnGameFailed() {}

    /// From 0, and not bounded by the table.
    int Level() const override { return m_level; }
    /// Items up to one level above this one fall in.
    int ActivationLevel() const;
    /// The diameter.
    float Size() const override { return m_size; }
    float GetSizeWithoutBonusLevels() const;
    float Speed() const { return m_speed; }
    int Xp() const { return m_xp; }
    int RequiredXp() const { return m_requiredXp; }
    /// Gained in this game level.
    int TotalXpCurrentLevel() const { return _totalXpCurrentLevel; }
    Vec3 Position() const override { return GetNode()->Position(); }
    float GetScaleFactorInRelationToCameraDistance() const;
    Ref<HoleGroundGlow> Glow() const { return _glow; }
    /// Empty unless the player has earned it.
    Ref<pitfold::SuperBlackHole> SuperBlackHole() const { return _superBlackHole; }

    void SetLevel(int level, bool lerpSize);
    void SetXp(int xp);
    void AddXp(Ref<FallingItem> item);
    /// `itemLevel` is -1 for none.
    void AddXp(int xp, Vec3 itemPosition, int itemLevel, bool invokeXpUpdate);
    void AddBonusXp(int xp);
    void LevelUp(int count);

    /// Each step is two levels; fewer than one step means the configured number.
    void EnableEnlarge(bool state, int levels = -1);
    void DecreaseEnlarge();
    /// Lets in what lies over the opening and was too big.
    void RetriggerLargeObjects() override;
    void EnableMagnet(bool state, float size = 1, bool playEffects = true, bool useLegacyMagnet = false);
    void SetSpeedMultiplier(float speed);
    /// Factors on the required experience, by level.
    void SetXpMultiplier(std::vector<float> multipliers);
    void ActivateInvulnerable(bool state);

    void SetGameMode(LevelDifficulty mode);
    void HideDifficultyGlow();
    /// Turns the input arrow, clockwise from straight ahead.
    void SetRotation(float rotation);
    void Explode();
    void Revive();
    void Gigantism();
    void AntiChrono();

    Event<> OnHoleLevelUp;
    Event<int> OnXpChanged;

    bool CanMove = false;
    bool HasInputStarted = false;
    bool IsInvincible = false;

private:
    int EffectiveLevel() const;
    Vec3 ModelScale() const { return {m_size, m_size / 2, m_size}; }
    void RefreshHole(bool lerpSize);
    int BaseRequirement(int level) const;
    void TryApplyEaseMechanic(int level);
    void AnimateResize(float oldSize, float cameraDistance);
    void ReadjustForClipping();
    /// Null unless the super hole is on.
    const SuperBlackHoleConfigObject* ActiveSuperHoleConfig() const;
    void ShowXpText(int xp, Vec3 position, int itemLevel) const;
    void ShowXpOnGauge(bool tween);
    void CreateNewXpBar();
    void PlayAtHoleSize(Ref<ParticleSystem> particles) const;

    AssetRef<HoleConfig> m_settings;
    Ref<Node> modelContainer;
    Ref<Node> pipeContainer;
    Ref<Node> proxyRigidbody;
    Ref<Node> floorRigidbody;
    Ref<TextLabel> levelText;
    Ref<Node> _directionContainer;
    Ref<Image> _directionArrowImage;
    Ref<Node> _levelContainer;
    Ref<HoleXpBar> _xpBarPrefab;
    Prefab<pitfold::SuperBlackHole> _superBlackHolePrefab;
    Ref<Node> _adjustmentGraphicsTransform;
    Ref<Node> _adjustmentGlowTransform;
    Ref<Node> _adjustmentCanvasTransform;
    Ref<Renderer> _holeRenderer;
    AssetRef<Material> _normalMaterial;
    AssetRef<Material> _hardMaterial;
    AssetRef<Material> _extraHardMaterial;
    AssetRef<Material> _enlargeMaterial;
    Ref<HoleGroundGlow> _glow;
    Ref<Node> _insideLightHard;
    Ref<Node> _insideLightExtraHard;
    Ref<HoleMagnetController> _improvedMagnetController;
    Ref<HoleMagnet> _legacyMagnetController;
    /// For the smallest hole, and for a grown one.
    std::vector<Color> _mainColors;
    std::vector<Color> _glowColors;
    Ref<ParticleSystem> _levelUpParticles;
    Ref<ParticleSystem> _bonusMagnetParticles;
    Ref<ParticleSystem> _bonusEnlargeParticles;
    Ref<ParticleSystem> _lightningParticles;
    Ref<ParticleSystem> _explosionParticles;
    Ref<ParticleSystem> _novaParticles;
    Ref<ParticleSystem> _malusChronoParticles;
    Ref<ParticleSystem> _deathParticles;
    Ref<ParticleSystem> _invincibilityParticles;

    int m_level = 0;
    int m_xp = 0;
    int m_requiredXp = 0;
    std::vector<float> m_requiredXpMultiplier{1};
    int m_activationLevel = 0;
    float m_speed = 0;
    float m_size = 0;
    int _bonusLevel = 0;
    float _bonusSpeedBoostMultiplier = 1;
    int _totalXpCurrentLevel = 0;
    Ref<HoleXpBar> _xpBar;
    Ref<pitfold::SuperBlackHole> _superBlackHole;
    Ref<HoleTrigger> _holeTrigger;
};

} // namespace pitfold
