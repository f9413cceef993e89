/*
 * Drops a chest in, holds it closed until LaunchOpenAnim, then plays its opening while asking the
 * reward screen for one reward after another. Show has to come first, because it picks the
 * animator that the other steps use. The timed parts run as routines, and CloseChest rewinds the
 * chest before hiding it.
 */
#include "game/ui/home/collect/Chest.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Sprite.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/props/Jiggle.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

constexpr float DropSeconds = 1;
constexpr float DropHeight = 600;
constexpr float WiggleReach = 12;
/// The part of a bouncing drop before it first touches down.
constexpr float FirstTouchdown = 1 / 2.75f;
constexpr const char* OpenState = "ChestOpen";

} // namespace

REGISTER_TYPE(Chest);
REGISTER_HANDLER(Chest, LaunchOpenAnim);
REGISTER_HANDLER(Chest, CloseChest);
REGISTER_HANDLER(Chest, OnChestJiggle);

void Chest::Describe(Fields& fields) {
    fields("_jiggle", _jiggle);
    fields("_container", _container);
    fields("_animators", _animators);
    fields("_outsideVFX", _outsideVFX);
    fields("_VFXs", _VFXs);
    fields("_chestContainer", _chestContainer);
}

void Chest::Start() {
    // The position set in the scene is where the drop lands; it is read before ChestAppears lifts
    // the chest above it.
    _destination = _chestContainer->LocalPosition();
    Hide();
}

void Chest::Show(CHEST_TYPE type) {
    // The type's value is the index, so _animators must follow the order of CHEST_TYPE; at()
    // throws for a type without an entry.
    _animator = _animators.at(size_t(type));
    for (const Ref<Animator>& look : _animators)
        look->SetActive(look == _animator);
    _isOpened = false;
    _jiggle->SetEnabled(true);
    _jiggle->Amount = WiggleReach;
    ChestAppears(DropSeconds);
    _timeSpawnChest = Time::Now();
    StartRoutine(Land());
}

Routine Chest::Land() {
    co_await EndOfFrame();
    ResetChest();
    // 1 / 2.75 is about 0.36 s into the drop, the same moment at which ChestAppears plays the fall
    // sound.
    co_await WaitSeconds(DropSeconds * FirstTouchdown);
    VibrationsManager::VibrateHaptic(VibrationType::Medium);
}

void Chest::ChestAppears(float duration) {
    _container->SetActive(true);
    _chestContainer->SetActive(true);
    _chestContainer->SetLocalPosition(_destination + Math::Up * DropHeight);
    Tween::LocalMove(_chestContainer, _destination, duration).Ease(Ease::OutBounce);
    Tween::After(this, duration * FirstTouchdown,
                 [] { HomeFeedback::PlaySound(&SoundParameters::SFX_Menu_Reward_ChestFall); });
}

void Chest::ResetChest() {
    // The speed stays at zero until Open sets it again.
    _animator->Speed = 0;
    _animator->Play(OpenState, 0, 0.0f);
}

void Chest::LaunchOpenAnim() {
    _isOpened = true;
    StartRoutine(Open());
}

Routine Chest::Open() {
    _jiggle->Amount = 0;
    // An early tap waits for the rest of the drop: opened 0.3 s after Show, it waits 0.7 s, and
    // after a full second not at all.
    co_await WaitSeconds(Math::Clamp(DropSeconds - (Time::Now() - _timeSpawnChest), 0, DropSeconds));
    // A smaller coefficient speeds up both the animation and the waits: at 0.7 the animator runs
    // at 1.3 and the waits last 0.7 of their length.
    _animator->Speed = 2 - _timeCoeff;
    _animator->Play(OpenState, 0, 0.0f);
    co_await WaitSeconds(0.05);
    HomeFeedback::PlaySound(&SoundParameters::SFX_Menu_Reward_ChestOpening);
    co_await WaitSeconds(_timeCoeff * 0.65);

    for (bool hasMore = true; hasMore;) {
        hasMore = UIManager::Instance()->ChestRewards->AddNextReward();
        // The wait also follows the last reward, which gets its 0.28 s before the effects come on.
        co_await WaitSeconds(_timeCoeff * 0.4);
    }
    EndAnimation();
}

void Chest::EndAnimation() {
    ShowEffects(true);
    UIManager::Instance()->ChestRewards->ChangeTextFromOpenToCollect();
}

void Chest::CloseChest() {
    ResetChest();
    Hide();
}

Routine Chest::HideRoutine() {
    co_await NextFrame();
    _isOpened = false;
    _chestContainer->SetActive(false);
    ShowEffects(false);
    co_await NextFrame();
    _container->SetActive(false);
}

void Chest::ShowEffects(bool shown) {
    _outsideVFX->SetActive(shown);
    for (const Ref<Node>& effect : _VFXs)
        effect->SetActive(shown);
}

void Chest::OnChestJiggle() {
    HomeFeedback::PlaySound(&SoundParameters::SFX_Menu_Reward_ChestWiggle);
}

} // namespace pitfold
