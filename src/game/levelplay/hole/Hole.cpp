/*
 * Keeps the hole's level, experience, bonus levels, size and speed, and brings its model, gauge,
 * effects and camera into line with them. Experience enters through AddXp, which turns it into
 * levels and passes them to LevelUp and on to SetLevel. Level changes, the enlarge bonus and the
 * multipliers all lead to RefreshHole, which derives the requirement, speed, size and camera
 * distance from the stored state. Initalize has to come first, since it creates the gauge that
 * later calls write to.
 */
#include "game/levelplay/hole/Hole.h"

#include "engine/anim/Tween.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/balance/BalanceTunables.h"
#include "game/levelplay/balance/ClampedAt.h"
#include "game/levelplay/balance/EaseMechService.h"
#include "game/levelplay/bonus/BoosterTunables.h"
#include "game/levelplay/hole/HoleConfig.h"
#include "game/levelplay/hole/HoleGroundGlow.h"
#include "game/levelplay/hole/HoleTrigger.h"
#include "game/levelplay/hole/HoleXpBar.h"
#include "game/levelplay/level/CameraManager.h"
#include "game/levelplay/level/ILevelHud.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/levelplay/magnet/HoleMagnet.h"
#include "game/levelplay/magnet/HoleMagnetController.h"
#include "game/levelplay/superhole/SBHProxy.h"
#include "game/levelplay/superhole/SuperBlackHole.h"
#include "game/progression/LevelData.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/DebugState.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

REGISTER_TYPE(Hole);

namespace {

// Hole levels that make up one activation step; the enlarge bonus is added and taken off in
// multiples of this.
constexpr int LevelsPerStep = 2;
/// The level at which the colours have reached those of a grown hole.
constexpr float FullColorLevel = 6;
/// The game level whose tutorial is about growing.
constexpr int GrowthTutorialLevel = 2;

constexpr float ResizeOvershoot = 0.1f;
constexpr float ResizeSeconds = 0.35f;
constexpr float SettleSeconds = 0.15f;
constexpr float CameraSeconds = 0.3f;
constexpr float LabelPopScale = 1.5f;
constexpr float LabelPopSeconds = 0.3f;
constexpr float VanishDelay = 0.3f;
constexpr float VanishSeconds = 0.5f;

/// The rim gets taller with the hole, so it and its gauge sink by up to this much to stay on the ground.
constexpr float MaxGraphicsSink = 0.385f;
constexpr float MaxCanvasSink = 0.307f;
// The glow's height at level zero, to which the rise is added, so it stays between 0.03 and 0.04.
constexpr float GlowHeight = 0.03f;
constexpr float MaxGlowRise = 0.01f;

// Rounds up, so a step counts from its first level: 0 gives 0, 1 and 2 give 1, and 3 gives 2.
int StepsIn(int levels) {
    return (levels + LevelsPerStep - 1) / LevelsPerStep;
}

// Level 3 lies halfway between the two colours. The list needs at least two entries, as at()
// throws otherwise.
Color ColorAt(const std::vector<Color>& colors, int level) {
    return Math::Lerp(colors.at(0), colors.at(1), float(level) / FullColorLevel);
}

// The share of the requirement that remains. With a coefficient of 0.9, 0.05 more for each extra
// defeat, a cap of 0.6, a threshold of 3 and 5 defeats, the coefficient is 0.9 - 2 * 0.05 = 0.8. A
// progressive value of 0.5 for the level then gives 1 - 0.2 * 0.5 = 0.9. The cap is a lower limit:
// the coefficient does not fall below it, however many defeats there are.
float LegacyEaseFactor(int threshold, int level) {
    const ABTestManager& tunables = *ABTestManager::Instance;
    if (PfdSaveGame::Get<DebugState>().EaseMechanicForce) threshold = 0;
    const int extraDefeats = PfdSaveGame::Get<PlayerState>().EaseMechanicDefeatCount - threshold;
    const double coefficient = std::max(BalanceTunables::EaseMechanicCoeff(tunables) -
                                            extraDefeats * BalanceTunables::EaseMechanicAdditional(tunables),
                                        BalanceTunables::EaseMechanicCap(tunables));
    return 1 - (1 - float(coefficient)) * ClampedAt(BalanceTunables::EaseMechanicProgressiveCoef(tunables), level, 0);
}

} // namespace

void Hole::Describe(Fields& fields) {
    fields("m_settings", m_settings);
    fields("modelContainer", modelContainer);
    fields("pipeContainer", pipeContainer);
    fields("proxyRigidbody", proxyRigidbody);
    fields("floorRigidbody", floorRigidbody);
    fields("levelText", levelText);
    fields("_directionContainer", _directionContainer);
    fields("_directionArrowImage", _directionArrowImage);
    fields("_levelContainer", _levelContainer);
    fields("_xpBarPrefab", _xpBarPrefab);
    fields("_superBlackHolePrefab", _superBlackHolePrefab);
    fields("_adjustmentGraphicsTransform", _adjustmentGraphicsTransform);
    fields("_adjustmentGlowTransform", _adjustmentGlowTransform);
    fields("_adjustmentCanvasTransform", _adjustmentCanvasTransform);
    fields("_holeRenderer", _holeRenderer);
    fields("_normalMaterial", _normalMaterial);
    fields("_hardMaterial", _hardMaterial);
    fields("_extraHardMaterial", _extraHardMaterial);
    fields("_enlargeMaterial", _enlargeMaterial);
    fields("_glow", _glow);
    fields("_insideLightHard", _insideLightHard);
    fields("_insideLightExtraHard", _insideLightExtraHard);
    fields("_improvedMagnetController", _improvedMagnetController, Mark::Optional);
    fields("_legacyMagnetController", _legacyMagnetController, Mark::Optional);
    fields("_mainColors", _mainColors);
    fields("_glowColors", _glowColors);
    fields("_levelUpParticles", _levelUpParticles);
    fields("_bonusMagnetParticles", _bonusMagnetParticles);
    fields("_bonusEnlargeParticles", _bonusEnlargeParticles);
    fields("_lightningParticles", _lightningParticles);
    fields("_explosionParticles", _explosionParticles);
    fields("_novaParticles", _novaParticles);
    fields("_malusChronoParticles", _malusChronoParticles);
    fields("_deathParticles", _deathParticles);
    fields("_invincibilityParticles", _invincibilityParticles);
}

void Hole::Initalize() {
    _totalXpCurrentLevel = 0;
    // SetLevel creates the first gauge and SetXp writes to it without a check, so they must stay
    // in this order.
    SetLevel(0, false);
    SetXp(0);
    _glow->SetActive(bool(LevelManager::Instance()));
    if (_improvedMagnetController) _improvedMagnetController->Initialize();
    if (_legacyMagnetController) _legacyMagnetController->Initialize();

    if (SBHProxy::IsAvailable()) {
        _superBlackHole = _superBlackHolePrefab.Instantiate(modelContainer);
        _superBlackHole->Initalize(this);
    } else {
        LevelScene::Hud()->SetSBHFillVisible(false);
    }
    _holeTrigger = GetInChildren<HoleTrigger>();
    // Set directly instead of through ActivateInvulnerable, so the particles do not play.
    IsInvincible = true;
}

void Hole::OnGameStart() {
    _levelContainer->SetActive(true);
}

// The two parts are rounded separately: level 3 with a bonus of 2 gives 2 + 1 = 3.
int Hole::ActivationLevel() const {
    return m_activationLevel + StepsIn(_bonusLevel);
}

// Only the hole's own level is clamped, so the bonus still enlarges a hole that has reached the
// end of its settings.
int Hole::EffectiveLevel() const {
    return _bonusLevel + m_settings->ClampLevel(m_level);
}

float Hole::GetSizeWithoutBonusLevels() const {
    return m_settings->SizeAt(m_settings->ClampLevel(m_level));
}

float Hole::GetScaleFactorInRelationToCameraDistance() const {
    return m_settings->CameraDistanceAt(EffectiveLevel()) / m_settings->BaseCameraDistance;
}

void Hole::SetLevel(int level, bool lerpSize) {
    m_level = level;
    m_activationLevel = StepsIn(level);
    // After an explosion the level is only stored, because a resize would bring the vanished model
    // back; Revive applies it.
    if (!IGameManager::Instance()->Exploded()) RefreshHole(lerpSize);
    if (level == 0 && !_xpBar) CreateNewXpBar();

    levelText->SetKey("size_level", level + 1);
    levelText->Tint = _directionArrowImage->Tint = ColorAt(_mainColors, level);
}

// Works from the stored level and bonuses, not from the previous results, so repeated calls do not
// pile up.
void Hole::RefreshHole(bool lerpSize) {
    const int level = m_settings->ClampLevel(m_level);
    // The requirement is reset to its base before easing, or an eased value would be eased again
    // at each refresh.
    m_requiredXp = BaseRequirement(level);
    TryApplyEaseMechanic(level);

    const int effectiveLevel = EffectiveLevel();
    m_speed = m_settings->SpeedAt(effectiveLevel) * _bonusSpeedBoostMultiplier;
    const float oldSize = std::exchange(m_size, m_settings->SizeAt(effectiveLevel));
    // These parts take the new size at once, even when the model is still being animated towards
    // it.
    for (const Ref<Node>& part : {pipeContainer, proxyRigidbody, floorRigidbody})
        if (part) part->SetLocalScale({m_size, 2 * m_size, m_size});

    const float cameraDistance = m_settings->CameraDistanceAt(effectiveLevel);
    if (lerpSize) {
        AnimateResize(oldSize, cameraDistance);
    } else {
        modelContainer->SetLocalScale(ModelScale());
        ReadjustForClipping();
        CameraManager::Instance()->SetDistance(cameraDistance);
    }
    _bonusMagnetParticles->GetNode()->SetLocalScale(m_size);
    _invincibilityParticles->GetNode()->SetLocalScale(m_size);
    OnHoleChanged.Raise(effectiveLevel);
}

// Passes CannotLevelUp through unscaled, so that callers can still recognise it. A multiplier of 0
// counts as 1, and fractions round up: 10 at 0.75 is 7.5 and becomes 8. The minimum of 1 makes
// each level cost something; with 0, the loop in AddXp could go on without using up experience.
int Hole::BaseRequirement(int level) const {
    const int required = m_settings->GetRequiredXp(level, LevelScene::IsBreaktime());
    if (required == HoleConfig::CannotLevelUp) return required;
    const float multiplier = ClampedAt(m_requiredXpMultiplier, level, 1);
    return std::max(Math::CeilToInt(float(required) * (multiplier == 0 ? 1 : multiplier)), 1);
}

// The newer mechanic takes precedence, and the legacy one applies only when that is inactive, so
// the two never combine.
void Hole::TryApplyEaseMechanic(int level) {
    if (LevelScene::IsBreaktime() || m_requiredXp == HoleConfig::CannotLevelUp) return;
    const LevelManager& levelManager = *LevelManager::Instance();
    EaseMechService& ease = EaseMechService::Instance();
    if (ease.IsNewEaseMechanicActive())
        m_requiredXp = ease.ApplyEaseMechanic(m_requiredXp, level, levelManager.CurrentLevel->FailNumberForActivation);
    else if (levelManager.IsLegacyEaseMechanicActive())
        m_requiredXp =
            Math::RoundToInt(LegacyEaseFactor(*levelManager.LegacyEaseThreshold(), level) * float(m_requiredXp));
    // Easing may round a small requirement down to 0: 1 at a factor of 0.4 does.
    m_requiredXp = std::max(m_requiredXp, 1);
}

// Goes a tenth past the new width and then settles, while the height goes straight to its value.
// Growing from 2 to 3 passes through 3.3, and shrinking from 3 to 2 passes through 1.8. An
// unchanged size takes the shrinking branch, so the model dips briefly.
void Hole::AnimateResize(float oldSize, float cameraDistance) {
    const float overshoot = oldSize < m_size ? 1 + ResizeOvershoot : 1 - ResizeOvershoot;
    // A resize still under way would write to the same scale as the new one.
    Tween::Kill(modelContainer);
    Tween::Scale(modelContainer, ModelScale() * Vec3(overshoot, 1, overshoot), ResizeSeconds).OnComplete([this] {
        Tween::Scale(modelContainer, ModelScale(), SettleSeconds).OnComplete([this] { ReadjustForClipping(); });
    });

    const Ref<CameraManager> camera = CameraManager::Instance();
    Tween::Kill(camera);
    // Starts from the camera's present distance, so a movement that was cut short continues
    // without a jump.
    Tween::Value(camera, camera->GetDistance(), cameraDistance, CameraSeconds,
                 [camera](float distance) { camera->SetDistance(distance); });
}

// Uses the hole's own level without the bonus: level 5 of 10 gives 0.5, so the graphics sink by
// 0.1925 and the glow sits at 0.035. Dividing by the model's vertical scale cancels that scale, so
// the sink does not grow with it.
void Hole::ReadjustForClipping() {
    const float grown = Math::Clamp01(float(m_level) / float(m_settings->RequiredXpPerLevel.size()));
    _adjustmentGraphicsTransform->SetLocalPosition(-Math::Up * MaxGraphicsSink * grown / ModelScale().y);
    _adjustmentGlowTransform->SetLocalPosition(Math::Up * (MaxGlowRise * grown + GlowHeight));
    _adjustmentCanvasTransform->SetLocalPosition(-Math::Up * MaxCanvasSink * grown / ModelScale().y);
}

// Does not check for a level-up, even if the value meets the requirement; only AddXp does that.
void Hole::SetXp(int xp) {
    m_xp = xp;
    ShowXpOnGauge(false);
}

void Hole::ShowXpOnGauge(bool tween) {
    _xpBar->SetFillAmount(float(m_xp) / float(std::max(1, m_requiredXp)), tween);
}

void Hole::AddXp(Ref<FallingItem> item) {
    AddXp(item->Definition()->Xp, item->Position(), item->Definition()->Level, true);
}

void Hole::AddXp(int xp, Vec3 itemPosition, int itemLevel, bool invokeXpUpdate) {
    if (const auto* superHole = ActiveSuperHoleConfig())
        xp = Math::RoundToInt(float(xp) * superHole->GrowthValueMultiplier);
    // A multiplier or a booster's experience from the remote values may be anything: the hole never shrinks by
    // eating, and its experience stops at the end of its type.
    xp = std::max(xp, 0);
    m_xp = Math::SaturatingAdd(m_xp, xp);
    _totalXpCurrentLevel = Math::SaturatingAdd(_totalXpCurrentLevel, xp);
    ShowXpText(xp, itemPosition, itemLevel);
    // Fills the old gauge against the old requirement first. If a level is gained, LevelUp
    // replaces that gauge with an empty one, and the second call shows what is left over.
    ShowXpOnGauge(true);

    int count = 0;
    // One gain may pay for several levels. With 30 experience and requirements of 10, 15 and 20,
    // two levels are taken and 5 is left. The loop ends at the last level, where the requirement
    // is CannotLevelUp and further experience just accumulates.
    while (m_requiredXp != HoleConfig::CannotLevelUp && m_xp >= m_requiredXp) {
        m_xp -= m_requiredXp;
        m_requiredXp = BaseRequirement(m_settings->ClampLevel(m_level + ++count));
    }
    if (count > 0) {
        LevelUp(count);
        ShowXpOnGauge(true);
    }
    // Raised after any level-up, so listeners find the new level in place, and with the amount
    // after the super hole's multiplier.
    if (invokeXpUpdate) OnXpChanged.Raise(xp);
}

// Null unless the super hole is active, so callers use the result both as the test and as the
// source of values.
const SuperBlackHoleConfigObject* Hole::ActiveSuperHoleConfig() const {
    return _superBlackHole && _superBlackHole->IsActive() ? &*_superBlackHole->Config() : nullptr;
}

void Hole::ShowXpText(int xp, Vec3 position, int itemLevel) const {
    const SuperBlackHoleConfigObject* superHole = ActiveSuperHoleConfig();
    const float size = superHole ? superHole->GrowthValueMultiplierTextSize : 1;
    // Without an active super hole the size is 1 and this branch is taken, which is why the other
    // one can use the pointer unchecked.
    if (size == 0 || Math::Approximately(size, 1))
        LevelScene::Hud()->ShowXpText(position, xp, itemLevel, 1, {});
    else
        LevelScene::Hud()->ShowXpText(position, xp, itemLevel, size, superHole->GrowthValueMultiplierTextColor);
}

// Counts towards levels as eaten experience does, but OnXpChanged is not raised. There is no item,
// so -1 goes in place of its level.
void Hole::AddBonusXp(int xp) {
    AddXp(xp, Position(), -1, false);
    LevelScene::Hud()->ShowXpText(Position(), xp, -1, 1, {});
    PlayAtHoleSize(_lightningParticles);
}

// Takes all the levels of one gain together, so the sound, the particles and the event come once
// even for a count of 3.
void Hole::LevelUp(int count) {
    CreateNewXpBar();
    SetLevel(m_level + count, true);
    // Whatever lies over the opening and was too big may fit now. Left to wait until it comes in again, an item that
    // the hole is pressed against, as in a corner, would stay on the rim for good.
    RetriggerLargeObjects();
    PlayAtHoleSize(_levelUpParticles);

    const Ref<Node> label = levelText->GetNode();
    Tween::Kill(label);
    // The label jumps to 1.5 times its size, holds that for 0.3 seconds and shrinks back over
    // another 0.3. A tween left from an earlier level-up would disturb this, hence the kill before
    // it.
    label->SetLocalScale(LabelPopScale);
    Tween::Scale(label, 1, LabelPopSeconds).Delay(LabelPopSeconds);

    LevelScene::Hud()->ShowLevelUp(Position(), m_level);
    if (LevelScene::LevelNumber() == GrowthTutorialLevel) LevelScene::Hud()->FirstTutoPlayerHasLevelUp();
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_HoleSizeUp);
    OnHoleLevelUp.Raise();
}

// The old gauge is shown full and told that its level is done, then the member moves on to a new
// one, so later fills no longer reach the old gauge. The copy is placed beside its template, under
// the same parent.
void Hole::CreateNewXpBar() {
    if (_xpBar) {
        _xpBar->SetFillAmount(1, false);
        _xpBar->ValidateLevel();
    }
    _xpBar = Instantiate(_xpBarPrefab, _xpBarPrefab->GetNode()->Parent());
    _xpBar->GetNode()->SetAsFirstSibling();
    _xpBar->SetActive(true);
    _xpBar->SetColor(ColorAt(_mainColors, m_level), ColorAt(_glowColors, m_level));
    _xpBar->SetFillAmount(0, false);
}

void Hole::EnableEnlarge(bool state, int levels) {
    // Bonuses stack: from 0, a call with 1 gives 2 and a further one with 2 gives 6. A count below
    // 1 uses the amount from the settings, and switching off drops the whole bonus at once.
    _bonusLevel = state ? _bonusLevel + LevelsPerStep * (levels < 1 ? m_settings->EnlargeAdditionalLevel : levels) : 0;
    _holeRenderer->SetMaterial(state ? _enlargeMaterial : _normalMaterial);
    const SoundParameters& sounds = ISoundManager::Sounds();
    ISoundManager::PlaySFX(state ? sounds.SFX_Game_Bonus_Enlarge_On : sounds.SFX_Game_Bonus_Enlarge_Off);
    RefreshHole(true);
    if (!state) return;

    LevelScene::Hud()->ShowSizeUp(Position());
    PlayAtHoleSize(_bonusEnlargeParticles);
    RetriggerLargeObjects();
}

// Takes off one step, as from 6 to 4, and stops at 0. The enlarged material stays until the last
// step is gone.
void Hole::DecreaseEnlarge() {
    _bonusLevel = std::max(_bonusLevel - LevelsPerStep, 0);
    if (_bonusLevel == 0) _holeRenderer->SetMaterial(_normalMaterial);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_Bonus_Enlarge_Off);
    RefreshHole(true);
}

void Hole::RetriggerLargeObjects() {
    if (_holeTrigger) _holeTrigger->ReTriggerLargeObjects();
}

// The magnet that was not chosen is switched off whatever the state, so both never pull together.
// Either may be absent; if the chosen one is, the other does not stand in for it.
void Hole::EnableMagnet(bool state, float size, bool playEffects, bool useLegacyMagnet) {
    Ref<MagnetBase> chosen = _legacyMagnetController;
    Ref<MagnetBase> other = _improvedMagnetController;
    if (BoosterTunables::ImprovedMagnetEnabled(*ABTestManager::Instance) && !useLegacyMagnet) std::swap(chosen, other);
    if (other) other->SetActivated(false, 1, false);
    if (chosen) chosen->SetActivated(state, size, playEffects);
}

// Replaces the earlier multiplier and does not compound with it, so 1 restores the normal speed.
// The refresh is what carries it into m_speed.
void Hole::SetSpeedMultiplier(float speed) {
    _bonusSpeedBoostMultiplier = speed;
    RefreshHole(false);
}

// The list is indexed by level, and the refresh applies it to the current level's requirement at
// once.
void Hole::SetXpMultiplier(std::vector<float> multipliers) {
    m_requiredXpMultiplier = std::move(multipliers);
    RefreshHole(false);
}

void Hole::ActivateInvulnerable(bool state) {
    IsInvincible = state;
    if (state)
        _invincibilityParticles->Play();
    else
        _invincibilityParticles->Stop();
}

// Other difficulties leave the hole as it is; HideDifficultyGlow undoes the two handled here.
void Hole::SetGameMode(LevelDifficulty mode) {
    if (mode != LevelDifficulty::Hard && mode != LevelDifficulty::ExtraHard) return;
    const bool isHard = mode == LevelDifficulty::Hard;
    (isHard ? _insideLightHard : _insideLightExtraHard)->SetActive(true);
    _holeRenderer->SetMaterial(isHard ? _hardMaterial : _extraHardMaterial);
}

void Hole::HideDifficultyGlow() {
    for (const Ref<Node>& light : {_insideLightHard, _insideLightExtraHard}) {
        // Only a lit light shows that the difficulty material was set. Without this check, a call
        // on an ordinary level would also replace the enlarged material.
        if (!light->IsActiveSelf()) continue;
        light->SetActive(false);
        _holeRenderer->SetMaterial(_normalMaterial);
    }
}

// The angle is negated, as the container turns the opposite way about z: 90 becomes -90.
void Hole::SetRotation(float rotation) {
    _directionContainer->SetLocalEuler({0, 0, -rotation});
}

// A running resize is stopped first, as it would work against the shrinking. The model is gone
// after 0.8 seconds: 0.3 of delay and 0.5 of shrinking, which swells a little at first because of
// the easing. The stored size is untouched, so the particles still play at the hole's full size.
void Hole::Explode() {
    CanMove = false;
    CameraManager::Instance()->ShakeCamera();
    Tween::Kill(modelContainer);
    Tween::Scale(modelContainer, {0, 0.5f, 0}, VanishSeconds).Delay(VanishDelay).Ease(Ease::InBack);
    PlayAtHoleSize(_deathParticles);
    PlayAtHoleSize(_explosionParticles);
}

void Hole::Revive() {
    CanMove = true;
    // A level gained from what was still falling when the bomb went off has not taken effect yet.
    RefreshHole(false);
    Tween::Kill(modelContainer);
    // RefreshHole has just put the model at full size, so its width goes back to zero before it
    // grows in.
    modelContainer->SetLocalScale({0, 0.5f, 0});
    Tween::Scale(modelContainer, ModelScale(), VanishSeconds).Ease(Ease::OutBack);
}

void Hole::Gigantism() {
    PlayAtHoleSize(_novaParticles);
}

void Hole::AntiChrono() {
    PlayAtHoleSize(_malusChronoParticles);
}

// Scales before playing, so that the particles start at the right size. This is the final size,
// not the one the model has reached in its animation.
void Hole::PlayAtHoleSize(Ref<ParticleSystem> particles) const {
    particles->GetNode()->SetLocalScale(m_size);
    particles->Play();
}

} // namespace pitfold
