#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/object/Ref.h"

namespace pitfold {

struct GroupDBEntry;
struct MessageData;

/// The teams page, as the team and chat modules keep it up to date. The running game says where it is.
class ITeamPage {
public:
    virtual ~ITeamPage() = default;

    virtual void Show(bool isRefresh) = 0;
    virtual void Hide() = 0;
    virtual void SetLoading(bool loading) = 0;
    /// A team's profile, over the page.
    virtual void ShowTeam(const std::string& teamId) = 0;
    virtual void UpdateTeamInfos(const GroupDBEntry& group) = 0;
    virtual void UpdateSearchTeamList() = 0;
    virtual void CloseEditTeam() = 0;

    /// The chat list.
    virtual void SetChat(const std::vector<std::shared_ptr<MessageData>>& messages, bool animate, bool toBottom) = 0;
    virtual void ClearChatMessages() = 0;
    virtual void RemoveChatMessage(const MessageData& chatData) = 0;
    /// The request-life button and the badges.
    virtual void RefreshRequestLifeButtonState(bool forceDisabled, bool allowReload) = 0;
    virtual void RefreshNotification() = 0;
};

/// The lives bank, which holds the lives that team mates gave, as the team module fills it.
class ITeamLivesBank {
public:
    virtual ~ITeamLivesBank() = default;

    /// Until the bank goes.
    virtual Owner Lifetime() const = 0;
    virtual void Open() = 0;
    virtual void Hide() = 0;
    virtual void SetLoading(bool loading) = 0;
    virtual void RefreshList() = 0;
    virtual void RefreshNotification() = 0;
};

} // namespace pitfold
