/*
 * Tracks the items in the magnet's zone from entry to release. OnTriggerEnter filters them and
 * registers those that fit, while OnTriggerExit leaves it to the subclass's OnLeft whether to let
 * go. _items and _scalers hold the same items and must change together. Initialize has to come
 * before activation and the first contact, as it finds the hole and notes the unscaled size.
 */
#include "game/levelplay/magnet/MagnetBase.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/config/ISoundManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/levelplay/magnet/SimpleScaleInfluencer.h"

namespace pitfold {
namespace {

constexpr float CaughtScale = 0.8f;
constexpr float ShrinkSeconds = 0.2f;

} // namespace

void MagnetBase::Describe(Fields& fields) {
    fields("_bonusMagnetParticles", _bonusMagnetParticles);
}

void MagnetBase::Initialize() {
    _hole = GetInParents<Hole>();
    _baseScale = GetNode()->LocalScale();
}

void MagnetBase::SetActivated(bool isActivated, float size, bool playEffects) {
    SetActive(isActivated);
    // Scales from the noted base, so sizes do not multiply: 2 and then 1.5 gives 1.5 times the
    // base, not 3. A size of 0 or less keeps the current scale.
    if (size > 0) GetNode()->SetLocalScale(_baseScale * size);

    const SoundParameters& sounds = ISoundManager::Sounds();
    if (!isActivated) {
        if (playEffects) ISoundManager::PlaySFX(sounds.SFX_Game_Bonus_Magnet_Off);
        _bonusMagnetParticles->Stop();
    } else if (playEffects) {
        _bonusMagnetParticles->Play();
        // Ends a loop left from an earlier activation, before its only handle is replaced below.
        StopSound();
        ISoundManager::PlaySFX(sounds.SFX_Game_Bonus_Magnet_On);
        _magnetAudioSource = ISoundManager::PlaySFX(sounds.SFX_Game_Bonus_Magnet_Ongoing, true);
    }
}

void MagnetBase::StopSound() {
    // Empties the field as it reads it, so a second call does nothing.
    if (const Ref<AudioSource> source = std::exchange(_magnetAudioSource, nullptr)) source->Stop();
}

void MagnetBase::OnDisable() {
    StopSound();
    _ignoreExit.clear();
    // Each call shortens _items, so this takes the last item until none is left instead of
    // iterating.
    while (!_items.empty())
        UnregisterItem(_items.back());
}

void MagnetBase::OnTriggerEnter(Ref<Collider> other) {
    const Ref<FallingItem> item = FallingItem::OfTagged(other);
    if (!item) return;
    if (item->IsMalusItem()) return OnBombEntered(item);
    // The reach is one level above the hole's: at activation level 3, an item of level 4 is caught
    // and one of level 5 is not.
    if (item->Definition()->Level > _hole->ActivationLevel() + 1 || item->IsGiant) return;

    item->AttractionSpeed = DrawAttractionSpeed();
    if (!item->IsKinematic()) return RegisterItem(item);
    // A kinematic item is not registered yet. Its collider is noted before the waking, so that the
    // exit this causes is ignored, and the entry that follows registers the item.
    _ignoreExit.insert(other);
    item->WakeUp(true);
}

void MagnetBase::OnTriggerExit(Ref<Collider> other) {
    // Uses up the note, so the collider's next exit counts again.
    if (_ignoreExit.erase(other) > 0) return;
    if (const Ref<FallingItem> item = FallingItem::OfTagged(other)) OnLeft(item);
}

void MagnetBase::RegisterItem(Ref<FallingItem> item) {
    // An item can enter again while it is still held, and must not get its influencers twice.
    if (_scalers.contains(item)) return;
    const auto scaler = std::make_shared<SimpleScaleInfluencer>("Magnet", Vec3(1), Vec3(CaughtScale), ShrinkSeconds);
    item->AddItemInfluencer(this);
    item->AddScaleInfluencer(scaler);
    _scalers.emplace(item, scaler);
    _items.push_back(item);
}

void MagnetBase::UnregisterItem(Ref<FallingItem> item) {
    // Finds and removes in one step. The handle keeps the scaler alive until it has been taken off
    // the item.
    const auto held = _scalers.extract(item);
    if (!held) return;
    std::erase(_items, item);
    if (!item) return;
    item->RemoveItemInfluencer(this);
    item->RemoveScaleInfluencer(held.mapped());
}

void MagnetBase::Update() {
    if (LevelScene::IsPaused()) return;
    for (const auto& [item, scaler] : _scalers)
        scaler->Update(Time::Delta());
}

} // namespace pitfold
