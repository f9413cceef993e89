/*
 * Implements the choices in the profile's edit popup: each item keeps an id and a picture, and a
 * tap passes that id to the owning UIProfile. The base class drives the selected, timed and locked
 * looks, and the avatar and frame classes differ in which UIProfile setter their tap calls.
 * Profile must be set before an item can be tapped, because the handlers use it unchecked.
 */
#include "game/ui/home/profile/UIProfileItems.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/controls/Button.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/PremiumPass.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/profile/UIProfile.h"

namespace pitfold {

REGISTER_TYPE(UIProfileAvatar);
REGISTER_HANDLER(UIProfileAvatar, OnClickAvatarPicture);
REGISTER_TYPE(UIProfileFrameItem);
REGISTER_HANDLER(UIProfileFrameItem, OnClickAvatarFrame);
REGISTER_TYPE(UIProfileFrameItemSeasonPass);

void UIProfileItemBase::Describe(Fields& fields) {
    fields("_button", _button);
    fields("_avatarImage", _avatarImage);
    fields("_onObject", _onObject);
    // These two marks may be left out of a template, which is why SetTimed and SetLocked test them
    // first.
    fields("timedObject", timedObject, Mark::Optional);
    fields("lockedObject", lockedObject, Mark::Optional);
}

void UIProfileItemBase::Set(std::string id, AssetRef<Sprite> sprite) {
    _id = std::move(id);
    _avatarImage->SetSprite(std::move(sprite));
}

void UIProfileItemBase::SetOn(bool state) {
    _onObject->SetActive(state);
}

void UIProfileItemBase::SetTimed(bool timed) {
    if (timedObject) timedObject->SetActive(timed);
}

void UIProfileItemBase::SetLocked(bool locked) {
    // A locked item also stops taking taps, so its id cannot reach the profile through the button.
    _button->Interactable = !locked;
    if (lockedObject) lockedObject->SetActive(locked);
}

void UIProfileAvatar::OnClickAvatarPicture() {
    HomeFeedback::Play(&SoundParameters::SFX_Menu_MainHome_OpenCloseMenu);
    Profile->SetAvatarPicture(Id());
}

void UIProfileFrameItem::Describe(Fields& fields) {
    UIProfileItemBase::Describe(fields);
    fields("vfx", vfx);
    fields("shimmer", shimmer);
}

void UIProfileFrameItem::OnClickAvatarFrame() {
    HomeFeedback::Play(&SoundParameters::SFX_Menu_MainHome_OpenCloseMenu);
    Profile->SetAvatarFrame(Id());
}

// The timed mark is the reverse of the lock: with locked false the button works and the mark
// shows, with locked true the mark goes away.
void UIProfileFrameItemSeasonPass::SetLocked(bool locked) {
    UIProfileFrameItem::SetLocked(locked);
    SetTimed(!locked);
}

void UIProfileFrameItemSeasonPass::OnEnable() {
    // Without an offer the item hides itself and leaves its lock state untouched. Otherwise the
    // lock is read afresh each time the item is enabled.
    if (!PremiumPass::IsOffered()) return SetActive(false);
    SetLocked(!PremiumPass::IsHeld());
}

} // namespace pitfold
