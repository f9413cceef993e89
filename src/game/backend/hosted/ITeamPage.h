#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pitfold {

struct GroupDBEntry;
struct MessageData;

/// The teams page, as the team and chat modules keep it up to date. The running game says where it is.
class ITeamPage {
public:
    virtual ~ITeamPage() = default;

    /// The chat list.
    virtual void SetChat(const std::vector<std::shared_ptr<MessageData>>& messages, bool animate, bool toBottom) = 0;
    virtual void ClearChatMessages() = 0;
    virtual void RemoveChatMessage(const MessageData& chatData) = 0;
    /// The request-life button and the badges.
    virtual void RefreshRequestLifeButtonState(bool forceDisabled, bool allowReload) = 0;
    virtual void RefreshNotification() = 0;
};

} // namespace pitfold
