#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class ILeaderboardParticipant;
class Image;
class SocialEventPlayersData;
struct MetaEventParticipant;
struct PlayerProfileData;

/// A player's picture in their frame.
class UIAvatar : public Component {
public:
    void Describe(Fields& fields) override;

    /// An unknown id shows the default.
    void SetPicture(const std::string& pictureId);
    void SetFrame(const std::string& frameId);
    void SetAvatar(const std::string& pictureId, const std::string& frameId);

    /// With these, a holder of the season pass gets the golden frame.
    void FromPlayerProfile(const PlayerProfileData& profile);
    void FromSocialEventData(const SocialEventPlayersData& data);
    /// Throws `std::out_of_range` unless the participant is a `SocialEventPlayersData`.
    void FromParticipantData(const ILeaderboardParticipant* participant);
    /// From the record it was made of, when it has one.
    void FromMetaEventParticipant(const MetaEventParticipant& participant);

    const std::string& PictureId() const { return _pictureId; }
    const std::string& FrameId() const { return _frameId; }

private:
    Ref<Image> _avatarPictureImage;
    Ref<Image> _avatarFrameImage;
    Ref<Node> _frameVfxContainer;
    std::string _pictureId;
    std::string _frameId;
};

/// Keeps an avatar in step with the player's own account.
class UISetPlayerAvatar : public Component {
public:
    void Describe(Fields& fields) override;
    void Refresh();

private:
    void OnEnable() override;

    Ref<UIAvatar> avatar;
    bool setAvatar = true;
    bool setFrame = true;
};

} // namespace pitfold
