#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class Button;
class Image;
class Sprite;
class UIProfile;

/// One choice in the profile's edit popup.
class UIProfileItemBase : public Component {
public:
    void Describe(Fields& fields) override;

    void Set(std::string id, AssetRef<Sprite> sprite);
    const std::string& Id() const { return _id; }
    void SetOn(bool state);
    void SetTimed(bool timed);
    virtual void SetLocked(bool locked);

    Ref<UIProfile> Profile;

private:
    Ref<Button> _button;
    Ref<Image> _avatarImage;
    Ref<Node> _onObject;
    Ref<Node> timedObject;
    Ref<Node> lockedObject;
    std::string _id;
};

class UIProfileAvatar : public UIProfileItemBase {
public:
    void OnClickAvatarPicture();
};

class UIProfileFrameItem : public UIProfileItemBase {
public:
    void Describe(Fields& fields) override;
    void OnClickAvatarFrame();

    /// What an avatar with this frame shows over it, and the tint that the frame pulses to.
    Prefab<> vfx;
    std::optional<Color> shimmer;
};

/// A frame for holders of the season pass, for as long as they hold it.
class UIProfileFrameItemSeasonPass : public UIProfileFrameItem {
public:
    void SetLocked(bool locked) override;

private:
    void OnEnable() override;
};

} // namespace pitfold
