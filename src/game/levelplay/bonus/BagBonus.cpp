/*
 * Plays the win-streak bag's sequence. `Show` stores the streak, starts the animation and
 * schedules two calls: the first sound after 0.3 s, then after 1.7 s the second sound and the
 * throwing of the items. `LateUpdate` keeps the container at the camera and switches the bag off
 * once the animation has ended.
 */
#include "game/levelplay/bonus/BagBonus.h"

#include "engine/anim/Timeline.h"
#include "engine/render/Camera.h"
#include "game/config/ISoundManager.h"
#include "game/levelplay/level/LevelManager.h"

namespace pitfold {

REGISTER_TYPE(BagBonus);

namespace {

constexpr float AppearDelay = 0.3f;
constexpr float SpawnDelay = 1.7f;

} // namespace

void BagBonus::Describe(Fields& fields) {
    fields("_container", _container);
    fields("_bagTransform", _bagTransform);
    fields("_spawnTransform", _spawnTransform);
    fields("_animation", _animation);
    fields("_bags", _bags);
}

void BagBonus::Show(int winStreak) {
    _winStreak = winStreak;
    SetActive(true);
    _bagTransform->SetActive(true);
    _animation->Play();
    Invoke("OnAppear", AppearDelay, [this] { OnAppear(); });
    Invoke("OnSpawnBonus", SpawnDelay, [this] { OnSpawnBonus(); });
    _isShown = true;
}

void BagBonus::SetBag(int index) {
    // Passing -1, or any index past the end, matches no model and so turns all of them off.
    for (int i = 0; i < int(_bags.size()); ++i)
        _bags[i]->SetActive(i == index);
}

void BagBonus::OnAppear() {
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_BonusBag_P1);
}

Task<> BagBonus::OnSpawnBonus() {
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_BonusBag_P2);
    co_await LevelManager::Instance()->SpawnBagBonusItemFrom(_spawnTransform->Position(), _winStreak);
}

void BagBonus::LateUpdate() {
    // Looked up each time: the bag may outlive the scene that the camera is in.
    if (const Ref<Camera> camera = Camera::Main()) _container->SetPosition(camera->GetNode()->Position());
    // The flag limits the switch-off to one frame for each `Show`: the first in which the
    // animation no longer plays.
    if (!_isShown || _animation->IsPlaying()) return;
    _isShown = false;
    _bagTransform->SetActive(false);
}

} // namespace pitfold
