/*
 * Declares the pieces of the team pages: a list entry, the profile header that extends it, a
 * member row and the options popup a row opens. The header overrides the entry's setters so that
 * the edit popup receives the same values, which is why those setters are virtual. A row carries
 * its member's identity and permissions, and passes them on when its options are requested.
 */
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Button;
class Image;
class Sprite;
class TextLabel;
class UIAvatar;
class UIPlayerName;
class UITeam;
class UITeamEdit;
class UITeamLogo;
struct PlayerProfileData;

/// One team in the list of teams to join.
class UITeamInfosEntry : public Component {
public:
    void Describe(Fields& fields) override;

    // Stores the id only and draws nothing; it must be set before a press on the entry or on Join
    // can name the right team.
    virtual void SetTeamId(const std::string& id) { _teamId = id; }
    virtual void SetTeamName(const std::string& name);
    virtual void SetLogo(const std::string& logoId);
    void SetMemberCount(int current, int max);
    const std::string& TeamId() const { return _teamId; }
    void _ShowProfile();

protected:
    Ref<TextLabel> _nameText;
    Ref<TextLabel> _populationText;
    Ref<UITeamLogo> _logo;
    std::string _teamId;
};

/// The head of a team's profile: its data, with Join, Leave and Edit.
class UITeamInfosDetails final : public UITeamInfosEntry {
public:
    void Describe(Fields& fields) override;

    void SetTeamId(const std::string& id) override;
    void SetTeamName(const std::string& name) override;
    void SetLogo(const std::string& logoId) override;
    void SetAdmin(bool isAdmin);
    void SetMember(bool isMember);
    // Shows a filtered version, while the edit popup receives the text unchanged.
    void SetDescription(const std::string& text);
    void SetScore(int score);
    void SetLevel(int level);
    void SetClosed(bool closed);
    void SetWeeklyHelps(int count);
    void SetLoading(bool loading);
    // True locks Join and Leave and shows the loading view; false undoes both. Calls should come
    // in pairs.
    void DisableButtonsAndShowLoading(bool state);
    // Leaves without asking, unlike _QuitTeam, which opens a warning and calls this on
    // confirmation.
    void QuitTeam();
    void _EditTeam();
    void _QuitTeam();
    void _JoinTeam();

private:
    Ref<TextLabel> _descriptionText;
    Ref<TextLabel> _scoreText;
    Ref<TextLabel> _levelText;
    Ref<TextLabel> _typeText;
    Ref<TextLabel> _helpsText;
    Ref<Node> _editButton;
    Ref<Button> _leaveButtonComponent;
    Ref<Button> _joinButtonComponent;
    UITeamEdit& EditPopup() const;
    // Always the opposite of loadedContainer once SetLoading has run.
    Ref<Node> loadingContainer;
    Ref<Node> loadedContainer;
};

/// One member in a team's profile.
class UITeamMemberInfosEntry final : public Component {
public:
    // The roles are exclusive in the row, even though a profile carries separate admin and
    // co-leader flags.
    enum class MemberType { Admin, CoLeader, Member };

    void Describe(Fields& fields) override;

    void Set(const PlayerProfileData& profile, int rank);
    void SetSelf(bool isSelf);
    // Zero-based; negative hides the rank.
    void SetRank(int rank);
    void SetMemberType(MemberType type);
    // Only stores the flag, which is read when the options open. Set does not touch it, so a
    // reused row keeps its old permission until this is called again.
    void CanPromoteOrDemote(bool flag) { _canPromoteOrDemote = flag; }
    void SetInteractable(bool flag);
    void _ShowOptions();

private:
    Ref<Node> _selfBackgroundObject;
    Ref<Node> _backgroundObject;
    // Ordered from the best rank down. The last sprite also serves every rank beyond the list, and
    // an empty list hides the image.
    std::vector<AssetRef<Sprite>> _rankSprites;
    Ref<Image> _rankImage;
    Ref<TextLabel> _rankText;
    Ref<UIPlayerName> _nameText;
    Ref<TextLabel> _scoreText;
    Ref<TextLabel> _helpText;
    Ref<Node> _adminObject;
    Ref<Node> _coleaderObject;
    Ref<Node> _memberObject;
    Ref<Button> _optionButton;
    Ref<UIAvatar> _avatar;
    bool _isSelf = false;
    // Follows SetMemberType; an admin counts as false here.
    bool _isColeader = false;
    std::string _id;
    std::string _playerName;
    bool _canPromoteOrDemote = false;
};

/// What a leader or co-leader may do to a member.
class UITeamOptions final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetCoLeader(bool isCoLeader, bool canPromoteOrDemote);
    // Call it after SetId, SetPlayerName and SetCoLeader, since it only animates and does not
    // refresh the contents.
    void Show(Ref<Node> anchor);
    void SetId(const std::string& id) { _id = id; }
    void SetPlayerName(const std::string& name) { _playerName = name; }
    void _CloseOptions();
    void _PromoteMember();
    void _DemoteMember();
    // Asks for confirmation; _ConfirmRemoveMember does the removal.
    void _RemoveMember();
    void _ConfirmRemoveMember();
    void _CancelRemoveMember();
    void _OpenMemberProfile();

private:
    Ref<Node> _optionsContainer;
    Ref<Node> _promoteButtonObject;
    Ref<Node> _demoteButtonObject;
    Ref<Node> _excludePlayerConfirmPopup;
    Ref<TextLabel> _excludePlayerConfirmText;
    // The member that promote, demote, kick and profile act on. It outlives the closing of the
    // popup, which the kick confirmation depends on.
    std::string _id;
    std::string _playerName;
};

} // namespace pitfold
