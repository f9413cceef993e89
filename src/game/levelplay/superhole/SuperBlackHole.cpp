#include "game/levelplay/superhole/SuperBlackHole.h"

#include "core/text/NumberFormat.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/balance/ClampedAt.h"
#include "game/levelplay/compass/Indicator.h"
#include "game/levelplay/compass/OffScreenIndicator.h"
#include "game/levelplay/compass/UICompassIndicator.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/ILevelHud.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/levelplay/level/LevelScreens.h"
#include "game/levelplay/magnet/PushMalusItems.h"
#include "game/levelplay/state/GameplayProxy.h"
#include "game/levelplay/superhole/SBHProxy.h"
#include "game/levelplay/superhole/SbhConfigProvider.h"
#include "game/levelplay/superhole/SuperBlackHoleAnalytics.h"

namespace pitfold {

REGISTER_TYPE(SuperBlackHole);

namespace {

constexpr float FullGauge = 100;
constexpr float GaugeAtStart = 150;
/// The item drops this much before the swirl ends, so that one seems to turn into the other.
constexpr float SwirlOverlap = 0.05f;
constexpr float ItemScale = 1.25f;
constexpr float ItemSpinSeconds = 1;

constexpr float MiniSeconds = 3;
constexpr float MiniMagnetSize = 0.6f;

/// Waits for that much time in which the player can play, or until the level ends.
Routine Cooldown(float seconds) {
    constexpr float step = 0.1f;
    while (seconds > 0) {
        if (LevelScene::IsPlayerInControl()) seconds -= step;
        if (LevelScene::HasEnded()) break;
        co_await WaitSeconds(step);
    }
}

} // namespace

SuperBlackHole::SuperBlackHole() = default;
SuperBlackHole::~SuperBlackHole() = default;

void SuperBlackHole::Describe(Fields& fields) {
    fields("_blackHoleParticles", _blackHoleParticles);
    fields("_activateParticles", _activateParticles);
    fields("_idleParticles", _idleParticles, Mark::Optional);
    fields("_customOPffscreenIndicator", _customOPffscreenIndicator);
}

void SuperBlackHole::Initalize(Ref<Hole> hole) {
    m_hole = hole;
    m_config = SbhConfigProvider::GetConfigObject();
    LevelScreens::WarnOfSuperHoleLoss();
    if (!m_config) return Log::Error("SuperBlackHoleConfigObject is not set.");

    if (m_config->BombPushRange != 0 && m_config->BombPushForce != 0)
        _pushMalus = std::make_unique<PushMalusItems>(hole);
    _blackHoleParticles->Stop();
    if (_idleParticles) _idleParticles->SetActive(true);
    hole->OnXpChanged.Subscribe(this, &SuperBlackHole::OnHoleXpChanged);
    LevelScene::Hud()->SetSBHFillVisible(true);
    if (m_config->FrenzyAtStart) TryAddFrenzyProgress(GaugeAtStart);
    SuperBlackHoleAnalytics::Instance().RegisterActive();
}

void SuperBlackHole::OnHoleXpChanged(int xpAmount) {
    currentDecayDelay = m_config->DecayDelay;
    TryAddFrenzyProgress(GetSbhXpMultiplier(xpAmount));
}

float SuperBlackHole::GetSbhXpMultiplier(int xpAmount) const {
    return ClampedAt(m_config.value().SBHXpMultipliers, m_hole->Level(), 1) * float(xpAmount);
}

void SuperBlackHole::TryAddFrenzyProgress(float amount) {
    if (!m_config || m_isActive || m_canBeActivated) return;
    UpdateFrenzyValue(m_config->FrenzyProgressPercent * amount);
    if (m_frenzyProgress < FullGauge) return;

    m_canBeActivated = true;
    _currentBoosterSpawnCooldown = LevelScene::Hud()->PlaySBHSwirlAnimation() - SwirlOverlap;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_SBH_Ready);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_SBH_ReadyActivation);
}

void SuperBlackHole::UpdateFrenzyValue(float delta) {
    m_frenzyProgress = std::max(0.0f, m_frenzyProgress + delta);
    LevelScene::Hud()->UpdateSBHFill(m_frenzyProgress / FullGauge, "");
}

void SuperBlackHole::Update() {
    if (!m_config || GameplayProxy::GameState() != GameState::Playing) return;
    if (IGameManager::Instance()->Exploded() || LevelScene::IsPaused()) return;

    if (!m_isActive && !m_canBeActivated) DrainGauge();
    if (_currentBoosterSpawnCooldown && (*_currentBoosterSpawnCooldown -= Time::Delta()) <= 0) {
        _currentBoosterSpawnCooldown.reset();
        SpawnActivationBoosterItem();
    }
    if (m_isActive) RunDown();
}

void SuperBlackHole::DrainGauge() {
    const float waited = Math::Clamp(currentDecayDelay, 0, Time::Delta());
    currentDecayDelay -= waited;
    if (waited < Time::Delta()) UpdateFrenzyValue(-m_config->FrenzyDecaySpeed * (Time::Delta() - waited));
}

void SuperBlackHole::RunDown() {
    m_activationTime -= Time::Delta();
    UpdateDynamicDurationDisplay();
    if (m_activationTime <= 0) return DeactivateSuperBlackHole();

    if (m_config->InvincibleTimer > 0 && m_hole->IsInvincible) {
        _invincibleTimer += Time::Delta();
        if (_invincibleTimer >= m_config->InvincibleTimer) m_hole->IsInvincible = false;
    }
    if (m_config->SizeUpCount < 2) return;
    currentSizeDown += Time::Delta();
    if (currentSizeDown < sizeDownStep) return;
    m_hole->DecreaseEnlarge();
    UpdateSizeDownStepDuration();
}

void SuperBlackHole::UpdateDynamicDurationDisplay() {
    const float left = std::max(m_activationTime, 0.0f);
    LevelScene::Hud()->UpdateSBHFill(Math::Clamp01(left / m_config->Duration), NumberFormat::Format(left, "0.0"));
}

void SuperBlackHole::UpdateSizeDownStepDuration() {
    currentSizeDown = 0;
    sizeDownStep =
        ClampedAt(m_config->SizeDownTimers, --_sizeDownIndex, m_config->Duration / float(m_config->SizeUpCount));
}

std::optional<Vec3> SuperBlackHole::TryGetRayIntersection(const Ray& ray1, const Ray& ray2) {
    const auto cross = [](Vec3 a, Vec3 b) { return a.z * b.y - a.y * b.z; };
    const float across = cross(ray1.Direction, ray2.Direction);
    if (Math::Approximately(across, 0)) return std::nullopt;

    const Vec3 between = ray2.Origin - ray1.Origin;
    const float along1 = cross(between, ray2.Direction) / across;
    const float along2 = cross(between, ray1.Direction) / across;
    if (along1 < 0 || along2 < 0) return std::nullopt;
    return Vec3(ray1.Origin.x, ray1.At(along1).y, ray1.At(along1).z);
}

void SuperBlackHole::SpawnActivationBoosterItem() {
    // Over the hole, as high as makes it appear where the swirl on the screen ended.
    const Ray fromEye =
        Camera::Main()->ScreenPointToRay(Vec2(LevelScene::Hud()->SBHAnimationFinalPosition()->Position()));
    const Vec3 point = TryGetRayIntersection(fromEye, {GetNode()->Position(), Math::Up}).value_or(Vec3(0));
    SpawnBonus(SBHProxy::BoosterItemID, point, {}, m_hole->GetScaleFactorInRelationToCameraDistance() * ItemScale,
               true);
    SuperBlackHoleAnalytics::Instance().RegisterItemDropped();
}

Task<> SuperBlackHole::SpawnBonus(std::string id, Vec3 position, Vec3 maxVelocity, float scale, bool addToCompass) {
    const Ref<LevelManager> level = LevelManager::Instance();
    const Ref<FallingItem> item = co_await level->SpawnItem(id, position, {1, 0, 0, 0}, Vec3(scale), maxVelocity,
                                                            m_config.value().BonusFollowPlayer);
    Tween::Rotate(item->GetNode(), Vec3(0, 360, 0), ItemSpinSeconds, RotateMode::Add);

    if (addToCompass && _customOPffscreenIndicator) {
        const Ref<Indicator> marker = _customOPffscreenIndicator.Instantiate(OffScreenIndicator::IndicatorRoot);
        marker->GetInChildren<UICompassIndicator>(Search::IncludeInactive)->SetIcon(item->Definition()->Icon);
        level->AddItemToCompass(item, marker, true, false);
    } else if (addToCompass) {
        level->AddItemToCompass(item, nullptr, true, true);
    }

    if (m_config->ActivationDelay > 0) {
        item->SetItemPhysicActive(false);
        item->SetItemPhysicActiveDelayed(true, Math::TruncateToInt(m_config->ActivationDelay * 1000));
    } else {
        item->WakeUp(false);
    }
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_SBH_Transition);
}

void SuperBlackHole::ActivateSuperBlackHole() {
    if (!m_hole || !m_config) return Log::Error("SuperBlackHole is not properly initialized.");
    if (m_isActive) return;
    const SuperBlackHoleConfigObject& config = *m_config;

    if (_pushMalus)
        _pushMalus->ExecutePushBacks(m_hole->GetNode(), config.BombPushRange, config.BombPushForce,
                                     config.BombPushCount, config.BombPushDelay);
    _invincibleTimer = 0;
    m_frenzyProgress = 0;
    Log::Info("Activating Super Black Hole with config: {}", ToJson(config).Dump());
    m_hole->SetXpMultiplier(config.XpMultipliers);

    m_isActive = true;
    m_canBeActivated = false;
    m_activationTime = config.Duration;
    for (const Ref<ParticleSystem>& particles : {_activateParticles, _blackHoleParticles}) {
        particles->SetActive(true);
        particles->Play();
    }
    if (config.SizeUpCount > 0) {
        m_hole->EnableEnlarge(true, config.SizeUpCount);
        _sizeDownIndex = config.SizeUpCount;
        UpdateSizeDownStepDuration();
    }
    SwitchCompanions(true);
    _movementSound = ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_SBH_Movement, true);
    SuperBlackHoleAnalytics::Instance().RegisterItemConsumed();
}

void SuperBlackHole::DeactivateSuperBlackHole() {
    _blackHoleParticles->Stop();
    _blackHoleParticles->SetActive(false);
    m_isActive = false;
    m_activationTime = 0;
    LevelScene::Hud()->SetSBHImageVisible(true);

    if (_pushMalus) _pushMalus->Stop();
    if (m_config.value().SizeUpCount > 0) m_hole->DecreaseEnlarge();
    SwitchCompanions(false);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_SBH_Deactivated);
    StopMovementSound();
}

void SuperBlackHole::SwitchCompanions(bool on) {
    const SuperBlackHoleConfigObject& config = *m_config;
    if (config.InvincibleTimer > 0) m_hole->IsInvincible = on;
    if (config.EnableMagnetWhileActive) m_hole->EnableMagnet(on, on ? config.MagnetRadius : 1, false, on);
    if (config.EnableCompassWhileActive)
        on ? LevelManager::Instance()->EnableCompass() : LevelManager::Instance()->DisableCompass();
    if (config.EnableFreezeWhileActive) LevelScene::FreezeTime(on);
}

void SuperBlackHole::StopMovementSound() {
    if (const Ref<AudioSource> source = std::exchange(_movementSound, nullptr)) source->Stop();
}

void SuperBlackHole::ActivateMiniMagnet() {
    StartRoutine(RunMiniMagnet());
}

Routine SuperBlackHole::RunMiniMagnet() {
    m_hole->EnableMagnet(true, MiniMagnetSize, true, true);
    co_await Cooldown(MiniSeconds);
    m_hole->EnableMagnet(false);
}

void SuperBlackHole::ActivateMiniEnlarge() {
    StartRoutine(RunMiniEnlarge());
}

Routine SuperBlackHole::RunMiniEnlarge() {
    m_hole->EnableEnlarge(true);
    co_await Cooldown(MiniSeconds);
    m_hole->DecreaseEnlarge();
}

} // namespace pitfold
