/*
 * Flies an item's icon along a curve from above the hole to a point on the screen. ShowSpecialIcon
 * takes a slot from the pool, places it, then starts two tasks that run side by side: DOAnimate
 * moves the slot and FollowWithSparkles keeps an emitter on it. Releasing the slot at the end of
 * the flight deactivates it, which is the sparkles' sign to stop. Several icons can fly at once,
 * and _pendingIcons keeps the container shown until the last has landed.
 */
#include "game/ui/widgets/effects/Icon3DTo2D.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiParticles.h"
#include "game/config/IGameManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/hole/Hole.h"
#include "game/ui/widgets/effects/GameVFX_ParticleImagePool.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {

REGISTER_TYPE(Icon3DTo2D);

namespace {

/// In canvas units.
constexpr float IconLength = 150;
constexpr int CurvePoints = 20;
constexpr float LowestStart = 0.6f;
constexpr float HighestStart = 1;
constexpr float HoleLevelAtHighestStart = 20;

/// A cubic curve whose two inner points are one.
Vec2 OnCurve(Vec2 start, Vec2 control, Vec2 end, float t) {
    // The inner weights 3uut and 3utt add up to 3ut, as u + t is 1. At t = 0.5 the three weights
    // are 0.125, 0.75 and 0.125.
    const float u = 1 - t;
    return start * (u * u * u) + control * (3 * u * t) + end * (t * t * t);
}

float StartHeight() {
    IGameManager* const game = IGameManager::Instance();
    const int level = game && game->LocalPlayer() ? game->LocalPlayer()->Level() : 0;
    // The start rises with the hole: level 0, also used when there is no game or player, gives
    // 0.6, and level 10 gives 0.8, which IconLength turns into 120 units.
    return Math::Lerp(LowestStart, HighestStart, float(level) / HoleLevelAtHighestStart);
}

} // namespace

void Icon3DTo2D::Describe(Fields& fields) {
    fields("_container", _container);
    fields("_slotTemplate", _slotTemplate);
    fields("_particlePool", _particlePool);
    fields("_animationOffset", _animationOffset);
    fields("_animationSpeed", _animationSpeed);
}

void Icon3DTo2D::OnCreate() {
    _instance = this;
    _container->SetActive(false);
    _slotPool = Pool<Ref<Image>>({
        .Create = [this] { return _slotTemplate.Instantiate(_container); },
        .OnTake = [](const Ref<Image>& slot) { slot->SetActive(true); },
        .OnRelease = [](const Ref<Image>& slot) { slot->SetActive(false); },
    });
}

void Icon3DTo2D::ShowSpecialIcon(Ref<FallingItem> item, Vec3 screenPosition, Action onComplete) {
    const std::string& model = item->Definition()->Icon3DPrefab;
    if (model.empty()) {
        if (onComplete) onComplete();
        return;
    }
    const Ref<Image> slot = CreateNewSpecialIcon(model);
    slot->GetNode()->SetLocalPosition({0, StartHeight() * IconLength, 0});
    FollowWithSparkles(slot);
    DOAnimate(slot, _container->ToLocalPoint(screenPosition), std::move(onComplete));
}

Ref<Image> Icon3DTo2D::CreateNewSpecialIcon(const std::string& model) {
    const Ref<Image> slot = _pendingIcons.emplace_back(_slotPool.Take());
    slot->SetSprite("icon:" + model);
    _container->SetActive(true);
    return slot;
}

Task<> Icon3DTo2D::DOAnimate(Ref<Image> slot, Vec2 target, Action onComplete) {
    const Vec2 start = slot->GetNode()->LocalPosition();
    const Vec2 control = start + Vec2(_animationOffset) * IconLength;
    Vec2 position = start;
    for (int point = 0; point < CurvePoints;) {
        co_await NextFrame();
        const Vec2 next = OnCurve(start, control, target, float(point) / CurvePoints);
        // By default 10 * 150 = 1500 units a second, or 25 in a frame of 1/60 second.
        position = Math::MoveTowards(position, next, _animationSpeed * IconLength * Time::Delta());
        slot->GetNode()->SetLocalPosition({position, 0});
        // Within 15 units the aim moves on by one point, at most one a frame, so a flight lasts at
        // least 20 frames.
        if (glm::distance(position, next) < IconLength / 10) ++point;
    }
    std::erase(_pendingIcons, slot);
    _slotPool.Release(slot);
    // Settled before onComplete, which may show another icon and then needs the container left on.
    _container->SetActive(!_pendingIcons.empty());
    if (onComplete) onComplete();
    VibrationsManager::VibrateHaptic(VibrationType::Medium);
}

Task<> Icon3DTo2D::FollowWithSparkles(Ref<Image> slot) {
    const Ref<UiParticles> sparkles = _particlePool->Get();
    sparkles->GetNode()->SetPosition(slot->GetNode()->Position());
    sparkles->Play();
    while (slot->GetNode()->IsActiveSelf()) {
        sparkles->GetNode()->SetPosition(slot->GetNode()->Position());
        co_await NextFrame();
    }
    sparkles->Stop();
}

} // namespace pitfold
