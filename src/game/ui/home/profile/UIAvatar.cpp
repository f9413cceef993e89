/*
 * Draws a player's picture and frame from two ids, and keeps one such avatar matched to the local
 * account. The methods that take a profile, event or participant record reduce it to a picture id
 * and a frame id, which SetAvatar looks up in ProfileArt and puts on the two images. For profiles
 * and social event data, a season pass swaps in the golden frame's id before that lookup.
 * UISetPlayerAvatar feeds the same setters from the account, once on enabling and again when the
 * account's ids change.
 */
#include "game/ui/home/profile/UIAvatar.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"
#include "game/backend/hosted/records/PlayerProfileData.h"
#include "game/backend/hosted/social/MetaEventParticipant.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"
#include "game/ui/home/profile/AvatarFramesCollection.h"
#include "game/ui/home/profile/ProfileArt.h"
#include "game/ui/home/profile/UIProfileItems.h"
#include "game/ui/widgets/rewards/PlayfabSpriteCollectionParameters.h"

namespace pitfold {

REGISTER_TYPE(UIAvatar);
REGISTER_TYPE(UISetPlayerAvatar);

void UIAvatar::Describe(Fields& fields) {
    fields("_avatarPictureImage", _avatarPictureImage);
    fields("_avatarFrameImage", _avatarFrameImage);
    fields("_frameVfxContainer", _frameVfxContainer, Mark::Optional);
}

void UIAvatar::SetPicture(const std::string& pictureId) {
    _pictureId = pictureId;
    _avatarPictureImage->SetSprite(ProfileArt::AvatarPictures().GetSpriteWithId(pictureId));
}

void UIAvatar::SetFrame(const std::string& frameId) {
    const AvatarFrame& frame = ProfileArt::AvatarFrames().GetWithId(frameId);
    // Holds the id that was asked for, even when the lookup fell back to the default frame.
    _frameId = frameId;
    _avatarFrameImage->SetSprite(frame.sprite);
    if (!_frameVfxContainer) return;

    // Clears what the previous frame left behind before the template check, so that a frame
    // without a template loses it too. An endless shimmer that was not killed would go on tinting
    // the new sprite.
    _frameVfxContainer->DestroyChildren();
    Tween::Kill(_avatarFrameImage);
    _avatarFrameImage->Tint = Color::White();
    if (!frame.frameTemplate) return;
    if (const Prefab<>& effect = frame.frameTemplate->vfx) effect.Instantiate(_frameVfxContainer);
    // Swings from white to the shimmer colour in 0.9 seconds and back in another 0.9, until the
    // next SetFrame kills it.
    if (const std::optional<Color> shimmer = frame.frameTemplate->shimmer)
        UiTween::Tint(_avatarFrameImage, *shimmer, 0.9f).Ease(Ease::InOutSine).Loops(Tween::Endless, LoopType::Yoyo);
}

void UIAvatar::SetAvatar(const std::string& pictureId, const std::string& frameId) {
    SetPicture(pictureId);
    SetFrame(frameId);
}

void UIAvatar::FromPlayerProfile(const PlayerProfileData& profile) {
    SetAvatar(profile.AvatarPictureId,
              profile.HasSeasonPass ? ProfileArt::AvatarFrames().goldenFrameId : profile.AvatarFrameId);
}

void UIAvatar::FromSocialEventData(const SocialEventPlayersData& data) {
    SetAvatar(data.AvatarPicture, data.HasSeasonPass ? ProfileArt::AvatarFrames().goldenFrameId : data.AvatarFrame);
}

void UIAvatar::FromMetaEventParticipant(const MetaEventParticipant& participant) {
    // Without a source record the season pass is not consulted, and the participant's own frame is
    // shown.
    if (participant.Source) return FromSocialEventData(*participant.Source);
    SetAvatar(participant.AvatarPicture, participant.AvatarFrame);
}

void UIAvatar::FromParticipantData(const ILeaderboardParticipant* participant) {
    // The cast of a null pointer gives null, so a null participant throws as well.
    const auto* data = dynamic_cast<const SocialEventPlayersData*>(participant);
    if (!data) throw std::out_of_range("Only a participant of a social event has an avatar.");
    FromSocialEventData(*data);
}

void UISetPlayerAvatar::Describe(Fields& fields) {
    fields("avatar", avatar);
    fields("setAvatar", setAvatar);
    fields("setFrame", setFrame);
}

void UISetPlayerAvatar::OnEnable() {
    if (const auto account = PfdSaveGame::TryGet<AccountState>()) {
        account->AvatarPictureIdChanged.Subscribe(WhileEnabled(), this, &UISetPlayerAvatar::Refresh);
        account->AvatarFrameIdChanged.Subscribe(WhileEnabled(), this, &UISetPlayerAvatar::Refresh);
    }
    // The subscriptions report later changes; the state at this moment has to be drawn by hand.
    Refresh();
}

void UISetPlayerAvatar::Refresh() {
    const auto account = PfdSaveGame::TryGet<AccountState>();
    // With no account, or with its switch off, a part keeps what it already shows.
    if (account && setAvatar) avatar->SetPicture(account->AvatarPictureId());
    if (account && setFrame) avatar->SetFrame(account->AvatarFrameId());
}

} // namespace pitfold
