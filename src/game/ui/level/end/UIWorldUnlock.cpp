/*
 * Fills the banner with an icon and a pack's name at once, then switches its container on after
 * the delay and plays a sound a quarter of a second later.
 */
#include "game/ui/level/end/UIWorldUnlock.h"

#include "engine/anim/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/ISoundManager.h"

namespace pitfold {

REGISTER_TYPE(UIWorldUnlock);

void UIWorldUnlock::Describe(Fields& fields) {
    fields("_worldIcon", _worldIcon);
    fields("_packName", _packName);
    fields("_container", _container);
}

void UIWorldUnlock::ShowLevelPackUnlock(AssetRef<Sprite> worldIcon, const std::string& packId, float delay) {
    constexpr float SoundDelay = 0.25f;
    _worldIcon->SetActive(bool(worldIcon));
    _worldIcon->SetSprite(std::move(worldIcon));
    _packName->SetKey("pack_unlocked", Strings::Get(packId));
    Tween::After(this, delay, [this] { _container->SetActive(true); });
    Tween::After(this, delay + SoundDelay,
                 [] { ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_TreasureItem_FillBarReward_P2); });
}

void UIWorldUnlock::Close() {
    // Drops both delayed calls, which this component owns; a banner closed during its delay would
    // otherwise switch itself on.
    Tween::Kill(this);
    _container->SetActive(false);
}

} // namespace pitfold
