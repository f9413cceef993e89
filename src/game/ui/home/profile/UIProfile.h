#pragma once

#include "core/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/ui/screens/FooterLock.h"
#include "game/ui/screens/UIScreensTracker.h"

namespace pitfold {

class TextInput;
class Toggle;
class UIAvatar;
class UINameField;
class UIPlayerNamePopup;
class UIPopup;
class UIProfileAvatar;
class UIProfileCard;
class UIProfileItemBase;

/// The player's own profile, and the popup in which name, picture and frame are changed.
class UIProfile : public Component, public IPopup {
public:
    void Describe(Fields& fields) override;

    /// Asks for a name first, if the player still has the one that they were given.
    void Show();
    bool ShouldShowForceNameChange() const;
    void UpdateProfile();
    void Close();
    void CloseWithoutSaving();
    void Hide();

    void EditProfile();
    void ShowAvatars();
    void ShowFrames();
    /// A picture or frame is tried on at once, and put back unless it is saved.
    void SetAvatarPicture(const std::string& id);
    void SetAvatarFrame(const std::string& id);
    /// A name waits for the save. One that is not allowed is refused at once, with a message.
    void SetDisplayName(const std::string& text);
    Task<> SaveNewProfile();
    void CloseEditProfile();

    /// Told once a new name or avatar is saved, so that boards that show the player can fetch them again.
    static inline Event<> ProfileSaved;

private:
    using Items = std::vector<Ref<UIProfileItemBase>>;

    void OnCreate() override;
    void OnEnable() override;
    void OnPlayerNameUpdated();
    void OnNamePopupClosed();
    void ShowAccountAvatar();
    void UpdatePopup(int index);
    void PopulateAvatarPictures();
    void PopulateAvatarFrames();
    Task<> SaveChoices();
    void SetDisplayNameFromInput();
    void SetAvatarFromSelection();
    void RestoreAvatar();

    Ref<Node> _container;
    Ref<UIProfileCard> _card;
    Ref<UIPlayerNamePopup> _playerNamePopup;
    Ref<UIPopup> _editPopup;
    Ref<TextInput> _newDisplayNameInput;
    Ref<UINameField> _nameField;
    Ref<UIAvatar> _editAvatar;
    /// Pictures, then frames.
    std::vector<Ref<Toggle>> _tabs;
    Ref<Node> _avatarsContainer;
    Ref<Node> _framesContainer;
    Prefab<UIProfileAvatar> _pictureItemTemplate;

    Items _profilePicturesList;
    Items _profileFramesList;
    /// What is being tried on, and what is saved.
    std::string _newDisplayName;
    std::string _newAvatarPicture;
    std::string _newAvatarFrame;
    std::string _currentAvatar;
    std::string _currentFrame;
    bool _isSaving = false;
    FooterLock _footerLock;
};

} // namespace pitfold
