#pragma once

#include "core/time/DateTime.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Button;
class Image;
class TextLabel;
class UIAvatar;
class UIPlayerName;
class UITeam;
struct PlayerProfileData;

/// One entry of the team chat: who wrote it, with their avatar and name.
class UITeamChat : public Component {
public:
    void Describe(Fields& fields) override;

    /// A `timestamp` of -1 shows no time.
    void Set(const std::string& authorId, std::shared_ptr<PlayerProfileData> profile, int64_t timestamp, bool isMe);
    /// Pops in, or shrinks away and is removed.
    void Show();
    void Hide();
    void Refresh();
    virtual void OnUpdate() {}
    void ToggleReportButton(bool active);
    void ReportMessage();

    std::string UniqId;
    std::string AuthorId;
    Ref<UITeam> Page;

protected:
    virtual void OnSetName();
    virtual void OnSetAvatar();

    Ref<Node> _container;
    Ref<Node> _reportButton;
    Ref<UIAvatar> _avatar;
    Ref<UIPlayerName> _nameText;
    int64_t _timestamp = -1;
    DateTime _dateTime;
    std::shared_ptr<PlayerProfileData> _profile;
    bool _isMe = false;
};

/// A text that a team mate wrote. It is drawn as it was typed: no markup.
class UITeamChatMessage final : public UITeamChat {
public:
    void Describe(Fields& fields) override;
    void SetMessage(const std::string& text);
    /// The player's own text that the chat turned down says so in place of its age.
    void SetNotSent();
    void RefreshTimeText();
    /// "1h 30mn ago"; empty within a minute.
    static std::string AgeText(TimeSpan age);

private:
    void Update() override;

    Ref<TextLabel> _messageText;
    Ref<TextLabel> _timestampText;
    bool _notSent = false;
};

/// A team mate asks for lives; the others may each give one.
class UITeamChatLifeRequest final : public UITeamChat {
public:
    void Describe(Fields& fields) override;
    void ShowGiftButton(bool state);
    void SetProgress(int count, int max);
    void _GiftLife();
    /// An expired request hides itself.
    bool IsRequestExpired();
    void OnUpdate() override;
    bool CanGift() const { return _canGift; }

private:
    Ref<TextLabel> _progressText;
    Ref<Image> _progressFill;
    Ref<Node> _giftButton;
    Ref<Node> _alreadyGiftObject;
    int _currentProgress = 0;
    int _maxProgress = 0;
    bool _isExpired = false;
    bool _canGift = false;
};

/// A team mate bought the season's premium pass.
class UITeamChatSeasonPassGift final : public UITeamChat {
public:
    void Describe(Fields& fields) override;
    void OnClick();
    static inline Event<> Clicked;

protected:
    void OnSetName() override;
    void OnSetAvatar() override;

private:
    void OnEnable() override;

    Ref<Button> button;
};

} // namespace pitfold
